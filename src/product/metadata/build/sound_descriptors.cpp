/*
 * Builds the sound descriptors of a model from its plan, one track after the other. The sound
 * format selects a builder, which takes the shared properties from one template and then adds what
 * its own kind of descriptor needs. Descriptors and sub-descriptors draw their UIDs when they are
 * created, so the order of tracks and of creation within a builder fixes the UID sequence that
 * clients see.
 */
#include <qorm/mxf/descriptors/mpeg_audio.hpp>
#include <qorm/mxf/descriptors/pcm_audio.hpp>

#include "product/metadata/build/steps.hpp"
#include "product/metadata/container_rules.hpp"
#include "product/metadata/essence_labels.hpp"
#include "product/metadata/rates.hpp"
#include "util/arithmetic.hpp"

namespace qorm {
namespace {

using enum QormSoundFormat;
using SoundTrack = ModelPlan::SoundTrack;

/// A condensed record has a rate for each channel, but a client may give one for each track.
MXFRational samplingRateOf(const ModelPlan& plan, const SoundTrack& track) {
  // For these two kinds the essence format alone decides, and the rates in the record are not
  // read.
  if (plan.soundFormat == D10Sound || plan.soundFormat == ALaw) {
    return getDefaultAudioSamplingRate(plan.format, zeroRate);
  }
  // With two tracks of four channels, the second has `firstChannel` 4 and `index` 1: entry 4 is
  // tried first, and entry 1 is the fallback for a record that has a rate for each track.
  const auto rate = plan.record.getAudioSamplingRate(track.firstChannel);
  if (isGiven(rate)) return rate;
  return getDefaultAudioSamplingRate(plan.format, plan.record.getAudioSamplingRate(track.index));
}

template <class Descriptor>
std::shared_ptr<Descriptor> createSoundDescriptor(const ModelPlan& plan, const SoundTrack& track) {
  const auto rate = samplingRateOf(plan, track);
  // D-10 sound lies in the container of the picture.
  const auto container = getSoundEssenceContainer(plan.format).value_or(plan.pictureContainer);
  // This sets the sample rate to the edit rate of the picture, which stays for versions before 1.3
  // and is replaced by the audio rate otherwise.
  auto descriptor = createTrackDescriptor<Descriptor>(plan, track.trackID(), container);
  if (!plan.isBeforeVersion13()) descriptor->setSampleRate(rate);
  descriptor->setAudioSamplingRate(rate);
  descriptor->setLocked(true);
  if (plan.soundFormat != ALaw) descriptor->setAudioReferenceLevel(0);
  descriptor->setChannelCount(track.channelCount);
  // A-law samples have 8 bits whatever the record says.
  descriptor->setQuantizationBits(plan.soundFormat == ALaw ? 8 : plan.record.getQuantizationBits());
  return descriptor;
}

// Reads the bit depth, the channel count and the rate back from the descriptor, so they must be
// set before. Depths round up to whole bytes: 20 bits take (20 + 7) / 8 = 3 bytes, two channels
// make a block of 6, and 48000/1 gives 288000 bytes per second.
void setBlockSize(WaveAudioDescriptor& descriptor) {
  constexpr auto condition = "valid audio block size";
  const auto sampleSize = (std::int64_t{descriptor.getQuantizationBits()} + 7) / 8;
  const auto blockAlign = util::checked_multiply<std::uint16_t>(sampleSize, descriptor.getChannelCount());
  // There is no value if the product does not fit in 16 bits, so this must precede the dereference
  // below.
  util::assert_true(blockAlign, condition);
  const auto rate = descriptor.getAudioSamplingRate();
  const auto bytesPerSecond = std::int64_t{*blockAlign} * rate.numerator / rate.denominator;
  util::assert_true(std::in_range<std::uint32_t>(bytesPerSecond), condition);
  descriptor.setBlockAlign(*blockAlign);
  descriptor.setAverageBytesPerSecond(static_cast<std::uint32_t>(bytesPerSecond));
}

std::shared_ptr<SoundDescriptor> buildD10(const ModelPlan& plan, const SoundTrack& track) {
  const auto channels = plan.record.getAudioChannelCount();
  util::assert_true(channels == 4 || channels == 8, "valid audioChannels count");
  util::assert_true(plan.soundTracks.size() == 1, "valid audio track count");
  return createSoundDescriptor<SoundDescriptor>(plan, track);
}

std::shared_ptr<SoundDescriptor> buildALaw(const ModelPlan& plan, const SoundTrack& track) {
  auto descriptor = createSoundDescriptor<SoundDescriptor>(plan, track);
  descriptor->setSoundEssenceCompression(MXFEssenceLabels::aLawCoding);
  return descriptor;
}

std::shared_ptr<SoundDescriptor> buildAES3(const ModelPlan& plan, const SoundTrack& track) {
  constexpr std::uint8_t minimumStatusMode = 1;  // SMPTE ST 382
  auto descriptor = createSoundDescriptor<AES3AudioDescriptor>(plan, track);
  if (plan.pictureFormat == QormPictureFormat::AVC || plan.pictureFormat == QormPictureFormat::HEVC) {
    descriptor->setSoundEssenceCompression(MXFEssenceLabels::pcmCoding);
  }
  setBlockSize(*descriptor);
  std::vector<AES3ChannelStatusData> statuses(track.channelCount);
  // Channels count across the tracks: a second stereo track reads the statuses 2 and 3, not 0 and
  // 1.
  for (auto channel = track.firstChannel; auto& status : statuses) status = plan.record.getAES3ChannelStatus(channel++);
  descriptor->setChannelStatusDataMode(util::Bytes(track.channelCount, minimumStatusMode));
  descriptor->setFixedChannelStatusData(statuses);
  return descriptor;
}

std::shared_ptr<SoundDescriptor> buildWave(const ModelPlan& plan, const SoundTrack& track) {
  auto descriptor = createSoundDescriptor<WaveAudioDescriptor>(plan, track);
  setBlockSize(*descriptor);
  if (plan.soundFormat == PrivateAudio) descriptor->setSoundEssenceCompression(MXFEssenceLabels::privateAudioCoding);
  return descriptor;
}

std::shared_ptr<SoundDescriptor> buildAAC(const ModelPlan& plan, const SoundTrack& track) {
  auto descriptor = createSoundDescriptor<MPEGAudioDescriptor>(plan, track);
  // The sub-descriptor is created after its parent and so draws the later UID.
  descriptor->addGenericSubDescriptor(plan.create<AACAudioSubDescriptor>());
  return descriptor;
}

std::shared_ptr<SoundDescriptor> buildSoundDescriptor(const ModelPlan& plan, const SoundTrack& track) {
  switch (plan.soundFormat) {
    case D10Sound: return plan.format == QormEssenceFormats::d10 ? buildD10(plan, track) : nullptr;
    case ALaw: return plan.format == QormEssenceFormats::kmProxy ? buildALaw(plan, track) : nullptr;
    case AES3: return buildAES3(plan, track);
    case AAC: return buildAAC(plan, track);
    default: return buildWave(plan, track);
  }
}

}  // namespace

std::vector<std::shared_ptr<SoundDescriptor>> buildSoundDescriptors(const ModelPlan& plan) {
  std::vector<std::shared_ptr<SoundDescriptor>> descriptors;
  for (const auto& track : plan.soundTracks) {
    // A null result comes from a sound kind that does not match the format. It is dropped before
    // any UID is drawn for it, so the list can be shorter than `soundTracks`.
    if (auto descriptor = buildSoundDescriptor(plan, track)) descriptors.push_back(std::move(descriptor));
  }
  return descriptors;
}

}  // namespace qorm
