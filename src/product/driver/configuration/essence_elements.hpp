#pragma once

#include <cstdint>
#include <vector>

#include <qorm/product/driver/default_configuration.hpp>

namespace qorm {

/// The elements of every edit unit: the picture, the sound tracks in order, and the ANC data. The edit rate must be
/// positive. `configuration` gives only the size of the ANC data.
/// @throws util::assertion_failure if the record describes no essence whose sizes are known.
std::vector<QormEssenceElement> makeEssenceElements(const QormMasterMetadata& metadata, std::uint32_t kagSize,
                                                    const QormDefaultDriverConfiguration& configuration,
                                                    QormSource& source);

/// What a sound element of the default configuration holds in each edit unit: `headerSize` bytes, then `blockSize`
/// bytes of all its channels for each sample, as many samples as the edit unit lasts at `samplingRate`.
struct SoundElementLayout {
  KLVKey key;
  MXFRational samplingRate;
  std::uint32_t blockSize = 0;
  std::uint32_t headerSize = 0;
};

/// The sound elements that the default configuration lists for the record, in their order.
/// @throws util::assertion_failure if the record has more than 255 tracks.
std::vector<SoundElementLayout> getSoundElementLayouts(const QormMasterMetadata& metadata);

/// The samples of an edit unit, rounded up. A sampling rate that is not given is 48 kHz.
std::uint16_t getMaxSamplesPerEditUnit(const MXFRational& editRate, const MXFRational& samplingRate);

/// The smallest multiple of the KAG that an element with any of these value lengths, and its fill, can take exactly.
std::uint64_t getCBEElementByteCount(const std::vector<std::uint32_t>& lengths, std::uint32_t kagSize,
                                     std::uint8_t berLengthForm);

}  // namespace qorm
