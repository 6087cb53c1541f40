/*
 * Answers per-track and per-channel queries from the lists of the default record, where an index
 * past the end of a list yields 0, `zeroRate` or a value-initialized status instead of an error.
 */
#include <qorm/product/metadata/master_metadata.hpp>

#include "product/metadata/rates.hpp"

namespace qorm {
namespace {

// Returns a copy, so a temporary `fallback` such as `{}` cannot dangle.
template <class T>
T entryOr(const std::vector<T>& list, std::uint32_t index, const T& fallback) {
  return index < list.size() ? list[index] : fallback;
}

}  // namespace

QormMasterMetadata::~QormMasterMetadata() = default;

std::uint32_t QormDefaultMetadata::getAudioTrackCount() const {
  return static_cast<std::uint32_t>(audioTrackChannelCounts.size());
}

std::uint32_t QormDefaultMetadata::getAudioTrackChannelCount(std::uint32_t track) const {
  return entryOr(audioTrackChannelCounts, track, 0U);
}

MXFRational QormDefaultMetadata::getAudioSamplingRate(std::uint32_t channel) const {
  return entryOr(audioSamplingRates, channel, zeroRate);
}

AES3ChannelStatusData QormDefaultMetadata::getAES3ChannelStatus(std::uint32_t channel) const {
  return entryOr(aes3ChannelStatus, channel, {});
}

}  // namespace qorm
