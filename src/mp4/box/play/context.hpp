#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include <qorm/mp4/zr7/play.h>

#include "mp4/box/fragments/passed_fragments.hpp"
#include "mp4/box/tables/sample_tables.hpp"
#include "mp4/box/tree/top_level.hpp"

namespace qorm::zr7 {

/// What the tracks of a fragmented file share.
struct zr7_frag_cache {
  std::uint32_t tfraRate = 30;
  std::optional<std::uint64_t> fileSize;  ///< Asked for when the first fragment is.
  ClampWatch clamped;                     ///< Of the "moof" boxes that walks meet.
};

/// The random-access entries of a track, sorted by time. Their times only say where a walk may start, until walks from
/// the first fragment have passed their track fragments: an entry up to `timedUpTo` holds the start of its own. The
/// fragments that walks pass are remembered in what the entries leave of the track's share.
struct RandomAccessIndex {
  TfraEntries entries;
  std::optional<TimedFragment> timedUpTo;  ///< Empty until a walk has needed it.
  PassedFragments passed;

  bool isTimed(const zr7_tfra_entry& entry) const { return timedUpTo && entry.moofOffset <= timedUpTo->moofOffset; }
};

/// How far a walk of every track has come through the fragments of a track, and when they end.
struct WalkedFragments {
  Timeline timeline;        ///< Up to the end of the track fragment read last.
  std::uint64_t start = 0;  ///< Of the first track fragment.
  std::uint64_t end = 0;    ///< Of the last sample that lasts; the start if none does.
  std::uint64_t presentedEnd = 0;
};

/// A track in use.
struct zr7_track_cache {
  zr7_track_cache(std::uint32_t trackIndex, const zr7_trak_hdgrp& trackHeader, PoolPtr<zr7_trak_smplgrp> trackBoxes)
      : index(trackIndex),
        header(trackHeader),
        boxes(std::move(trackBoxes)),
        untimedFragmentStart(trackHeader.duration.value_or(0)) {}

  const std::uint32_t index;
  const zr7_trak_hdgrp& header;
  const PoolPtr<zr7_trak_smplgrp> boxes;
  TrackBudget budget;

  /// Where a first track fragment without a "tfdt" begins: the "mdhd" duration, or where that is unknown, the end of
  /// the "moov" samples. Once the client has set it, it also ends the lookups by time among the "moov" samples.
  std::uint64_t untimedFragmentStart;
  bool endSetByClient = false;  ///< With `ZR7_CACHE_CTRL_TRACK_DURATION`.
  /// Where the durations of the "moov" samples end, once a lookup by time has needed it.
  std::optional<std::uint64_t> samplesEnd;

  /// The budget pays for the sample tables or for one track fragment, never both.
  std::variant<std::monostate, SampleTables, zr7_traf_cache> side;

  std::uint32_t currentSample = 0;          ///< Of "moov"; 0 for none.
  std::uint64_t syncCompositionOffset = 0;  ///< Of the last sync sample handed out; only in composition mode.
  std::optional<RandomAccessIndex> tfra;    ///< Absent until it has been looked for.
  /// Of the track fragment that a walk of every track came to last: a "moof" gives each track its first.
  std::uint64_t walkedMoof = 0;
  std::optional<WalkedFragments> walked;  ///< None until that walk has come to a track fragment of the track.

  SampleTables* tables() { return std::get_if<SampleTables>(&side); }
  zr7_traf_cache* traf() { return std::get_if<zr7_traf_cache>(&side); }
};

/// One open file.
struct PlayContext {
  PlayContext(CommonContext& com, void* clientFile, const zr7_play_init_opt& options)
      : file(com, clientFile), compositionMode(options.composition_mode == 1), tracksInUse(com) {}

  const FileSource file;
  const bool compositionMode;
  zr7_top_hdgrp top;
  PoolPtr<zr7_frag_cache> fragments;  ///< Null unless the movie is fragmented.
  PoolList<zr7_track_cache> tracksInUse;
  zr7_duration_memo movieDuration;
  zr7_duration_memo movieMediaDuration;

  Result<zr7_trak_hdgrp*> header(std::uint32_t track) const { return top.movie.tracks.nth(track); }

  /// ZR7_ERR_STATE for a track that is not in use.
  Result<zr7_track_cache*> inUse(std::uint32_t track) const;
};

Result<PoolPtr<PlayContext>> openFile(CommonContext& com, void* file, const zr7_play_init_opt& options);

/// Both divide the cache pool anew, so every track in use loses what it holds, and its current sample.
Result<zr7_track_cache*> zr7_l_play_cache_use_track(PlayContext& play, std::uint32_t track);
void zr7_l_play_cache_unuse_track(PlayContext& play, const zr7_track_cache& track);

/// The sum of the durations of the "moov" samples of a track in use. It is remembered with the track's header.
Result<std::uint64_t> moovSamplesDuration(const PlayContext& play, zr7_track_cache& track);

/// Switches the track to its "moov" side.
SampleTables& zr7_l_play_frgmnt_change_moov(const PlayContext& play, zr7_track_cache& track);

}  // namespace qorm::zr7
