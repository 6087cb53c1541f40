/*
 * Runs one small read of a stream at a time: the run-in, one partition, or the random index.
 * `operate` builds a fresh `ReaderChain` from the current settings, hangs its handlers on the
 * long-lived core, runs the read and detaches them again. The partition read adds metadata and
 * index handlers of its own.
 */
#include "mxf/body/io/partial_reader.hpp"

#include <utility>

#include <qorm/product/api/partial_reader.hpp>

#include "product/api/reading/chain.hpp"
#include "product/api/reading/small_reads.hpp"

namespace qorm {
namespace {

using Locating = ReaderChain::Locating;

class QormPartialReaderImpl final : public WithSectionSettings<QormPartialReader> {
 public:
  explicit QormPartialReaderImpl(std::shared_ptr<std::istream> stream) : stream_(std::move(stream)) {
    core_.setStream(stream_.get());
  }

  std::uint32_t readRunIn() override {
    std::uint32_t length = 0;
    operate(Locating::stream, [&](ReaderChain&) { length = core_.readRunIn(); });
    return length;
  }

  bool readPartition(std::streampos position) override {
    bool found = false;
    operate(Locating::sets, [&](ReaderChain& chain) {
      core_.setMetadataHandler(chain.metadata());
      core_.setIndexHandler(chain.index());
      bool begun = false;
      try {
        withSmallReads(stream_.get(), [&] {
          begun = true;
          // `found` is assigned only when the read returns, so a true value in the catch block
          // means that a later step failed, namely restoring the stream's read size. That error
          // goes to the client, as does one from before `begun` was set.
          found = core_.readPartition(position);
        });
      } catch (...) {
        // Clients probe positions with it, so a failure of the read itself is an answer.
        if (!begun || found) throw;
      }
    });
    return found;
  }

  bool readRandomIndex() override {
    bool found = false;
    operate(Locating::stream, [&](ReaderChain&) { found = core_.readRandomIndex(); });
    return found;
  }

 private:
  void operate(Locating locating, auto operation) {
    // No `FileValidation` is given, so this reader never validates.
    ReaderChain chain(settings(), nullptr, locating);
    core_.setStructureHandler(chain.structure());
    core_.setErrorHandler(chain.errorHandler());
    runAndDetach(core_, [&] { operation(chain); });
  }

  std::shared_ptr<std::istream> stream_;
  MXFPartialReader core_;
};

}  // namespace

std::shared_ptr<QormPartialReader> createQormPartialReader(std::shared_ptr<std::istream> stream) {
  return std::make_shared<QormPartialReaderImpl>(std::move(stream));
}

}  // namespace qorm
