/*
 * Reads a sample into bytes_, cuts it up by the size words at its front and works through it in
 * the order readSample, parseTags, deliverTags, parseSetsArea. A step that gives up reports an
 * error and ends the sample, so later steps can count on what earlier ones checked. Tags are
 * collected first and delivered once the whole header area has parsed. readUpTo doesn't report a
 * short read; later steps find it from the bytes that are there.
 */
#include "mp4/reader/realtime_metadata.hpp"

#include <algorithm>
#include <istream>

#include <qorm/product/api/package_metadata.hpp>
#include <qorm/product/validation/diagnostics.hpp>

#include "klv/coding.hpp"
#include "klv/reading/streams.hpp"
#include "mp4/reader/ltc.hpp"
#include "mxf/structure/report.hpp"
#include "product/metadata/container_rules.hpp"
#include "product/metadata/rates.hpp"
#include "util/vector_stream.hpp"

namespace qorm {
namespace {

using Pack = MXFSDTICPSystemMetadata;

constexpr std::size_t fixedHeaderSize = 8;
constexpr std::size_t tagSize = 2;
constexpr std::size_t tagAndLengthSize = 4;
constexpr std::uint16_t ltcTag = 0xF001;
constexpr std::uint16_t umidTag = 0xF002;

constexpr auto invalidDataSize = "invalid realtime metadata sample data size";
constexpr auto invalidHeaderSize = "invalid header size";
constexpr auto setsWithoutKey = "realtime metadata sets don't start with a KLVKey";

bool hasKeyAt(util::ByteSpan area, std::uint64_t position) {
  // The first test keeps the subtraction from wrapping, so a position past the end may be passed
  // and gives false.
  return position <= area.size() && area.size() - position >= klvKeySize &&
         std::equal(smpteKeyPrefix.begin(), smpteKeyPrefix.end(), &area[position]);
}

/// Where the set at `position` ends, if that is at a key or at the end of the area.
std::optional<std::size_t> findSetEnd(util::ByteSpan area, std::size_t position, const klvutil::BERLength& length) {
  // Huge lengths are turned away first, so that the sum below can't overflow.
  if (length.length > area.size()) return std::nullopt;
  const auto end = position + getElementSize(length.length, length.form);
  if (end != area.size() && !hasKeyAt(area, end)) return std::nullopt;
  return end;
}

/// Some writers store a length as a plain 32-bit number. If that reading fits, makes it BER and gives the set's end.
std::optional<std::size_t> repairPlainLength(std::span<std::uint8_t> area, std::size_t position) {
  const auto field = area.subspan(position + klvKeySize);
  const auto end = findSetEnd(area, position, {util::ByteReader(field).read<std::uint32_t>(), fourByteBERForm});
  // Area sizes are 16-bit words, so a length that fits has zero as its top byte. That byte can
  // take the BER form, and the three after it already hold the length.
  if (end) field.front() = fourByteBERForm;
  return end;
}

Pack makeSystemMetadata(const QormMasterMetadata& metadata, std::int64_t editUnit) {
  const auto format = metadata.getEssenceFormat();
  Pack pack;
  pack.systemMetadataBitmap = Pack::labelBit;
  if (getPictureFormat(format) != QormPictureFormat{}) pack.systemMetadataBitmap |= Pack::pictureItemBit;
  if (getSoundFormat(format) != QormSoundFormat{}) pack.systemMetadataBitmap |= Pack::soundItemBit;
  pack.contentPackageRate = getContentPackageRate(metadata.getEditRate());
  // Only the low 16 bits are kept, so the count starts over: edit unit 65536 gives 0.
  pack.continuityCount = static_cast<std::uint16_t>(editUnit);
  pack.essenceContainer = getSystemEssenceContainerForFormat(metadata);
  return pack;
}

}  // namespace

RealtimeMetadataParser::RealtimeMetadataParser(std::istream& stream, const QormMasterMetadata& metadata,
                                               MXFSDTICPSystemHandler* handler, ErrorHandler* errorHandler,
                                               InputLocator& locator, bool lengthFormReported)
    : stream_(stream),
      metadata_(metadata),
      handler_(handler),
      errorHandler_(errorHandler),
      locator_(locator),
      lengthFormReported_(lengthFormReported),
      items_(1) {}

void RealtimeMetadataParser::parseRealtimeMetadataSample(std::int64_t editUnit, const MP4EditUnitEntry& sample) {
  if (sample.size == 0 || (!handler_ && !errorHandler_)) return;
  const auto areas = readSample(sample);
  if (!areas) return;
  const auto tags = parseTags(areas->headerAreaSize);
  if (!tags) return;
  if (handler_) deliverTags(editUnit, *tags);
  if (areas->setsAreaSize != 0) parseSetsArea(*areas);
}

auto RealtimeMetadataParser::readSample(const MP4EditUnitEntry& sample) -> std::optional<Areas> {
  offset_ = sample.offset;
  bytes_.clear();
  // An earlier sample that met the end of the file leaves the stream failed, and a failed stream
  // would not seek.
  stream_.clear();
  stream_.seekg(static_cast<std::streamoff>(offset_));
  locator_.setPosition(stream_ ? static_cast<std::streamoff>(offset_) : -1);
  if (sample.size < fixedHeaderSize) return reportError(invalidDataSize);

  readUpTo(fixedHeaderSize);
  util::ByteReader in(bytes_);
  const auto word = [&] { return std::size_t{in.read<std::uint16_t>()}; };
  const auto [headerAreaSize, reserved, setsAreaSize, extraAreaSize] = std::array{word(), word(), word(), word()};
  // The header area counts its own eight bytes of sizes: a sample of 100 bytes may be 44 + 56 + 0.
  if (headerAreaSize + setsAreaSize + extraAreaSize != sample.size) return reportError(invalidDataSize);
  if (headerAreaSize < fixedHeaderSize) return reportError(invalidHeaderSize);
  // This may move the bytes, so `in` is not to be used after it.
  readUpTo(headerAreaSize + setsAreaSize);
  return Areas{headerAreaSize, setsAreaSize};
}

// Appends up to `end` and cuts bytes_ back to what arrived: with 8 bytes held, 100 wanted and 50
// more in the file, 58 remain.
void RealtimeMetadataParser::readUpTo(std::size_t end) {
  const auto start = bytes_.size();
  bytes_.resize(end);
  stream_.read(util::as_chars(bytes_.data() + start), static_cast<std::streamsize>(end - start));
  bytes_.resize(start + static_cast<std::size_t>(stream_.gcount()));
}

// Each check keeps the position at or below `end`, so the subtractions can't wrap and the loop
// stops exactly there: a lone UMID of 32 bytes ends at 8 + 4 + 32 = 44. On success the whole
// header area is in bytes_, which parseSetsArea needs to find the start of the sets.
auto RealtimeMetadataParser::parseTags(std::size_t end) -> std::optional<Tags> {
  Tags tags;
  util::ByteReader in(bytes_);
  in.skip(fixedHeaderSize);
  for (auto position = fixedHeaderSize; position != end;) {
    locate(position);
    if (end - position < tagAndLengthSize) return reportError(invalidHeaderSize);
    const auto tag = in.read<std::uint16_t>();
    locate(position + tagSize);
    const auto length = in.read<std::uint16_t>();
    const auto valuePosition = position + tagAndLengthSize;
    if (length > end - valuePosition) return reportError("invalid length");
    locate(valuePosition);
    // A length may fit the declared area and still run past what the file gave.
    if (length > in.remaining()) return reportError("unsuccessful LTC or UMID read");
    takeTag(tag, position, in.take(length), tags);
    position = valuePosition + length;
  }
  return tags;
}

// A tag that comes again replaces the one before it. A short timecode is reported but doesn't end
// the sample; of a longer one the first ltcSize bytes count. The UMID stays a view into bytes_, so
// it must be delivered before the next sample is read.
void RealtimeMetadataParser::takeTag(std::uint16_t tag, std::size_t position, util::ByteSpan value, Tags& tags) {
  if (tag == ltcTag && value.size() < ltcSize) {
    reportError("invalid timecode value");
  } else if (tag == ltcTag) {
    tags.userStamp = toUserStamp(value.first<ltcSize>());
    tags.ltcPosition = position + tagAndLengthSize;
  } else if (tag == umidTag) {
    isExtendedUMIDSize(value.size());  // throws for the size of neither kind
    tags.umid = value;
    tags.umidPosition = position + tagAndLengthSize;
  } else {
    locate(position);
    klvutil::report_warning(QormDiagnosticIds::RealtimeMetadataTag, "unsupported realtime tag", errorHandler_);
  }
}

void RealtimeMetadataParser::deliverTags(std::int64_t editUnit, const Tags& tags) {
  auto pack = makeSystemMetadata(metadata_, editUnit);
  if (tags.userStamp) {
    pack.systemMetadataBitmap |= Pack::userStampBit;
    pack.userStamp = *tags.userStamp;
    locate(tags.ltcPosition);
  }
  handler_->systemMetadata(pack);
  // Empty means that there was no UMID tag, as takeTag lets no empty value through.
  if (tags.umid.empty()) return;
  locate(tags.umidPosition);
  handler_->packageMetadata(oneItem(umidMetadataTag, tags.umid));
}

void RealtimeMetadataParser::parseSetsArea(const Areas& areas) {
  locate(areas.headerAreaSize);
  const auto area = std::span(bytes_).subspan(areas.headerAreaSize);
  if (area.size() != areas.setsAreaSize) {
    reportError("read Sets Area failed");
  } else if (!checkAndRepairSets(area)) {
    reportError(setsWithoutKey);
  } else if (handler_) {
    handler_->pictureMetadata(oneItem(klvMetadataTag, area));
  }
}

// At the top of the loop the position is at a key or at the end of the area, by the first test or
// by findSetEnd. False means that a set ends at neither; lengths repaired before it stay changed.
bool RealtimeMetadataParser::checkAndRepairSets(std::span<std::uint8_t> area) {
  if (!hasKeyAt(area, 0))
    mxfutil::report_fatal(QormDiagnosticIds::RealtimeMetadataSample, setsWithoutKey, errorHandler_);
  util::vector_istream in(area);
  for (std::size_t position = 0; position != area.size();) {
    const auto length = klvutil::read_ber_length(in.seekg(static_cast<std::streamoff>(position + klvKeySize)));
    if (length.form != fourByteBERForm && !std::exchange(lengthFormReported_, true)) {
      reportError("invalid realtime metadata set length form");
    }
    auto end = findSetEnd(area, position, length);
    // A plain length that fits begins with a zero byte, which reads as a short BER length of 0.
    // For 00 00 01 20 the set would end 17 bytes on, where no key is expected; read as 288, it
    // ends 16 + 4 + 288 = 308 bytes on.
    if (!end && length.form == shortBERForm) end = repairPlainLength(area, position);
    if (!end) return false;
    position = *end;
  }
  return true;
}

// The result is the shared items_, which the next call overwrites.
const MXFGCLocalItems& RealtimeMetadataParser::oneItem(std::uint32_t tag, util::ByteSpan value) {
  items_.front().first = tag;
  items_.front().second.assign(value.begin(), value.end());
  return items_;
}

void RealtimeMetadataParser::locate(std::size_t position) {
  locator_.setPosition(static_cast<std::streamoff>(offset_ + position));
}

std::nullopt_t RealtimeMetadataParser::reportError(const char* message) {
  klvutil::report_error(QormDiagnosticIds::RealtimeMetadataSample, message, errorHandler_);
  return std::nullopt;
}

}  // namespace qorm
