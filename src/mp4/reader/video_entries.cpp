#include <algorithm>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <boost/numeric/conversion/cast.hpp>

#include "mp4/reader/sample_entries.hpp"
#include "product/driver/bitstream/avc/parameter_sets.hpp"
#include "product/driver/bitstream/common_syntax.hpp"
#include "product/metadata/mpeg_rules.hpp"
#include "product/metadata/picture_tables.hpp"
#include "util/arithmetic.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

using enum QormPictureFormat;
using zrwrap::check;
using zrwrap::found;
using zrwrap::fourCC;

struct ProResFormat {
  std::uint32_t format;
  std::uint16_t profileAndLevel;
  std::uint32_t componentDepth;  ///< That of the family, as no box of the entry tells it.
};

constexpr ProResFormat proResFormats[] = {{fourCC("apco"), 1, 10}, {fourCC("apcs"), 2, 10}, {fourCC("apcn"), 3, 10},
                                          {fourCC("apch"), 4, 10}, {fourCC("ap4h"), 5, 12}, {fourCC("ap4x"), 6, 12}};

/// The NAL unit types of HEVC, under which the parameter sets of AVC are kept too.
constexpr std::uint8_t sequenceSetsKey = 33, pictureSetsKey = 34;

// These take bytes of a decoder configuration record (ISO/IEC 14496-15), reserved bits included.
std::uint8_t toLengthSize(std::uint8_t byte) { return static_cast<std::uint8_t>((byte & 0x03) + 1); }
std::uint32_t toComponentDepth(std::uint8_t byte) { return (byte & 0x07U) + 8; }
QormSubsampling toSubsampling(std::uint8_t byte) {
  switch (byte & 0x03) {
    case 1: return MXFSubsamplings::chroma420;
    case 2: return MXFSubsamplings::chroma422;
    case 3: return MXFSubsamplings::chroma444;
    default: throw std::invalid_argument("unsupported subsampling");
  }
}

struct SampleFormat {
  std::uint32_t componentDepth;
  QormSubsampling subsampling;

  bool operator==(const SampleFormat&) const = default;
};

/// As "4:2:0 at 10 bits".
std::string toText(const SampleFormat& format) {
  const auto& subsampling = format.subsampling;
  const char* chroma = subsampling == MXFSubsamplings::chroma420   ? "4:2:0"
                       : subsampling == MXFSubsamplings::chroma422 ? "4:2:2"
                                                                   : "4:4:4";
  return chroma + (" at " + std::to_string(format.componentDepth) + " bits");
}

/// A sequence parameter set of H.264, NAL unit header (H.264 7.3.1) first; nothing if it cannot be read.
std::optional<AVCParser::SequenceParameters> readSequenceParameters(const util::Bytes& unit) {
  constexpr std::uint32_t forbiddenBitAndType = 0x9F;
  AVCParser::Reader in(unit.data(), unit.data() + unit.size());
  AVCParser::SequenceParameters sps;
  try {
    if ((in.read_bits(8) & forbiddenBitAndType) != AVCParser::spsUnit) return std::nullopt;
    AVCParser::parseSequenceParameterSet(sps, in);
  } catch (const util::assertion_failure&) {
    return std::nullopt;
  }
  return sps;
}

/// What the chroma_format_idc and bit_depth_luma_minus8 of H.264 tell of the samples, as a sequence parameter set or
/// the extension of a configuration gives them; nothing where they tell a depth beyond the 14 bits of H.264, or a
/// chroma format that it does not define.
/// @throws std::invalid_argument for monochrome pictures.
std::optional<SampleFormat> toSampleFormat(std::uint64_t chromaFormat, std::uint64_t depthMinus8) {
  constexpr std::uint64_t maxDepthMinus8 = 6;
  if (chromaFormat > chroma444 || depthMinus8 > maxDepthMinus8) return std::nullopt;
  return SampleFormat{static_cast<std::uint32_t>(depthMinus8 + 8),
                      toSubsampling(static_cast<std::uint8_t>(chromaFormat))};
}

/// How an entry's pictures are scanned, as far as the file tells.
struct Scan {
  bool interlaced = false;
  std::optional<std::uint8_t> fieldDominance;  ///< 1 where the top field comes first in time, 2 the bottom one.
};

/// Which field of a "fiel" box (QuickTime file format) of two fields comes first in time, by its detail: 1 and 6 for
/// fields stored one after the other, top or bottom first; 9 and 14 for fields woven into the frame, its first line
/// early or late, as ffmpeg writes them for ProRes with setfield=tff and bff.
std::optional<std::uint8_t> toFieldDominance(const zr7_play_fiel_info& fiel) {
  constexpr std::uint8_t topFirst[] = {1, 9}, bottomFirst[] = {6, 14};
  if (util::contains(topFirst, fiel.detail)) return 1;
  if (util::contains(bottomFirst, fiel.detail)) return 2;
  return std::nullopt;
}

/// Reduced unless a side is 0; not given if it is too large.
MXFRational toAspectRatio(std::uint64_t width, std::uint64_t height) {
  const auto divisor = width != 0 && height != 0 ? std::gcd(width, height) : 1;
  if (!std::in_range<std::int32_t>(std::max(width, height) / divisor)) return MXFAspectRatios::none;
  return {static_cast<std::int32_t>(width / divisor), static_cast<std::int32_t>(height / divisor)};
}

/// The last video entry of the maker's profile box, if the file has that box.
std::optional<zr7_play_vprf_info> findVideoProfile(void* play) {
  zr7_play_prof_entry_num counts{};
  if (!found(zr7_play_get_uuid_prof_entry_num(play, &counts), "zr7_play_get_uuid_prof_entry_num")) return std::nullopt;
  zr7_play_vprf_info profile{};
  check(zr7_play_get_uuid_prof_vprf_info(play, counts.vprf, &profile), "zr7_play_get_uuid_prof_vprf_info");
  return profile;
}

/// Analyses one visual sample entry.
class VideoEntry {
 public:
  VideoEntry(void* play, void* stsd, std::uint32_t index, QormDefaultMetadata& metadata)
      : play_(play), stsd_(stsd), index_(index), metadata_(metadata) {
    check(zr7_play_get_stsd_visual_sample_entry_info(play_, stsd_, index_, &info_),
          "zr7_play_get_stsd_visual_sample_entry_info");
    util::assert_true(!isProtected(), "pictures that are not encrypted");
  }

  /// Describes progressive pictures, until the coding says otherwise.
  void describePicture(const std::optional<zr7_play_vprf_info>& profile) {
    pixel_ = profile ? zr7_play_pasp_info{profile->pair10.high, profile->pair10.low} : pixelShape();
    describeScan({});
    if (profile) metadata_.bitRate = util::checked_multiply<std::uint32_t>(profile->word6, 1000).value_or(0);
  }

  /// Returns the entry's sub-descriptor, or null. An entry that is neither AVC nor HEVC is taken for the codec that
  /// came before it, and the library then refuses to give its configuration.
  std::shared_ptr<MP4VideoSubDescriptor> describeCoding() {
    if (info_.kind == ZR7_ENTRY_AVC) setPictureFormat(AVC);
    if (info_.kind == ZR7_ENTRY_HEVC) setPictureFormat(HEVC);
    const auto format = getPictureFormat(metadata_.essenceFormat);
    std::shared_ptr<MP4VideoSubDescriptor> subDescriptor;
    if (format == AVC) subDescriptor = describeAVC();
    if (format == HEVC) subDescriptor = describeHEVC();
    if (format == noPictureFormat) describeProRes();
    describeScan(withFieldsOfBox(codedScan_));
    return subDescriptor;
  }

  /// Which field comes first in time, where the entry tells it: 1 for the top field, 2 for the bottom one.
  std::optional<std::uint8_t> fieldDominance() const { return scan_.fieldDominance; }

 private:
  /// The sampled size of interlaced pictures is that of a field, as in MXF; the aspect ratio is that of the frame.
  void describeScan(const Scan& scan) {
    scan_ = scan;
    const std::uint32_t width = info_.width, height = info_.height;
    metadata_.progressive = !scan.interlaced;
    metadata_.sampledSize = {width, scan.interlaced ? (height + 1) / 2 : height};
    metadata_.aspectRatio =
        toAspectRatio(std::uint64_t{width} * pixel_.h_spacing, std::uint64_t{height} * pixel_.v_spacing);
  }

  /// A "fiel" box of two fields says that each sample is a frame of two, also where the coding does not, as ProRes
  /// does not, and which of them comes first. One of a single field does not outweigh the coding: ffmpeg writes that
  /// for pictures whose frames it was not told are interlaced.
  Scan withFieldsOfBox(const Scan& coded) const {
    constexpr std::uint8_t twoFields = 2;
    zr7_play_fiel_info fiel{};
    const auto code = zr7_play_get_stsd_visual_fiel_info(play_, stsd_, index_, &fiel);
    if (!found(code, "zr7_play_get_stsd_visual_fiel_info") || fiel.fields != twoFields) return coded;
    return {.interlaced = true, .fieldDominance = toFieldDominance(fiel)};
  }

  /// A protected entry (ISO/IEC 14496-12 8.12), as "encv" over "avc1" or "hvc1", names its coding in a "sinf" box
  /// but holds its configuration as that of a plain one: a model of it would label encrypted samples as that coding.
  bool isProtected() const {
    std::uint32_t schemes = 0;
    check(zr7_play_get_stsd_sinf_num(play_, stsd_, index_, &schemes), "zr7_play_get_stsd_sinf_num");
    return info_.format == fourCC("encv") || schemes != 0;
  }

  /// The entry's "pasp" box, or square pixels where it has none that gives a shape.
  zr7_play_pasp_info pixelShape() const {
    zr7_play_pasp_info pasp{};
    const auto code = zr7_play_get_stsd_visual_pasp_info(play_, stsd_, index_, &pasp);
    if (!found(code, "zr7_play_get_stsd_visual_pasp_info") || pasp.h_spacing == 0 || pasp.v_spacing == 0) return {1, 1};
    return pasp;
  }

  void setPictureFormat(QormPictureFormat format) {
    metadata_.essenceFormat = makeEssenceFormat(format, getSoundFormat(metadata_.essenceFormat));
  }

  void setProfile(std::uint8_t profile, std::uint8_t level, std::uint16_t constraint, std::uint16_t intraConstraint) {
    const bool intra = (constraint & intraConstraint) != 0;
    metadata_.profileAndLevel = makeProfileAndLevel(profile, level);
    metadata_.profileConstraint = constraint;
    metadata_.maxGOP = intra ? 1 : 0;
    metadata_.sequenceParameterSetFlag = intra ? inEveryAccessUnit : inEveryGOP;
    metadata_.pictureParameterSetFlag = inEveryAccessUnit;
  }

  void describeProRes() {
    const auto* row = util::find_row(proResFormats, &ProResFormat::format, info_.format);
    if (!row) return;
    setPictureFormat(ProRes);
    metadata_.profileAndLevel = row->profileAndLevel;
    metadata_.componentDepth = row->componentDepth;
  }

  std::shared_ptr<MP4VideoSubDescriptor> describeAVC() {
    zr7_play_avcc_info avcc{};
    const auto code = zr7_play_get_stsd_avc1_avcc_info(play_, stsd_, index_, &avcc);
    if (!found(code, "zr7_play_get_stsd_avc1_avcc_info")) return nullptr;
    setProfile(avcc.avc_profile_indication, avcc.avc_level_indication, avcc.profile_compatibility, avcIntraConstraint);
    // The low bits of the bytes that hold them; the others are reserved. A monochrome extension is refused before the
    // parameter sets are read.
    const auto configured = avcc.ext_present
                                ? toSampleFormat(avcc.chroma_format_byte & 0x03U, avcc.bit_depth_luma_byte & 0x07U)
                                : std::nullopt;

    MP4ParameterSets sets;
    for (std::uint32_t i = 1; i <= avcc.sps_count; ++i) {
      sets[sequenceSetsKey].sets.push_back(
          readUnit(zr7_play_get_stsd_avc1_sps_size, zr7_play_get_stsd_avc1_sps_body, "zr7_play_get_stsd_avc1_sps", i));
    }
    for (std::uint32_t i = 1; i <= avcc.pps_count; ++i) {
      sets[pictureSetsKey].sets.push_back(
          readUnit(zr7_play_get_stsd_avc1_pps_size, zr7_play_get_stsd_avc1_pps_body, "zr7_play_get_stsd_avc1_pps", i));
    }
    const auto sps = firstSequenceSet(sets);
    describeAVCSamples(configured,
                       sps ? toSampleFormat(sps->chroma_format_idc, sps->bit_depth_luma_minus8) : std::nullopt);
    // Frames whose macroblocks pair the lines of two fields (H.264 7.4.2.1.1). A stream that only may code fields,
    // as x264's fake interlacing of progressive frames is, says nothing of its pictures.
    if (sps && !sps->frame_mbs_only_flag && sps->mb_adaptive_frame_field_flag) codedScan_.interlaced = true;
    return createSubDescriptor(toLengthSize(avcc.length_size_byte), sets);
  }

  /// The first sequence parameter set, if there is one and it can be read.
  static std::optional<AVCParser::SequenceParameters> firstSequenceSet(const MP4ParameterSets& sets) {
    const auto found = sets.find(sequenceSetsKey);
    if (found == sets.end() || found->second.sets.empty()) return std::nullopt;
    return readSequenceParameters(found->second.sets.front());
  }

  /// The depth and the subsampling, as the extension of the configuration and the first sequence parameter set tell
  /// them where they can be read. Where both do, they must agree. Where the configuration has no extension, as
  /// HandBrake and GStreamer write it for every profile, or one that is not read, as for profile 244, the sequence
  /// parameter set tells them; where neither does, the depth is 8 and the model takes the subsampling of the profile.
  /// Monochrome pictures are refused whichever of them tells it, so that a stream has one answer whatever muxer wrote
  /// its configuration.
  void describeAVCSamples(const std::optional<SampleFormat>& configured, const std::optional<SampleFormat>& coded) {
    if (configured && coded && configured != coded) {
      util::fail_assertion("AVC configuration that agrees with its sequence parameter set: " + toText(*configured) +
                           " in the configuration, " + toText(*coded) + " in the sequence parameter set");
    }
    const auto format = configured ? configured : coded;
    metadata_.componentDepth = format ? format->componentDepth : 8;
    metadata_.subsampling = format ? format->subsampling : MXFSubsamplings::none;
  }

  std::shared_ptr<MP4VideoSubDescriptor> describeHEVC() {
    zr7_play_hvcc_info hvcc{};
    const auto code = zr7_play_get_stsd_hvc1_hvcc_info(play_, stsd_, index_, &hvcc);
    if (!found(code, "zr7_play_get_stsd_hvc1_hvcc_info")) return nullptr;
    // Twelve of the 48 flags, from general_non_packed_constraint_flag on.
    const auto constraint = static_cast<std::uint16_t>(hvcc.general_constraint_indicator_flags >> 30 & 0xFFF0);
    const auto [parallelism, chromaFormat, lumaDepth, chromaDepth] = hvcc.format_bytes;
    setProfile(hvcc.profile_byte & 0x1F, hvcc.general_level_idc, constraint, HEVCConstraint::intra);
    metadata_.tier = hvcc.profile_byte >> 5 & 1;
    metadata_.componentDepth = toComponentDepth(lumaDepth);
    metadata_.subsampling = toSubsampling(chromaFormat);

    MP4ParameterSets sets;
    for (std::uint32_t i = 1; i <= hvcc.num_of_arrays; ++i) appendHEVCArray(i, sets);
    return createSubDescriptor(toLengthSize(hvcc.frame_rate_byte), sets);
  }

  void appendHEVCArray(std::uint32_t array, MP4ParameterSets& sets) const {
    zr7_play_hvcc_array_info info{};
    check(zr7_play_get_stsd_hvc1_array_info(play_, stsd_, index_, array, &info), "zr7_play_get_stsd_hvc1_array_info");
    auto& entry = sets[info.nal_unit_type];
    entry.complete = info.array_completeness != 0;
    for (std::uint32_t i = 1; i <= info.nal_unit_count; ++i) {
      entry.sets.push_back(readUnit(zr7_play_get_stsd_hvc1_nal_unit_size, zr7_play_get_stsd_hvc1_nal_unit_body,
                                    "zr7_play_get_stsd_hvc1_nal_unit", array, i));
    }
  }

  /// Reads the NAL unit that `numbers` select, through two functions whose names begin with `stem`.
  util::Bytes readUnit(auto getSize, auto getBody, const std::string& stem, auto... numbers) const {
    std::uint32_t size = 0;
    check(getSize(play_, stsd_, index_, numbers..., &size), stem + "_size");
    util::Bytes unit(size);
    check(getBody(play_, stsd_, index_, numbers..., size, unit.data()), stem + "_body");
    return unit;
  }

  static std::shared_ptr<MP4VideoSubDescriptor> createSubDescriptor(std::uint8_t lengthSize,
                                                                    const MP4ParameterSets& sets) {
    auto subDescriptor = MP4VideoSubDescriptor::create();
    subDescriptor->setLengthSize(lengthSize);
    subDescriptor->setParameterSets(sets);
    return subDescriptor;
  }

  void* play_;
  void* stsd_;
  std::uint32_t index_;
  QormDefaultMetadata& metadata_;
  zr7_play_visual_entry_info info_{};
  zr7_play_pasp_info pixel_{1, 1};
  Scan codedScan_;  ///< What the codec's configuration tells.
  Scan scan_;
};

/// The edit rate is the rate of the pictures by the rule of docs/mp4.md, and each of them is an edit unit.
void describeTiming(const MP4Track& track, QormDefaultMetadata& metadata) {
  if (track.firstSampleDelta == 0) {
    metadata.editRate = track.rateFor(0, heldPictureRate);  // which the walk refuses if this is the last picture track
    return;
  }
  const auto& durations = track.listDurations();
  metadata.editRate = estimatePictureRate(track.timeScale(), durations);
  metadata.duration = boost::numeric_cast<std::int64_t>(track.countWholeSamples());  // A picture that is gone is none.
}

void completeSizes(const MP4Track& track, QormDefaultMetadata& metadata) {
  auto& sampled = metadata.sampledSize;
  if (sampled == QormPictureSize{}) sampled = {track.tkhd.width.integer, track.tkhd.height.integer};
  metadata.storedSize = sampled;
  if (util::is_one_of(getPictureFormat(metadata.essenceFormat), {AVC, HEVC})) {
    metadata.storedSize = {toWholeMacroblocks(sampled.width), toWholeMacroblocks(sampled.height)};
  }
}

}  // namespace

void describeVideoTrack(const MP4Track& track, QormDefaultMetadata& metadata, PictureAmendments& amendments) {
  const auto stsd = zrwrap::openSampleDescriptions(track.play, track.index);
  const auto count = zrwrap::countEntries(track.play, stsd);
  const auto profile = findVideoProfile(track.play.get());
  for (std::uint32_t i = 0; i < count; ++i) {
    VideoEntry entry(track.play.get(), stsd.get(), i + 1, metadata);
    entry.describePicture(profile);
    if (auto described = entry.describeCoding()) amendments.subDescriptor = std::move(described);
    amendments.fieldDominance = entry.fieldDominance();
  }
  describeTiming(track, metadata);
  completeSizes(track, metadata);
}

}  // namespace qorm
