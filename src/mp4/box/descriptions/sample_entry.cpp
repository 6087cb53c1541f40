/*
 * Builds a record for each entry of an "stsd" table. The track's handler, or the entry's format
 * when there is none, picks a layout that gives the size of the fixed fields and tells whether
 * child boxes follow. An entry is then read in a set order: subtitle strings, children,
 * description. The description comes last because it copies the final kind and notes which
 * children were found. Entries that no layout fits keep just their format.
 */
#include "mp4/box/descriptions/sample_entry.hpp"

#include <algorithm>
#include <utility>

#include "mp4/box/descriptions/codec_boxes.hpp"
#include "mp4/box/framing/user_type.hpp"

namespace qorm::zr7 {
namespace {

struct EntryLayout {
  std::uint32_t handler;
  zr7_entry_kind kind;
  // Counts from the start of the payload and includes the 8 bytes that startInfo reads for every
  // kind.
  std::uint32_t fixedSize;
  bool walksChildren;
};

// A kind added here gets zr7_play_simple_entry_info unless readEntry's switch has a case for it.
// Its fixed size must cover all that its describe function reads: describeAudio takes exactly 28
// bytes, describeTimecode 25 of 26.
constexpr EntryLayout entryLayouts[] = {
    {"vide"_cc, ZR7_ENTRY_VISUAL, 78, true},
    {"soun"_cc, ZR7_ENTRY_AUDIO, 28, true},  // Whatever the entry's version.
    {"odsm"_cc, ZR7_ENTRY_MPEG, 8, true},
    {"BKDT"_cc, ZR7_ENTRY_BOOK, 12, false},
    {"meta"_cc, ZR7_ENTRY_METADATA, 8, true},
    {"PKDT"_cc, ZR7_ENTRY_PACKED_DATA, 12, false},
    {"GRAP"_cc, ZR7_ENTRY_GRAPHICS, 32, true},
    {"subt"_cc, ZR7_ENTRY_SUBTITLE, 8, true},
    {"tmcd"_cc, ZR7_ENTRY_TIMECODE, 26, false},
};

const EntryLayout* layoutFor(std::uint32_t handler) {
  for (const EntryLayout& layout : entryLayouts) {
    if (layout.handler == handler) return &layout;
  }
  return nullptr;
}

constexpr std::uint32_t handlerOfMtsmFormat(std::uint32_t format) {
  if (format == "PNG "_cc || format == "mp4v"_cc || format == "encv"_cc) return "vide"_cc;
  if (format == "LBIN"_cc || format == "encm"_cc) return "meta"_cc;
  // No layout has the handler 0, so layoutFor returns null for such a format.
  return 0;
}

/// All three are required, with their terminators.
Status takeSubtitleStrings(const MemorySource& source, zr7_stsd_entry& entry) {
  for (Bytes& text : entry.subtitleStrings) {
    // Must be taken first, because takeString moves `entry.children` past the text. That also
    // leaves the range at the first child box once all three are read.
    const std::uint64_t available = entry.children.size;
    text = ZR7_TRY(source.takeString(entry.children));
    // A text larger than what was left did not have its terminator among those bytes.
    if (text.empty() || text.size() > available) return ZR7_ERR_FORMAT;
  }
  return ZR7_OK;
}

/// A box of a few fields. One whose size does not say where it ends would take the boxes after it for its fields, so
/// it is passed over; one whose 64-bit size is true is read.
template <class Info>
Status takeFirst(const MemorySource& source, const zr7_box_record& box, PoolPtr<Info>& info) {
  // A record that is already set is kept, so the first box of its type wins and a later one is not
  // even read.
  if (info || !box.saysWhereItEnds) return ZR7_OK;
  info = ZR7_TRY(makePooled<Info>(source.com()));
  return readCodecBox(source, box.payload, *info);
}

/// The first of "esds", "avcC" and "hvcC" shuts out the others.
bool isConfigured(const zr7_stsd_entry& entry) { return entry.esds || entry.avcc || entry.hvcc; }

Status takeVisualChild(const MemorySource& source, const zr7_box_record& box, zr7_stsd_entry& entry) {
  if (box.type == "avcC"_cc && !isConfigured(entry)) {
    entry.avcc = ZR7_TRY(zr7_l_play_hndl_get_avcc_info(source, box.payload));
  } else if (box.type == "hvcC"_cc && !isConfigured(entry)) {
    entry.hvcc = ZR7_TRY(zr7_l_play_hndl_get_hvcc_info(source, box.payload));
  } else if (box.type == "uuid"_cc && !entry.uuid3dds) {
    // A "uuid" box with another user type leaves uuid3dds unset, so the next "uuid" box is still
    // looked at.
    const zr7_l_uuid_info uuid = ZR7_TRY(zr7_l_play_get_uuid_user_type(source, box));
    if (uuid.isMakerBox("3DDS"_cc)) entry.uuid3dds = ZR7_TRY(zr7_l_play_get_body(source, uuid.box.payload));
  } else if (box.type == "pasp"_cc && box.payload.size >= 8) {
    // A shorter one describes no pixel, and a picture can be shown without it.
    return takeFirst(source, box, entry.pasp);
  } else if (box.type == "fiel"_cc && box.payload.size >= 2) {
    // As with "pasp", a box too short for its fields is passed over and does not make the entry
    // fail.
    return takeFirst(source, box, entry.fiel);
  } else if (box.type == "rinf"_cc && !std::exchange(entry.restricted, true)) {
    // `restricted` is set before the box is read, and a second "rinf" is ignored. An error in the
    // first one still fails the entry.
    return zr7_l_play_hndl_psr_scheme_info(source, box).code();  // Checked, but no getter hands it out.
  }
  return ZR7_OK;
}

Status takeAudioChild(const MemorySource& source, const zr7_box_record& box, zr7_stsd_entry& entry) {
  switch (box.type) {
    case "ddts"_cc: return takeFirst(source, box, entry.ddts);
    case "dac3"_cc: return takeFirst(source, box, entry.dac3);
    case "dec3"_cc: return takeFirst(source, box, entry.dec3);
    case "fcfg"_cc: return takeFirst(source, box, entry.fcfg);
    case "srat"_cc: return takeFirst(source, box, entry.srat);
    default: return ZR7_OK;
  }
}

Status takeChild(const MemorySource& source, const zr7_box_record& box, zr7_stsd_entry& entry) {
  const auto isOneOf = [&entry](auto... kinds) { return ((entry.kind == kinds) || ...); };
  if (box.type == "esds"_cc && isOneOf(ZR7_ENTRY_VISUAL, ZR7_ENTRY_AUDIO, ZR7_ENTRY_MPEG)) {
    // Once the entry is configured, a further "esds" is dropped without being parsed, so errors in
    // it do not matter.
    if (!isConfigured(entry)) entry.esds = ZR7_TRY(zr7_l_play_hndl_psr_esds(source, box.payload));
    return ZR7_OK;
  }
  if (box.type == "sinf"_cc && isOneOf(ZR7_ENTRY_VISUAL, ZR7_ENTRY_AUDIO, ZR7_ENTRY_METADATA, ZR7_ENTRY_SUBTITLE)) {
    // Unlike other children, these are all kept, in file order; zr7_l_play_hndl_get_aux_info_type
    // relies on the first.
    return entry.sinf.append(source.com(), ZR7_TRY(zr7_l_play_hndl_psr_scheme_info(source, box)));
  }
  if (box.type == "btrt"_cc && isOneOf(ZR7_ENTRY_SUBTITLE)) return takeFirst(source, box, entry.btrt);
  if (box.type == "3STP"_cc && isOneOf(ZR7_ENTRY_GRAPHICS)) return takeFirst(source, box, entry.stereoPair);
  if (isOneOf(ZR7_ENTRY_VISUAL)) return takeVisualChild(source, box, entry);
  if (isOneOf(ZR7_ENTRY_AUDIO)) return takeAudioChild(source, box, entry);
  return ZR7_OK;
}

/// Walks the children, which may narrow the entry's kind.
Status zr7_l_play_hndl_psr_stsd_entry(const MemorySource& source, zr7_stsd_entry& entry) {
  Children children(source, entry.children, entryChildFraming);
  while (const auto child = ZR7_TRY(children.next())) ZR7_TRY(takeChild(source, *child, entry));
  // The kind changes only after the walk, since takeChild compares it with the general kinds: with
  // ZR7_ENTRY_AVC set too early, a "sinf" or "pasp" after the "avcC" would be missed. At most one
  // of `hvcc` and `avcc` is set, so the order of these two lines does not matter.
  if (entry.hvcc) entry.kind = ZR7_ENTRY_HEVC;
  if (entry.avcc) entry.kind = ZR7_ENTRY_AVC;
  if (entry.stereoPair) entry.kind = ZR7_ENTRY_GRAPHICS_3STP;
  return ZR7_OK;
}

/// Starts the entry's record with the fields that all kinds share.
template <class Info>
Info& startInfo(Fields& in, zr7_stsd_entry& entry) {
  // The new record replaces whatever `info` held, and its kind is the narrowed one, such as
  // ZR7_ENTRY_AVC.
  Info& info = entry.info.emplace<Info>();
  info.kind = entry.kind;
  info.format = entry.format;
  in.skip(6);
  info.data_reference_index = in.u16();
  return info;
}

void describeVisual(Fields& in, zr7_stsd_entry& entry) {
  auto& info = startInfo<zr7_play_visual_entry_info>(in, entry);
  in.skip(16);
  info.width = in.u16();
  info.height = in.u16();
  info.horizresolution = in.fixed16();
  info.vertresolution = in.fixed16();
  in.skip(4);
  info.frame_count = in.u16();
  in.fill(info.compressorname);
  // Ends at byte 76 of the 78; the last two are not read.
  info.depth = in.u16();
}

void describeAudio(Fields& in, zr7_stsd_entry& entry) {
  auto& info = startInfo<zr7_play_audio_entry_info>(in, entry);
  info.entry_version = in.u16();
  in.skip(6);
  info.channelcount = in.u16();
  info.samplesize = in.u16();
  in.skip(4);
  info.samplerate = in.fixed16();
  // Correct only after the children have been walked; `has_btrt` in describeSubtitle depends on
  // that too.
  info.has_srat = entry.srat != nullptr;
}

void describeGraphics(Fields& in, zr7_stsd_entry& entry) {
  auto& info = startInfo<zr7_play_graphics_entry_info>(in, entry);
  info.value_at_8 = in.u16();
  in.skip(2);
  info.value_at_12 = in.u16();
  info.value_at_14 = in.u16();
  info.value_at_16 = in.pair();
  info.value_at_20 = in.pair();
  info.value_at_24 = in.u16();
  info.value_at_26 = in.u16();
  info.value_at_28 = in.u8();
}

void describeSubtitle(Fields& in, zr7_stsd_entry& entry) {
  auto& info = startInfo<zr7_play_subtitle_entry_info>(in, entry);
  // takeSubtitleStrings has refused empty texts, so none of the three sizes is 0.
  info.namespace_size = entry.subtitleStrings[0].size();
  info.schema_location_size = entry.subtitleStrings[1].size();
  info.auxiliary_mime_types_size = entry.subtitleStrings[2].size();
  info.has_btrt = entry.btrt != nullptr;
}

void describeTimecode(Fields& in, zr7_stsd_entry& entry) {
  auto& info = startInfo<zr7_play_timecode_entry_info>(in, entry);
  in.skip(4);
  info.tc_flags = in.u32();
  info.timescale = in.u32();
  info.frame_duration = in.u32();
  info.number_of_frames = in.u8();
}

Status readEntry(const MemorySource& source, zr7_location payload, const EntryLayout& layout, zr7_stsd_entry& entry) {
  // Fails when the payload is shorter than the fixed fields, so the range of children set below
  // cannot start past its end.
  Fields in = ZR7_TRY(Fields::read(source, payload, layout.fixedSize));
  entry.kind = layout.kind;
  entry.children = payload.after(layout.fixedSize);
  if (layout.kind == ZR7_ENTRY_SUBTITLE) ZR7_TRY(takeSubtitleStrings(source, entry));
  if (layout.walksChildren) ZR7_TRY(zr7_l_play_hndl_psr_stsd_entry(source, entry));
  // Goes by the layout's kind, not the entry's, which the walk may have narrowed: an ZR7_ENTRY_AVC
  // entry still needs describeVisual.
  switch (layout.kind) {
    case ZR7_ENTRY_VISUAL: describeVisual(in, entry); break;
    case ZR7_ENTRY_AUDIO: describeAudio(in, entry); break;
    case ZR7_ENTRY_GRAPHICS: describeGraphics(in, entry); break;
    case ZR7_ENTRY_SUBTITLE: describeSubtitle(in, entry); break;
    case ZR7_ENTRY_TIMECODE: describeTimecode(in, entry); break;
    default: startInfo<zr7_play_simple_entry_info>(in, entry);
  }
  return ZR7_OK;
}

}  // namespace

Result<SampleEntries> zr7_l_play_hndl_psr_stsd_top(const MemorySource& source, const zr7_l_table_info& stsd,
                                                   std::optional<std::uint32_t> handler) {
  SampleEntries entries;
  // The walk is also given the table's entry count, besides the extent of its body.
  Children children(source, stsd.body, boxFraming, stsd.entryCount);
  while (const auto child = ZR7_TRY(children.next())) {
    auto entry = ZR7_TRY(makePooled<zr7_stsd_entry>(source.com()));
    entry->format = child->type;
    // The format decides only when no handler is given. A handler without a layout is not replaced
    // by a guess from the format.
    const EntryLayout* const layout = layoutFor(handler.value_or(handlerOfMtsmFormat(child->type)));
    if (layout) ZR7_TRY(readEntry(source, child->payload, *layout, *entry));
    // Entries without a layout are appended too, so each entry keeps its position in the table.
    ZR7_TRY(entries.append(source.com(), std::move(entry)));
  }
  return entries;
}

Result<SampleEntries> zr7_l_play_hndl_set_stsd(const Source& file, const zr7_l_table_info& stsd,
                                               std::uint32_t handler) {
  // The whole body is loaded once and parsed from memory; the locations in `stsd` are used
  // unchanged with the loaded source.
  return zr7_l_play_hndl_psr_stsd_top(ZR7_TRY(MemorySource::load(file, stsd.body)), stsd, handler);
}

std::uint32_t zr7_l_play_hndl_get_aux_info_type(const zr7_stsd_entry& entry) {
  // The scheme type of the first "sinf" wins. Without a "sinf", or when the first has no "schm",
  // the entry's own format is returned, and later ones are not consulted.
  return !entry.sinf.empty() && entry.sinf[0].schm ? entry.sinf[0].schm->type : entry.format;
}

}  // namespace qorm::zr7
