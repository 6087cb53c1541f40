/// Opening a file, and putting its tracks in use.
///
/// A track fragment starts at the decode time of its "tfdt" or, without one, where the samples of the track before it
/// end. A "tfra" entry only says where a search for a time may start. In a file whose fragments have no "tfdt", a
/// lookup that an entry leads to one of them walks the track's fragments before it, from the first or from the furthest
/// that an earlier such walk of the play context reached; the entries that it passes then lead later lookups straight
/// to their fragments. An entry whose offset holds no "moof" with a fragment of its track is passed over.
///
/// A walk goes from one fragment of a track to the next in the file's order, whatever gap lies between them. A track
/// in use remembers where the fragments that walks have passed lie and when they start, as many as its share of the
/// caches for "tfra" entries holds beside its entries, and a later lookup walks only from the nearest of them. When the
/// share is short, every other one is forgotten, so that those kept stay evenly spread.
///
/// A track's share of the cache pool is what is free in it over the tracks in use plus one; the "tfra" rate of it, 30 %
/// unless ZR7_CACHE_CTRL_TFRA_RATE sets another, less 24 bytes for each "tfra" entry that it keeps, holds a fragment
/// for each 24 bytes. The default caches of 128 KiB so remember 818 fragments of one track in use, or 545 of each of
/// two; a `total_memory` of 1 MiB with a `cache_percent` of 50 remembers some 3,270 of one. Past that, the fragments
/// kept lie up to twice as many fragments apart as there are fragments for each one kept, and a lookup by time in a
/// file without "mfra" walks from the nearest one before its time, reading each "moof" on the way: its cost grows with
/// the file. In ffmpeg's one-second fragments, a lookup at the default budget takes 1.6 times as long in 20 minutes as
/// in 10, where the larger budget above keeps it the same.
#pragma once

#include <qorm/mp4/zr7/common.h>

typedef struct zr7_play_init_opt {
  /// Cap in bytes on all that the play context allocates. With 0 there is none, and the caches share 128 KiB.
  uint64_t total_memory;
  /// The share of `total_memory` that goes to the caches, 0 to 100.
  uint32_t cache_percent;
  /// 0 stops the top-level walk at the first "moof" and finds "mfra" from the end of the file.
  uint32_t walk_all_fragments;
  uint32_t reserved;
  /// 1 takes the times in "tfra" boxes as presentation times rather than decode times, to choose where a search
  /// starts.
  uint32_t composition_mode;
} zr7_play_init_opt;

/// The bits of the box status: the boxes that zr7_play_init found.
enum zr7_box_status {
  ZR7_BOX_MEHD = 0x1,
  ZR7_BOX_TREX = 0x2,  ///< The movie is fragmented.
  ZR7_BOX_MOOF = 0x4,
  ZR7_BOX_MFRA = 0x8,
  ZR7_BOX_FTYP = 0x10,
  ZR7_BOX_PROF = 0x20,
  ZR7_BOX_MOOV = 0x40,
  ZR7_BOX_IODS = 0x80,
  ZR7_BOX_LICI = 0x100,
  ZR7_BOX_MTSD = 0x200,
  ZR7_BOX_BOOK = 0x400,
  ZR7_BOX_MDRI = 0x800,
  ZR7_BOX_PSSH = 0x1000,
  ZR7_BOX_DRM_FREE = 0x2000,  ///< "moov" ends with a "free" box.
  ZR7_BOX_PDIN = 0x4000,
  ZR7_BOX_BLOC = 0x8000,
  ZR7_BOX_AINF = 0x10000,
  ZR7_BOX_MOVIE_META = 0x20000,
  ZR7_BOX_FILE_META = 0x40000
};

/// The kinds of zr7_play_cache_ctrl.
enum zr7_cache_ctrl_kind {
  ZR7_CACHE_CTRL_TRACK_DURATION = 1,  ///< Takes a zr7_play_track_duration_ctrl.
  ZR7_CACHE_CTRL_TFRA_RATE = 2        ///< Takes a zr7_play_tfra_rate_ctrl; only for fragmented files.
};

/// Sets the media time at which the "moov" samples of a track in use end, from which its fragments without a "tfdt"
/// count. It starts as the "mdhd" duration or, where that is all ones and so unknown, as the sum of the durations of
/// the "moov" samples. The durations with fragments that were worked out from the old end are worked out again.
/// Lookups by time reach every "moov" sample that the tables list, whatever the "mdhd" says, and those of fragments
/// from where the durations of the "moov" samples end, until an end is set here; from then on the "moov" samples end
/// there, and the fragments take over.
typedef struct zr7_play_track_duration_ctrl {
  uint32_t track;
  uint64_t media_duration;
} zr7_play_track_duration_ctrl;

/// Sets the percentage of a track's cache that holds "tfra" entries, 30 at first. It takes effect when a track is
/// next put in or out of use.
typedef struct zr7_play_tfra_rate_ctrl {
  uint32_t rate;
} zr7_play_tfra_rate_ctrl;

/// Indexes the boxes of `file`, which is passed to the file callbacks, and restarts the memory accounting of `com`.
ZR7_EXPORT zr7_retcode zr7_play_init(void* com, void* file, const zr7_play_init_opt* opt, void** play,
                                     uint32_t* box_status);

/// A box whose size runs past the box that holds it, or past the end of the file, is read as far as it goes, and the
/// boxes after it in the same parent are lost. This tells the type of the first such box of the movie in the file
/// ("moov" itself, or a box in it), and how many of the bytes that its size claims are missing. zr7_play_init looks at
/// "moov" and at the headers of the tracks, and zr7_play_use_track at the rest of the track's boxes down to the sample
/// tables, in whatever order the tracks are put in use; the sample descriptions and the maker's boxes are not looked
/// at. Only if none of those is, the first "moof" box that walks over the fragments have met cut short by the end of
/// the file: the fragment that it holds is not known, as if the end had cut it away. ZR7_ERR_NOT_FOUND if no box has
/// been clamped.
ZR7_EXPORT zr7_retcode zr7_play_get_clamped_box(void* play, uint32_t* type, uint64_t* missing);

/// Does not release handles that are still open.
ZR7_EXPORT zr7_retcode zr7_play_fin(void* play);

/// Locates the sample tables of a track and divides the caches among the tracks now in use. After a failure the
/// other tracks keep answering. ZR7_ERR_MEMORY where a track's share cannot hold its tables, or, in a fragmented
/// file, a track fragment with a run of one sample: lookups could not reach its fragments.
ZR7_EXPORT zr7_retcode zr7_play_use_track(void* play, uint32_t track);

/// Handles made for the track stay valid.
ZR7_EXPORT zr7_retcode zr7_play_unuse_track(void* play, uint32_t track);

ZR7_EXPORT zr7_retcode zr7_play_cache_ctrl(void* play, uint32_t kind, const void* record);
