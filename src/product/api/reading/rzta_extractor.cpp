/*
 * Passes essence on to a client's handler, but cuts R-ZTA picture elements down to a head whose
 * size a header parser chooses. `wantsEssence` opens an element, `essenceChunk` tells the caller
 * which bytes to read next and where, and `pictureElement` takes them. The first piece is the
 * header, which `planHead` turns into a size; `collect` then gathers bytes until the head is
 * complete and goes out in one call, after which `essenceChunk` refuses more. `state_` carries an
 * element through these steps.
 */
#include <algorithm>
#include <cstring>
#include <utility>

#include <qorm/product/api/rzta_extractor.hpp>

#include "product/metadata/essence_labels.hpp"
#include "util/byte_buffer.hpp"

namespace qorm {
namespace {

constexpr std::uint64_t headerSize = 128;
/// The lengths in a file may be lies, so the buffer takes this much on trust, and then at most doubles.
constexpr std::uint64_t trustedSize = 65536;

/// Has an R-ZTA element read as its header, then as the rest of the head that the header parser asks for.
/// It calls the client through copies of the pointers, because a setter may be called from there.
class RZTASplitter final : public MXFGCChunkedEssenceHandler, public MXFGCEssenceHandler {
 public:
  void setEssenceHandler(std::shared_ptr<MXFGCEssenceHandler> handler) { essenceHandler_ = std::move(handler); }
  void setHeaderParser(std::shared_ptr<QormRZTAHeaderParser> parser) { headerParser_ = std::move(parser); }

  bool wantsEssence(const KLVKey& key, std::uint64_t length, std::uint8_t*& buffer) override {
    receiver_ = essenceHandler_;
    // Reset before `isExtracted` is asked, because that counts any other state as an element in
    // progress: a leftover `finished` would claim the next R-ZTA element even without a parser.
    state_ = State::passing;
    if (!receiver_) return false;
    if (!isExtracted(key)) return receiver_->wantsEssence(key, length, buffer);
    state_ = State::expectingHeader;
    elementLength_ = length;
    return true;
  }

  bool essenceChunk(const KLVKey& key, std::uint64_t length, std::uint64_t& offset, std::uint64_t& size,
                    std::uint8_t*& buffer) override {
    if (!isExtracted(key) || state_ == State::finished) return false;
    if (offset == 0) {
      size = std::min(headerSize, length);
      collected_ = 0;
    } else if (state_ == State::collecting) {
      offset = collected_;
      // `makeRoom` may move the buffer, so the address is taken after it. With 128 bytes collected
      // of 2000 wanted, and no client memory, the next chunk starts at offset 128, is 1872 bytes
      // long and lands right behind the first.
      size = makeRoom(0) - collected_;
      buffer = destination() + collected_;
    }
    expectedOffset_ = offset;
    return true;
  }

  void pictureElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) override {
    if (!isExtracted(key)) return pass(&MXFGCEssenceHandler::pictureElement, key, data, size);
    if (!essenceHandler_ && !receiver_) return;
    util::assert_true(state_ != State::passing, "valid QormRZTAPartialExtractor state");
    if (state_ == State::expectingHeader) planHead(key, data, size);
    if (state_ == State::collecting) collect(key, data, size);
  }
  void soundElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) override {
    pass(&MXFGCEssenceHandler::soundElement, key, data, size);
  }
  void dataElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) override {
    pass(&MXFGCEssenceHandler::dataElement, key, data, size);
  }
  void compoundElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) override {
    pass(&MXFGCEssenceHandler::compoundElement, key, data, size);
  }
  void berLengthForm(std::uint8_t) override {}

 private:
  enum class State { passing, expectingHeader, collecting, finished };

  /// An element that is begun is finished, even if the parser is taken away meanwhile.
  bool isExtracted(const KLVKey& key) const {
    return key == MXFEssenceLabels::RZTAPictureElementKey && (headerParser_ || state_ != State::passing);
  }

  void pass(auto element, const KLVKey& key, const std::uint8_t* data, std::uint64_t size) const {
    if (const auto handler = essenceHandler_) (*handler.*element)(key, data, size);
  }

  void planHead(const KLVKey& key, const std::uint8_t* header, std::uint64_t size) {
    util::assert_true(size == headerSize, "valid R-ZTA header length");
    const auto parser = headerParser_;
    // The parser's answer is capped at the element's length; without a parser the whole element is
    // wanted.
    wanted_ = parser ? std::min(parser->parseHeader(header, size, elementLength_), elementLength_) : elementLength_;
    collected_ = 0;
    clientBuffer_ = nullptr;
    // The client is asked with the head's size, not the element's, and may offer its own memory. A
    // refusal finishes the element at once.
    state_ = receiver_->wantsEssence(key, wanted_, clientBuffer_) ? State::collecting : State::finished;
  }

  void collect(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) {
    // Fails if bytes arrive that the last `essenceChunk` did not announce, such as a second piece
    // for one chunk.
    util::assert_true(expectedOffset_ == collected_, "valid R-ZTA chunk offset");
    const auto count = std::min(size, wanted_ - collected_);
    // The header is copied in, while a later chunk that was read into place is only counted. If
    // 100 bytes are wanted, `count` is 100 of the header's 128, and the head is delivered at once.
    if (count != 0 && data != destination() + collected_) {
      makeRoom(count);
      std::memcpy(destination() + collected_, data, count);
    }
    collected_ += count;
    if (collected_ < wanted_) return;
    state_ = State::finished;
    receiver_->pictureElement(key, destination(), wanted_);
  }

  std::uint8_t* destination() { return clientBuffer_ ? clientBuffer_ : buffer_.data(); }

  /// Returns how much of the head the destination can now hold: `count` more bytes at least.
  std::uint64_t makeRoom(std::uint64_t count) {
    // A client's buffer is taken to hold the whole head and is never resized.
    if (clientBuffer_) return wanted_;
    buffer_.resize(collected_);
    // For 200000 bytes wanted and a small old buffer, the size goes from 65536 to 131072 to
    // 200000, so memory grows only as bytes really arrive.
    buffer_.resize(std::min(wanted_, std::max({buffer_.capacity(), trustedSize, 2 * collected_, collected_ + count})));
    return buffer_.size();
  }

  std::shared_ptr<MXFGCEssenceHandler> essenceHandler_;
  std::shared_ptr<QormRZTAHeaderParser> headerParser_;

  State state_ = State::passing;
  std::shared_ptr<MXFGCEssenceHandler> receiver_;  ///< Of the current element, which may be going into its memory.
  std::uint64_t elementLength_ = 0;
  std::uint64_t wanted_ = 0;
  std::uint64_t collected_ = 0;
  std::uint64_t expectedOffset_ = 0;
  std::uint8_t* clientBuffer_ = nullptr;
  util::byte_buffer buffer_;
};

class QormRZTAPartialExtractorImpl final : public QormRZTAPartialExtractor {
 public:
  std::shared_ptr<MXFGCEssenceHandler> getEssenceHandler() override { return splitter_; }
  void setEssenceHandler(std::shared_ptr<MXFGCEssenceHandler> handler) override {
    splitter_->setEssenceHandler(std::move(handler));
  }
  void setHeaderParser(std::shared_ptr<QormRZTAHeaderParser> parser) override {
    splitter_->setHeaderParser(std::move(parser));
  }

 private:
  // Shared, so the handler given to a client can outlive the extractor.
  std::shared_ptr<RZTASplitter> splitter_ = std::make_shared<RZTASplitter>();
};

}  // namespace

std::shared_ptr<QormRZTAPartialExtractor> createQormRZTAPartialExtractor() {
  return std::make_shared<QormRZTAPartialExtractorImpl>();
}

}  // namespace qorm
