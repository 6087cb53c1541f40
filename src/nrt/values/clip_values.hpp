#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <qorm/product/metadata/master_metadata.hpp>

#include "util/time_address.hpp"

// Identifiers, time addresses, frame rates and sound values, to text and back.

namespace qorm::nrt {

/// Two upper-case digits for each byte, without separators.
std::string formatHexBytes(util::ByteSpan bytes);

// Only basic UMIDs.
std::string formatUMID(const UMID& umid);
UMID readBasicUMID(std::string_view text);

/// The `LtcChange::value` of a frame count.
std::uint32_t makeLtcValue(const MXFRational& editRate, bool dropFrame, std::int64_t frameCount);
TimeAddress toTimeAddress(std::uint32_t ltcValue);
std::uint32_t readLtcValue(std::string_view text);

/// Frames a second and "p", or fields a second and "i": "23.98p", "50i".
std::string formatFps(const MXFRational& rate, bool progressive);
bool readProgressive(std::string_view fps);

/// One of the supported edit rates.
MXFRational readFormatFps(std::string_view text);

/// Any rate; one that is close to a 1.001 rate becomes that rate.
MXFRational readCaptureFps(std::string_view text);

std::string formatChannelName(std::uint32_t channel);

/// Empty for a rate that is not given.
std::string formatSamplingRate(const MXFRational& rate);
MXFRational readSamplingRate(std::string_view text);

std::string formatAudioCodec(QormEssenceFormat format, std::uint32_t quantizationBits,
                             const AES3ChannelStatusData& status);

struct PCMCodec {
  std::uint32_t quantizationBits;
  AES3ChannelStatusData status;
};

/// Nothing for the name of another codec.
std::optional<PCMCodec> readPCMCodec(std::string_view name);

}  // namespace qorm::nrt
