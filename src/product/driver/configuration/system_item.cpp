// The system item and the ANC data of the default configuration.

#include <algorithm>

#include "product/driver/configuration/state.hpp"
#include "product/metadata/codec_rules.hpp"
#include "product/metadata/container_rules.hpp"
#include "product/metadata/rates.hpp"
#include "product/metadata/user_stamps.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

using enum QormPictureFormat;

constexpr std::uint32_t ancElementSize = 23 * 512;
// 11,776 - 20 = 11,756 bytes, so that the whole element ends exactly on a 512-byte boundary.
constexpr std::uint32_t ancValueSize = ancElementSize - 20;  ///< Less the key and the length.
constexpr std::uint32_t rawANCValueSize = 11520;

// A width of 2048 counts as 1920, so both give 6 * 1920 = 11,520 bytes, or 5,760 at the double
// rates, which get half the lines.
std::uint32_t getStudioProfileANCDataSize(const QormMasterMetadata& metadata) {
  const auto width = metadata.getSampledSize().width;
  const std::uint32_t lines = util::contains(MXFSupportedEditRates::doubleRates, metadata.getEditRate()) ? 3 : 6;
  return lines * (width == 2048 ? 1920 : width & 0xFFFF);
}

// There is no default branch, so a compiler can warn when the enumeration gains a value. A profile
// that matches neither case runs into the assertion.
std::uint32_t getRZTAANCDataSize(std::uint16_t code) {
  switch (getRZTAProfile(code)) {
    case RZTAProfile::mm: return 6144;
    case RZTAProfile::standard: return rawANCValueSize;
  }
  util::fail_assertion("valid Qorm Driver Configuration R-ZTA profile and level");
}

}  // namespace

std::uint32_t QormDefaultDriverConfiguration::getSystemItemByteCount() const {
  const auto kagSize = getKAGSize();
  // A KAG of 1 asks for no alignment and would leave a single byte for the item, so a 512-byte
  // block is used instead.
  return kagSize == 1 ? 512 : kagSize;
}

std::uint32_t QormDefaultDriverConfiguration::getSystemItemType() const {
  return state().format() == Uncompressed ? QormSystemItemTypes::kmProxy : QormSystemItemTypes::sdticp;
}

std::uint8_t QormDefaultDriverConfiguration::getSystemMetadataBitmap() const {
  const auto& metadata = *state().masterMetadata;
  using Pack = MXFSDTICPSystemMetadata;
  // The label, the user stamp and the picture are flagged for every record; the sound and data
  // bits depend on what the record holds.
  std::uint8_t bitmap = Pack::labelBit | Pack::userStampBit | Pack::pictureItemBit;
  if (metadata.getAudioChannelCount() != 0) bitmap |= Pack::soundItemBit;
  if (carriesANCData(metadata)) bitmap |= Pack::dataItemBit;
  return bitmap;
}

KLVKey QormDefaultDriverConfiguration::getSystemEssenceContainer() const {
  return getSystemEssenceContainerForFormat(*state().masterMetadata);
}

// Needs the timecode coder, which is present only while both the source and the master metadata
// are set; dereferencing it earlier is undefined.
QormUserStamp QormDefaultDriverConfiguration::getDefaultUserStamp(std::int64_t editUnit) const {
  const auto& s = state();
  const auto low32 = [](std::int64_t value) { return static_cast<std::uint32_t>(value); };
  // The sum is taken modulo 2^32, where unsigned wrapping is well defined, so the order of the
  // terms does not matter. A start of 90,000 with edit unit 0 and origin 10 gives address 89,990.
  const auto address = s.timecode->toTimeAddress(low32(s.masterMetadata->getStartTimecode()) + low32(editUnit) -
                                                 low32(s.masterMetadata->getOrigin()));
  return makeTimecodeStamp(address);
}

// Some cases return the size less key and length, others the full 11,776 bytes, so the result is
// not one uniform measure. Constant-size AVC takes the smaller, which makes its element exactly 23
// blocks. D10 and DV have no case and throw, so ask only for formats that can hold ANC data.
std::uint32_t QormDefaultDriverConfiguration::getANCDataSize() const {
  const auto& s = state();
  switch (s.format()) {
    case MPEGHD: return s.isStudioProfile() ? getStudioProfileANCDataSize(*s.masterMetadata) : getKAGSize();
    case BrevanRaw: return rawANCValueSize;
    case AVC: return s.source->isCBE() ? ancValueSize : ancElementSize;
    case VC3:
    case ProRes:
    case Uncompressed: return ancValueSize;
    case RZTA: return getRZTAANCDataSize(s.masterMetadata->getProfileAndLevel());
    case HEVC: return ancElementSize;
    default: util::fail_assertion("supported Qorm Driver Configuration essence format for ANC data");
  }
}

}  // namespace qorm
