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

/// The samples of an edit unit, rounded up. A sampling rate that is not given is 48 kHz.
std::uint16_t getMaxSamplesPerEditUnit(const MXFRational& editRate, const MXFRational& samplingRate);

/// The smallest multiple of the KAG that an element with any of these value lengths, and its fill, can take exactly.
std::uint64_t getCBEElementByteCount(const std::vector<std::uint32_t>& lengths, std::uint32_t kagSize,
                                     std::uint8_t berLengthForm);

}  // namespace qorm
