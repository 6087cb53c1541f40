#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>

#include "klv/element_events.hpp"

namespace qorm {

/// Ends a writing chain: turns each event into bytes at once, with BER lengths in the form last announced.
/// It never flushes the stream, which is the client's. Every failure is a `util::assertion_failure`.
class GenericKLVWriter final : public KLVElementFunnel<DullKLVHandler> {
 public:
  explicit GenericKLVWriter(std::ostream& output) : output_(&output) {}

  void startStream(bool accurateLengths) override;
  void endStream(bool stopped) override;
  void berLengthForm(std::uint8_t form) override;
  bool startLocalItem(std::uint32_t tag, std::uint64_t length) override;
  bool startVariableLengthItem(std::uint64_t length) override;
  bool valueChunk(std::uint64_t, std::uint64_t&, std::uint64_t&, char*&) override { return true; }
  void value(const char* data, std::uint64_t size) override;

 private:
  bool startElement(const KLVElementStart& element) override;
  void endElement(const KLVElementEnd&) override {}

  KLVKey withFillKeyVersion(const KLVKey& key);
  void writeBERLength(std::uint64_t length);
  void writeItemLength(std::uint64_t length);
  void writeNumber(std::uint64_t number, std::size_t size);
  void write(util::ByteSpan bytes);

  std::ostream* output_;
  std::optional<std::uint8_t> fillKeyVersion_;  ///< Taken from the stream at the first fill item of each run.
  bool started_ = false;
  std::uint8_t berForm_ = noBERForm;
  KLVTagType tagType_{};
  KLVLengthType lengthType_{};
};

}  // namespace qorm
