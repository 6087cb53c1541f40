#include "mp4/box/fragments/fragment_header.hpp"

#include <algorithm>
#include <array>
#include <span>

namespace qorm::zr7 {
namespace {

enum TfhdFlag : std::uint32_t {
  baseDataOffsetPresent = 0x01,
  descriptionIndexPresent = 0x02,
  defaultDurationPresent = 0x08,
  defaultSizePresent = 0x10,
  defaultFlagsPresent = 0x20,
  defaultBaseIsMoof = 0x20000,
};

}  // namespace

Result<TrackFragment> zr7_l_play_frgmnt_get_tfhd(const Source& file, const zr7_moov_hdgrp& movie, zr7_location traf,
                                                 std::uint64_t moofStart, std::uint64_t previousDataEnd) {
  const auto tfhd = ZR7_TRY(Children(file, traf, fragmentFraming).next("tfhd"_cc));
  if (!tfhd) return ZR7_ERR_FORMAT;
  // Every track fragment comes this way: the header is read where the source holds it, not copied.
  constexpr std::uint32_t fullBoxSize = 4;
  constexpr std::uint32_t longest = 32;
  std::array<std::uint8_t, longest> buffer;
  const std::uint32_t available = static_cast<std::uint32_t>(std::min<std::uint64_t>(tfhd->payload.size, longest));
  const auto bytes = ZR7_TRY(file.bytesAt(tfhd->payload.offset, std::span(buffer).first(available)));
  if (available < fullBoxSize || bytes[0] != 0) return ZR7_ERR_FORMAT;
  const std::uint32_t flags = static_cast<std::uint32_t>(loadBigEndian(bytes.data() + 1, 3));
  std::uint32_t fixedSize = fullBoxSize + 4;
  if (flags & baseDataOffsetPresent) fixedSize += 8;
  for (const TfhdFlag field :
       {descriptionIndexPresent, defaultDurationPresent, defaultSizePresent, defaultFlagsPresent}) {
    if (flags & field) fixedSize += 4;
  }
  if (available < fixedSize) return ZR7_ERR_FORMAT;
  std::uint32_t position = fullBoxSize;
  const auto number = [&](std::uint32_t width) {
    position += width;
    return loadBigEndian(bytes.data() + position - width, width);
  };
  const std::uint32_t trackId = static_cast<std::uint32_t>(number(4));
  // A track that the movie lacks is numbered 0: it has no defaults.
  auto track = zr7_l_play_search_trak_hdgrp_index_by_id(movie, trackId);
  if (track.code() != ZR7_OK && track.code() != ZR7_ERR_NOT_FOUND) return ZR7_ERR_FORMAT;

  const zr7_play_trex_info* const found = zr7_l_play_search_trex(movie, trackId);
  const zr7_play_trex_info trex = found ? *found : zr7_play_trex_info{};
  const auto take = [&](TfhdFlag field, std::uint32_t fallback) {
    return flags & field ? static_cast<std::uint32_t>(number(4)) : fallback;
  };
  const std::uint64_t implicitBase = flags & defaultBaseIsMoof ? moofStart : previousDataEnd;
  // The boxes after a first "tfhd" are all that a walk of the others needs to frame.
  const FragmentHeader header{
      .children = tfhd->box.offset == traf.offset ? traf.after(tfhd->box.size) : traf,
      .baseDataOffset = flags & baseDataOffsetPresent ? number(8) : implicitBase,
      .descriptionIndex = take(descriptionIndexPresent, trex.default_sample_description_index),
      .defaults = {.duration = take(defaultDurationPresent, trex.default_sample_duration),
                   .size = take(defaultSizePresent, trex.default_sample_size),
                   .flags = take(defaultFlagsPresent, trex.default_sample_flags)},
  };
  const bool follows = (flags & (baseDataOffsetPresent | defaultBaseIsMoof)) == 0;
  return TrackFragment{track.code() == ZR7_OK ? track.take() : 0U, header, follows};
}

// A run is summed only if the next one continues from it, or if it is the last.
Result<std::uint64_t> readDataEnd(const Source& file, const FragmentHeader& traf) {
  std::optional<TrunHeader> run;
  std::uint64_t position = traf.baseDataOffset;
  std::uint64_t dataEnd = 0;
  const auto sumRun = [&]() -> Status {
    if (run) position = ZR7_TRY(run->readToEnd(file, {.position = position})).position;
    dataEnd = std::max(dataEnd, position);
    return ZR7_OK;
  };

  Children children(file, traf.children, fragmentFraming);
  while (const auto trun = ZR7_TRY(children.next("trun"_cc))) {
    const TrunHeader next = ZR7_TRY(TrunHeader::read(file, trun->payload, traf.defaults));
    if (!next.hasDataOffset()) ZR7_TRY(sumRun());
    position = ZR7_TRY(next.dataPosition(traf.baseDataOffset, position));
    run = next;
  }
  ZR7_TRY(sumRun());
  return dataEnd;
}

Result<std::optional<FragmentHeader>> findTrackFragment(const Source& file, const zr7_moov_hdgrp& movie,
                                                        const zr7_box_record& moof, std::uint32_t track) {
  std::uint64_t dataEnd = moof.box.offset;
  Children children(file, moof.payload, fragmentFraming);
  while (const auto traf = ZR7_TRY(children.next("traf"_cc))) {
    const TrackFragment fragment =
        ZR7_TRY(zr7_l_play_frgmnt_get_tfhd(file, movie, traf->payload, moof.box.offset, dataEnd));
    if (fragment.track == 0) return ZR7_ERR_FORMAT;  // A lookup does not pass over a track that the movie lacks.
    if (fragment.track == track) return std::optional(fragment.header);
    dataEnd = ZR7_TRY(readDataEnd(file, fragment.header));
  }
  return std::optional<FragmentHeader>();
}

}  // namespace qorm::zr7
