#include "mp4/box/play/fragment_walk.hpp"

#include <algorithm>
#include <utility>

#include "mp4/box/handles/references.hpp"

namespace qorm::zr7 {
namespace {

/// The media time at which the edit list starts the track. It may hold one empty edit, and one other edit that is as
/// long as the "moov" samples or lasts to the end of the media.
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
      if (duration != track.untimedFragmentStart && !lastsToTheEnd(edits, edit)) return ZR7_ERR_STATE;
      offset = ZR7_TRY(zr7_l_calc_offset(offset, edit.media_time));
    }
  }
  if (emptyEdits > 1 || edits.size() - emptyEdits > 1) return ZR7_ERR_STATE;
  return offset;
}

/// Where a track fragment starts, after the samples of `before`. `follows` says that they come just before it in the
/// file: then a gap that its decode time leaves holds no sync sample either.
Timeline startOf(std::optional<std::uint64_t> decodeTime, Timeline before, bool follows) {
  if (!decodeTime || *decodeTime == before.end) return before;
  const bool gap = follows && *decodeTime > before.end;
  return {*decodeTime, gap ? before.syncEnd : *decodeTime};
}

/// Whether starting again at `entry` is better than going on from `traf`.
bool leadsElsewhere(const zr7_tfra_entry& entry, const zr7_traf_cache& traf, std::uint64_t time) {
  // Going on cannot reach an earlier time, and the entry, or one before it, is nearer than the first fragment.
  if (time < traf.startTime()) return true;
  const std::uint64_t moofStart = traf.moof().box.offset;
  const std::uint64_t end = traf.endTime();
  if (entry.moofOffset == moofStart && entry.time <= end) return false;
  return time >= end && entry.moofOffset >= moofStart;
}

/// One search for the track fragment of a time. It owns the track fragment while it reads, so that one which fails or
/// throws half way is released rather than left to the next lookup.
class FragmentWalk {
 public:
  /// A fragment that starts later than the time is the first that the walk opened, or one after it: then the time
  /// lies in a gap between fragments. An entry that leads nowhere has no track fragment of its track in its "moof".
  enum class Outcome { found, fragmentStartsLater, inGap, fileEnded, entryLeadsNowhere };

  /// `moov` is the timeline of the "moov" samples, from which a first fragment without a "tfdt" goes on.
  FragmentWalk(const PlayContext& play, zr7_track_cache& track, RandomAccessIndex& index, std::uint64_t time,
               Timeline moov)
      : play_(play), track_(track), index_(index), time_(time), moov_(moov) {
    if (track.traf()) traf_.emplace(std::move(*track.traf()));
    track.side.emplace<std::monostate>();
  }

  Result<zr7_traf_cache*> run() {
    Outcome result = Outcome::entryLeadsNowhere;
    while (result == Outcome::entryLeadsNowhere) result = ZR7_TRY(search());
    keepTrackFragment();
    if (result != Outcome::found) return ZR7_ERR_NOT_FOUND;
    return track_.traf();
  }

  /// From the track fragment to which the last entry leads, if its start is known, or else from the first, through the
  /// track's fragments in the file's order. Each is read to its end, whatever gap lies before the next.
  Result<std::optional<FragmentSamples>> toLastSample() {
    const std::optional<Timeline> fromEntry = ZR7_TRY(lastEntryStart());
    Children boxes = moofsFrom(fromEntry ? traf_->moof().box.end() : *play_.top.firstMoof);
    if (!fromEntry && !ZR7_TRY(openNext(boxes, moovTimeline()))) return std::optional<FragmentSamples>();
    // A walk from the first fragment times the entries that it passes, which lead later lookups straight there.
    const bool times = !fromEntry && !index_.entries.empty();
    FragmentSamples walked{traf_->startTime(), traf_->startTime(), traf_->startTime(), fromEntry.has_value()};
    for (;;) {
      if (times) timeEntries();
      ZR7_TRY(traf_->readUntil(maxUInt64));
      if (traf_->endTime() != traf_->startTime()) {
        walked.end = std::max(walked.end, traf_->endTime());
        walked.presentedEnd = std::max(walked.presentedEnd, traf_->presentedEnd());
      }
      if (!ZR7_TRY(openNext(boxes, traf_->timeline()))) break;
    }
    keepTrackFragment();
    return std::optional(walked);
  }

 private:
  /// Opens the track fragment that the last entry leads to, if its start is known, and gives the samples before it.
  Result<std::optional<Timeline>> lastEntryStart() {
    TfraEntries& entries = index_.entries;
    while (!entries.empty()) {
      zr7_tfra_entry& last = entries.view().back();
      Children boxes = moofsFrom(last.moofOffset);
      if (ZR7_TRY(openEntry(boxes, last)) == Outcome::entryLeadsNowhere) {
        entries.erase(&last);
        continue;
      }
      if (traf_->hasDecodeTime() || index_.isTimed(last)) return std::optional(traf_->before());
      break;
    }
    traf_.reset();
    return std::optional<Timeline>();
  }

  void keepTrackFragment() {
    if (traf_) track_.side.emplace<zr7_traf_cache>(std::move(*std::exchange(traf_, std::nullopt)));
  }

  /// Drops an entry that leads nowhere, after which the search must be made again.
  Result<Outcome> search() {
    TfraEntries& entries = index_.entries;
    const zr7_tfra_entry* entry = zr7_l_play_frgmnt_search_tfra(entries, time_, track_.syncCompositionOffset);
    if (entry && traf_ && !leadsElsewhere(*entry, *traf_, time_)) entry = nullptr;

    // Timing the fragments may move the entry.
    zr7_tfra_entry tried = entry ? *entry : zr7_tfra_entry{};
    Outcome result = ZR7_TRY(!entry && goesOn() ? goOn() : startAt(entry));
    // The entry may have been too late: chosen by the composition offset of another sync sample, or by a presentation
    // time that lies before the decode time that its track fragment gives. Before the first entry lies the first
    // fragment.
    while (result == Outcome::fragmentStartsLater && entry) {
      entry = zr7_l_play_frgmnt_get_prev_tfra(entries, tried);
      if (entry) tried = *entry;
      result = ZR7_TRY(startAt(entry));
    }
    if (result == Outcome::entryLeadsNowhere) entries.erase(entries.begin() + (entry - entries.begin()));
    return result;
  }

  /// Whether the walk is best continued from the current track fragment, rather than started again.
  bool goesOn() const {
    if (!traf_ || time_ < traf_->startTime()) return false;
    const TimedFragment* const passed = index_.passed.nearestBefore(time_);
    return !passed || passed->moofOffset <= traf_->moof().box.offset;
  }

  Result<Outcome> goOn() {
    if (ZR7_TRY(claims())) return Outcome::found;
    const bool times = timesFrom(traf_->moof().box.offset);
    Children boxes = moofsFrom(traf_->moof().box.end());
    if (!ZR7_TRY(openFollowing(boxes))) return Outcome::fileEnded;
    return walkOn(boxes, times);
  }

  Result<Outcome> startAt(const zr7_tfra_entry* entry) {
    if (!entry) {
      if (const TimedFragment* const passed = index_.passed.nearestBefore(time_)) {
        return walkFrom(passed->moofOffset, passed->before, timesFrom(passed->moofOffset));
      }
      return walkFrom(*play_.top.firstMoof, moovTimeline(), index_.timedUpTo.has_value());
    }

    Children boxes = moofsFrom(entry->moofOffset);
    const Outcome opened = ZR7_TRY(openEntry(boxes, *entry));
    if (opened != Outcome::found) return opened;
    if (!traf_->hasDecodeTime() && !index_.isTimed(*entry)) return walkFromTimed();
    return walkOn(boxes, index_.isTimed(*entry));
  }

  /// Times the track fragments by the samples before them, from the first fragment or from as far as that has been
  /// done, where the time lies no earlier.
  Result<Outcome> walkFromTimed() {
    const std::optional<TimedFragment>& timed = index_.timedUpTo;
    const Outcome result =
        ZR7_TRY(timed && timed->before.end <= time_ ? walkFrom(timed->moofOffset, timed->before, true)
                                                    : walkFrom(*play_.top.firstMoof, moovTimeline(), true));
    return result == Outcome::fragmentStartsLater ? Outcome::inGap : result;
  }

  /// Whether a walk from the fragment in a "moof" times the entries of those that it passes.
  bool timesFrom(std::uint64_t moofOffset) const {
    return index_.timedUpTo && moofOffset <= index_.timedUpTo->moofOffset;
  }

  Timeline moovTimeline() const { return moov_; }

  Children moofsFrom(std::uint64_t position) const {
    const std::uint64_t fileSize = *play_.fragments->fileSize;
    return {play_.file, {position, fileSize - std::min(position, fileSize)}, fragmentFraming};
  }

  Result<Outcome> walkFrom(std::uint64_t position, Timeline before, bool times) {
    traf_.reset();
    Children boxes = moofsFrom(position);
    if (!ZR7_TRY(openNext(boxes, before))) return Outcome::fileEnded;
    return walkOn(boxes, times);
  }

  /// From the track fragment just opened, to the one whose runs hold the time.
  Result<Outcome> walkOn(Children& boxes, bool times) {
    for (bool first = true;; first = false) {
      if (times) timeEntries();
      if (time_ < traf_->startTime()) return first ? Outcome::fragmentStartsLater : Outcome::inGap;
      if (ZR7_TRY(claims())) return Outcome::found;
      if (!ZR7_TRY(openFollowing(boxes))) return Outcome::fileEnded;
    }
  }

  /// Whether the track fragment holds the time, and the next one of the track in the file does not start earlier.
  /// Where fragments overlap, each time then has one answer, however a lookup came to it.
  Result<bool> claims() {
    if (!ZR7_TRY(traf_->readUntil(time_))) return false;
    if (!traf_->nextKnown()) {
      Children boxes = moofsFrom(traf_->moof().box.end());
      auto next = ZR7_TRY(findNext(boxes));
      if (next) next->decodeTime = ZR7_TRY(zr7_l_play_frgmnt_get_tfdt(play_.file, next->header));
      traf_->setNext(next);
    }
    return traf_->holds(time_);
  }

  /// Opens the fragment of the track that follows the one open in the file, where `boxes` go on from it: that which a
  /// look ahead has found, if one has. False at the end of the file.
  Result<bool> openFollowing(Children& boxes) {
    const Timeline before = traf_->timeline();
    if (!traf_->nextKnown()) {
      traf_.reset();
      return openNext(boxes, before);
    }
    const std::optional<LocatedTrackFragment> next = traf_->next();
    traf_.reset();
    if (!next) return false;
    boxes = moofsFrom(next->moof.box.end());
    ZR7_TRY(openAt(*next, before));
    return true;
  }

  /// The entries of the track fragment just opened take its start, which the samples before it give.
  void timeEntries() {
    const std::uint64_t moofOffset = traf_->moof().box.offset;
    bool moved = false;
    for (zr7_tfra_entry& entry : index_.entries) {
      if (entry.moofOffset != moofOffset || entry.time == traf_->startTime()) continue;
      entry.time = traf_->startTime();
      moved = true;
    }
    if (moved) zr7_l_play_frgmnt_sort_tfra(index_.entries);
    if (!timesFrom(moofOffset)) index_.timedUpTo = {moofOffset, traf_->before()};
  }

  /// Opens the track fragment in the "moof" that `entry` names, which must hold the entry's sample. Its decode time is
  /// its own, or the entry's if the entry is timed.
  Result<Outcome> openEntry(Children& boxes, const zr7_tfra_entry& entry) {
    auto framed = boxes.next();
    if (framed.code() == ZR7_ERR_FORMAT) return Outcome::entryLeadsNowhere;  // It is not the start of a box.
    const auto moof = ZR7_TRY(framed);
    if (!moof || moof->type != "moof"_cc || lostToTheEnd(*moof)) return Outcome::entryLeadsNowhere;
    const auto header = ZR7_TRY(findTrackFragment(play_.file, play_.top.movie, *moof, track_.index));
    if (!header) return Outcome::entryLeadsNowhere;
    const Timeline before = index_.isTimed(entry) ? Timeline::startingAt(entry.time) : moovTimeline();
    ZR7_TRY(open(*moof, *header, before, false));
    ZR7_TRY(traf_->reachSample(entry));
    return Outcome::found;
  }

  /// Opens the track's next fragment. False at the end of the file.
  Result<bool> openNext(Children& boxes, Timeline before) {
    const auto next = ZR7_TRY(findNext(boxes));
    if (!next) return false;
    ZR7_TRY(openAt(*next, before));
    return true;
  }

  /// Opens a track fragment that follows the samples of `before` in the file.
  Status openAt(const LocatedTrackFragment& fragment, Timeline before) {
    ZR7_TRY(open(fragment.moof, fragment.header, before, true));
    index_.passed.remember(play_.file.com(), {fragment.moof.box.offset, traf_->before()});
    return ZR7_OK;
  }

  /// The track's next fragment in the file. None at the end of the file.
  Result<std::optional<LocatedTrackFragment>> findNext(Children& boxes) const {
    while (const auto moof = ZR7_TRY(boxes.next("moof"_cc))) {
      if (lostToTheEnd(*moof)) return std::optional<LocatedTrackFragment>();
      const auto header = ZR7_TRY(findTrackFragment(play_.file, play_.top.movie, *moof, track_.index));
      if (header) return std::optional(LocatedTrackFragment{*moof, *header, std::nullopt});
    }
    return std::optional<LocatedTrackFragment>();
  }

  /// Whether the end of the file cuts the "moof" short. Its media are gone with it: it is not known, as one that the
  /// end cut away, however the walk came to it.
  bool lostToTheEnd(const zr7_box_record& moof) const {
    play_.fragments->clamped.look(moof);
    return moof.missing != 0;
  }

  Status open(const zr7_box_record& moof, const FragmentHeader& header, Timeline before, bool follows) {
    traf_.reset();
    const std::uint64_t budget = track_.budget.trafBudget;
    zr7_dece_traf boxes =
        ZR7_TRY(zr7_l_play_frgmnt_get_dece_traf_info(play_.file, header, track_.boxes->auxInfoTypes.view(), budget));
    before = startOf(boxes.decodeTime, before, follows);
    traf_.emplace(play_.file, moof, header, std::move(boxes), before, budget);
    return ZR7_OK;
  }

  const PlayContext& play_;
  zr7_track_cache& track_;
  RandomAccessIndex& index_;
  const std::uint64_t time_;
  const Timeline moov_;
  std::optional<zr7_traf_cache> traf_;
};

/// The samples before a first fragment without a "tfdt". No sync sample lies between the end of the "moov" samples and
/// such a fragment that starts later. Where their tables give them no end, lookups by time fail before they come to a
/// walk, and a walk to the last sample from an entry needs none.
Result<Timeline> moovTimelineOf(const PlayContext& play, zr7_track_cache& track) {
  const std::uint64_t untimedStart = track.untimedFragmentStart;
  auto lookupEnd = moovLookupEnd(play, track);
  if (lookupEnd.code() != ZR7_OK) return Timeline::startingAt(untimedStart);
  return Timeline{untimedStart, std::min(untimedStart, lookupEnd.take())};
}

/// A walk needs a "moof", the size of the file and the timeline of the "moov" samples.
Result<FragmentWalk> walkFor(const PlayContext& play, zr7_track_cache& track, std::uint64_t time) {
  if (!play.top.firstMoof) return ZR7_ERR_NOT_FOUND;
  if (!play.fragments->fileSize) play.fragments->fileSize = ZR7_TRY(play.file.size());
  const Timeline moov = ZR7_TRY(moovTimelineOf(play, track));
  RandomAccessIndex& index = *ZR7_TRY(randomAccessIndexOf(play, track));
  return FragmentWalk(play, track, index, time, moov);
}

/// A track fragment of which the sizes have been read, and the times from its start.
struct SizedFragment {
  std::optional<std::uint64_t> decodeTime;  ///< Of its "tfdt".
  RunTimes times;
  bool othersThere = false;  ///< Whether it holds boxes other than "tfdt" and "trun".
};

/// One walk through the fragments for the tracks that have visitors. Each track holds the track fragment that it has
/// come to, from which the next one goes on, as a walk of its own would; none once the walk is over.
class EveryTrackWalk {
 public:
  EveryTrackWalk(const PlayContext& play, std::span<SampleStretchVisitor* const> visitors, StrayTrackFragments& strays)
      : play_(play), visitors_(visitors), strays_(strays) {}

  Status run() {
    for (std::uint32_t track = 1; track <= visitors_.size(); ++track) {
      if (!visitors_[track - 1]) continue;
      zr7_track_cache& cache = *ZR7_TRY(play_.inUse(track));
      cache.side.emplace<std::monostate>();
      cache.walkedMoof = 0;
      cache.walked.reset();
      ++walked_;
    }
    const std::uint64_t fileSize = *play_.fragments->fileSize;
    const std::uint64_t first = *play_.top.firstMoof;
    Children boxes(play_.file, {first, fileSize - std::min(first, fileSize)}, topLevelFragmentFraming);
    while (const auto moof = ZR7_TRY(boxes.next("moof"_cc))) {
      // The end of the file cut it short, and its media with it.
      play_.fragments->clamped.look(*moof);
      if (moof->missing != 0) break;
      const bool held = ZR7_TRY(hold(*moof));
      const Source& source = held ? static_cast<const Source&>(*copy_) : play_.file;
      std::uint32_t left = walked_;  // Each takes the first of its track fragments in a "moof", as lookups do.
      const auto readOne = [&](std::uint32_t track, const FragmentHeader& header) -> Result<bool> {
        if (track == 0) {
          if (strays_.count++ == 0) strays_.firstMoofOffset = moof->box.offset;
        } else if (ZR7_TRY(read(source, *moof, track, header, fileSize))) {
          --left;
        }
        return left != 0;
      };
      ZR7_TRY(visitTrackFragments(source, play_.top.movie, *moof, readOne));
    }
    // A box that cannot be framed ends the file there, and what follows is lost, as to a cut.
    if (boxes.unframed()) play_.fragments->clamped.look(*boxes.unframed());
    // Their track fragments were read from the copy, which holds another "moof" or goes with the walk.
    release();
    for (std::uint32_t track = 1; track <= visitors_.size(); ++track) {
      if (!visitors_[track - 1]) continue;
      zr7_track_cache& cache = *ZR7_TRY(play_.inUse(track));
      visitors_[track - 1]->ended(ZR7_TRY(rememberDuration(cache)));
    }
    return ZR7_OK;
  }

  /// What the tracks hold of the walk is released.
  void release() {
    for (std::uint32_t track = 1; track <= visitors_.size(); ++track) {
      auto cache = play_.inUse(track);
      if (visitors_[track - 1] && cache.code() == ZR7_OK) cache.take()->side.emplace<std::monostate>();
    }
  }

 private:
  /// Whether the copy holds the "moof" box, which it does where the box is small enough: its boxes are then read at
  /// the cost of one read of the file. A larger one, or one for which the caches have no room, is read from the file.
  /// The copy keeps its block from one "moof" to the next.
  Result<bool> hold(const zr7_box_record& moof) {
    constexpr std::uint64_t largestHeld = std::uint64_t{16} * 1024;
    if (moof.box.size > largestHeld) return false;
    zr7_code loaded = ZR7_OK;
    if (copy_) {
      loaded = copy_->reload(play_.file, moof.box, Pool::caches).code();
    } else {
      auto first = MemorySource::load(play_.file, moof.box, Pool::caches);
      loaded = first.code();
      if (loaded == ZR7_OK) copy_.emplace(first.take());
    }
    if (loaded == ZR7_OK) return true;
    copy_.reset();
    if (loaded == ZR7_ERR_MEMORY) return false;
    return loaded;
  }

  /// Whether the track fragment is the first in its "moof" of a track that is walked.
  Result<bool> read(const Source& file, const zr7_box_record& moof, std::uint32_t index, const FragmentHeader& header,
                    std::uint64_t fileSize) {
    SampleStretchVisitor* const visitor = index <= visitors_.size() ? visitors_[index - 1] : nullptr;
    if (!visitor) return false;
    zr7_track_cache& track = *ZR7_TRY(play_.inUse(index));
    if (track.walkedMoof == moof.box.offset) return false;
    track.walkedMoof = moof.box.offset;
    const Timeline before = track.walked ? track.walked->timeline : ZR7_TRY(moovTimelineOf(play_, track));
    // The track fragment before, or the tables that the timeline of "moov" may have needed, go.
    if (!std::holds_alternative<std::monostate>(track.side)) track.side.emplace<std::monostate>();
    const std::uint64_t budget = track.budget.trafBudget;
    const auto readBoxes = [&] {
      return zr7_l_play_frgmnt_get_dece_traf_info(file, header, track.boxes->auxInfoTypes.view(), budget);
    };
    // Where its samples lie may be all that is asked, and when they end, but not when each starts.
    if (!visitor->wantsDurations()) {
      const SizedFragment sized = ZR7_TRY(readSizes(file, header, fileSize, *visitor));
      // Its other boxes are read as those of pictures, so that the damage that a walk of the track's own refuses
      // refuses this one too.
      if (sized.othersThere) ZR7_TRY(readBoxes());
      const RunTimes& times = sized.times;
      const Timeline start = startOf(sized.decodeTime, before, true);
      const std::uint64_t end = ZR7_TRY(zr7_l_calc_offset(start.end, times.end));
      const std::uint64_t presented =
          times.presentedEnd > maxUInt64 - start.end ? maxUInt64 : start.end + times.presentedEnd;
      noteTimes(track, start, Timeline::startingAt(end), {end, presented});
      return true;
    }
    RandomAccessIndex& entries = *ZR7_TRY(randomAccessIndexOf(play_, track));
    zr7_dece_traf boxes = ZR7_TRY(readBoxes());
    const Timeline start = startOf(boxes.decodeTime, before, true);
    zr7_traf_cache& traf = track.side.emplace<zr7_traf_cache>(file, moof, header, std::move(boxes), start, budget);
    entries.passed.remember(play_.file.com(), {moof.box.offset, traf.before()});
    ZR7_TRY(traf.readAll(fileSize, *visitor));
    noteTimes(track, start, traf.timeline(), {traf.endTime(), traf.presentedEnd()});
    return true;
  }

  /// Takes the times of a track fragment that starts at `start` and goes on to `after`, as
  /// FragmentWalk::toLastSample takes those of each that it reads from the first.
  static void noteTimes(zr7_track_cache& track, Timeline start, Timeline after, RunTimes times) {
    if (!track.walked) track.walked = WalkedFragments{start, start.end, start.end, start.end};
    WalkedFragments& walked = *track.walked;
    walked.timeline = after;
    if (times.end == start.end) return;
    walked.end = std::max(walked.end, times.end);
    walked.presentedEnd = std::max(walked.presentedEnd, times.presentedEnd);
  }

  /// Remembers the track's media duration with fragments as zr7_l_play_frgmnt_calc_track_media_duration and
  /// calcTrackMediaDuration find it from the first fragment, so that no walk of the track's own need find it again.
  /// The "moov" samples are summed only where no fragment sample lasts, as a walk from a random-access entry sums them.
  Result<std::uint64_t> rememberDuration(zr7_track_cache& track) const {
    zr7_duration_memo& memo = ZR7_TRY(play_.header(track.index))->summedDuration;
    if (track.walked && track.walked->end != track.walked->start) {
      memo.presentedWithFragments = track.walked->presentedEnd;
      return memo.withFragments = track.walked->end;
    }
    const std::uint64_t moov = ZR7_TRY(moovSamplesDuration(play_, track));
    track.side.emplace<std::monostate>();
    return memo.withFragments = moov;
  }

  /// Gives the samples of each run of a track fragment in at most two stretches, whatever they last: those that end
  /// within the file, and those that end past it. Gives when they end too, from the start of the track fragment, and
  /// its decode time, in the one pass over its boxes.
  static Result<SizedFragment> readSizes(const Source& file, const FragmentHeader& header, std::uint64_t fileSize,
                                         SampleStretchVisitor& visitor) {
    SizedFragment sized;
    RunTimes& times = sized.times;
    // None after a run whose data have no place in the file.
    std::optional<std::uint64_t> previousEnd = header.baseDataOffset;
    Children children(file, header.children, fragmentFraming);
    while (const auto child = ZR7_TRY(children.next())) {
      // As zr7_l_play_frgmnt_get_tfdt finds it.
      if (child->type == "tfdt"_cc && !sized.decodeTime) sized.decodeTime = ZR7_TRY(readTimeBox(file, child->payload));
      if (child->type != "trun"_cc) {
        sized.othersThere |= child->type != "tfdt"_cc;
        continue;
      }
      const TrunHeader run = ZR7_TRY(TrunHeader::read(file, child->payload, header.defaults));
      const RunTimes ran = ZR7_TRY(run.readTimes(file, times.end));
      times = {ran.end, std::max(times.presentedEnd, ran.presentedEnd)};
      // As zr7_traf_cache::readAll, a run whose data have no place in the file, or that goes on from one, is lost.
      previousEnd = run.placeIn(fileSize, header.baseDataOffset, previousEnd);
      const std::uint64_t size = ZR7_TRY(run.readDataSize(file));
      if (!previousEnd) {
        if (run.sampleCount() != 0) visitor.visit({0, run.sampleCount(), 0, maxUInt64, size});
        continue;
      }
      const RunPoint start{.position = *previousEnd};
      if (size > maxUInt64 - start.position) return ZR7_ERR_OVERFLOW;  // as zr7_traf_cache::readAll reads it
      const RunPoint end{.index = run.sampleCount(), .position = start.position + size};
      // Within a run each sample starts where the one before it ends.
      RunPoint within = end;
      if (end.position > fileSize) within = ZR7_TRY(lastWithin(file, run, start, fileSize));
      if (within.index != 0) visitor.visit({0, within.index, 0, start.position, within.position - start.position});
      if (within.index != end.index) {
        visitor.visit({0, end.index - within.index, 0, within.position, end.position - within.position});
      }
      previousEnd = end.position;
    }
    return sized;
  }

  /// The end of the samples of a run, from `start`, that end within the file.
  static Result<RunPoint> lastWithin(const Source& file, const TrunHeader& run, RunPoint start,
                                     std::uint64_t fileSize) {
    std::uint8_t record[largestTrunRecord];
    for (RunPoint point = start; point.index < run.sampleCount();) {
      const RunPoint next = ZR7_TRY(run.readRecords(file, point, 1, record));
      if (next.position > fileSize) return point;
      point = next;
      // Every sample takes as many bytes.
      if (run.recordSize() == 0 && next.position != start.position) {
        const std::uint64_t each = next.position - start.position;
        const std::uint32_t count =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(run.sampleCount(), (fileSize - start.position) / each));
        return ZR7_TRY(run.readRecords(file, start, count, record));
      }
    }
    return ZR7_ERR_INTERNAL;  // The run ends past the file, so some sample does.
  }

  const PlayContext& play_;
  std::span<SampleStretchVisitor* const> visitors_;
  StrayTrackFragments& strays_;
  std::uint32_t walked_ = 0;
  std::optional<MemorySource> copy_;
};

}  // namespace

Result<RandomAccessIndex*> randomAccessIndexOf(const PlayContext& play, zr7_track_cache& track) {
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
  const std::uint64_t left = shareLeftBy(entries, track.budget);
  return &track.tfra.emplace(RandomAccessIndex{std::move(entries), std::nullopt, PassedFragments(left)});
}

Result<std::uint64_t> moovLookupEnd(const PlayContext& play, zr7_track_cache& track) {
  if (track.endSetByClient) return track.untimedFragmentStart;
  if (!track.samplesEnd) {
    track.samplesEnd = track.boxes->sampleCount() == 0 ? 0 : ZR7_TRY(moovSamplesDuration(play, track));
  }
  return *track.samplesEnd;
}

Result<zr7_traf_cache*> zr7_l_play_frgmnt_update_cache_dece(const PlayContext& play, zr7_track_cache& track,
                                                            std::uint64_t time) {
  if (zr7_traf_cache* const traf = track.traf(); traf && traf->nextKnown() && traf->holds(time)) return traf;
  return ZR7_TRY(walkFor(play, track, time)).run();
}

Result<std::optional<FragmentSamples>> zr7_l_play_frgmnt_calc_track_media_duration(const PlayContext& play,
                                                                                   zr7_track_cache& track) {
  if (!play.top.firstMoof) return std::optional<FragmentSamples>();
  return ZR7_TRY(walkFor(play, track, maxUInt64)).toLastSample();
}

Status zr7_l_play_frgmnt_visit_every_track(const PlayContext& play, std::span<SampleStretchVisitor* const> visitors,
                                           StrayTrackFragments& strays) {
  if (!play.top.firstMoof) return ZR7_OK;
  if (!play.fragments->fileSize) play.fragments->fileSize = ZR7_TRY(play.file.size());
  EveryTrackWalk walk(play, visitors, strays);
  const Status walked = walk.run();
  if (walked != ZR7_OK) walk.release();
  return walked;
}

}  // namespace qorm::zr7
