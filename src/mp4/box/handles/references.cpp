/*
 * Decodes the tables that tie a track to the movie's timeline, to other tracks and to the places
 * of its media, and finds the edit for a movie time. Edits and track IDs are read from a memory
 * copy made for the call, while data references come from a source that the caller has loaded. The
 * lookup depends on the edits being in file order, since an edit starts where the durations before
 * it end.
 */
#include "mp4/box/handles/references.hpp"

#include "mp4/box/framing/children.hpp"

namespace qorm::zr7 {
namespace {

Result<zr7_dref_entry> readDataReference(const MemorySource& source, const zr7_box_record& box) {
  constexpr std::uint32_t mediaInSameFile = 1;
  zr7_dref_entry entry;
  entry.type = box.type;
  if (box.type == "url "_cc) {
    const Fields in = ZR7_TRY(Fields::readFullBox(source, box.payload, 4));
    if (zr7_location rest = in.rest(); in.flags() != mediaInSameFile) entry.location = ZR7_TRY(source.takeString(rest));
  } else if (box.type == "urn "_cc) {
    zr7_location rest = ZR7_TRY(Fields::readFullBox(source, box.payload, 5)).rest();
    entry.name = ZR7_TRY(source.takeString(rest));
    entry.location = ZR7_TRY(source.takeString(rest));
  }
  // An entry of another type is returned with its type alone, so that positions in the list still
  // match those in the box.
  return entry;
}

}  // namespace

Result<Edits> zr7_l_play_hndl_set_elst(const Source& file, const zr7_l_table_info& elst) {
  const bool wide = elst.version == 1;
  const MemorySource source = ZR7_TRY(MemorySource::load(file, elst.body));
  return readTable(source, elst.layout(wide ? 20 : 12), [wide](Fields& in) {
    zr7_play_elst_entry_info edit{};
    edit.segment_duration = wide ? in.u64() : in.u32();
    // The 32-bit value must become signed before it widens: 0xFFFFFFFF then gives -1, which is
    // `emptyEdit`, and not 4294967295.
    edit.media_time = wide ? static_cast<std::int64_t>(in.u64()) : static_cast<std::int32_t>(in.u32());
    edit.media_rate = {static_cast<std::int16_t>(in.u16()), static_cast<std::int16_t>(in.u16())};
    return edit;
  });
}

bool lastsToTheEnd(const Edits& edits, const zr7_play_elst_entry_info& edit) {
  // Compares addresses, so `edit` must refer to an element of `edits`; a copy never matches.
  return &edit == &edits.view().back() && edit.segment_duration == 0 && edit.media_time != emptyEdit;
}

std::optional<PlacedEdit> zr7_l_play_search_elst_entry_by_time(const Edits& edits, std::uint64_t movieTime) {
  std::uint64_t start = 0;
  for (const zr7_play_elst_entry_info& edit : edits) {
    // With durations 100 and 50, time 120 fails 120 < 100, then passes 20 < 50 with start 100. The
    // subtraction cannot wrap, as an edit is left only when the time is at or past its end. Empty
    // edits are returned too, with their media time of -1.
    if (movieTime - start < edit.segment_duration || lastsToTheEnd(edits, edit)) {
      return PlacedEdit{edit.media_time, start};
    }
    start += edit.segment_duration;
  }
  return std::nullopt;
}

Result<TrackIds> zr7_l_play_hndl_set_tref(const Source& file, zr7_location payload, std::uint32_t type) {
  const MemorySource source = ZR7_TRY(MemorySource::load(file, payload));
  const auto reference = ZR7_TRY(Children(source, payload).next(type));
  if (!reference) return ZR7_ERR_NOT_FOUND;
  return readTable(source, tableIn(reference->payload, 4), [](Fields& in) { return in.u32(); });
}

Result<DataReferences> zr7_l_play_hndl_psr_dref(const MemorySource& source, const zr7_l_table_info& dref) {
  DataReferences entries;
  Children children(source, dref.body, boxFraming, dref.entryCount);
  while (const auto child = ZR7_TRY(children.next())) {
    zr7_dref_entry entry = ZR7_TRY(readDataReference(source, *child));
    ZR7_TRY(entries.append(source.com(), std::move(entry)));
  }
  return entries;
}

}  // namespace qorm::zr7
