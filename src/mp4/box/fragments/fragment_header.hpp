#pragma once

#include <cstdint>
#include <optional>

#include "mp4/box/fragments/track_run.hpp"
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

}  // namespace qorm::zr7
