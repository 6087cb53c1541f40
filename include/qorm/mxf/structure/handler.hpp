#pragma once

#include <cstdint>
#include <vector>

#include <qorm/mxf/structure/partition_pack.hpp>

namespace qorm {

/// Receives the structure of a file: `runIn`, `startStructure`, `partition` and `endPartition` for each partition,
/// `randomIndex` if there is one, and `endStructure`.
class QORM_EXPORT MXFStructureHandler {
 public:
  virtual ~MXFStructureHandler();

  /// The file has `length` bytes before its header partition. May be left out if there are none.
  virtual void runIn(std::uint64_t length) = 0;
  virtual void startStructure() = 0;
  /// `interrupted` tells that reading was stopped or has failed.
  virtual void endStructure(bool interrupted) = 0;
  /// `packByteCount` spans the pack, from its key on, and the fill item that directly follows it. When writing it is
  /// the size to pad the pack to, or 0 to pad to the alignment grid.
  virtual void partition(const KLVKey& key, const MXFPartitionPack& pack, std::uint64_t packByteCount) = 0;
  virtual void endPartition(const KLVKey& key) = 0;
  virtual void randomIndex(const std::vector<MXFRandomIndexEntry>& entries) = 0;
};

/// Ignores every event: the base of handlers that care about few.
class QORM_EXPORT DullMXFStructureHandler : public MXFStructureHandler {
 public:
  ~DullMXFStructureHandler() override;

  void runIn(std::uint64_t) override {}
  void startStructure() override {}
  void endStructure(bool) override {}
  void partition(const KLVKey&, const MXFPartitionPack&, std::uint64_t) override {}
  void endPartition(const KLVKey&) override {}
  void randomIndex(const std::vector<MXFRandomIndexEntry>&) override {}
};

}  // namespace qorm
