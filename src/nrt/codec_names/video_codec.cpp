/*
 * Turns a record into the name of its video codec, and such a name back into metadata. Both
 * directions first settle the picture format, from the metadata or from the front of the name, and
 * then hand over to the code for that format. The D-10, VC3 and ProRes code here reads and writes
 * through one table per format, so a new row serves both ways. Reading needs the scan to be set
 * beforehand, because it selects between the two codes of a VC3 name.
 */
#include "nrt/codec_names/video_codec.hpp"

#include <qorm/mxf/body/system/km_proxy.hpp>

#include "product/metadata/codec_rules.hpp"
#include "product/metadata/container_rules.hpp"
#include "product/metadata/picture_tables.hpp"
#include "util/lookup.hpp"

namespace qorm::nrt {
namespace {

using namespace MXFSubsamplings;
using enum QormPictureFormat;

constexpr auto validVideoCodec = "valid videoCodec";
constexpr auto validVC3Codec = "valid VC3 codec string";
constexpr auto kmProxyName = "KM-SubStream";
constexpr auto uncompressedName = "SD_10";

struct D10Name {
  std::string_view name;
  std::uint32_t bitRate;
};

constexpr D10Name d10Names[] = {{"VQR30", 30'000'000}, {"VQR40", 40'000'000}, {"VQR50", 50'000'000}};

/// A name and its compression IDs; 0 where it has none for a scan.
struct VC3Name {
  std::string_view name;
  std::uint16_t progressive;
  std::uint16_t interlaced;
};

constexpr std::uint16_t vc3ThinRasterMedium = 1244;

constexpr VC3Name vc3Names[] = {
    {"VC3_HIGH_1920_1080_10", 1235, 1241},
    {"VC3_MEDIUM_1920_1080_8", 1237, 1242},
    {"VC3_HIGH_1920_1080_8", 1238, 1243},
    {"VC3_MEDIUM_1440_1080_8", 0, vc3ThinRasterMedium},
    {"VC3_MEDIUM_1280_720_10", 1250, 0},
    {"VC3_HIGH_1280_720_8", 1251, 0},
    {"VC3_MEDIUM_1280_720_8", 1252, 0},
    {"VC3_LOW_1920_1080_8", 1253, 0},
    {"VC3_HIGH_1920_1080_RGB10", vc3RGB444Code, 0},
    {"VC3_LOW_960_720_8", 1258, 0},
    {"VC3_LOW_1440_1080_8", 1259, 1260},
};

struct ProResProfile {
  std::string_view word;
  std::uint16_t code;
};

constexpr ProResProfile proResProfiles[] = {
    {"ProRes422_Proxy", 1}, {"ProRes422_LT", 2}, {"ProRes422", 3},
    {"ProRes422_HQ", 4},    {"ProRes4444", 5},   {"ProRes4444_XQ", 6},
};

std::string formatD10Codec(const QormMasterMetadata& master) {
  return std::string(util::require_row(d10Names, &D10Name::bitRate, master.getBitRate(), "valid D-10 bitRate").name);
}

std::string formatDVCodec(const QormMasterMetadata& master) {
  util::assert_true(master.getBitRate() == dv25BitRate, "valid DV bitRate");
  if (master.getSubsampling() == chroma411) return "DV25DATA_411";
  util::assert_true(master.getSubsampling() == chroma420, "valid DV subsampling");
  return "DV25DATA_420";
}

std::string formatVC3Codec(std::uint16_t code) {
  const auto hasCode = [&](const VC3Name& row) {
    // The table uses 0 for a missing scan. Without this test a code of 0 would be named
    // VC3_MEDIUM_1440_1080_8, the first row that holds a 0.
    return code != 0 && (row.progressive == code || row.interlaced == code);
  };
  return std::string(util::require_row(vc3Names, hasCode, validVC3Codec).name);
}

void readVC3Codec(std::string_view name, QormDefaultMetadata& master) {
  const auto& row = util::require_row(vc3Names, &VC3Name::name, name, validVC3Codec);
  master.rgb = row.progressive == vc3RGB444Code;
  master.subsampling = master.rgb ? chroma444 : chroma422;
  // One of the two may be 0, so the larger is sure to be a real code. A row with two codes must
  // therefore have one depth for both.
  master.componentDepth = getVC3ComponentDepth(std::max(row.progressive, row.interlaced));
  // VC3_HIGH_1920_1080_10 becomes 1235 when progressive and 1241 when interlaced.
  // VC3_LOW_1920_1080_8 has no interlaced code and is refused for that scan.
  const auto code = master.progressive ? row.progressive : row.interlaced;
  util::assert_true(code != 0, validVC3Codec);
  master.profileAndLevel = code;
  // The row named 1440_1080 gets 1920 by 540 samples here, without asking getVC3SampledSize.
  master.sampledSize = code == vc3ThinRasterMedium ? MXFPictureSizes::size1920x540 : getVC3SampledSize(code);
}

std::string formatProResCodec(const QormMasterMetadata& master) {
  const auto& profile = util::require_row(proResProfiles, &ProResProfile::code, master.getProfileAndLevel(),
                                          "recognised ProRes profile and level");
  return std::string(profile.word) + formatFrameSize(master);
}

void readProResCodec(std::string_view name, QormDefaultMetadata& master) {
  // Searches from the end, because the profile word can hold an underscore itself:
  // ProRes422_HQ_1920_1080 is cut before _1920. A name with fewer than two underscores is refused.
  const auto beforeWidth = name.substr(0, name.rfind('_')).rfind('_');
  util::assert_true(beforeWidth != name.npos, "valid ProResProfileAndLevel");
  // Compared as a whole later, since a prefix test could take ProRes422_HQ for ProRes422. The size
  // behind it is not used.
  const auto word = name.substr(0, beforeWidth);
  master.profileAndLevel =
      util::require_row(proResProfiles, &ProResProfile::word, word, "supported ProResProfileAndLevel").code;
  master.subsampling = getProResSubsampling(master.profileAndLevel);
  master.componentDepth = 10;
  if (master.subsampling == chroma444) master.rgb = true;
}

// Goes by the front of the name for all but the proxy and uncompressed names, which must match in
// full. A name such as VQR60 therefore passes here and is refused later by the D-10 table.
QormEssenceFormat readEssenceFormat(std::string_view name) {
  const auto withAES3 = [](QormPictureFormat format) { return makeEssenceFormat(format, QormSoundFormat::AES3); };
  if (name.starts_with("VQR")) return QormEssenceFormats::d10;
  if (name.starts_with("DV25DATA")) return QormEssenceFormats::dv;
  if (name.starts_with(mpeg2Word) || name.starts_with(sstpWord)) return withAES3(MPEGHD);
  if (name == kmProxyName) return QormEssenceFormats::kmProxy;
  if (isBrevanRawCodec(name)) return withAES3(BrevanRaw);
  if (isRZTACodec(name)) return withAES3(RZTA);
  if (name.starts_with("AVC")) return withAES3(AVC);
  if (name.starts_with("HEVC")) return withAES3(HEVC);
  if (name.starts_with("VC3")) return withAES3(VC3);
  if (name.starts_with("ProRes")) return withAES3(ProRes);
  // Both spellings are read, but only SD_10 is written.
  util::assert_true(name == uncompressedName || name == "SD-10", validVideoCodec);
  return makeEssenceFormat(Uncompressed, QormSoundFormat{});
}

}  // namespace

std::string formatSize(std::uint32_t width, std::uint64_t height) {
  return '_' + std::to_string(width) + '_' + std::to_string(height);
}

std::string formatFrameSize(const QormMasterMetadata& master) {
  const auto size = master.getSampledSize();
  return formatSize(size.width, getFrameHeight(size, master.isProgressive()));
}

std::string formatVideoCodec(const NonRealTimeMetadata& record) {
  const auto& master = *record.masterMetadata;
  switch (getPictureFormat(master.getEssenceFormat())) {
    case D10: return formatD10Codec(master);
    case DV: return formatDVCodec(master);
    // One picture format covers two sets of names, so the flag in the metadata has to choose
    // between them.
    case MPEGHD: return master.isMPEG4SStP() ? formatMPEG4SStPCodec(master) : formatMPEG2HDCodec(master);
    case KMProxy: return kmProxyName;
    case BrevanRaw: return formatBrevanRawCodec(master);
    case AVC: return formatAVCCodec(master, record.cbg, record.proxy, record.decimalBitRate);
    case VC3: return formatVC3Codec(master.getProfileAndLevel());
    case ProRes: return formatProResCodec(master);
    case Uncompressed: return uncompressedName;
    case RZTA: return formatRZTACodec(master, record.rztaCodecVariant);
    case HEVC: return formatHEVCCodec(master, record.proxy, record.decimalBitRate);
  }
  // Reached by a format value that matches none of the cases.
  util::fail_assertion("valid essence format");
}

void readVideoCodec(std::string_view name, QormDefaultMetadata& master, NonRealTimeMetadata& record) {
  master.essenceFormat = readEssenceFormat(name);
  const auto format = getPictureFormat(master.essenceFormat);
  // Both flags need a value before the switch, because the AVC reader takes both by reference and
  // the HEVC reader takes proxy. cbg starts as false for HEVC and MPEG2HD names and as true for
  // the others.
  record.proxy = false;
  record.cbg = format != HEVC && !name.starts_with(mpeg2Word);
  switch (format) {
    case D10: master.bitRate = util::require_row(d10Names, &D10Name::name, name, validVideoCodec).bitRate; break;
    case DV: master.bitRate = dv25BitRate; break;
    case MPEGHD:
      // Set before the call below, which uses it to pick one of two readers with the same
      // signature.
      master.mpeg4SStP = name.starts_with(sstpWord);
      (master.mpeg4SStP ? readMPEG4SStPCodec : readMPEG2HDCodec)(name, master);
      break;
    case KMProxy: master.bitRate = getKMProxyBitRate(); break;
    case BrevanRaw:
    case RZTA:
      master.profileAndLevel = format == RZTA ? readRZTAProfileAndLevel(name) : readBrevanRawProfileAndLevel(name);
      // No rate is read from these names, so a value set before is cleared.
      master.bitRate = 0;
      break;
    case AVC: readAVCCodec(name, master, record.cbg, record.proxy); break;
    case VC3: readVC3Codec(name, master); break;
    case ProRes: readProResCodec(name, master); break;
    case Uncompressed: break;
    case HEVC: readHEVCCodec(name, master, record.proxy); break;
  }
}

}  // namespace qorm::nrt
