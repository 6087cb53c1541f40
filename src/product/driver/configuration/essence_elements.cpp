/*
 * Works out which essence elements an edit unit holds, in order, and how much room each takes.
 * makeEssenceElements() puts the picture first, then one element for each sound layout, then
 * ancillary data where the format carries it. Elements of constant size get a byte count that
 * includes fill, so that edit units can be found by multiplication; variable ones carry only an
 * alignment. The checks on edit rate and AVC-Intra class run while the picture element is built,
 * so a refused combination yields no elements at all.
 */
#include "product/driver/configuration/essence_elements.hpp"

#include <algorithm>
#include <span>
#include <string>

#include "klv/coding.hpp"
#include "product/driver/configuration/conditions.hpp"
#include "product/driver/configuration/frame_sizes.hpp"
#include "product/metadata/codec_rules.hpp"
#include "product/metadata/container_rules.hpp"
#include "product/metadata/essence_labels.hpp"
#include "product/metadata/model_rules.hpp"
#include "product/metadata/mpeg_rules.hpp"
#include "product/metadata/picture_rules.hpp"
#include "product/metadata/picture_tables.hpp"
#include "product/metadata/rates.hpp"
#include "util/arithmetic.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

using namespace MXFEssenceLabels;
using namespace MXFSupportedEditRates;
using enum QormPictureFormat;

// In BER the high bit marks the long form and the low bits count the length bytes that follow: 4
// here, 5 with this one.
constexpr std::uint8_t fiveByteBERForm = 0x84;

/// An element with room for a value of `length` bytes.
QormEssenceElement constantElement(const KLVKey& key, std::uint64_t length, std::uint32_t alignment,
                                   std::uint8_t form = fourByteBERForm) {
  // The second member is the full size of the element, padded to the alignment. The two flags mark
  // it as constant in size and free of reordering.
  return {key, util::pad(getElementSize(length, form), alignment), form, true, true};
}

QormEssenceElement variableElement(const KLVKey& key, std::uint32_t alignment, std::uint8_t form, bool noReordering) {
  // Here the second member is just the alignment, as the size differs from one edit unit to the
  // next. Code that reads it must look at `cbe` first.
  return {key, alignment, form, false, noReordering};
}

MXFRational givenOr48kHz(const MXFRational& samplingRate) {
  return isGiven(samplingRate) ? samplingRate : samplingRate48kHz;
}

std::uint64_t getD10FrameByteCount(const QormMasterMetadata& metadata) {
  const auto editRate = metadata.getEditRate();
  // Bits of a second, times the duration of a frame, in bytes: 50,000,000 bit/s at 25/1 gives
  // 250,000, and at 30000/1001 gives 208,541 after rounding down twice. The first product needs 64
  // bits, as 50,000,000 x 1001 is beyond 32.
  return static_cast<std::uint64_t>(std::int64_t{metadata.getBitRate()} * editRate.denominator / editRate.numerator /
                                    8);
}

std::string describeRate(const MXFRational& rate) {
  return std::to_string(rate.numerator) + "/" + std::to_string(rate.denominator);
}

/// Refuses a rate at which the validator takes no file of the format.
void checkEditRate(const QormMasterMetadata& metadata, std::span<const MXFRational> rates, const char* format) {
  const auto rate = metadata.getEditRate();
  if (util::contains(rates, rate)) return;
  util::fail_assertion(std::string("valid ") + format + " edit rate, not " + describeRate(rate));
}

/// Readers take an uncompressed picture at 25 frames a second where its label names the 625-line raster, as only the
/// labels of rasters at 25 do, and at 29.97 otherwise.
void checkUncompressedEditRate(const QormMasterMetadata& metadata) {
  const auto rate = metadata.getEditRate();
  const auto container = getUncompressedEssenceContainer(metadata.getSampledSize(), metadata.isProgressive(), rate,
                                                         metadata.getSubsampling());
  // 29.97 passes with any label. 25 passes only if the raster has a label of its own, since the
  // generic one would be taken for 29.97.
  if (rate == fps29_97 || (rate == fps25 && container != uncompressedGenericContainer)) return;
  util::fail_assertion("valid Uncompressed edit rate for its raster, not " + describeRate(rate));
}

/// Readers take a picture of 720 lines as AVC-Intra, as its descriptor says, only where its coding label is that of a
/// class, which its profile, bit rate, raster and rate name (SMPTE RP 2027); at 1080 lines they take any.
void checkAVCIntraClass(const QormMasterMetadata& metadata) {
  const auto size = metadata.getSampledSize();
  // Other shapes and line counts leave here without a check, so the lookups below see 720-line
  // pictures only.
  if (!hasAVCIntraShape(metadata) || size.height != 720) return;
  const auto rate = metadata.getEditRate();
  const auto progressive = metadata.isProgressive();
  const auto bitRate = metadata.getBitRate();
  const auto profile = getProfile(metadata.getProfileAndLevel());
  // The label is found in two ways, from the class that the bit rate implies and from the profile
  // and its constraint bits. They must agree; a null here means that no class fits the bit rate,
  // raster and rate.
  const auto* classCoding =
      findAVCIntraCoding(getAVCIntraClass(rate, bitRate, size, progressive), size, progressive, rate);
  const auto& coding =
      getAVCPictureEssenceCoding(profile, metadata.getProfileConstraint() & 0xFF, size, progressive, rate, bitRate);
  if (classCoding && coding == *classCoding) return;
  util::fail_assertion("valid AVC-Intra class for profile " + std::to_string(profile) + ", bit rate " +
                       std::to_string(bitRate) + ", " + std::to_string(size.width) + " x " +
                       std::to_string(size.height) + (progressive ? "" : " fields") + " and edit rate " +
                       describeRate(rate));
}

/// The frames of the AVC-Intra classes are larger than their bit rates say, by the parameter sets and SEI messages.
std::uint64_t getAVCIntraFrameByteCount(const QormMasterMetadata& metadata) {
  util::assert_true(metadata.getMaxGOP() == 1, "CBE AVC essence maxGOP == 1");
  checkEditRate(metadata, highDefinition, "AVC");
  checkAVCIntraClass(metadata);
  // Both amounts are multiples of 512, the KAG size for AVC: 11 x 512 and 19 x 512.
  const std::uint64_t headers = metadata.getSampledSize().height == 720 ? 5632 : 9728;
  return getEditUnitByteCountForBitRate(metadata.getEditRate(), metadata.getBitRate()) + headers;
}

/// The stored size that the picture descriptor will have.
QormPictureSize deriveRZTAStoredSize(const QormMasterMetadata& metadata) {
  using namespace MXFPictureSizes;
  // A stored size in the record wins. Otherwise it follows from the sampled size, and with
  // neither, 4096 x 2160 is assumed, so the frame size can still be worked out.
  if (metadata.getStoredSize() != none) return metadata.getStoredSize();
  const auto displaySize = metadata.getSampledSize();
  return getRZTAStoredSize(metadata.getProfileAndLevel(), displaySize != none ? displaySize : size4096x2160);
}

QormEssenceElement makePictureElement(const QormMasterMetadata& metadata, std::uint32_t kagSize, QormSource& source) {
  const auto format = getPictureFormat(metadata.getEssenceFormat());
  // The range is tested before the key lookup, so that an unknown format is refused with this
  // message.
  util::assert_true(format >= D10 && format <= HEVC, supportedConfigurationFormat);
  const auto key = getPictureElementKey(format);
  const auto code = metadata.getProfileAndLevel();
  const bool intraOnly = metadata.getMaxGOP() == 1;
  // A constant element on the KAG with the four-byte length form; formats with another alignment
  // or form call constantElement() themselves.
  const auto frameOf = [&](std::uint64_t length) { return constantElement(key, length, kagSize); };

  switch (format) {
    case D10: return frameOf(getD10FrameByteCount(metadata));
    case VC3: checkEditRate(metadata, highDefinition, "VC-3"); [[fallthrough]];
    case DV: return frameOf(*getFixedPictureByteCount(metadata));
    case Uncompressed: {
      const auto frame = *getFixedPictureByteCount(metadata);  // which refuses another raster first
      checkUncompressedEditRate(metadata);
      return frameOf(frame);
    }
    case MPEGHD:
      // Long-GOP pictures vary in size and may be reordered, so this is the one case that always
      // passes false for noReordering. The alignment is 2048 whatever the KAG size.
      if (!metadata.isMPEG4SStP()) return variableElement(key, 2048, fourByteBERForm, false);
      return frameOf(getEditUnitByteCountForBitRate(metadata.getEditRate(), metadata.getBitRate()));
    case KMProxy:
    case ProRes: return variableElement(key, kagSize, fiveByteBERForm, true);
    case BrevanRaw:
      checkEditRate(metadata, upTo60, "RAW");
      // The alignment comes from the low four bits of the code, not from the KAG size: 4096 bytes
      // when they are 2, otherwise 8192.
      return constantElement(key, getBrevanRawFrameByteCount(code, metadata.getSampledSize().width),
                             (code & 0xF) == 2 ? 4096 : 8192, eightByteBERForm);
    case AVC:
      // Only a source of constant size takes the AVC-Intra path with its checks. Otherwise the
      // size varies, and noReordering holds just when the longest GOP is one picture.
      if (source.isCBE()) return frameOf(getAVCIntraFrameByteCount(metadata));
      return variableElement(key, kagSize, fourByteBERForm, intraOnly);
    case RZTA:
      checkEditRate(metadata, upTo60, "R-ZTA");
      // The frame size depends on the stored raster, which may have to be derived first.
      return constantElement(key, getRZTAFrameByteCount(code, deriveRZTAStoredSize(metadata)), 512, eightByteBERForm);
    case HEVC: return variableElement(key, kagSize, source.getPictureBERLengthForm(), intraOnly);
  }
  // Reached only by a format inside the tested range that has no case above.
  util::fail_assertion(supportedConfigurationFormat);
}

std::uint16_t getMinSamplesPerEditUnit(const MXFRational& editRate, const MXFRational& samplingRate) {
  const auto rate = givenOr48kHz(samplingRate);
  // Rounded down: 48 kHz at 30000/1001 is 1601.6 samples, so 1601 here and 1602 from
  // getMaxSamplesPerEditUnit(). At 25/1 both give 1920.
  return static_cast<std::uint16_t>(std::int64_t{rate.numerator} * editRate.denominator /
                                    (std::int64_t{rate.denominator} * editRate.numerator));
}

/// An element that takes the fewest or the most samples of an edit unit, each with room for fill after it.
QormEssenceElement makeSoundElement(const SoundElementLayout& layout, const MXFRational& editRate,
                                    std::uint32_t kagSize) {
  // The most first: it refuses an edit rate of no frames, by which the fewest would divide.
  const auto most = layout.headerSize + getMaxSamplesPerEditUnit(editRate, layout.samplingRate) * layout.blockSize;
  const auto least = layout.headerSize + getMinSamplesPerEditUnit(editRate, layout.samplingRate) * layout.blockSize;
  // Both lengths are passed on because the size must suit an edit unit of either kind. At 29.97, a
  // sound block of 32 bytes and a header of 4 give 51,236 and 51,268.
  return {layout.key, getCBEElementByteCount({least, most}, kagSize, fourByteBERForm)};
}

void appendSoundElements(std::vector<QormEssenceElement>& elements, const QormMasterMetadata& metadata,
                         std::uint32_t kagSize) {
  for (const auto& layout : getSoundElementLayouts(metadata)) {
    elements.push_back(makeSoundElement(layout, metadata.getEditRate(), kagSize));
  }
}

}  // namespace

// Describes the sound elements of an edit unit, one for each track, or a single fixed one for D10.
// The result is empty for a format with no sound of the kinds listed, and appendSoundElements()
// then adds nothing.
std::vector<SoundElementLayout> getSoundElementLayouts(const QormMasterMetadata& metadata) {
  using enum QormSoundFormat;
  const auto format = metadata.getEssenceFormat();
  // Four bytes of header, then eight channels of four bytes for each sample (SMPTE ST 331).
  if (getPictureFormat(format) == D10) return {{D10SoundElementKey, samplingRate48kHz, 32, 4}};
  if (!util::is_one_of(getSoundFormat(format), {AES3, BWF, PrivateAudio})) return {};
  // Without a track count, each channel becomes a track of its own.
  const auto tracks =
      metadata.getAudioTrackCount() != 0 ? metadata.getAudioTrackCount() : metadata.getAudioChannelCount();
  // Must run before the count is narrowed to a key byte and bounds the loop: with more than 255
  // tracks, the 8-bit counter would wrap and never reach the end.
  checkSoundTrackCount(tracks);

  // The key states the total number of sound elements, and each track then adds its own number,
  // counted from 0.
  const auto key = getSoundElementKey(getSoundFormat(format)).with(elementCountByte, static_cast<std::uint8_t>(tracks));
  std::vector<SoundElementLayout> layouts;
  std::uint32_t firstChannel = 0;
  for (std::uint8_t track = 0; track < tracks; ++track) {
    // A track with no stated channels counts as one, so that its block size is not zero and
    // firstChannel still moves on.
    const auto channels = std::max(metadata.getAudioTrackChannelCount(track), 1U);
    // The rate is looked up by channel, not by track, so the first channel of the track speaks for
    // all of it. DV uses 48 kHz whatever the record says.
    const auto rate = getPictureFormat(format) == DV ? samplingRate48kHz : metadata.getAudioSamplingRate(firstChannel);
    // Bytes of one sample across all channels of the track, with bits rounded up to whole bytes:
    // 24 bits and two channels give 31 / 8 = 3, times 2 = 6.
    const std::uint32_t blockSize = static_cast<std::uint16_t>((metadata.getQuantizationBits() + 7) / 8 * channels);
    layouts.push_back({key.with(elementNumberByte, track), givenOr48kHz(rate), blockSize});
    firstChannel += channels;
  }
  return layouts;
}

std::vector<QormEssenceElement> makeEssenceElements(const QormMasterMetadata& metadata, std::uint32_t kagSize,
                                                    const QormDefaultDriverConfiguration& configuration,
                                                    QormSource& source) {
  // Built first, as its checks refuse unsupported essence and its `cbe` flag later decides the
  // form of the ancillary data.
  const auto picture = makePictureElement(metadata, kagSize, source);
  const auto format = getPictureFormat(metadata.getEssenceFormat());
  std::vector elements{picture};
  appendSoundElements(elements, metadata, kagSize);
  // D10 stops at picture and sound, even if the record has ancillary data.
  if (format == D10) return elements;
  if (metadata.hasANCData() && format != DV) {
    const auto size = configuration.getANCDataSize();
    // The ancillary element follows the picture: one variable element would spoil a constant edit
    // unit. The same number serves as the length of the value in the first case and as the
    // alignment in the second.
    elements.push_back(picture.cbe ? constantElement(ANCDataElementKey, size, kagSize)
                                   : variableElement(ANCDataElementKey, size, fourByteBERForm, true));
  }
  return elements;
}

// Rounded up, for the edit units that take the extra sample: at 30000/1001 and 48 kHz, (48,048,000
// + 29,999) / 30,000 gives 1602. A zero numerator is refused because it would make the divisor
// zero.
std::uint16_t getMaxSamplesPerEditUnit(const MXFRational& editRate, const MXFRational& samplingRate) {
  util::assert_true(editRate.numerator != 0, nonZeroEditRate);
  const auto rate = givenOr48kHz(samplingRate);
  const auto divisor = std::int64_t{rate.denominator} * editRate.numerator;
  return static_cast<std::uint16_t>((std::int64_t{rate.numerator} * editRate.denominator + (divisor - 1)) / divisor);
}

// Finds one size that holds a value of any of the given lengths, with the remainder filled by a
// fill item. Such an item has a key and length of its own, so a gap can be too small to fill; the
// size has to avoid that for each length.
std::uint64_t getCBEElementByteCount(const std::vector<std::uint32_t>& lengths, std::uint32_t kagSize,
                                     std::uint8_t berLengthForm) {
  // The dereference of the largest element below would be undefined for an empty list.
  util::assert_true(!lengths.empty(), "has lengths");
  const auto longest = *std::max_element(lengths.begin(), lengths.end());
  const auto size = getElementSize(longest, berLengthForm);
  // Gaps are measured against the longest value. Lengths 3202 and 3204 leave 2 bytes, too few for
  // a fill item; equal lengths leave no gap and need none.
  const bool someGapIsTooSmall = std::any_of(lengths.begin(), lengths.end(), [&](std::uint32_t length) {
    return length != longest && longest - length < util::smallestFillSize;
  });
  // Adding the smallest fill before rounding up gives even the longest value room for an item, and
  // shorter ones more. Without a small gap, padding the longest element is enough.
  return someGapIsTooSmall ? util::round_up(size + util::smallestFillSize, kagSize) : util::pad(size, kagSize);
}

}  // namespace qorm
