#include "mp4/box/play/fragment_walk.hpp"

#include <algorithm>
#include <utility>

#include "mp4/box/handles/references.hpp"

namespace qorm::zr7 {
namespace {

/// The media time at which the edit list starts the track. It may hold one empty edit, and one other edit that is as
/// long as the "moov" samples.
Result<std::uint64_t> zr7_l_play_get_init_elst_offst(const PlayContext& play, const zr7_track_cache& track) {
  if (!track.header.mdhd) return ZR7_ERR_FORMAT;
  std::uint64_t offset = 0;
  if (!track.boxes->elst) return offset;

  const Edits edits = ZR7_TRY(zr7_l_play_hndl_set_elst(play.file, *track.boxes->elst));
  if (edits.empty()) return offset;
  // Edits count in the movie's time scale; only a list that holds some needs the two scales.
  const std::uint32_t movieScale = ZR7_TRY(play.top.movie.movieTimescale());
  const std::uint32_t mediaScale = ZR7_TRY(track.header.mediaTimescale());
  std::uint32_t emptyEdits = 0;
  for (const zr7_play_elst_entry_info& edit : edits) {
    const std::uint64_t duration = ZR7_TRY(rescale(edit.segment_duration, movieScale, mediaScale));
    if (edit.media_time == emptyEdit) {
      ++emptyEdits;
      offset = ZR7_TRY(zr7_l_calc_offset(offset, duration));
    } else {
      if (duration != track.moovEnd) return ZR7_ERR_STATE;
      offset = ZR7_TRY(zr7_l_calc_offset(offset, edit.media_time));
    }
  }
  if (emptyEdits > 1 || edits.size() - emptyEdits > 1) return ZR7_ERR_STATE;
  return offset;
}

/// Whether starting again at `entry` is better than going on from `traf`.
bool leadsElsewhere(const zr7_tfra_entry& entry, const zr7_traf_cache& traf, std::uint64_t time) {
  const std::uint64_t moofStart = traf.moof().box.offset;
  const std::uint64_t end = traf.endTime();
  if (entry.moofOffset == moofStart && entry.time <= end) return false;
  return time < traf.startTime() || (time >= end && entry.moofOffset >= moofStart);
}

/// One search for the track fragment of a time. It owns the track fragment while it reads, so that one which fails or
/// throws half way is released rather than left to the next lookup.
class FragmentWalk {
 public:
  /// A fragment that starts later than the time is the first that the walk opened, or one after it: then the time
  /// lies in a gap between fragments.
  enum class Outcome { found, fragmentStartsLater, inGap, fileEnded };

  FragmentWalk(const PlayContext& play, zr7_track_cache& track, std::uint64_t time)
      : play_(play), track_(track), time_(time) {
    if (track.traf()) traf_.emplace(std::move(*track.traf()));
    track.side.emplace<std::monostate>();
  }

  Result<zr7_traf_cache*> run(const TfraEntries& entries) {
    const zr7_tfra_entry* entry = zr7_l_play_frgmnt_search_tfra(entries, time_, track_.syncCompositionOffset);
    if (entry && traf_ && !leadsElsewhere(*entry, *traf_, time_)) entry = nullptr;

    Outcome result = ZR7_TRY(!entry && traf_ && time_ >= traf_->startTime() ? goOn() : startAt(entry));
    // The entry may have been too late: chosen by the composition offset of another sync sample, or by a presentation
    // time that lies before the decode time that its track fragment gives.
    while (result == Outcome::fragmentStartsLater && entry) {
      entry = zr7_l_play_frgmnt_get_prev_tfra(entries, *entry);
      if (entry) result = ZR7_TRY(startAt(entry));
    }

    if (traf_) track_.side.emplace<zr7_traf_cache>(std::move(*traf_));
    if (result != Outcome::found) return ZR7_ERR_NOT_FOUND;
    return track_.traf();
  }

  /// The track fragment that `entry` leads to becomes the track's, and its start is given.
  Result<std::uint64_t> openAt(const zr7_tfra_entry& entry) {
    traf_.reset();
    Children boxes = moofsFrom(entry.moofOffset);
    const zr7_tfra_entry* pending = &entry;
    ZR7_TRY(openNext(boxes, timelineBefore(&entry), pending));
    const std::uint64_t start = traf_->startTime();
    track_.side.emplace<zr7_traf_cache>(std::move(*std::exchange(traf_, std::nullopt)));
    return start;
  }

 private:
  Result<Outcome> goOn() {
    if (ZR7_TRY(traf_->readUntil(time_))) return Outcome::found;
    return walkFrom(traf_->moof().box.end(), traf_->timeline(), nullptr);
  }

  Result<Outcome> startAt(const zr7_tfra_entry* entry) {
    return walkFrom(entry ? entry->moofOffset : *play_.top.firstMoof, timelineBefore(entry), entry);
  }

  /// Where an entry gives the time of a track fragment without its own, the count starts from 0 and is corrected.
  Timeline timelineBefore(const zr7_tfra_entry* entry) const {
    return Timeline::startingAt(entry && !play_.compositionMode ? 0 : track_.moovEnd);
  }

  Children moofsFrom(std::uint64_t position) const {
    const std::uint64_t fileSize = *play_.fragments->fileSize;
    return {play_.file, {position, fileSize - std::min(position, fileSize)}, fragmentFraming};
  }

  Result<Outcome> walkFrom(std::uint64_t position, Timeline before, const zr7_tfra_entry* pending) {
    traf_.reset();
    Children boxes = moofsFrom(position);
    for (bool first = true; ZR7_TRY(openNext(boxes, before, pending)); first = false) {
      if (time_ < traf_->startTime()) return first ? Outcome::fragmentStartsLater : Outcome::inGap;
      if (ZR7_TRY(traf_->readUntil(time_))) return Outcome::found;
      before = traf_->timeline();
      traf_.reset();
    }
    return Outcome::fileEnded;
  }

  /// Opens the track's next fragment, which must hold the sample of a `pending` entry. False at the end of the file.
  Result<bool> openNext(Children& boxes, Timeline before, const zr7_tfra_entry*& pending) {
    while (const auto moof = ZR7_TRY(boxes.next("moof"_cc))) {
      ZR7_TRY(open(*moof, before));
      if (!traf_) continue;
      if (pending) {
        ZR7_TRY(traf_->correct(*std::exchange(pending, nullptr), play_.compositionMode, track_.syncCompositionOffset));
      }
      return true;
    }
    if (pending) return ZR7_ERR_FORMAT;
    return false;
  }

  /// Opens the track's fragment in `moof`, if it has one.
  Status open(const zr7_box_record& moof, Timeline before) {
    const auto header = ZR7_TRY(findTrackFragment(play_.file, play_.top.movie, moof, track_.index));
    if (!header) return ZR7_OK;
    const std::uint64_t budget = track_.budget.trafBudget;
    zr7_dece_traf boxes =
        ZR7_TRY(zr7_l_play_frgmnt_get_dece_traf_info(play_.file, *header, track_.boxes->auxInfoTypes.view(), budget));
    if (boxes.decodeTime && *boxes.decodeTime != before.end) {
      before = Timeline::startingAt(*boxes.decodeTime);
    }
    traf_.emplace(play_.file, moof, *header, std::move(boxes), before, budget);
    return ZR7_OK;
  }

  const PlayContext& play_;
  zr7_track_cache& track_;
  const std::uint64_t time_;
  std::optional<zr7_traf_cache> traf_;
};

/// A walk needs a "moof" and the size of the file.
Status prepareWalk(const PlayContext& play) {
  if (!play.top.firstMoof) return ZR7_ERR_NOT_FOUND;
  if (!play.fragments->fileSize) play.fragments->fileSize = ZR7_TRY(play.file.size());
  return ZR7_OK;
}

}  // namespace

Result<const TfraEntries*> tfraEntriesOf(const PlayContext& play, zr7_track_cache& track) {
  if (track.tfra) return &*track.tfra;
  TfraEntries entries;
  if (play.top.mfra) {
    entries = ZR7_TRY(zr7_l_play_frgmnt_get_tfra(play.file, *play.top.mfra, track.header.trackId, track.budget));
  }
  if (play.compositionMode && !entries.empty()) {
    const std::uint64_t offset = ZR7_TRY(zr7_l_play_get_init_elst_offst(play, track));
    for (zr7_tfra_entry& entry : entries) entry.time -= offset;
  }
  zr7_l_play_frgmnt_sort_tfra(entries);
  return &track.tfra.emplace(std::move(entries));
}

Result<zr7_traf_cache*> zr7_l_play_frgmnt_update_cache_dece(const PlayContext& play, zr7_track_cache& track,
                                                            std::uint64_t time) {
  if (zr7_traf_cache* const traf = track.traf(); traf && traf->holds(time)) return traf;
  ZR7_TRY(prepareWalk(play));
  FragmentWalk walk(play, track, time);
  const TfraEntries* const entries = ZR7_TRY(tfraEntriesOf(play, track));
  return walk.run(*entries);
}

Result<std::uint64_t> openEntryFragment(const PlayContext& play, zr7_track_cache& track, const zr7_tfra_entry& entry) {
  ZR7_TRY(prepareWalk(play));
  return FragmentWalk(play, track, entry.time).openAt(entry);
}

}  // namespace qorm::zr7
