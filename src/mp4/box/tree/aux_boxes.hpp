// The boxes of a track or a track fragment that locate the auxiliary information of common encryption.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "mp4/box/framing/children.hpp"
#include "mp4/box/framing/fields.hpp"

namespace qorm::zr7 {

struct AuxInfoType {
  std::uint32_t type = 0;
  std::uint32_t parameter = 0;

  bool operator==(const AuxInfoType&) const = default;
};

struct zr7_l_saio_info {
  AuxInfoType type;
  TableLayout offsets;
};

struct zr7_l_saiz_info {
  AuxInfoType type;
  std::uint32_t flags;
  std::uint8_t defaultSize;
  TableLayout sizes;  ///< With a default size only the count means anything.
};

/// Gives a box that names no type the one of the sample entry that its samples use.
struct DefaultAuxInfoType {
  std::span<const std::uint32_t> typesOfEntries;
  std::uint32_t descriptionIndex;
};

/// Looks for an "saio" and an "saiz" box of one type.
struct AuxBoxPair {
  std::optional<zr7_l_saio_info> saio;
  std::optional<zr7_l_saiz_info> saiz;

  bool complete() const { return saio && saiz; }

  /// Whether `boxType` is one of the two, and none of its kind is kept yet.
  bool wants(std::uint32_t boxType) const { return (boxType == "saio"_cc && !saio) || (boxType == "saiz"_cc && !saiz); }

  /// Reads a wanted box, and keeps it unless its type differs from that of the other.
  Status offer(const Source& file, const zr7_box_record& box, DefaultAuxInfoType fallback);
};

/// The flags of an "senc" box.
Result<std::uint32_t> zr7_l_play_psr_senc(const Source& file, zr7_location payload);

}  // namespace qorm::zr7
