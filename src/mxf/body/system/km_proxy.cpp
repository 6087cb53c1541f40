/*
 * Converts the proxy system item between its coded local set and a frame count with timecodes. The
 * coder builds the tagged items and sends them downstream. The parser gathers the items of a set,
 * checks them against each other and delivers what could be decoded. Faulty items are reported,
 * while a wrong key or a pack fails an assertion.
 */
#include "mxf/body/system/km_proxy.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include <qorm/mxf/body/diagnostics.hpp>

#include "klv/report.hpp"
#include "util/hex.hpp"

namespace qorm {
namespace {

constexpr KLVKey proxySystemItemKey = "06.0E.2B.34.02.53.01.01.0D.01.03.01.14.02.01.00"_ul;
constexpr std::uint32_t frameCountTag = 0x0101;
constexpr std::uint32_t timecodesTag = 0x0102;

using Timecodes = std::vector<std::uint64_t>;

/// A timecode as the batch holds it: unlike every other number, least significant byte first.
using CodedTimecode = std::array<std::uint8_t, 8>;

// For example, 0x0102030405060708 becomes the bytes 08 07 06 05 04 03 02 01.
CodedTimecode encodeTimecode(std::uint64_t timecode) {
  CodedTimecode bytes{};
  util::store_big_endian(bytes, timecode);
  std::ranges::reverse(bytes);
  return bytes;
}

// Takes the bytes by value, because reversing them in place would spoil the gathered item.
std::uint64_t decodeTimecode(CodedTimecode bytes) {
  std::ranges::reverse(bytes);
  return util::load_big_endian(bytes);
}

/// Gathers the items of one system item, and reports what is wrong with them.
class ProxyItems {
 public:
  explicit ProxyItems(ErrorHandler* errorHandler) : errorHandler_(errorHandler) {}

  void add(std::uint32_t tag, util::ByteSpan value) {
    if (tag == frameCountTag) {
      // `decodeOnce` has already given the optional a value when this runs, so a frame count that
      // cannot be decoded stays 0.
      decodeOnce("frameCount", frameCount_, [&] { *frameCount_ = util::decode<std::uint32_t>(value); });
    } else if (tag == timecodesTag) {
      decodeOnce("timecodes", timecodes_, [&] { readTimecodes(value); });
    } else {
      // An unknown tag earns only a warning, and its value is ignored.
      klvutil::report_warning(MXFDiagnosticIds::kmProxyUnrecognizedItem,
                              "unrecognized KMProxy metadata item - " + util::tag_text(static_cast<std::uint16_t>(tag)),
                              errorHandler_);
    }
  }

  void checkCompleteness() const {
    // A single timecode speaks for itself, so the frame count may be left out beside it. With 25
    // timecodes, or with none, its absence is an error.
    const bool singleFrame = timecodes_ && timecodes_->size() == 1;
    if (!frameCount_ && !singleFrame) error(MXFDiagnosticIds::kmProxyMissingItem, "missing frameCount");
    if (!timecodes_) error(MXFDiagnosticIds::kmProxyMissingItem, "missing timecodes");
    // A count of 25 beside 24 timecodes is only a warning, and both are delivered unchanged.
    if (frameCount_ && timecodes_ && *frameCount_ != timecodes_->size()) {
      klvutil::report_warning(MXFDiagnosticIds::kmProxyInvalidValue, "inconsistent frameCount and timecodes",
                              errorHandler_);
    }
  }

  void deliver(MXFKMProxySystemHandler& handler) const {
    Timecodes timecodes;
    if (timecodes_) std::ranges::transform(*timecodes_, std::back_inserter(timecodes), decodeTimecode);
    // A frame count that was absent arrives as 0, the same value for which the coder writes no
    // item.
    handler.proxyMetadata(frameCount_.value_or(0), timecodes);
  }

 private:
  /// What was read before a failure stays.
  void readTimecodes(util::ByteSpan value) {
    util::ByteReader in(value);
    util::read_batch(in, *timecodes_);
    // Bytes left after the batch make the item invalid, yet the timecodes read before them are
    // still delivered.
    util::assert_true(in.remaining() == 0, "valid external length");
  }

  template <class T>
  void decodeOnce(const std::string& name, std::optional<T>& item, auto decode) {
    // The first occurrence wins; a repeated item is reported without being decoded.
    if (item) return error(MXFDiagnosticIds::kmProxyRepeatedItem, "unexpected repeated " + name);
    // Set before decoding, so that an invalid item counts as present: it is not reported as
    // missing too, and a second one is a repetition.
    item.emplace();
    try {
      decode();
    } catch (const util::assertion_failure& failure) {
      error(MXFDiagnosticIds::kmProxyInvalidValue, "invalid " + name + " value - " + failure.what());
    }
  }

  void error(const MXFDiagnosticId& id, std::string_view message) const {
    klvutil::report_error(id, message, errorHandler_);
  }

  ErrorHandler* errorHandler_;
  std::optional<std::uint32_t> frameCount_;
  std::optional<std::vector<CodedTimecode>> timecodes_;
};

}  // namespace

void MXFKMProxySystemCoder::proxyMetadata(std::uint32_t frameCount, const Timecodes& timecodes) {
  std::vector<CodedTimecode> batch(timecodes.size());
  std::ranges::transform(timecodes, batch.begin(), encodeTimecode);
  MXFGCLocalItems items;
  if (frameCount != 0) items.emplace_back(frameCountTag, util::encode(frameCount));
  // Sent even if there are no timecodes, since the parser reports a set without this item as
  // incomplete.
  items.emplace_back(timecodesTag, util::encode(batch));
  downstream_.systemLocalSet(proxySystemItemKey, items);
}

// Any other key is reported here and declined, whereas `systemLocalSet` fails an assertion if it
// is given one all the same.
bool MXFKMProxySystemParser::wantsSystem(const KLVKey& key) {
  if (key == proxySystemItemKey) return true;
  klvutil::report_error(MXFDiagnosticIds::kmProxyInvalidElement, "invalid KMProxy system element - " + toString(key),
                        errorHandler_);
  return false;
}

void MXFKMProxySystemParser::systemLocalSet(const KLVKey& key, const MXFGCLocalItems& items) {
  util::assert_true(key == proxySystemItemKey, "valid KMProxy local set");
  ProxyItems proxyItems(errorHandler_);
  for (const auto& [tag, value] : items) proxyItems.add(tag, value);
  // Comes before delivery, so that the findings about an item are reported ahead of its values.
  proxyItems.checkCompleteness();
  proxyItems.deliver(handler_);
}

void MXFKMProxySystemParser::systemFixedLengthPack(const KLVKey&, const util::Bytes&) {
  util::fail_assertion("valid KMProxy fixed length pack");
}

void MXFKMProxySystemParser::systemVariableLengthPack(const KLVKey&, const std::vector<util::Bytes>&) {
  util::fail_assertion("valid KMProxy variable length pack");
}

}  // namespace qorm
