#pragma once

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>

#include "klv/element_events.hpp"

namespace qorm {

/// Stands in for the writer: reads each element back from what was written, and compares its key, length form and
/// length with the event. Values are not compared, and no start event asks for more.
/// A stream that is too short throws `klvutil::parse_error`.
class VerifyingKLVHandler final : public KLVElementFunnel<DullKLVHandler> {
 public:
  /// What was written differs from the events.
  class exception : public std::runtime_error {
   public:
    explicit exception(const std::string& message);
    ~exception() override;
  };

  /// `stream` is seekable and stands at the first element to verify. `companion`, which may be null, is told of the
  /// start and end of the stream only. Neither is owned.
  VerifyingKLVHandler(std::istream* stream, KLVHandler* companion) : stream_(stream), companion_(companion) {}

  /// Opens a section whose elements may have been reordered or changed on their way. They are only added up, and
  /// `groupHandler` must accept the start of each.
  void startGroup(KLVHandler* groupHandler);
  /// Reads the section back: its elements must fill the same bytes, and the group handler must accept each of them.
  void endGroup();

  void startStream(bool accurateLengths) override;
  void endStream(bool stopped) override;
  void berLengthForm(std::uint8_t form) override { berForm_ = form; }
  bool startLocalItem(std::uint32_t tag, std::uint64_t length) override;
  bool startVariableLengthItem(std::uint64_t length) override;

 private:
  bool startElement(const KLVElementStart& element) override;
  void endElement(const KLVElementEnd& element) override;

  void verifyElement(const KLVElementStart& element);

  std::istream* stream_;
  KLVHandler* companion_;
  std::uint8_t berForm_ = noBERForm;
  KLVHandler* group_ = nullptr;
  std::int64_t groupByteCount_ = 0;
};

}  // namespace qorm
