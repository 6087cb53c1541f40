// The size and length of the default configuration's index table segments.

#include <algorithm>

#include "product/driver/bitstream/probes.hpp"
#include "product/driver/configuration/state.hpp"
#include "product/metadata/rates.hpp"
#include "util/arithmetic.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

using namespace MXFSupportedEditRates;
using enum QormPictureFormat;

struct SegmentSize {
  MXFRational editRate;
  std::uint32_t byteCount;
};

// A rate without a row makes getIndexSegmentByteCount fail. The sizes grow with the number of edit
// units that a segment may hold, 240 at 24 and 25 but 600 at 60, so a change to those limits has
// to be checked against this table.
constexpr SegmentSize segmentSizes[] = {
    {fps23_98, 4096}, {fps24, 4096}, {fps25, 4096},    {fps29_97, 5120},
    {fps30, 5120},    {fps50, 7680}, {fps59_94, 9728}, {fps60, 9728},
};

/// The room for an AVC or HEVC index grows in these steps.
constexpr std::uint64_t longGOPIndexStep = 512 << 10;

/// The edit units of ten seconds, rounded down to a multiple of `step`.
std::uint32_t getUnitsInTenSeconds(const MXFRational& editRate, std::uint32_t step) {
  // Rounding up first matters for fractional rates: 24000/1001 gives 239.76, so 240, which stays
  // 240 with a step of 30, where 239 would drop to 210. The 64-bit product cannot overflow for
  // 32-bit numerators. The denominator must not be zero.
  const auto units = (std::int64_t{10} * editRate.numerator + editRate.denominator - 1) / editRate.denominator;
  return static_cast<std::uint32_t>(units / step * step);
}

/// The same, but fixed for the common rates.
std::uint32_t getHDSegmentUnits(const MXFRational& editRate, std::uint32_t step) {
  // The step counts only for rates outside the cases. At 25 the result is 240 even with a step of
  // 1, where the ten-second rule would give 250.
  switch (getRoundedFrameRate(editRate)) {
    case 24:
    case 25: return 240;
    case 30: return 300;
    case 50: return 480;
    case 60: return 600;
    default: return getUnitsInTenSeconds(editRate, step);
  }
}

// The default branch parses the data as MPEG-2. MPEG HD is the one format that should reach it,
// since the other formats with a derived segment limit have their own case.
bool isKeyPicture(QormPictureFormat format, const QormSourceBuffer& picture) {
  const auto* begin = picture.getData();
  const auto* end = begin + picture.getSize();
  switch (format) {
    case AVC: return isAVCIntraAccessUnit(begin, end);
    case HEVC: return isHEVCIRAPAccessUnit(begin, end);
    case ProRes: return true;
    default: return parseMPEG2PictureInfo(begin, end).pictureCodingType == PictureCodingType::I;
  }
}

}  // namespace

// Zero means that the index is not split by edit units, and shouldCreateNewIndexSegment refuses to
// run with it. The steps of 15 and 30 keep the limit at a multiple of that many pictures.
std::uint32_t QormDefaultDriverConfiguration::Pimpl::deriveMaxIndexSegmentUnits() const {
  const auto editRate = masterMetadata->getEditRate();
  switch (format()) {
    case MPEGHD: return source->isCBE() ? 0 : getHDSegmentUnits(editRate, 15);
    case AVC: return source->isCBE() ? 0 : getUnitsInTenSeconds(editRate, 30);
    case HEVC: return getUnitsInTenSeconds(editRate, 30);
    case ProRes: return getHDSegmentUnits(editRate, 1);
    default: return 0;
  }
}

std::uint32_t QormDefaultDriverConfiguration::getMaxIndexSegmentUnits() const { return state().maxIndexSegmentUnits; }

std::uint32_t QormDefaultDriverConfiguration::getIndexSegmentByteCount() const {
  const auto& s = state();
  const auto byEditRate = [&](const char* condition) {
    return util::require_row(segmentSizes, &SegmentSize::editRate, s.masterMetadata->getEditRate(), condition)
        .byteCount;
  };
  switch (s.format()) {
    case MPEGHD:
    case ProRes: return byEditRate("valid MPEG HD edit rate");
    case AVC: return s.source->isCBE() ? getKAGSize() : byEditRate("valid AVC edit rate");
    case HEVC: return byEditRate("valid HEVC edit rate");
    default: return getKAGSize();
  }
}

// The answer depends on currentPartitionKey, which must already name the partition being laid out.
// Body and footer both count as "not in header". Formats with a fixed index size ignore the
// argument, while long-GOP AVC and HEVC round it up: 600,000 bytes take two steps, 1,048,576.
std::uint64_t QormDefaultDriverConfiguration::getIndexByteCount(std::uint64_t segmentsByteCount) const {
  const auto& s = state();
  const bool inHeader = isHeaderPartitionKey(s.currentPartitionKey);
  const auto headerOnly = [&](std::uint64_t size) { return inHeader ? size : 0; };
  const auto afterHeader = [&](std::uint64_t size) { return inHeader ? 0 : size; };
  const auto inSteps = util::round_up(segmentsByteCount, longGOPIndexStep);

  switch (s.format()) {
    case D10:
    // The header always has the index; the footer repeats it only if the header was left open.
    case DV: return inHeader || (isFooterPartitionKey(s.currentPartitionKey) && !s.isHeaderClosed()) ? getKAGSize() : 0;
    case MPEGHD: return s.isStudioProfile() ? headerOnly(getKAGSize()) : afterHeader(segmentsByteCount);
    case BrevanRaw:
    case VC3:
    case RZTA: return headerOnly(getKAGSize());
    case AVC: return s.source->isCBE() ? headerOnly(getKAGSize()) : afterHeader(inSteps);
    case ProRes: return segmentsByteCount;
    case Uncompressed: return headerOnly(512);
    case HEVC: return afterHeader(inSteps);
    default: util::fail_assertion(supportedConfigurationFormat);
  }
}

// Changes the GOP counters, so it must be called once for each picture, in stream order. A segment
// can start only at a key picture, and does so when another GOP as long as the longest yet would
// no longer fit. With a limit of 300 and GOPs of 15, a count of 285 still fits, as 285 is not
// above 300 - 15, but 300 starts a new segment.
bool QormDefaultDriverConfiguration::shouldCreateNewIndexSegment(const QormSource::Buffer& picture,
                                                                 std::int64_t editUnitCount) {
  auto& s = state();
  const std::int64_t maxUnits = getMaxIndexSegmentUnits();
  util::assert_true(maxUnits != 0, "valid Qorm Driver Configuration max index segment units");
  util::assert_true(picture && picture->getSize() != 0, "Qorm Driver Configuration has picture element");
  if (!isKeyPicture(s.format(), *picture)) {
    ++s.currentGOP;
    return false;
  }
  // The GOP that just ended is measured before the counter restarts at 1 for this key picture. At
  // the first picture the counter is 0 and leaves the maximum alone.
  s.longestGOP = std::max(s.longestGOP, s.currentGOP);
  s.currentGOP = 1;
  // The subtraction is signed, so a GOP longer than the limit gives a negative bound and each key
  // picture then starts a segment.
  return editUnitCount > maxUnits - s.longestGOP;
}

MXFIndexTableSegment QormDefaultDriverConfiguration::getDefaultIndexSegment() const {
  const auto& s = state();
  MXFIndexTableSegment segment;
  // Other formats keep the segment's own defaults. Of these three, only those with constant-size
  // edit units have their index in the header, ahead of the essence, hence the forward direction.
  if (util::is_one_of(s.format(), {AVC, Uncompressed, HEVC})) {
    const bool constantSize = s.format() == Uncompressed || (s.format() == AVC && s.source->isCBE());
    const bool inOnePlace = constantSize || (s.format() == AVC && !s.source->isSegmented());
    segment.singleIndexLocation = segment.singleEssenceLocation = inOnePlace;
    segment.forwardIndexDirection = constantSize;
  }
  return segment;
}

}  // namespace qorm
