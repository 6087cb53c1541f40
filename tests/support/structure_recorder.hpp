/*
 * Turns the callbacks of a structure reader into a list of text lines that a test can compare in
 * one step, in the order of the calls. The contents of partition packs and the random index are
 * kept beside it, as the lines only name them.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <qorm/mxf/structure/handler.hpp>
#include <qorm/mxf/structure/keys.hpp>

namespace qorm::test {

/// Records structure events as lines of text ("runIn 8", "partition header", "endPartition footer", "randomIndex",
/// "endStructure 0") and keeps what they carry.
class StructureRecorder : public MXFStructureHandler {
 public:
  struct Partition {
    KLVKey key;
    MXFPartitionPack pack;
    std::uint64_t packByteCount;
  };

  void runIn(std::uint64_t length) override { events.push_back("runIn " + std::to_string(length)); }
  void startStructure() override { events.push_back("startStructure"); }
  void endStructure(bool interrupted) override { events.push_back("endStructure " + std::to_string(interrupted)); }
  void partition(const KLVKey& key, const MXFPartitionPack& pack, std::uint64_t packByteCount) override {
    events.push_back("partition " + kind(key));
    // Grows together with the "partition" lines, so the nth such line belongs to the nth element.
    partitions.push_back({key, pack, packByteCount});
  }
  void endPartition(const KLVKey& key) override { events.push_back("endPartition " + kind(key)); }
  void randomIndex(const std::vector<MXFRandomIndexEntry>& entries) override {
    events.push_back("randomIndex");
    // A further random index replaces the entries of the one before, while `events` shows both.
    randomIndexEntries = entries;
  }

  std::vector<std::string> events;
  std::vector<Partition> partitions;
  std::vector<MXFRandomIndexEntry> randomIndexEntries;

 private:
  // Whatever is neither a header nor a body key is called "footer", without a check.
  static std::string kind(const KLVKey& key) {
    return isHeaderPartitionKey(key) ? "header" : isBodyPartitionKey(key) ? "body" : "footer";
  }
};

}  // namespace qorm::test
