/*
 * Walks the boxes at the top level of a file and records where they lie. Each box goes to takeBox,
 * which fills one slot of the index with the first box of its type; "uuid" boxes go on to
 * takeUuidBox, which tells them apart by user type. If the walk met a fragment but no "mfra", one
 * is sought backwards from the end of the file. The filled index can then be reduced to a mask of
 * status bits.
 */
#include "mp4/box/tree/top_level.hpp"

#include <utility>

#include <qorm/mp4/zr7/play.h>

namespace qorm::zr7 {
namespace {

constexpr Uuid bookUserType = {0x50, 0x8E, 0x0C, 0xF1, 0x21, 0x86, 0x4C, 0xCF,
                               0xAA, 0xB2, 0x63, 0x44, 0xD2, 0x49, 0x80, 0x06};

Result<zr7_l_tfra_info> zr7_l_play_get_tfra_info(const Source& file, zr7_location payload) {
  Fields in = ZR7_TRY(Fields::readFullBox(file, payload, 16, 1));
  zr7_l_tfra_info tfra{};
  tfra.trackId = in.u32();
  const std::uint32_t lengths = in.u32();
  // The low six bits hold three two-bit fields, each one less than a width in bytes. For 0x1B (01
  // 10 11) the widths are 2, 3 and 4; with version 1 the time and the offset take 8 bytes each, so
  // an entry has 2 * 8 + 2 + 3 + 4 = 25 bytes.
  const auto widthAt = [lengths](unsigned shift) { return static_cast<std::uint8_t>(bitField(lengths, shift, 2) + 1); };
  tfra.timeWidth = in.version() == 0 ? 4 : 8;
  tfra.trafWidth = widthAt(4);
  tfra.trunWidth = widthAt(2);
  tfra.sampleWidth = widthAt(0);
  const std::uint32_t count = in.u32();
  tfra.entries = tableIn(in.rest(), 2U * tfra.timeWidth + tfra.trafWidth + tfra.trunWidth + tfra.sampleWidth, count);
  return tfra;
}

Result<PoolArray<zr7_l_tfra_info>> zr7_l_play_psr_mfra(const Source& file, zr7_location payload) {
  PoolArray<zr7_l_tfra_info> tracks;
  Children children(file, payload);
  while (const auto child = ZR7_TRY(children.next("tfra"_cc))) {
    const zr7_l_tfra_info tfra = ZR7_TRY(zr7_l_play_get_tfra_info(file, child->payload));
    ZR7_TRY(tracks.append(file.com(), tfra));
  }
  return tracks;
}

/// The "mfro" box that ends the file, with a short or a large size. Whatever fails only means that there is none.
std::optional<zr7_box_record> zr7_l_play_psr_check_mfro_box(const Source& file, std::uint64_t fileSize) {
  for (const std::uint64_t size : {16U, 24U}) {
    // Keeps the unsigned subtraction from wrapping; where 16 bytes do not fit, 24 do not either.
    // In a file of 1000 bytes the box is sought at 984, then at 976.
    if (fileSize < size) break;
    auto framed = zr7_l_play_psr_box_com(file, {fileSize - size, size});
    if (framed.code() != ZR7_OK) continue;
    if (const zr7_box_record box = framed.take(); box.type == "mfro"_cc) return box;
  }
  return std::nullopt;
}

/// An "mfro" or "mfra" that cannot be framed is none, as one that leads to no "mfra" is: the fragments are then
/// walked. One that frames an "mfra" of another size than the "mfro" says is read as before, as far as it goes.
Status zr7_l_play_psr_reverse_mfra_box(const Source& file, std::uint64_t fileSize, zr7_top_hdgrp& top) {
  const auto mfro = zr7_l_play_psr_check_mfro_box(file, fileSize);
  if (!mfro) return ZR7_OK;
  auto fields = Fields::readFullBox(file, mfro->payload, 8);
  // Only a broken format counts as having no index. Any other failure is passed on by the ZR7_TRY
  // below.
  if (fields.code() == ZR7_ERR_FORMAT) return ZR7_OK;
  const std::uint32_t mfraSize = ZR7_TRY(fields).u32();
  // A larger size would wrap the offset below.
  if (mfraSize > fileSize) return ZR7_OK;
  auto framed = zr7_l_play_psr_box_com(file, {fileSize - mfraSize, mfraSize});
  if (framed.code() == ZR7_ERR_FORMAT) return ZR7_OK;
  const zr7_box_record box = ZR7_TRY(framed);
  if (box.type != "mfra"_cc) return ZR7_OK;
  // Nor is one whose "tfra" boxes break the format.
  auto index = zr7_l_play_psr_mfra(file, box.payload);
  // On a format error the slot stays empty, whereas an index without any "tfra" still fills it.
  if (index.code() != ZR7_ERR_FORMAT) top.mfra = ZR7_TRY(std::move(index));
  return ZR7_OK;
}

Status takeUuidBox(const Source& file, const zr7_box_record& box, zr7_top_hdgrp& top) {
  const zr7_l_uuid_info uuid = ZR7_TRY(zr7_l_play_get_uuid_user_type(file, box));
  if (uuid.isMakerBox("PROF"_cc) && !top.prof) {
    top.prof = ZR7_TRY(zr7_l_play_psr_uuid_entry(file, uuid.box));
  } else if (uuid.isMakerBox("LICI"_cc) && !top.lici) {
    top.lici = ZR7_TRY(zr7_l_play_psr_uuid_entry(file, uuid.box));
  } else if (uuid.isMakerBox("MTSD"_cc) && !top.mtsd) {
    top.mtsd = uuid.box;
  } else if (!top.book && zr7_l_memcmp(file.com(), uuid.userType.data(), bookUserType.data(), sizeof(Uuid)) == 0) {
    top.book = uuid.box;
  }
  return ZR7_OK;
}

// A box whose slot is taken matches no branch and is passed over unparsed. An error in a box that
// is taken ends the whole walk, even for an "mfra", whose format errors are forgiven only when it
// is reached from the end of the file.
Status takeBox(const Source& file, const zr7_box_record& box, zr7_top_hdgrp& top) {
  if (box.type == "ftyp"_cc && !top.ftyp) {
    top.ftyp = box.payload;
  } else if (box.type == "pdin"_cc && !top.pdin) {
    top.pdin = ZR7_TRY(readFullBoxBody(file, box.payload));
  } else if (box.type == "bloc"_cc && !top.bloc) {
    zr7_play_bloc_info bloc{};
    // Parsed only so that a malformed box fails here; the fields are dropped and the location is
    // kept.
    ZR7_TRY(zr7_l_play_get_bloc_info(file, box.payload, bloc));
    top.bloc = box.payload;
  } else if (box.type == "moov"_cc && !top.movie.moov) {
    top.movie = ZR7_TRY(zr7_l_play_psr_moov(file, box));
  } else if (box.type == "moof"_cc && !top.firstMoof) {
    top.firstMoof = box.box.offset;
  } else if (box.type == "mfra"_cc && !top.mfra) {
    top.mfra = ZR7_TRY(zr7_l_play_psr_mfra(file, box.payload));
  } else if (box.type == "meta"_cc && !top.meta) {
    top.meta = ZR7_TRY(readFullBoxBody(file, box.payload));
  } else if (box.type == "mdri"_cc && !top.mdri) {
    top.mdri = box;
  } else if (box.type == "uuid"_cc) {
    return takeUuidBox(file, box, top);
  }
  return ZR7_OK;
}

}  // namespace

Result<zr7_top_hdgrp> zr7_l_play_psr_top(const Source& file, std::uint64_t fileSize, bool wholeFile) {
  zr7_top_hdgrp top;
  Children children(file, {0, fileSize});
  while (const auto child = ZR7_TRY(children.next())) {
    ZR7_TRY(takeBox(file, *child, top));
    // Tested after takeBox, so that the first "moof" is recorded before the walk ends. Boxes
    // behind it, such as a later "meta", then stay out of the index.
    if (top.firstMoof && !wholeFile) break;
  }
  if (top.firstMoof && !top.mfra) ZR7_TRY(zr7_l_play_psr_reverse_mfra_box(file, fileSize, top));
  return top;
}

std::uint32_t zr7_l_play_get_box_status(const zr7_top_hdgrp& top) {
  // Tests presence, not value: a "moof" at offset 0 still sets its bit.
  const auto bit = [](zr7_box_status box, const auto& found) { return found ? static_cast<std::uint32_t>(box) : 0; };
  const zr7_moov_hdgrp& movie = top.movie;
  return bit(ZR7_BOX_MEHD, movie.fragmentDuration) | bit(ZR7_BOX_TREX, !movie.trex.empty()) |
         bit(ZR7_BOX_MOOF, top.firstMoof) | bit(ZR7_BOX_MFRA, top.mfra) | bit(ZR7_BOX_FTYP, top.ftyp) |
         bit(ZR7_BOX_PROF, top.prof) | bit(ZR7_BOX_MOOV, movie.moov) | bit(ZR7_BOX_IODS, movie.iods) |
         bit(ZR7_BOX_LICI, top.lici) | bit(ZR7_BOX_MTSD, top.mtsd) | bit(ZR7_BOX_BOOK, top.book) |
         bit(ZR7_BOX_MDRI, top.mdri) | bit(ZR7_BOX_PSSH, !movie.pssh.empty()) |
         bit(ZR7_BOX_DRM_FREE, movie.trailingFree) | bit(ZR7_BOX_PDIN, top.pdin) | bit(ZR7_BOX_BLOC, top.bloc) |
         bit(ZR7_BOX_AINF, movie.ainf) | bit(ZR7_BOX_MOVIE_META, movie.meta) | bit(ZR7_BOX_FILE_META, top.meta);
}

}  // namespace qorm::zr7
