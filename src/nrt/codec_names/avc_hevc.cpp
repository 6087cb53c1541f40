/*
 * Converts between picture metadata and the names of AVC and HEVC codecs, in the layouts sketched
 * below. Writing looks up the profile, picks a class or quality word by bit rate, and appends
 * size, profile, level and, for HEVC, tier. Reading cuts the profile and level off the end, takes
 * the size from the front, and derives a bit rate from the class word, the size and the edit rate.
 * Both directions share the same tables, so a changed row affects names already written as well as
 * new ones. The readers fill metadata whose `editRate`, and for AVC `progressive`, must already be
 * set.
 */
#include <array>
#include <cstdlib>

#include "mxf/descriptors/mpeg_labels.hpp"
#include "nrt/codec_names/video_codec.hpp"
#include "nrt/values/enumerations.hpp"
#include "nrt/values/numbers.hpp"
#include "product/metadata/container_rules.hpp"
#include "product/metadata/mpeg_rules.hpp"
#include "product/metadata/picture_tables.hpp"
#include "product/metadata/rates.hpp"
#include "util/lookup.hpp"
#include "util/time_address.hpp"

//     AVC  [class]   ["CBG"] ["_Proxy"] "_" width "_" height "_" profile ["I"] "P@L" level
//     HEVC [quality]         ["_Proxy"] "_" width "_" height "_" profile ["I"] "P@L" level tier

namespace qorm::nrt {
namespace {

using namespace MXFPictureSizes;
using namespace MXFSubsamplings;

constexpr auto proxyMark = "_Proxy";
constexpr auto cbgMark = "CBG";

struct Profile {
  std::uint8_t code;
  std::string_view word;
  QormSubsampling subsampling;
};

constexpr Profile avcProfiles[] = {
    {AVCProfile::main, "M", chroma420},
    {AVCProfile::high, "H", chroma420},
    {AVCProfile::high10, "H10", chroma420},
    {AVCProfile::high422, "H422", chroma422},
};

// Unlike the AVC words, "M42210" holds both subsampling and bit depth. The profile code alone does
// not say as much, so `formatHEVCCodec` also checks the constraint flags.
constexpr Profile hevcProfiles[] = {
    {HEVCProfile::main, "M", chroma420},
    {HEVCProfile::main10, "M10", chroma420},
    {HEVCProfile::rangeExtensions, "M42210", chroma422},
};

/// What level 0.1 adds to the level_idc.
constexpr unsigned avcLevelStep = 1;
// HEVC's level_idc is 30 times the level and AVC's is 10 times: level 5.1 is 153 in HEVC and 51 in
// AVC.
constexpr unsigned hevcLevelStep = 3;

/// A class of long-GOP 4:2:2 AVC.
struct LongGOPClass {
  const char* word;
  std::uint32_t decimalBitRate;
  std::uint32_t streamBitRate;
  // Whether the class belongs to high-definition sizes or to larger ones; a rate paired with the
  // other kind of size gets no word.
  bool hd;
};

constexpr LongGOPClass longGOPClasses[] = {
    {"25", 25'000'000, 24'999'936, true},     {"35", 35'000'000, 34'996'224, true},
    {"50", 50'000'000, 49'999'872, true},     {"100", 100'000'000, 99'999'744, false},
    {"140", 140'000'000, 139'984'896, false}, {"200", 200'000'000, 199'999'488, false},
    {"280", 280'000'000, 280'000'000, false}, {"400", 400'000'000, 400'000'000, false},
};

/// A class of intra AVC, by its nominal megabits a second at each of `classFrameRates`.
struct ExtendedClass {
  unsigned intraClass;
  std::uint32_t frameHeight;
  // In the order of `classFrameRates`; a rate added there needs a column in each row here.
  std::array<std::int64_t, 5> megabits;
};

constexpr std::array<std::int64_t, 5> classFrameRates{24, 25, 30, 50, 60};

constexpr ExtendedClass extendedClasses[] = {
    {300, 2160, {240, 250, 300, 500, 600}},
    {480, 2160, {384, 400, 480, 800, 960}},
    {100, 1080, {89, 93, 111, 185, 222}},
    {100, 720, {44, 46, 55, 92, 111}},
};

// The exact counterpart of the nominal megabits above: at 25 frames a second, 1,250,304 × 8 × 25
// is 250,060,800 bits, close to the 250 in the table.
constexpr std::uint32_t class300BytesPerFrame = 1'250'304;
constexpr std::uint32_t class480BytesPerFrame = 1'999'872;

/// A quality of intra 8K HEVC.
struct HEVCQuality {
  const char* word;
  std::uint32_t bytesPerFrame;
};

constexpr HEVCQuality hevcQualities[] = {{"HQ", 5'499'648}, {"SQ", 3'666'432}};
constexpr std::uint32_t hevc520BitRate = 519'995'392;

/// The flags that Main 4:2:2 10 and Main 4:2:2 10 Intra set, and those that they leave clear.
constexpr std::uint16_t main422Flags =
    HEVCConstraint::max12Bit | HEVCConstraint::max10Bit | HEVCConstraint::max422Chroma;
constexpr std::uint16_t notMain422Flags = HEVCConstraint::max8Bit | HEVCConstraint::max420Chroma |
                                          HEVCConstraint::maxMonochrome | HEVCConstraint::onePictureOnly;

// Intra is marked by its own flag, and long GOP by `lowerBitRate`. The writer checks for these
// flags and the reader sets them.
constexpr std::uint16_t main422Constraint(bool intra) {
  return main422Flags | (intra ? HEVCConstraint::intra : HEVCConstraint::lowerBitRate);
}

constexpr Vocabulary<std::uint8_t, 2> writtenTiers{{"MT", "HT"}, "valid HEVC tier"};
// The words are shared with the writer so that the two cannot drift apart; only the error message
// differs.
constexpr Vocabulary<std::uint8_t, 2> readTiers{writtenTiers.words, "supported HEVC profile tier"};

bool is8K(const QormPictureSize& size) { return size == size7680x4320 || size == size8192x4320; }

/// 0 if either rate is not given.
std::uint32_t getBytesPerFrame(const QormMasterMetadata& master) {
  // No table has a row of 0 bytes, so a missing rate ends in a name without a class word.
  if (master.getBitRate() == 0 || getRoundedFrameRate(master.getEditRate()) < 1) return 0;
  return getEditUnitByteCountForBitRate(master.getEditRate(), master.getBitRate());
}

// Finds the class whose nominal rate is within one megabit of the actual one, or 0. For 1080 lines
// at 50 frames a second and 185,400,000 bits, column 3 holds 185, the difference is 400,000, and
// the class is 100.
unsigned getAVCExtendedClass(const QormMasterMetadata& master) {
  constexpr std::int64_t megabit = 1'000'000;
  const auto frameRate =
      std::find(classFrameRates.begin(), classFrameRates.end(), getRoundedFrameRate(master.getEditRate()));
  // Other frame rates have no column, and the index below would run past the arrays.
  if (frameRate == classFrameRates.end()) return 0;
  const auto column = static_cast<std::size_t>(frameRate - classFrameRates.begin());
  const auto* found = util::find_row(extendedClasses, [&](const auto& row) {
    return row.frameHeight == getFrameHeight(master.getSampledSize(), master.isProgressive()) &&
           std::abs(row.megabits[column] * megabit - master.getBitRate()) <= megabit;
  });
  return found ? found->intraClass : 0;
}

std::string formatAVCIntraClass(const QormMasterMetadata& master, bool decimalBitRate) {
  if (!hasHighDefinitionSize(master)) {
    // Above high definition only class 480 is written out. Other rates get no word, and
    // `readAVCIntraBitRate` takes a 2160-line name without "480" as class 300.
    const bool is480 =
        decimalBitRate ? getAVCExtendedClass(master) == 480 : getBytesPerFrame(master) == class480BytesPerFrame;
    return is480 && master.getSampledSize().height == 2160 ? "480" : "";
  }
  const auto intraClass = decimalBitRate ? getAVCExtendedClass(master)
                                         : getAVCIntraClass(master.getEditRate(), master.getBitRate(),
                                                            master.getSampledSize(), master.isProgressive());
  const auto profile = getProfile(master.getProfileAndLevel());
  // A class is named only with its own profile: 50 with High 10, 100 and 200 with High 4:2:2. Any
  // other pairing leaves the word out.
  const bool ofProfile = (profile == AVCProfile::high10 && intraClass == 50) ||
                         (profile == AVCProfile::high422 && (intraClass == 100 || intraClass == 200));
  return ofProfile ? std::to_string(intraClass) : "";
}

std::string formatAVCLongGOPClass(const QormMasterMetadata& master, bool decimalBitRate) {
  // The match is exact, so the column matters: the "25" class is 25,000,000 in one and 24,999,936
  // in the other.
  const auto column = decimalBitRate ? &LongGOPClass::decimalBitRate : &LongGOPClass::streamBitRate;
  const auto* row = util::find_row(longGOPClasses, column, master.getBitRate());
  const bool is422 = getProfile(master.getProfileAndLevel()) == AVCProfile::high422;
  return is422 && row && row->hd == hasHighDefinitionSize(master) ? row->word : "";
}

std::string formatHEVCQuality(const QormMasterMetadata& master, bool intra) {
  // Long GOP has a single named rate. Intra is matched by bytes per frame instead, so one row
  // serves all edit rates.
  if (!intra) return master.getBitRate() == hevc520BitRate ? "520" : "";
  const auto* quality = util::find_row(hevcQualities, &HEVCQuality::bytesPerFrame, getBytesPerFrame(master));
  return quality && is8K(master.getSampledSize()) ? quality->word : "";
}

/// "_H422IP@L41"; a whole level has one digit.
std::string formatProfileAndLevel(const Profile& profile, bool intra, unsigned level, unsigned step) {
  // Drops the zero of a whole level: AVC 40 gives "4" and 41 gives "41"; HEVC 180 gives "6" and
  // 153 gives "51".
  const auto number = level % (10 * step) == 0 ? level / (10 * step) : level / step;
  return '_' + std::string(profile.word) + (intra ? "IP@L" : "P@L") + std::to_string(number);
}

/// What follows the last "_" of a name. The "P" and the "L" around the "@" are skipped unseen.
struct Tail {
  std::string_view profile;
  std::string_view level;  ///< With the tier, if there is one.
  bool intra = false;
};

// Splits "AVC100CBG_1920_1080_H422IP@L41" into profile "H422", level "41" and the intra mark. The
// last "_" and "@" count, so the fields before them do not matter here.
Tail cutTail(std::string_view name, const char* condition) {
  const auto underscore = name.rfind('_');
  const auto at = name.rfind('@');
  // Without an underscore `rfind` gives `npos`, the largest value, so the comparison fails for
  // that case too.
  util::assert_true(at != name.npos && underscore < at, condition);
  Tail tail{name.substr(underscore + 1, at - underscore - 1), name.substr(at + 2)};
  // Takes off the "P" first, since the intra "I" stands before it. No profile word ends in "I", so
  // the mark is unambiguous.
  if (!tail.profile.empty()) tail.profile.remove_suffix(1);
  tail.intra = tail.profile.ends_with('I');
  if (tail.intra) tail.profile.remove_suffix(1);
  return tail;
}

// Reverses `formatProfileAndLevel`: two characters count tenths, otherwise whole levels. For HEVC
// "51" gives 51 × 3 = 153 and "6" gives 6 × 3 × 10 = 180, while "9" gives 270 and is refused
// before the cast could cut it.
std::uint8_t readLevel(std::string_view text, unsigned step) {
  const auto level = readUInt8(text) * step * (text.size() == 2 ? 1 : 10);
  util::assert_true(level <= 0xFF, "valid UInt8");
  return static_cast<std::uint8_t>(level);
}

// Reads width and height as written, after the family field and, if `proxy` is set, the "Proxy"
// field. A wrong `proxy` would shift the fields by one. `name` is a copy of the view, so the
// caller's is not consumed.
QormPictureSize readSize(std::string_view name, bool proxy, const char* condition) {
  const auto takeWord = [&] {
    const auto end = name.find('_');
    util::assert_true(end != name.npos, condition);
    const auto word = name.substr(0, end);
    name.remove_prefix(end + 1);
    return word;
  };
  takeWord();
  if (proxy) takeWord();
  const auto width = takeWord();
  const auto height = takeWord();
  return {readUInt32(width), readUInt32(height)};
}

std::uint32_t getAVCIntraClassBitRate(std::uint8_t intraClass, const QormDefaultMetadata& master) {
  // No name stands for class 50 with 1080 lines at a double rate.
  if (intraClass == 50 && master.sampledSize == size1440x1080 && getRoundedFrameRate(master.editRate) > 30) return 0;
  // A class without a coding for this size, scan and rate gives 0.
  const auto* coding = findAVCIntraCoding(intraClass, master.sampledSize, master.progressive, master.editRate);
  return coding ? getAVCIntraBitRate(*coding, master.editRate) : 0;
}

std::uint32_t readAVCIntraBitRate(std::string_view name, const QormDefaultMetadata& master) {
  for (const auto intraClass : std::array<std::uint8_t, 3>{50, 100, 200}) {
    // With "CBG" in the name the bit rate comes from the coding table of the class.
    if (name.starts_with("AVC" + std::to_string(intraClass) + cbgMark)) {
      return getAVCIntraClassBitRate(intraClass, master);
    }
  }
  // Without that mark a frame of class 100 has, at any rate, the bytes that it has at the 1.001 rates.
  const auto size = master.sampledSize;
  const auto class100At1080 = getAVCIntraBitRate(MXFMPEGLabels::avcIntra100At1080pNtsc, master.editRate);
  if (name.starts_with("AVC100")) {
    if (size == size1280x720) return getAVCIntraBitRate(MXFMPEGLabels::avcIntra100At720pNtsc, master.editRate);
    return size == size1920x1080 ? class100At1080 : 0;
  }
  // At 2160 lines anything but "AVC480" counts as class 300, matching the writer, which has no
  // word for 300.
  const bool is480 = name.starts_with("AVC480");
  if (size == size4096x2160 || size == size3840x2160) {
    return getBitRateForEditUnitByteCount(master.editRate, is480 ? class480BytesPerFrame : class300BytesPerFrame);
  }
  return size == size2048x1080 && !is480 ? class100At1080 : 0;
}

/// Whether `word` alone follows the family in the name's first field.
bool hasClassWord(std::string_view name, const std::string& family, const char* word) {
  // The closing underscore makes the word end there: "AVC50_" is class 50, but "AVC50CBG_" is not.
  return name.starts_with(family + word + '_');
}

}  // namespace

std::string formatAVCCodec(const QormMasterMetadata& master, bool cbg, bool proxy, bool decimalBitRate) {
  const bool intra = master.getProfileConstraint() & avcIntraConstraint;
  const auto code = master.getProfileAndLevel();
  const auto& profile = util::require_row(avcProfiles, &Profile::code, getProfile(code), "valid AVC profile");
  // The conditional yields a function pointer, so both class writers must keep the same signature.
  return "AVC" + (intra ? formatAVCIntraClass : formatAVCLongGOPClass)(master, decimalBitRate) + (cbg ? cbgMark : "") +
         (proxy ? proxyMark : "") + formatFrameSize(master) +
         formatProfileAndLevel(profile, intra, getLevel(code), avcLevelStep);
}

// The size must be read before the bit rate, which depends on it for intra. `bitRate` keeps its
// old value when a long-GOP name has no known class word.
void readAVCCodec(std::string_view name, QormDefaultMetadata& master, bool& cbg, bool& proxy) {
  const auto tail = cutTail(name, "valid AVCProfileAndLevel");
  if (tail.intra) {
    master.profileConstraint = avcIntraConstraint;
    master.maxGOP = 1;
  }
  const auto& profile = util::require_row(avcProfiles, &Profile::word, tail.profile, "supported AVC profile");
  master.subsampling = profile.subsampling;
  master.profileAndLevel = makeProfileAndLevel(profile.code, readLevel(tail.level, avcLevelStep));
  cbg = name.find(cbgMark) != name.npos;
  proxy = name.find(proxyMark) != name.npos;
  master.sampledSize = readSize(name, proxy, "valid AVC video codec");
  // The name carries the frame height, while `sampledSize` holds one field when interlaced: 1080
  // becomes 540.
  if (!master.progressive) master.sampledSize.height /= 2;

  const auto isNamed = [&](const LongGOPClass& row) { return hasClassWord(name, "AVC", row.word); };
  if (tail.intra) {
    master.bitRate = readAVCIntraBitRate(name, master);
  } else if (const auto* longGOP = util::find_row(longGOPClasses, isNamed)) {
    master.bitRate = longGOP->streamBitRate;
  }
}

std::string formatHEVCCodec(const QormMasterMetadata& master, bool proxy, bool decimalBitRate) {
  const auto code = master.getProfileAndLevel();
  const auto constraint = master.getProfileConstraint();
  const auto& profile = util::require_row(hevcProfiles, &Profile::code, getProfile(code), "valid HEVC profile");
  const bool extended = profile.code == HEVCProfile::rangeExtensions;
  // Only range extensions can be intra here; the same bit is ignored for Main and Main 10.
  const bool intra = extended && constraint & HEVCConstraint::intra;
  util::assert_true(
      !extended || (constraint & (main422Constraint(intra) | notMain422Flags)) == main422Constraint(intra),
      "valid HEVC FormatRangeExtension profile constraint flags");
  const auto size = master.getSampledSize();
  return "HEVC" + (extended && !decimalBitRate ? formatHEVCQuality(master, intra) : "") + (proxy ? proxyMark : "") +
         formatSize(size.width, size.height) + formatProfileAndLevel(profile, intra, getLevel(code), hevcLevelStep) +
         writtenTiers.format(master.getTier());
}

void readHEVCCodec(std::string_view name, QormDefaultMetadata& master, bool& proxy) {
  constexpr std::size_t tierSize = 2;
  auto tail = cutTail(name, "valid HEVCProfileAndLevel");
  // `cutTail` leaves the tier on the level: "51MT" becomes "51".
  if (tail.level.size() >= tierSize) tail.level.remove_suffix(tierSize);
  if (tail.intra) master.maxGOP = 1;
  const auto& profile = util::require_row(hevcProfiles, &Profile::word, tail.profile, "supported HEVC profile");
  master.subsampling = profile.subsampling;
  // Main and Main 10 leave `profileConstraint` as it was.
  if (profile.code == HEVCProfile::rangeExtensions) master.profileConstraint = main422Constraint(tail.intra);
  const auto level = readLevel(tail.level, hevcLevelStep);
  // `cutTail` has already refused names too short for this subtraction.
  master.tier = readTiers.read(name.substr(name.size() - tierSize));
  master.profileAndLevel = makeProfileAndLevel(profile.code, level);
  proxy = name.find(proxyMark) != name.npos;
  master.sampledSize = readSize(name, proxy, "valid HEVC video codec");

  if (tail.intra) {
    const auto* quality =
        util::find_row(hevcQualities, [&](const auto& row) { return hasClassWord(name, "HEVC", row.word); });
    // The quality words hold only for 8K sizes, as in `formatHEVCQuality`; otherwise the rate is
    // worked out from 0 bytes.
    const auto bytesPerFrame = quality && is8K(master.sampledSize) ? quality->bytesPerFrame : 0;
    master.bitRate = getBitRateForEditUnitByteCount(master.editRate, bytesPerFrame);
  } else if (hasClassWord(name, "HEVC", "520")) {
    master.bitRate = hevc520BitRate;
  }
}

}  // namespace qorm::nrt
