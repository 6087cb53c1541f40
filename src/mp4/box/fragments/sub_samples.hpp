#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "mp4/box/framing/fields.hpp"

namespace qorm::zr7 {

/// A sub-sample, with the entry that it belongs to. An entry without sub-samples has one record all the same.
struct SubSampleRecord {
  std::uint32_t entry;
  std::uint32_t sampleDelta;
  std::uint16_t count;   ///< Of the entry's sub-samples.
  std::uint16_t number;  ///< From 1.
  std::uint32_t size;
  std::uint8_t priority;
  std::uint8_t discardable;
};

/// A "subs" box. Its entries vary in size, so it is read forward, a block of records at a time.
class SubSampleCache {
 public:
  SubSampleCache(const Source& file, const zr7_l_table_info& box);

  std::uint32_t entryCount() const { return box_.entryCount; }

  /// Both numbers count from 1.
  Result<SubSampleRecord> find(std::uint32_t entry, std::uint32_t subSample);

 private:
  static constexpr std::uint32_t blockSize = 50;
  using Key = std::pair<std::uint32_t, std::uint32_t>;

  /// Where reading goes on.
  struct Continuation {
    zr7_location rest;
    SubSampleRecord previous;
  };

  static Key keyOf(const SubSampleRecord& record) { return {record.entry, record.number}; }
  bool atEnd(const SubSampleRecord& previous) const;
  Status readBlock();

  const Source& file_;
  zr7_l_table_info box_;
  Continuation next_;
  std::uint32_t held_ = 0;
  std::array<SubSampleRecord, blockSize> records_{};
};

}  // namespace qorm::zr7
