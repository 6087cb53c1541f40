#pragma once

#include <cstdint>
#include <ios>
#include <optional>
#include <vector>

#include <qorm/util/rational.hpp>
#include <qorm/util/uid.hpp>

namespace qorm {

/// Where one element lies within every edit unit.
struct MXFDeltaEntry {
  std::int8_t posTableIndex = 0;
  std::uint8_t slice = 0;
  std::uint32_t elementDelta = 0;  ///< Bytes from the start of the slice.

  bool operator==(const MXFDeltaEntry&) const = default;
};

/// Where one edit unit lies in its essence container, and how it is coded.
struct MXFIndexEntry {
  std::int8_t temporalOffset = 0;
  std::int8_t keyFrameOffset = 0;
  std::uint8_t flags = 0;
  std::uint64_t streamOffset = 0;           ///< Bytes from the start of the essence container, over all partitions.
  std::vector<std::uint32_t> sliceOffsets;  ///< Bytes from the start of the edit unit to each slice but the first.
  std::vector<MXFRational> posTable;

  bool operator==(const MXFIndexEntry&) const = default;
};

/// An index table segment (SMPTE ST 377-1): maps a run of edit units to offsets in an essence container.
struct MXFIndexTableSegment {
  MXFUID instanceUID = MXFUID::zero();  ///< While it is zero, a new one is written each time.
  MXFRational indexEditRate;
  std::int64_t indexStartPosition = 0;
  std::int64_t indexDuration = 0;
  std::uint32_t editUnitByteCount = 0;  ///< The constant size of an edit unit; 0 if the entries give the offsets.
  std::uint32_t indexSID = 0;
  std::uint32_t bodySID = 0;
  std::uint8_t sliceCount = 0;
  std::uint8_t posTableCount = 0;
  std::vector<MXFDeltaEntry> deltaEntryArray;
  std::vector<MXFIndexEntry> indexEntryArray;
  std::optional<std::uint8_t> singleIndexLocation;
  std::optional<std::uint8_t> singleEssenceLocation;
  std::optional<std::uint8_t> forwardIndexDirection;

  std::streampos start = -1;  ///< Where the set's value began in the stream that it was read from, or -1.
  std::streampos end = -1;    ///< Where it ended, or -1.
};

/// Receives `start`, any number of segments, then `end`.
class QORM_EXPORT MXFIndexHandler {
 public:
  virtual ~MXFIndexHandler();

  virtual void start() = 0;
  virtual void end() = 0;
  virtual void indexTableSegment(const MXFIndexTableSegment& segment) = 0;
};

template <>
struct util::ValueCoder<MXFDeltaEntry> {
  static constexpr std::size_t size = 6;
  static MXFDeltaEntry read(ByteReader& in) {
    return {in.read<std::int8_t>(), in.read<std::uint8_t>(), in.read<std::uint32_t>()};
  }
  static void write(Bytes& out, const MXFDeltaEntry& entry) {
    externalize_all(out, entry.posTableIndex, entry.slice, entry.elementDelta);
  }
};

}  // namespace qorm
