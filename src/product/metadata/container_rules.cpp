#include "product/metadata/container_rules.hpp"

#include <span>

#include <qorm/mxf/metadata/keys.hpp>

#include "mxf/structure/essence_containers.hpp"
#include "product/metadata/codec_rules.hpp"
#include "product/metadata/essence_labels.hpp"
#include "product/metadata/picture_tables.hpp"
#include "product/metadata/rates.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

using namespace MXFEssenceLabels;
using namespace MXFPictureSizes;
using namespace MXFSubsamplings;
using namespace MXFSupportedEditRates;
using enum QormPictureFormat;
using enum QormSoundFormat;

struct PictureMapping {
  QormPictureFormat format;
  KLVKey elementKey;
  std::optional<KLVKey> container;           ///< None if it depends on the picture.
  std::span<const MXFRational> editRates{};  ///< Empty if any will do.
  const char* editRateCondition = "";
};

constexpr PictureMapping pictureMappings[] = {
    {D10, D10PictureElementKey, std::nullopt, standardDefinition, "valid D-10 edit rate"},
    {DV, DVCompoundElementKey, std::nullopt, standardDefinition, "valid DV edit rate"},
    {MPEGHD, MPEGPictureElementKey, mpegVideoContainer, highDefinition, "valid edit rate"},
    {KMProxy, KMProxyPictureElementKey, kmProxyContainer, kmProxy, "valid KM-Proxy edit rate"},
    {BrevanRaw, BrevanRawPictureElementKey, brevanRawContainer},
    {AVC, MPEGPictureElementKey, avcByteStreamContainer},
    {VC3, VC3PictureElementKey, vc3Container},
    {ProRes, ProResPictureElementKey, proResContainer},
    {Uncompressed, UncompressedPictureElementKey, std::nullopt, highDefinition, "valid Uncompressed edit rate"},
    {RZTA, RZTAPictureElementKey, rztaContainer},
    {HEVC, MPEGPictureElementKey, hevcByteStreamContainer},
};

struct SoundMapping {
  QormSoundFormat format;
  KLVKey container;
};

/// The first row of a kind is the one that is written.
constexpr SoundMapping soundMappings[] = {
    {AES3, aes3Container},
    {ALaw, aLawCustomContainer},
    {BWF, bwfContainer},
    {AAC, aacADTSContainer},
    {AAC, aacADIFContainer},
    {AAC, aacLATMContainer},
    {PrivateAudio, privateAudioContainer},
};

struct D10Variant {
  std::uint32_t bitRate;
  KLVKey at625;
  KLVKey at525;
};

constexpr D10Variant d10Variants[] = {
    {50'000'000, d10Container50At625, d10Container50At525},
    {40'000'000, d10Container40At625, d10Container40At525},
    {30'000'000, d10Container30At625, d10Container30At525},
};

struct UncompressedVariant {
  QormPictureSize size;
  bool progressive;
  MXFRational editRate;
  QormSubsampling subsampling;
  KLVKey container;
};

constexpr UncompressedVariant uncompressedVariants[] = {
    {size720x243, false, fps29_97, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.01.01"_ul},
    {size720x288, false, fps25, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.01.05"_ul},
    {{960, 243}, false, fps29_97, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.01.09"_ul},
    {{960, 243}, false, fps29_97, chroma444, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.01.21"_ul},
    {{960, 486}, true, fps59_94, chroma420, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.01.11"_ul},
    {{960, 486}, true, fps59_94, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.01.19"_ul},
    {{960, 288}, false, fps25, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.01.0D"_ul},
    {{960, 288}, false, fps25, chroma444, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.01.25"_ul},
    {{960, 576}, true, fps50, chroma420, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.01.15"_ul},
    {{960, 576}, true, fps50, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.01.1D"_ul},
    {size1920x1080, true, fps23_98, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.02.01"_ul},
    {size1920x1080, true, fps24, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.02.11"_ul},
    {size1920x1080, true, fps25, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.02.21"_ul},
    {size1920x1080, true, fps29_97, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.02.31"_ul},
    {size1920x1080, true, fps30, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.02.41"_ul},
    {size1920x1080, true, fps50, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.02.51"_ul},
    {size1920x1080, true, fps59_94, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.02.59"_ul},
    {size1920x1080, true, fps60, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.02.61"_ul},
    {size1920x540, false, fps25, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.02.29"_ul},
    {size1920x540, false, fps29_97, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.02.39"_ul},
    {size1920x540, false, fps30, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.02.49"_ul},
    {size1280x720, true, fps23_98, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.03.01"_ul},
    {size1280x720, true, fps24, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.03.05"_ul},
    {size1280x720, true, fps25, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.03.09"_ul},
    {size1280x720, true, fps29_97, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.03.11"_ul},
    {size1280x720, true, fps30, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.03.15"_ul},
    {size1280x720, true, fps50, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.03.19"_ul},
    {size1280x720, true, fps59_94, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.03.21"_ul},
    {size1280x720, true, fps60, chroma422, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.03.25"_ul},
};

const PictureMapping& pictureMapping(QormPictureFormat format) {
  return util::require_row(pictureMappings, &PictureMapping::format, format, "valid essence format");
}

}  // namespace

KLVKey getEssenceContainerForFormat(const QormMasterMetadata& metadata) {
  const auto& mapping = pictureMapping(getPictureFormat(metadata.getEssenceFormat()));
  const auto editRate = metadata.getEditRate();
  util::assert_true(mapping.editRates.empty() || util::contains(mapping.editRates, editRate),
                    mapping.editRateCondition);
  switch (mapping.format) {
    case D10: {
      const auto& variant =
          util::require_row(d10Variants, &D10Variant::bitRate, metadata.getBitRate(), "valid D-10 bit rate");
      return editRate == fps25 ? variant.at625 : variant.at525;
    }
    case DV:
      util::assert_true(metadata.getBitRate() == dv25BitRate, "valid DV bit rate");
      return editRate == fps25 ? dvContainer625 : dvContainer525;
    case Uncompressed:
      return getUncompressedEssenceContainer(metadata.getSampledSize(), metadata.isProgressive(), editRate,
                                             metadata.getSubsampling());
    case RZTA:
      util::assert_true(
          util::is_one_of(getRZTAProfile(metadata.getProfileAndLevel()), {RZTAProfile::standard, RZTAProfile::mm}),
          "valid R-ZTA profile and level");
      [[fallthrough]];
    default: return *mapping.container;
  }
}

bool carriesANCData(const QormMasterMetadata& metadata) {
  return metadata.hasANCData() && !util::is_one_of(getPictureFormat(metadata.getEssenceFormat()), {D10, DV, KMProxy});
}

std::vector<KLVKey> getEssenceContainersForFormat(const QormMasterMetadata& metadata) {
  std::vector containers{getEssenceContainerForFormat(metadata)};
  const auto sound = getSoundEssenceContainer(metadata.getEssenceFormat());
  if (sound && metadata.getAudioChannelCount() != 0) containers.push_back(*sound);
  if (carriesANCData(metadata)) containers.push_back(ancDataContainer);
  if (containers.size() > 1) containers.push_back(MXFStandardKeys::multipleWrappings);
  return containers;
}

KLVKey getSystemEssenceContainerForFormat(const QormMasterMetadata& metadata) {
  const auto format = pictureMapping(getPictureFormat(metadata.getEssenceFormat())).format;
  util::assert_true(format != KMProxy, "valid essence format");
  const bool pictureAlone = metadata.getAudioChannelCount() == 0 && !carriesANCData(metadata);
  return format == D10 || pictureAlone ? getEssenceContainerForFormat(metadata) : MXFStandardKeys::multipleWrappings;
}

KLVKey getUncompressedEssenceContainer(const QormPictureSize& sampledSize, bool progressive,
                                       const MXFRational& editRate, const QormSubsampling& subsampling) {
  const auto* variant = util::find_row(uncompressedVariants, [&](const auto& row) {
    return row.size == sampledSize && row.progressive == progressive && row.editRate == editRate &&
           row.subsampling == subsampling;
  });
  return variant ? variant->container : uncompressedGenericContainer;
}

std::optional<KLVKey> getSoundEssenceContainer(QormEssenceFormat format) {
  const auto* mapping = util::find_row(soundMappings, &SoundMapping::format, getSoundFormat(format));
  if (!mapping || (mapping->format == ALaw && format != QormEssenceFormats::kmProxy)) return std::nullopt;
  return mapping->container;
}

KLVKey getPictureElementKey(QormPictureFormat format) { return pictureMapping(format).elementKey; }

KLVKey getSoundElementKey(QormSoundFormat format) {
  switch (format) {
    case D10Sound: return D10SoundElementKey;
    case AES3: return AES3SoundElementKey;
    case ALaw: return ALawSoundElementKey;
    case BWF:
    case PrivateAudio: return BWFSoundElementKey;
    case AAC: return MPEGPictureElementKey;  // existing files number their AAC tracks as pictures
  }
  util::fail_assertion("valid essence format");
}

bool hasHighDefinitionSize(const QormMasterMetadata& record) {
  const auto size = record.getSampledSize();
  if (size == size1280x720 || size == size960x720) return true;
  return record.isProgressive() ? util::is_one_of(size, {size1920x1080, size1440x1080})
                                : util::is_one_of(size, {size1920x540, size1440x540});
}

bool hasAVCIntraShape(const QormMasterMetadata& record) {
  return record.getMaxGOP() == 1 && hasHighDefinitionSize(record);
}

bool carriesXMLInModel(const QormMasterMetadata& record) {
  const auto format = getPictureFormat(record.getEssenceFormat());
  return format == AVC ? !hasAVCIntraShape(record) : util::is_one_of(format, {VC3, RZTA, HEVC});
}

std::optional<QormPictureFormat> findPictureFormat(const KLVKey& container) {
  if (const auto* mapping = util::find_row(pictureMappings, &PictureMapping::container, container)) {
    return mapping->format;
  }
  if (isD10EssenceContainer(container)) return D10;
  if (isDVEssenceContainer(container)) return DV;
  if (container == avcNALContainer) return AVC;
  if (container == hevcNALContainer) return HEVC;
  if (uncompressedContainerFamily.matches(container)) return Uncompressed;
  if (rztaContainerFamily.matches(container)) return RZTA;
  return std::nullopt;
}

std::optional<QormSoundFormat> findSoundFormat(const KLVKey& container) {
  const auto* mapping = util::find_row(soundMappings, &SoundMapping::container, container);
  return mapping ? std::optional(mapping->format) : std::nullopt;
}

std::uint32_t getD10BitRate(const KLVKey& container) {
  const auto ofStandard = is625LineD10EssenceContainer(container) ? &D10Variant::at625 : &D10Variant::at525;
  const auto matches = [&](const D10Variant& row) {
    return (row.*ofStandard)[containerVariantByte] == container[containerVariantByte];
  };
  return util::require_row(d10Variants, matches, "recognized D-10 MPEG constraints").bitRate;
}

std::uint32_t getDVBitRate(const KLVKey& container) {
  util::assert_true(isDVEssenceContainer(container), "valid DV essence container");
  const auto type = container[containerVariantByte];
  if (util::is_one_of(type, {0x01, 0x02, 0x03, 0x04, 0x40, 0x41})) return dv25BitRate;
  if (util::is_one_of(type, {0x50, 0x51})) return 50'000'000;
  util::assert_true(util::is_one_of(type, {0x60, 0x61, 0x62, 0x63}), "defined DV bit rate");
  return 100'000'000;
}

}  // namespace qorm
