#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mxf/body/container/handler_bases.hpp"
#include "mxf/body/io/rewriter/edit_unit_scan.hpp"
#include "mxf/body/io/rewriter/region_writer.hpp"
#include "mxf/body/io/rewriter/rewritten_file.hpp"

namespace qorm {

class MXFRewriter;

/// Replaces the system item and single essence elements of one edit unit after another, each within its own bytes and
/// those of a fill item that follows it directly.
///
/// The system item is complete at the first essence event or the end of the edit unit; a system element after that
/// begins it again. One that is refused leaves the old one in the file, even when written directly.
class MXFEssenceRewriter final : public DullMXFGCStructureHandler,
                                 public MXFGCSystemHandler,
                                 public UniformEssenceHandler {
 public:
  MXFEssenceRewriter(MXFRewriter& owner, RewrittenFile& file) : owner_(owner), file_(file) {}

  void selectEditUnit(std::uint32_t bodySID, std::uint64_t editUnit, bool direct);

  void startEditUnit() override;
  void endEditUnit() override;

  bool wantsSystem(const KLVKey& key) override;
  void systemLocalSet(const KLVKey& key, const MXFGCLocalItems& items) override;
  void systemFixedLengthPack(const KLVKey& key, const util::Bytes& value) override;
  void systemVariableLengthPack(const KLVKey& key, const std::vector<util::Bytes>& items) override;

  bool wantsEssence(const KLVKey& key, std::uint64_t length, std::uint8_t*& buffer) override;
  /// Lasts to the end of the edit unit. Without it, each element keeps the form that it has.
  void berLengthForm(std::uint8_t form) override { requestedForm_ = form; }

 private:
  struct Placement {
    FileRegion region;
    std::uint8_t berForm;
  };

  void essenceElement(const KLVKey& key, util::ByteSpan value) override;

  void checkInEditUnit() const;
  void checkHasSystemItem() const;
  FileRegion regionAt(std::uint64_t offset, std::uint64_t size) const;
  Placement place(const KLVKey& key, std::uint64_t length);

  void codeSystemElement(auto code);
  void openSystemItem();
  void closeSystemItem();
  void abandonSystemItem() noexcept;

  MXFRewriter& owner_;
  RewrittenFile& file_;
  std::uint32_t bodySID_ = 0;
  std::uint64_t editUnit_ = 0;
  bool direct_ = false;

  bool inEditUnit_ = false;
  EditUnitLayout layout_;
  std::uint8_t requestedForm_ = noBERForm;
  std::unique_ptr<RegionWriter> systemItem_;  ///< While one is pending.
  util::Bytes oldSystemItem_;                 ///< While one is written directly.
};

}  // namespace qorm
