// The header metadata of the default configuration, and the room that it gets.

#include <algorithm>

#include <qorm/product/metadata/metadata_model.hpp>

#include "klv/coding.hpp"
#include "product/driver/configuration/state.hpp"
#include "product/metadata/codec_rules.hpp"
#include "product/metadata/container_rules.hpp"
#include "util/arithmetic.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

using enum QormPictureFormat;

// These make 16 KiB or 512 KiB together with one block for the partition pack, or one more for the index.
constexpr std::uint64_t blockSize = 512;
constexpr std::uint64_t smallReserve = (16 << 10) - blockSize;
constexpr std::uint64_t largeReserve = (512 << 10) - blockSize;
constexpr std::uint64_t largeReserveBeforeIndex = largeReserve - blockSize;

constexpr std::uint64_t reservePerTrack = 1024;

std::uint64_t getXMLPacketSize(const std::string& xml) {
  return xml.empty() ? 0 : getElementSize(xml.size(), fourByteBERForm);
}

}  // namespace

// Gives only a lower bound, which getHeaderMetadataByteCount raises when the measured metadata
// needs more. An empty result means no header metadata at all, not a reserve of zero.
std::optional<std::uint64_t> QormDefaultDriverConfiguration::Pimpl::metadataReserve(const KLVKey& key,
                                                                                    std::uint32_t kagSize) const {
  const auto& metadata = *masterMetadata;
  // The ANC flag adds 0 or 1, so eight channels with ANC data reserve 9 * 1024 = 9216 bytes.
  const auto tracks = reservePerTrack * (std::uint64_t{metadata.getAudioChannelCount()} + metadata.hasANCData());
  const auto fitted = tracks + 4608 + (metadata.getVersion() >= mxfVersion1_3 ? blockSize : 0);
  const auto withXML = [&](std::uint64_t size) {
    const auto packetSize = getXMLPacketSize(metadata.getXMLMetadata());
    return packetSize == 0 ? size : util::round_up(size + packetSize, kagSize);
  };
  // Once the header partition is closed, its metadata is final and the footer need not carry it
  // again. While the header is open, the footer still gets its copy. Formats below that skip this
  // helper reserve room in the footer either way.
  const auto notRepeated = [&](std::uint64_t size) {
    return isFooterPartitionKey(key) && isHeaderClosed() ? std::nullopt : std::optional(size);
  };

  switch (format()) {
    case D10:
    case DV: return notRepeated(smallReserve);
    // For version 1.3 without XML, ten tracks fit 15,360 bytes and get the small reserve of
    // 15,872; from eleven tracks on, 16,384 bytes and more, the fitted size wins.
    case MPEGHD: return isStudioProfile() ? fitted : notRepeated(std::max(withXML(fitted), smallReserve));
    case BrevanRaw:
      return withXML(tracks +
                     (getBrevanRawFamily(metadata.getProfileAndLevel()) == BrevanRawFamily::m71 ? 11776 : 5120));
    // Constant-size AVC also has an index in the header partition, as getIndexByteCount shows, so
    // one block less is left for the metadata.
    case AVC: return notRepeated(source->isCBE() ? largeReserveBeforeIndex : largeReserve);
    case VC3:
    case Uncompressed: return notRepeated(largeReserveBeforeIndex);
    case ProRes: return largeReserve;
    case RZTA: return withXML(fitted);
    case HEVC: return notRepeated(largeReserve);
    default: util::fail_assertion(supportedConfigurationFormat);
  }
}

// Builds a trial model, measures it and takes the larger of its padded size and the reserve. Body
// partitions, and those without a reserve, return 0 before any model is built.
std::uint64_t QormDefaultDriverConfiguration::getHeaderMetadataByteCount(const KLVKey& key,
                                                                         QormMetadataHandler& handler) {
  const auto& s = state();
  if (isBodyPartitionKey(key)) return 0;
  const auto kagSize = getKAGSize();
  const auto reserve = s.metadataReserve(key, kagSize);
  if (!reserve) return 0;

  // The trial model has its own generator, so that it draws nothing from the client's sequence.
  const auto model = getMetadataModel(std::make_shared<QormDefaultUIDGenerator>());
  auto [primerSize, setsSize] = handler.modelSize(model, fourByteBERForm);
  if (s.masterMetadata->getVersion() >= mxfVersion1_3) primerSize = util::pad(primerSize, kagSize);
  const auto used = primerSize + setsSize + getXMLPacketSize(getXMLMetadata());

  const auto room = std::max(util::pad(used, kagSize), *reserve);
  // A gap must be either empty or large enough for the key and length of a fill item. With a KAG
  // of 512, 15,870 bytes used and a reserve of 15,872, the 2 bytes left could not be filled, so
  // the room becomes 16,384.
  const bool canBeFilled = room == used || room - used >= util::smallestFillSize;
  return canBeFilled ? room : util::round_up(used + util::smallestFillSize, kagSize);
}

MXFMetadataModel QormDefaultDriverConfiguration::getMetadataModel(const std::shared_ptr<MXFUIDGenerator>& generator) {
  return {createQormMetadataModel(getMasterMetadata(), generator, {})};
}

// Empty when the model itself carries the XML, so that the text is not counted a second time as a
// packet of its own.
std::string QormDefaultDriverConfiguration::getXMLMetadata() const {
  const auto& metadata = *state().masterMetadata;
  return carriesXMLInModel(metadata) ? std::string() : metadata.getXMLMetadata();
}

}  // namespace qorm
