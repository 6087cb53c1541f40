/*
 * Settles, in the plan's constructor, the facts about a record that the build steps share, such as
 * its formats, sound tracks, dates and container label. Unsupported formats and channel counts
 * that do not add up fail here by assertion, before anything is built from the plan.
 */
#include "product/metadata/build/plan.hpp"

#include <numeric>

#include "product/metadata/container_rules.hpp"
#include "product/metadata/model_rules.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

using enum QormPictureFormat;
using enum QormSoundFormat;
using ChannelCounts = std::vector<std::uint32_t>;

// D-10 and the proxy are compared as complete formats, since not every sound format may go with
// them.
QormEssenceFormat supportedFormat(QormEssenceFormat format) {
  const bool takesAnySound =
      util::is_one_of(getPictureFormat(format), {DV, MPEGHD, BrevanRaw, AVC, VC3, ProRes, Uncompressed, RZTA, HEVC});
  util::assert_true(takesAnySound || format == QormEssenceFormats::d10 || format == QormEssenceFormats::kmProxy,
                    "supported essence format");
  return format;
}

ChannelCounts equalTracks(std::uint32_t trackCount, std::uint32_t channelsEach) {
  checkSoundTrackCount(trackCount);
  return ChannelCounts(trackCount, channelsEach);
}

ChannelCounts givenChannelCounts(const QormMasterMetadata& record) {
  auto counts = equalTracks(record.getAudioTrackCount(), 0);
  for (std::uint32_t i = 0; i < counts.size(); ++i) counts[i] = record.getAudioTrackChannelCount(i);
  // Adds in 64 bits, so that large counts cannot wrap round to the expected total. Counts of 2, 2
  // and 4 pass for a total of 8 and fail for 6.
  const auto sum = std::accumulate(counts.begin(), counts.end(), std::uint64_t{0});
  checkChannelCount(sum);
  util::assert_true(sum == record.getAudioChannelCount(), "valid audio track channel count");
  return counts;
}

// Eight channels make eight tracks of one for AES3, but one track of eight for AAC.
ChannelCounts defaultChannelCounts(QormSoundFormat format, std::uint32_t channels) {
  switch (format) {
    case AES3:
    case BWF:
    case PrivateAudio: return equalTracks(channels, 1);
    case D10Sound:
    case AAC: return equalTracks(1, channels);
    case ALaw:
      util::assert_true(channels == 8, "valid A-Law channelCount");
      return equalTracks(channels / aLawChannelsPerTrack, aLawChannelsPerTrack);
  }
  util::fail_assertion("valid essence format");
}

std::vector<ModelPlan::SoundTrack> planSoundTracks(const QormMasterMetadata& record, QormSoundFormat format) {
  const auto channels = record.getAudioChannelCount();
  checkChannelCount(channels);
  const auto counts =
      record.getAudioTrackCount() != 0 ? givenChannelCounts(record) : defaultChannelCounts(format, channels);
  std::vector<ModelPlan::SoundTrack> tracks;
  // The step adds the current track's count before it moves on: counts of 2, 2 and 4 begin at
  // channels 0, 2 and 4.
  for (std::uint32_t i = 0, firstChannel = 0; i < counts.size(); firstChannel += counts[i++]) {
    tracks.push_back({i, firstChannel, counts[i]});
  }
  return tracks;
}

}  // namespace

// Members are initialised in the order of their declaration, so the class must declare `record`
// and `format` before the members that are worked out from them.
ModelPlan::ModelPlan(const QormMasterMetadata& metadata, MXFUIDGenerator& uids, const QormMetadataModelOptions& options)
    : record(metadata),
      generator(uids),
      format(supportedFormat(record.getEssenceFormat())),
      pictureFormat(getPictureFormat(format)),
      soundFormat(getSoundFormat(format)),
      editRate(record.getEditRate()),
      progressive(record.isProgressive()),
      pictureContainer(getEssenceContainerForFormat(record)),
      soundTracks(planSoundTracks(record, soundFormat)),
      soundElementKey(getSoundElementKey(soundFormat)),
      hasANCData(carriesANCData(record)) {
  describesAVCAsMPEG = pictureFormat == AVC && hasAVCIntraShape(record) && !options.alwaysCDCIForAVC;
  if (carriesXMLInModel(record)) xml = record.getXMLMetadata();

  // One timestamp serves both dates, so they agree if the record gives neither.
  const MXFTimestamp now;
  const auto orNow = [&](const MXFTimestamp& date) { return date == MXFTimestamp::zero() ? now : date; };
  creationDate = orNow(record.getCreationDate());
  modificationDate = orNow(record.getModificationDate());
}

// Without `qorm::` the member's own name would hide the free function.
std::int64_t ModelPlan::storedDuration(std::int64_t beyond) const { return qorm::storedDuration(record, beyond); }

}  // namespace qorm
