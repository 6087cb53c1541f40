#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <qorm/product/metadata/master_metadata.hpp>

// Essence formats and their container labels. What a rule does not cover throws `util::assertion_failure`.

namespace qorm {

/// The only DV bit rate that is written.
inline constexpr std::uint32_t dv25BitRate = 25'000'000;

/// The picture container of the record's format, after checking that the format allows its rates.
KLVKey getEssenceContainerForFormat(const QormMasterMetadata& metadata);

/// Whether the file has ANC elements. D-10, DV and the proxy format have no place for them, whatever the record says.
bool carriesANCData(const QormMasterMetadata& metadata);

/// The containers that the partition packs and the Preface list: picture, sound, data, multiple wrappings.
std::vector<KLVKey> getEssenceContainersForFormat(const QormMasterMetadata& metadata);

/// The container that the system item names. The proxy format has none.
KLVKey getSystemEssenceContainerForFormat(const QormMasterMetadata& metadata);

/// The SMPTE ST 384 container of the picture, or the generic one.
KLVKey getUncompressedEssenceContainer(const QormPictureSize& sampledSize, bool progressive,
                                       const MXFRational& editRate, const QormSubsampling& subsampling);

/// Nothing for a format whose sound has no container of its own.
std::optional<KLVKey> getSoundEssenceContainer(QormEssenceFormat format);

KLVKey getPictureElementKey(QormPictureFormat format);
/// The key from which those of the sound elements, and the numbers of their tracks, are made.
KLVKey getSoundElementKey(QormSoundFormat format);

/// Whether the frames have 1080 or 720 lines, at full or three-quarter width: the sizes of the AVC-Intra classes.
bool hasHighDefinitionSize(const QormMasterMetadata& record);

/// Whether the pictures are intra-only, and of such a size.
bool hasAVCIntraShape(const QormMasterMetadata& record);

/// Whether the non-real-time XML goes into a text set of the model, not into a packet after the sets.
bool carriesXMLInModel(const QormMasterMetadata& record);

// The format that a container of a file holds, if it is a known one.
std::optional<QormPictureFormat> findPictureFormat(const KLVKey& container);
std::optional<QormSoundFormat> findSoundFormat(const KLVKey& container);

std::uint32_t getD10BitRate(const KLVKey& container);
std::uint32_t getDVBitRate(const KLVKey& container);

}  // namespace qorm
