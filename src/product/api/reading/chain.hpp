#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <qorm/product/api/reader_setup.hpp>
#include <qorm/product/api/system_parser.hpp>
#include <qorm/product/validation/mode.hpp>

#include "product/api/reading/metadata_parser.hpp"
#include "product/driver/essence_splitter.hpp"
#include "product/validation/cross_validator.hpp"
#include "product/validation/index_validator.hpp"
#include "product/validation/metadata_validator.hpp"
#include "product/validation/overridable_locator.hpp"
#include "product/validation/structure_validator.hpp"
#include "product/validation/system_validator.hpp"
#include "util/cleanup.hpp"

namespace qorm {

/// What the validators of one file share.
struct FileValidation {
  explicit FileValidation(QormValidationMode::Enum validationMode) : mode(validationMode), cross(validationMode) {}

  QormValidationMode::Enum mode;
  QormCrossValidator cross;
};

/// The parsers and validators between a core reader and the client, for one operation. It keeps the client's objects
/// alive, whatever is set on the reader meanwhile.
class ReaderChain {
 public:
  enum class Locating {
    stream,  ///< The error handler gets the stream's own locator.
    sets,    ///< It gets one that can point back at a set of the model.
  };

  /// `validation` is not owned, and is null for a reader that never validates.
  ReaderChain(QormReaderSettings settings, FileValidation* validation, Locating locating);
  ReaderChain(const ReaderChain&) = delete;
  ReaderChain& operator=(const ReaderChain&) = delete;
  ~ReaderChain();

  ErrorHandler* errorHandler() const { return errorHandler_.get(); }

  // Each of these is called at most once. It builds one branch and returns its head, or null if no handler wants it.
  MXFStructureHandler* structure();
  KLVHandler* metadata();
  MXFIndexHandler* index();
  KLVHandler* body(std::uint64_t firstEditUnit);

 private:
  template <class Validator, class Handler, class... Arguments>
  Handler* validated(std::optional<Validator>& validator, const std::shared_ptr<Handler>& handler,
                     Arguments... arguments);

  QormReaderSettings settings_;
  QormValidationMode::Enum mode_;
  std::shared_ptr<QormOverridableLocator> locator_;
  std::shared_ptr<ErrorHandler> errorHandler_;
  QormCrossValidator* cross_ = nullptr;  ///< Null if nothing is validated.

  std::optional<QormStructureValidator> structureValidator_;
  std::optional<QormMetadataValidator> metadataValidator_;
  std::optional<QormMetadataParser> metadataParser_;
  std::optional<QormIndexValidator> indexValidator_;
  std::optional<QormSystemValidator> systemValidator_;
  QormSystemParser systemParser_;
  std::optional<QormEssenceSplitter> splitter_;
};

/// Runs `read`, and leaves the core reader without handlers however it ends: they die with the operation.
template <class Core>
void runAndDetach(Core& core, auto read) {
  util::with_cleanup(read, [&] {
    core.clearStructureHandler();
    core.clearMetadataHandler();
    core.clearIndexHandler();
    core.clearErrorHandler();
    if constexpr (requires { core.clearBodyHandler(); }) core.clearBodyHandler();
  });
}

}  // namespace qorm
