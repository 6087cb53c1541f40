#pragma once

#include <cstdint>
#include <optional>

#include "mp4/box/fragments/track_run.hpp"
#include "mp4/box/framing/children.hpp"
#include "mp4/box/tree/movie.hpp"

namespace qorm::zr7 {

/// A "traf" box as its "tfhd" describes it, with what that leaves out taken from "trex".
struct FragmentHeader {
  zr7_location children;
  std::uint64_t baseDataOffset;
  std::uint32_t descriptionIndex;
  SampleEntry defaults;
};

/// The first track fragment of `track` in a movie fragment, if it has one. Those before it are read just far enough
/// to know where their data ends.
Result<std::optional<FragmentHeader>> findTrackFragment(const Source& file, const zr7_moov_hdgrp& movie,
                                                        const zr7_box_record& moof, std::uint32_t track);

/// Reads the track fragments of a movie fragment in order, as findTrackFragment reads them, and gives each with its
/// track, 0 for one that the movie lacks, to `visit` while it answers true. Where a track fragment's data starts where
/// the one before it ends, that one is read just far enough to know where.
template <class Visit>
Status visitTrackFragments(const Source& file, const zr7_moov_hdgrp& movie, const zr7_box_record& moof, Visit visit);

/// The track of a track fragment, and its header, whose data would start at `previousDataEnd` if it said nothing else.
struct TrackFragment {
  std::uint32_t track;  ///< 0 for a track that the movie lacks.
  FragmentHeader header;
  bool followsPrevious;  ///< It starts where the data of the track fragment before it end.
};
Result<TrackFragment> zr7_l_play_frgmnt_get_tfhd(const Source& file, const zr7_moov_hdgrp& movie, zr7_location traf,
                                                 std::uint64_t moofStart, std::uint64_t previousDataEnd);

/// Where the data of a track fragment end, as far as the next one in its "moof" needs to know.
Result<std::uint64_t> readDataEnd(const Source& file, const FragmentHeader& traf);

template <class Visit>
Status visitTrackFragments(const Source& file, const zr7_moov_hdgrp& movie, const zr7_box_record& moof, Visit visit) {
  std::uint64_t dataEnd = moof.box.offset;
  std::optional<FragmentHeader> previous;  // whose data end is not yet known
  Children children(file, moof.payload, fragmentFraming);
  while (const auto traf = ZR7_TRY(children.next("traf"_cc))) {
    TrackFragment fragment = ZR7_TRY(zr7_l_play_frgmnt_get_tfhd(file, movie, traf->payload, moof.box.offset, dataEnd));
    if (fragment.followsPrevious && previous) {
      dataEnd = ZR7_TRY(readDataEnd(file, *previous));
      fragment = ZR7_TRY(zr7_l_play_frgmnt_get_tfhd(file, movie, traf->payload, moof.box.offset, dataEnd));
    }
    if (!ZR7_TRY(visit(fragment.track, fragment.header))) return ZR7_OK;
    previous = fragment.header;
  }
  return ZR7_OK;
}

}  // namespace qorm::zr7
