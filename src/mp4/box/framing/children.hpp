#pragma once

#include <cstdint>
#include <optional>

#include "mp4/box/runtime/arithmetic.hpp"
#include "mp4/box/runtime/source.hpp"

namespace qorm::zr7 {

/// A framed box, MPEG-4 descriptor or data unit. Its size is clamped to its parent.
struct zr7_box_record {
  std::uint32_t type = 0;
  /// False for a box whose size does not say where it ends: 0, which runs to the end of its parent, or a 64-bit size
  /// that claims more than the parent holds, as where a size word of 1 is followed by the box's own fields, or, as
  /// frameEntryChild takes it, a size too small for its header.
  /// It lies beside the type, in what would be padding: a list of every top-level box holds one record a box.
  bool saysWhereItEnds = true;
  zr7_location box;
  zr7_location payload;
  std::uint64_t missing = 0;  ///< What its declared size claims beyond its parent.

  explicit operator bool() const { return static_cast<bool>(payload); }
};

inline constexpr std::uint32_t boxHeaderSize = 8;

/// Frames the box at the start of `available`. A size of 0 runs to the end of that range.
Result<zr7_box_record> zr7_l_play_psr_box_com(const Source& source, zr7_location available);

/// Frames a box among the children of a sample entry, most of which are small and optional. A size too small for the
/// box's own header, in either form, or a 64-bit size that is not there, says no more of where it ends than a size of 0
/// does: the box runs to the end of the entry, rather than refusing the entry and with it the whole description.
Result<zr7_box_record> frameEntryChild(const Source& source, zr7_location available);

/// Frames an ISO/IEC 14496-1 descriptor; its tag is the type.
Result<zr7_box_record> zr7_l_play_hndl_psr_tag_com(const Source& source, zr7_location available);

/// Frames one of the maker's data units: a 16-bit size that counts the header, then a 32-bit type.
Result<zr7_box_record> zr7_l_play_psr_data_unit_com(const Source& source, zr7_location available);

/// Remembers the clamped box that comes first in the file of those it is shown, in whatever order they are shown.
struct ClampWatch {
  struct Box {
    std::uint32_t type;
    std::uint64_t missing;
    std::uint64_t offset;
  };
  std::optional<Box> first;

  void look(const zr7_box_record& box) {
    if (box.missing != 0 && (!first || box.box.offset < first->offset)) {
      first = Box{box.type, box.missing, box.box.offset};
    }
  }
};

struct Framing {
  Result<zr7_box_record> (*frame)(const Source&, zr7_location);
  std::uint32_t leastSize;  ///< Fewer trailing bytes than this are ignored.
  /// At the top level of a file, a box whose size cannot hold its header ends the file there, as a cut would: what
  /// comes before it is read.
  bool endsAtUnframedBox = false;
};

inline constexpr Framing boxFraming{zr7_l_play_psr_box_com, boxHeaderSize};
inline constexpr Framing entryChildFraming{frameEntryChild, boxHeaderSize};
inline constexpr Framing descriptorFraming{zr7_l_play_hndl_psr_tag_com, 2};
inline constexpr Framing dataUnitFraming{zr7_l_play_psr_data_unit_com, 6};

/// Among movie fragments, a last box that is no more than a header is ignored too.
inline constexpr Framing fragmentFraming{zr7_l_play_psr_box_com, boxHeaderSize + 1};
inline constexpr Framing topLevelFraming{zr7_l_play_psr_box_com, boxHeaderSize, true};
inline constexpr Framing topLevelFragmentFraming{zr7_l_play_psr_box_com, boxHeaderSize + 1, true};

/// Steps through what lies directly inside a range:
///
///     Children children(file, payload);
///     while (const auto child = ZR7_TRY(children.next())) ...
class Children {
 public:
  Children(const Source& source, zr7_location range, const Framing& framing = boxFraming,
           std::uint32_t maxCount = maxUInt32);

  /// The next child, or none after the last.
  Result<std::optional<zr7_box_record>> next();

  /// The next child of `type`, passing over others.
  Result<std::optional<zr7_box_record>> next(std::uint32_t type);

  /// Shows `watch` every child from now on.
  Children& watchedBy(ClampWatch& watch) {
    watch_ = &watch;
    return *this;
  }

  /// Where the framing ends at a box that cannot be framed, that box, of no size and missing all that follows it in
  /// the range; none before.
  const std::optional<zr7_box_record>& unframed() const { return unframed_; }

 private:
  /// A box whose header the source holds, and whose 32-bit size the rest of the parent has room for, is framed here
  /// without a call, as the framing would frame it: most boxes of a fragment are such.
  Result<zr7_box_record> frame() const {
    if (framing_->frame == zr7_l_play_psr_box_com) {
      if (const std::uint8_t* const header = source_->held(rest_.offset, boxHeaderSize)) {
        const std::uint32_t size = loadWord(header);
        if (size >= boxHeaderSize && size <= rest_.size) {
          const zr7_location box{rest_.offset, size};
          return zr7_box_record{.type = loadWord(header + 4), .box = box, .payload = box.after(boxHeaderSize)};
        }
      }
    }
    return framing_->frame(*source_, rest_);
  }

  bool hasMore() const { return countLeft_ != 0 && rest_.size >= framing_->leastSize; }

  /// Whether a failure to frame the next child ends the range there. Then nothing more is framed.
  bool endsAt(zr7_code failure);

  /// Shows `child`, just framed, to the watch, and steps past it.
  void passOver(const zr7_box_record& child) {
    if (watch_) watch_->look(child);
    rest_ = rest_.after(child.box.size);
    --countLeft_;
  }

  const Source* source_;
  const Framing* framing_;
  zr7_location rest_;
  std::uint32_t countLeft_;
  ClampWatch* watch_ = nullptr;
  std::optional<zr7_box_record> unframed_;
};

/// The first child of `type`. The later children are framed too, so that damage among them is not overlooked.
Result<std::optional<zr7_box_record>> firstChild(const Source& source, zr7_location range, std::uint32_t type,
                                                 const Framing& framing = boxFraming);
// Inline, as every box of a fragment comes this way.
inline Result<std::optional<zr7_box_record>> Children::next() {
  if (!hasMore()) return std::optional<zr7_box_record>();
  Result<zr7_box_record> framed = frame();
  if (framed.code() != ZR7_OK) {
    if (endsAt(framed.code())) return std::optional<zr7_box_record>();
    return framed.code();
  }
  const zr7_box_record child = framed.take();
  passOver(child);
  return std::optional(child);
}

inline Result<std::optional<zr7_box_record>> Children::next(std::uint32_t type) {
  // Framed here rather than by next(), so that each child is copied once, into what is returned.
  while (hasMore()) {
    Result<zr7_box_record> framed = frame();
    if (framed.code() != ZR7_OK) {
      if (endsAt(framed.code())) break;
      return framed.code();
    }
    const zr7_box_record& child = framed.value();
    passOver(child);
    if (child.type == type) return Result<std::optional<zr7_box_record>>(std::in_place, child);
  }
  return std::optional<zr7_box_record>();
}

/// As above, showing every child to `watch`.
Result<std::optional<zr7_box_record>> firstChild(const Source& source, zr7_location range, std::uint32_t type,
                                                 ClampWatch& watch);

}  // namespace qorm::zr7
