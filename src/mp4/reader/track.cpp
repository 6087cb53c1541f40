#include "mp4/reader/track.hpp"

#include <algorithm>
#include <utility>

#include <boost/numeric/conversion/cast.hpp>

namespace qorm {
namespace {

using zrwrap::check;

constexpr auto sampleLookUp = "zr7_play_get_sample_info_by_sampleno";

/// Gives the first sample to `visit`, which answers how many samples to go on by, and so on to the end.
template <class Visitor>
void visitSamples(const MP4Track& track, Visitor visit) {
  constexpr std::uint32_t withChunkInfo = 1;
  if (track.mediaDuration == 0) return;
  zr7_play_sample_info sample{};
  for (std::uint64_t number = 1; std::in_range<std::uint32_t>(number); number += visit(sample)) {
    const auto code = zr7_play_get_sample_info_by_sampleno(track.play.get(), track.index,
                                                           static_cast<std::uint32_t>(number), withChunkInfo, &sample);
    if (!zrwrap::found(code, sampleLookUp)) return;
  }
}

}  // namespace

MP4Track::MP4Track(zrwrap::Handle_zr7_play_t context, std::uint32_t trackIndex)
    : play(std::move(context)), index(trackIndex) {
  check(zr7_play_get_tkhd_info(play.get(), index, &tkhd), "zr7_play_get_tkhd_info");
  check(zr7_play_get_mdhd_info(play.get(), index, &mdhd), "zr7_play_get_mdhd_info");
  check(zr7_play_get_hdlr_info(play.get(), index, &hdlr), "zr7_play_get_hdlr_info");
  check(zr7_play_use_track(play.get(), index), "zr7_play_use_track");
  check(zr7_play_calc_track_media_duration(play.get(), index, ZR7_DURATION_WITH_FRAGMENTS, &mediaDuration),
        "zr7_play_calc_track_media_duration");
  if (mediaDuration == 0) return;
  std::uint64_t time = 0;
  check(zr7_play_get_mediatime_by_sampleno(play.get(), index, 1, &time, &firstSampleDelta),
        "zr7_play_get_mediatime_by_sampleno");
}

MXFRational MP4Track::rateFor(std::uint32_t delta) const {
  // The library refuses a time scale of 0 wherever it needs one, as it refuses a missing media header.
  if (mdhd.timescale == 0) check(ZR7_ERR_FORMAT, "zr7_play_get_mdhd_info");
  return {boost::numeric_cast<std::int32_t>(mdhd.timescale), boost::numeric_cast<std::int32_t>(delta)};
}

void MP4Track::checkSampleTables() const {
  // A table that serves the first and the last sample of a chunk serves those between them.
  visitSamples(*this, [](const zr7_play_sample_info& sample) { return std::max(sample.chunk_rest_count, 2U) - 1; });
}

void MP4Track::checkSampleCount(std::uint64_t limit) const {
  if (mediaDuration == 0) return;
  std::uint32_t count = 0;
  check(zr7_play_get_sample_num(play.get(), index, &count), "zr7_play_get_sample_num");
  if (count > limit) check(ZR7_ERR_FORMAT, sampleLookUp);
}

std::vector<MP4EditUnitEntry> MP4Track::listSamples() const {
  std::vector<MP4EditUnitEntry> entries;
  visitSamples(*this, [&](const zr7_play_sample_info& sample) {
    entries.push_back({sample.offset, sample.size, sample.duration,
                       firstSampleDelta == 0 ? 0 : sample.composition_offset / firstSampleDelta});
    return 1U;
  });
  return entries;
}

}  // namespace qorm
