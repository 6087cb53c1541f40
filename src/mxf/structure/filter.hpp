#pragma once

#include <qorm/mxf/structure/handler.hpp>

namespace qorm {

/// Passes every structure event on unchanged: the base of handlers that watch or check them.
class MXFStructureFilter : public MXFStructureHandler {
 public:
  /// `next` is not owned, and not null.
  explicit MXFStructureFilter(MXFStructureHandler* next) : next_(next) {}

  void runIn(std::uint64_t length) override { next_->runIn(length); }
  void startStructure() override { next_->startStructure(); }
  void endStructure(bool interrupted) override { next_->endStructure(interrupted); }
  void partition(const KLVKey& key, const MXFPartitionPack& pack, std::uint64_t packByteCount) override {
    next_->partition(key, pack, packByteCount);
  }
  void endPartition(const KLVKey& key) override { next_->endPartition(key); }
  void randomIndex(const std::vector<MXFRandomIndexEntry>& entries) override { next_->randomIndex(entries); }

 private:
  MXFStructureHandler* next_;
};

}  // namespace qorm
