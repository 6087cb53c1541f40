/*
 * Converts between picture metadata and the names of MPEG-2 HD and MPEG-4 SStP codecs. Both
 * directions look up the same tables and fail an assertion when no row fits. The readers do not
 * take the frame size from the name. An SStP bit rate is first read at a nominal 30 frames a
 * second, and `scaleMPEG4SStPBitRate` then fits it to the actual edit rate and size, which must be
 * set by then.
 */
#include <utility>

#include "nrt/codec_names/video_codec.hpp"
#include "nrt/values/numbers.hpp"
#include "product/metadata/mpeg_rules.hpp"
#include "product/metadata/picture_tables.hpp"
#include "product/metadata/rates.hpp"
#include "util/lookup.hpp"
#include "util/time_address.hpp"

namespace qorm::nrt {
namespace {

using namespace MXFSubsamplings;

constexpr auto supportedMPEG2Rate = "supported MPEG HD bitRate";

struct MPEG2Rate {
  std::uint32_t bitRate;
  const char* word;
  const char* mark;  ///< Written after the word, and not read.
};

// No word is the beginning of another, so the prefix match in `readMPEG2HDCodec` does not depend
// on the order of rows.
constexpr MPEG2Rate mpeg2Rates[] = {
    {8'750'000, "8.75", ""},   {12'500'000, "12.5", "CBR"}, {17'500'000, "17.5", ""},  {18'300'000, "18.3", "CBR"},
    {25'000'000, "25", "CBR"}, {35'000'000, "35", ""},      {50'000'000, "50", "CBR"},
};

struct MPEG2Profile {
  std::uint16_t code;
  const char* word;
};

// No word is the ending of another either: "422P@HL" does not end in "MP@HL".
constexpr MPEG2Profile mpeg2Profiles[] = {
    {MPEG2ProfileAndLevel::mainHigh, "MP@HL"},
    {MPEG2ProfileAndLevel::mainHigh1440, "MP@H-14"},
    {MPEG2ProfileAndLevel::profile422High, "422P@HL"},
};

struct SStPQuality {
  const char* word;
  std::uint32_t bytesPerFrame;  ///< At 1080 lines; half as many at 720.
  bool has720;
};

constexpr SStPQuality sstpQualities[] = {{"_HQ", 3'750'000, false}, {"_SQ", 1'875'000, true}, {"_Lite", 937'500, true}};
constexpr MXFRational sstpNominalRate = MXFSupportedEditRates::fps30;

/// A chroma word is followed by the component depth unless that is the usual one.
struct SStPChroma {
  std::string format(std::uint32_t depth) const {
    return std::string(word) + (depth == usualDepth ? "" : std::to_string(depth));
  }

  std::string_view word;
  std::uint32_t usualDepth;
};

constexpr SStPChroma sstp422{"422", 10};
constexpr SStPChroma sstpRGB{"444RGB", 10};
constexpr SStPChroma sstpXYZ{"444XYZ", 12};

std::string formatMPEG4SStPChroma(const QormMasterMetadata& master) {
  // 4:2:2 is written without its depth, whatever that is, and is read back as 10.
  if (master.getSubsampling() == chroma422 && !master.isRGB()) return std::string(sstp422.word);
  util::assert_true(master.getSubsampling() == chroma444 && (master.isRGB() || master.isXYZ()),
                    "valid SStP subsampling/chroma");
  return (master.isRGB() ? sstpRGB : sstpXYZ).format(master.getComponentDepth());
}

void readMPEG4SStPChroma(std::string_view name, QormDefaultMetadata& master) {
  // Tested at the very end of the name, since 4:2:2 is never followed by a depth. What is neither
  // this nor RGB must hold the XYZ word, or the assertion below fails.
  const bool is422 = name.ends_with(sstp422.word);
  const bool isRGB = !is422 && name.find(sstpRGB.word) != name.npos;
  const auto& chroma = is422 ? sstp422 : isRGB ? sstpRGB : sstpXYZ;
  const auto position = name.rfind(chroma.word);
  util::assert_true(position != name.npos, "supported MPEG-4 SStP subsampling/chroma");
  master.subsampling = is422 ? chroma422 : chroma444;
  master.rgb = isRGB;
  master.xyz = !is422 && !isRGB;
  const auto depth = name.substr(position + chroma.word.size());
  // "444RGB" means 10 bits and "444RGB12" means 12, whereas a bare "444XYZ" already means 12.
  master.componentDepth = depth.empty() ? chroma.usualDepth : readUInt32(depth);
}

}  // namespace

std::string formatMPEG2HDCodec(const QormMasterMetadata& master) {
  const auto& rate = util::require_row(mpeg2Rates, &MPEG2Rate::bitRate, master.getBitRate(), supportedMPEG2Rate);
  const auto& profile = util::require_row(mpeg2Profiles, &MPEG2Profile::code, master.getProfileAndLevel(),
                                          "supported MPEG HD profileAndLevel");
  return std::string(mpeg2Word) + rate.word + rate.mark + formatFrameSize(master) + '_' + profile.word;
}

void readMPEG2HDCodec(std::string_view name, QormDefaultMetadata& master) {
  const auto endsName = [&](const MPEG2Profile& profile) { return name.ends_with(profile.word); };
  master.profileAndLevel = util::require_row(mpeg2Profiles, endsName, "supported MPEG2ProfileAndLevel").code;
  const auto followsFamily = [&](const MPEG2Rate& rate) {
    // The family word is skipped by length and not compared, so the caller must have recognised
    // it.
    return name.substr(mpeg2Word.size()).starts_with(rate.word);
  };
  master.bitRate = util::require_row(mpeg2Rates, followsFamily, supportedMPEG2Rate).bitRate;
}

std::string formatMPEG4SStPCodec(const QormMasterMetadata& master) {
  const auto bytes = getEditUnitByteCountForBitRate(master.getEditRate(), master.getBitRate());
  const auto height = getFrameHeight(master.getSampledSize(), master.isProgressive());
  util::assert_true(height == 720 || height == 1080, "supported MPEG-4 SStP displaySize");
  const auto hasBytes = [&](const SStPQuality& row) {
    // Height has to be part of the match: 937,500 bytes are "_Lite" at 1080 lines but "_SQ" at
    // 720, where 1,875,000 is halved.
    return height == 1080 ? row.bytesPerFrame == bytes : row.has720 && row.bytesPerFrame / 2 == bytes;
  };
  const auto& quality = util::require_row(sstpQualities, hasBytes, "supported MPEG-4 SStP bitRate/editRate");
  return std::string(sstpWord) + quality.word + formatFrameSize(master) + '_' + formatMPEG4SStPChroma(master);
}

void readMPEG4SStPCodec(std::string_view name, QormDefaultMetadata& master) {
  readMPEG4SStPChroma(name, master);
  master.constantB = master.lowDelay = master.closedGOP = master.identicalGOP = true;
  master.maxGOP = 1;
  master.bPictureCount = 0;
  const auto followsFamily = [&](const SStPQuality& row) { return name.substr(sstpWord.size()).starts_with(row.word); };
  const auto& quality = util::require_row(sstpQualities, followsFamily, "supported MPEG-4 SStP quality");
  // Provisional: a full 1080-line frame at the nominal rate. "_SQ" stands for 1,875,000 × 8 × 30 =
  // 450,000,000 bits a second.
  master.bitRate = getBitRateForEditUnitByteCount(sstpNominalRate, quality.bytesPerFrame);
}

// Works in place on the nominal rate, so it must run once after `readMPEG4SStPCodec`; a second run
// would scale again.
void scaleMPEG4SStPBitRate(QormDefaultMetadata& master) {
  const bool is720p = master.progressive && master.sampledSize.height == 720;
  // Multiplies before dividing to lose no fraction. "_SQ" at 720 lines and 60 frames a second
  // gives 60 × 225,000,000 / 30 = 450,000,000.
  const auto scaled =
      getRoundedFrameRate(master.editRate) * (master.bitRate / (is720p ? 2 : 1)) / sstpNominalRate.numerator;
  // A result too large for the field becomes 0 instead of wrapping to a plausible but wrong rate.
  master.bitRate = std::in_range<std::uint32_t>(scaled) ? static_cast<std::uint32_t>(scaled) : 0;
}

}  // namespace qorm::nrt
