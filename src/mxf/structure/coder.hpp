#pragma once

#include <cstdint>
#include <vector>

#include <qorm/mxf/structure/handler.hpp>

#include "klv/fill.hpp"
#include "klv/monitor.hpp"

namespace qorm {

/// Writes `pack` exactly as given, with a four-byte length and no fill.
void writePartitionPack(KLVHandler& handler, const KLVKey& key, const MXFPartitionPack& pack);

/// Writes the partition packs and the random index pack of one file. It never writes a run-in.
/// Every inconsistency is a `util::assertion_failure`.
class MXFStructureCoder final : public DullMXFStructureHandler {
 public:
  /// The padders lead to `output` too. At each partition they are set to bring its header metadata and its index to
  /// the byte counts of the pack. Nothing is owned.
  MXFStructureCoder(KLVMonitor* output, KLVFiller* metadataPadder, KLVFiller* indexPadder);

  void startStructure() override;
  void endStructure(bool interrupted) override;
  /// Fills in `thisPartition`, `previousPartition` and, in a footer, `footerPartition`.
  void partition(const KLVKey& key, const MXFPartitionPack& pack, std::uint64_t packByteCount) override;
  /// Lists the partitions that were written, whatever entries it is given.
  void randomIndex(const std::vector<MXFRandomIndexEntry>& entries) override;

 private:
  MXFPartitionPack withOffsets(const KLVKey& key, MXFPartitionPack pack) const;
  void preparePadder(KLVFiller& padder, std::uint32_t kagSize, std::uint64_t byteCount) const;

  KLVFiller filler_;
  Locator* locator_;
  KLVFiller* metadataPadder_;
  KLVFiller* indexPadder_;
  std::vector<MXFRandomIndexEntry> partitions_;
};

}  // namespace qorm
