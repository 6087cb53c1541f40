#pragma once

#include "mxf/body/io/rewriter/rewritten_file.hpp"

namespace qorm {

/// Replaces partition packs. One of the old size leaves the fill after it alone; any other takes its place too.
class MXFStructureRewriter final : public DullMXFStructureHandler {
 public:
  explicit MXFStructureRewriter(RewrittenFile& file) : file_(file) {}

  void partition(const KLVKey& key, const MXFPartitionPack& pack, std::uint64_t packByteCount) override;

 private:
  std::uint64_t measureOldPack(const MXFPartitionRecord& record, const KLVKey& newKey);

  RewrittenFile& file_;
};

}  // namespace qorm
