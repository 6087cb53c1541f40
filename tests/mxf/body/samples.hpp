#pragma once

// Small files put together by hand.

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "klv/fill.hpp"
#include "klv/samples.hpp"
#include "klv/writer.hpp"
#include "mxf/body/container/splitter.hpp"
#include "mxf/body/index/coder.hpp"
#include "mxf/body/io/random_reader.hpp"
#include "mxf/structure/random_index.hpp"
#include "mxf/structure/splitting.hpp"
#include "support/body_recorders.hpp"

namespace qorm::test {

inline constexpr KLVKey systemPackKey = "06.0E.2B.34.02.05.01.01.0D.01.03.01.04.01.01.00"_ul;
inline constexpr KLVKey packageSetKey = "06.0E.2B.34.02.43.01.01.0D.01.03.01.04.01.02.01"_ul;
inline constexpr KLVKey pictureKey = itemKey;
inline constexpr KLVKey soundKey = itemKey.with(12, 0x16);
inline constexpr KLVKey darkKey = itemKey.with(8, 0x0E);

/// A fill item of `size` bytes in all.
inline std::string fill(std::size_t size) { return element(KLVFillItemKey, size - 20); }

inline const std::uint8_t* dataOf(const std::string& text) { return util::as_bytes(text.data(), text.size()).data(); }

/// One edit unit of `editUnitSize` bytes for each letter: a system pack, and a picture element that is the letter.
inline std::string editUnits(std::string_view letters) {
  std::string bytes;
  for (const auto letter : letters) {
    bytes += element(systemPackKey, 57) + element(pictureKey, std::string(1, letter)) + fill(22);
  }
  return bytes;
}
inline constexpr std::uint32_t editUnitSize = 120;

inline MXFIndexTableSegment constantSegment(std::uint32_t byteCount, std::int64_t start = 0, std::int64_t duration = 0,
                                            std::uint32_t bodySID = 1) {
  MXFIndexTableSegment segment;
  segment.indexStartPosition = start;
  segment.indexDuration = duration;
  segment.editUnitByteCount = byteCount;
  segment.bodySID = bodySID;
  segment.indexSID = bodySID + 100;
  return segment;
}

/// A segment with an entry for each of its edit units.
inline MXFIndexTableSegment variableSegment(std::int64_t start, std::int64_t duration) {
  auto segment = constantSegment(0, start, duration);
  for (auto i = start; i < start + duration; ++i) {
    segment.indexEntryArray.emplace_back().streamOffset = static_cast<std::uint64_t>(i) * editUnitSize;
  }
  return segment;
}

/// The segment of the edit units from `start` on, claiming to begin at edit unit 0 as if it were the first.
inline MXFIndexTableSegment fromZero(std::int64_t start, std::int64_t duration) {
  auto segment = variableSegment(start, duration);
  segment.indexStartPosition = 0;
  return segment;
}

inline void sendIndex(MXFIndexHandler& handler, const std::vector<MXFIndexTableSegment>& segments) {
  handler.start();
  for (const auto& segment : segments) handler.indexTableSegment(segment);
  handler.end();
}

inline std::string codeIndex(const std::vector<MXFIndexTableSegment>& segments, std::uint32_t kagSize = 0) {
  std::ostringstream out;
  GenericKLVWriter writer(out);
  MXFIndexCoder coder(&writer);
  coder.setKAGSize(kagSize);
  sendIndex(coder, segments);
  return out.str();
}

struct PartitionPlan {
  KLVKey key = bodyKey;
  std::string metadata = {};
  std::string index = {};
  std::uint32_t bodySID = 0;
  std::string body = {};
  std::string packFill = fill(42);
};

/// How the partitions of a file can be found.
enum class Links { randomIndex, footerLink, none };

struct SampleFile {
  SampleFile(const std::vector<PartitionPlan>& plans, Links links = Links::randomIndex) {
    std::uint64_t offset = 0;
    for (const auto& plan : plans) {
      entries.push_back({plan.bodySID, offset});
      offset += packSize + (plan.packFill + plan.metadata + plan.index + plan.body).size();
    }
    const auto footer = links == Links::none || plans.back().key != footerKey ? 0 : entries.back().byteOffset;
    for (const auto& plan : plans) append(plan, footer);
    if (links == Links::randomIndex) bytes += randomIndexPack(entries);
  }

  static std::string randomIndexPack(const std::vector<MXFRandomIndexEntry>& listed) {
    util::Bytes value;
    util::externalize(value, listed, fourByteBERForm, true);
    return element(MXFStandardKeys::randomIndexPack, textOf(value));
  }

  /// Overwrites the pack of a partition with what `packs` holds for it.
  void updatePack(std::size_t number) {
    bytes.replace(entries[number].byteOffset + 20, packSize - 20, textOf(util::encode(packs[number])));
  }

  static constexpr std::size_t packSize = 124;

  std::string bytes;
  std::vector<MXFRandomIndexEntry> entries;
  std::vector<MXFPartitionPack> packs;

 private:
  void append(const PartitionPlan& plan, std::uint64_t footer) {
    MXFPartitionPack pack;
    pack.thisPartition = bytes.size();
    pack.previousPartition = packs.empty() ? 0 : packs.back().thisPartition;
    pack.footerPartition = plan.key == footerKey ? pack.thisPartition : footer;
    pack.headerByteCount = plan.metadata.size();
    pack.indexByteCount = plan.index.size();
    pack.indexSID = plan.index.empty() ? 0 : 101;
    pack.bodySID = plan.bodySID;
    pack.bodyOffset = bodySizes_[plan.bodySID];
    pack.essenceContainers = {labelKey};
    bodySizes_[plan.bodySID] += plan.body.size();
    packs.push_back(pack);
    bytes += element(plan.key, textOf(util::encode(pack))) + plan.packFill + plan.metadata + plan.index + plan.body;
  }

  std::map<std::uint32_t, std::uint64_t> bodySizes_;
};

/// Header metadata that is only a primer pack holding `text`.
inline std::string metadata(const std::string& text) { return element(MXFStandardKeys::primerPack, text); }

/// A header, three body partitions with the edit units a to g, and a footer. Each body is indexed in the next
/// partition.
inline std::vector<PartitionPlan> threeBodies() {
  return {{.key = headerKey, .metadata = metadata("header")},
          {.bodySID = 1, .body = editUnits("abc")},
          {.index = codeIndex({variableSegment(0, 3)}), .bodySID = 1, .body = editUnits("de")},
          {.index = codeIndex({variableSegment(3, 2)}), .bodySID = 1, .body = editUnits("fg")},
          {.key = footerKey, .index = codeIndex({variableSegment(5, 2)})}};
}

/// Edit units a to e in two body partitions, indexed in the footer by segments that each begin at edit unit 0.
inline std::vector<PartitionPlan> overlappingSegments() {
  return {{.key = headerKey, .metadata = metadata("header")},
          {.bodySID = 1, .body = editUnits("abc")},
          {.bodySID = 1, .body = editUnits("de")},
          {.key = footerKey, .index = codeIndex({variableSegment(0, 3), fromZero(3, 2)})}};
}

/// A random reader with a recorder at every outlet.
struct RandomReading {
  RandomReading() {
    reader.setStructureHandler(&structure);
    reader.setErrorHandler(&errors);
  }
  explicit RandomReading(const std::string& bytes) : RandomReading() { setBytes(bytes); }

  void setBytes(const std::string& bytes) {
    stream.str(bytes);
    reader.setStream(stream);
  }

  /// The offsets of the partitions that opening finds.
  std::vector<std::uint64_t> initialize(bool searchLastPartition = false) {
    structure = {};
    reader.initialize(searchLastPartition);
    std::vector<std::uint64_t> offsets;
    for (const auto& partition : structure.partitions) offsets.push_back(partition.pack.thisPartition);
    return offsets;
  }

  IndexRecorder index(std::uint32_t indexSID = 0, bool fileOffsets = false) {
    IndexRecorder recorder;
    reader.setIndexHandler(&recorder);
    reader.readIndex(indexSID, fileOffsets);
    return recorder;
  }

  /// The start and duration of each segment: "0+3 3+2".
  std::string segments() {
    std::string text;
    for (const auto& segment : index().segments) {
      text += " " + std::to_string(segment.indexStartPosition) + "+" + std::to_string(segment.indexDuration);
    }
    return text.erase(0, 1);
  }

  ContainerRecorder read(std::int64_t start, std::int64_t count, bool counted = true, std::uint32_t bodySID = 0) {
    ContainerRecorder recorder;
    MXFGCSplitter splitter(&recorder, &recorder, &recorder);
    reader.setBodyHandler(&splitter);
    reader.readEditUnits(bodySID, start, count, counted);
    return recorder;
  }

  /// The picture elements of those edit units, joined.
  std::string letters(std::int64_t start, std::int64_t count, bool counted = true, std::uint32_t bodySID = 0) {
    std::string text;
    for (const auto& value : read(start, count, counted, bodySID).values("picture")) text += value;
    return text;
  }

  std::istringstream stream;
  StructureRecorder structure;
  ErrorRecorder errors;
  MXFRandomReader reader;
};

}  // namespace qorm::test
