/*
 * Reads a whole stream in one pass, with a core, a chain and validation state that are local to
 * the call. Index data goes through an `MXFIndexParser` that stands between the core and the
 * chain's index branch, if that branch is wanted.
 */
#include "mxf/body/io/reader.hpp"

#include <optional>
#include <utility>

#include <qorm/product/api/reader.hpp>

#include "mxf/body/index/parser.hpp"
#include "product/api/reading/chain.hpp"

namespace qorm {

QormReaderImpl::QormReaderImpl(std::shared_ptr<std::istream> stream, QormValidationMode::Enum mode)
    : stream_(std::move(stream)), mode_(mode) {}

QormReaderImpl::~QormReaderImpl() = default;

void QormReaderImpl::setKLVFilter(std::shared_ptr<KLVFilter> filter) { klvFilter_ = std::move(filter); }

void QormReaderImpl::read() {
  util::assert_true(stream_, "has stream");
  FileValidation validation(mode_);
  ReaderChain chain(settings(), &validation, ReaderChain::Locating::sets);
  std::optional<MXFIndexParser> indexParser;
  if (auto* index = chain.index()) indexParser.emplace(*index).setErrorHandler(chain.errorHandler());
  // The copy keeps this filter alive and in use for the whole read, even if the client sets
  // another meanwhile.
  const auto filter = klvFilter_;

  MXFReader core;
  core.setErrorHandler(chain.errorHandler());
  core.setStructureHandler(chain.structure());
  core.setMetadataHandler(chain.metadata());
  core.setIndexHandler(indexParser ? &*indexParser : nullptr);
  core.setBodyHandler(chain.body(0));
  core.setKLVFilter(filter.get());
  // The filter may outlive the local core, so its handler is taken away however the read ends.
  util::with_cleanup([&] { core.read(*stream_); },
                     [&] {
                       if (filter) filter->setHandler(nullptr);
                     });
}

std::shared_ptr<QormReader> createQormReader(std::shared_ptr<std::istream> stream, QormValidationMode::Enum mode) {
  return std::make_shared<QormReaderImpl>(std::move(stream), mode);
}

}  // namespace qorm
