#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "mxf/structure/filter.hpp"
#include "product/validation/cross_validator.hpp"

namespace qorm {

/// Checks that the partitions are laid out as the file's essence calls for, and passes every event on. Each pass over
/// the structure resets the cross validator. Only events in the wrong order throw.
class QormStructureValidator : public MXFStructureFilter {
 public:
  QormStructureValidator(MXFStructureHandler& next, QormCrossValidator& cross, QormValidationMode::Enum mode)
      : MXFStructureFilter(&next), cross_(cross), mode_(mode) {}

  /// Not owned; without one, findings are dropped.
  void setErrorHandler(ErrorHandler* handler) { errorHandler_ = handler; }

  void startStructure() override;
  void endStructure(bool interrupted) override;
  void partition(const KLVKey& key, const MXFPartitionPack& pack, std::uint64_t packByteCount) override;
  void endPartition(const KLVKey& key) override;
  void randomIndex(const std::vector<MXFRandomIndexEntry>& entries) override;

 private:
  struct Contents {
    explicit Contents(const MXFPartitionPack& pack) : essence(pack.bodySID != 0), index(pack.indexSID != 0) {}

    bool essence;
    bool index;
  };

  /// What has been seen of the structure so far.
  struct Layout {
    std::optional<KLVKey> headerKey;
    bool headerHasEssence = false;
    std::optional<Contents> lastBody;
    bool footerSeen = false;
    bool randomIndexSeen = false;
    bool inPartition = false;
  };

  void checkVersion(const MXFPartitionPack& pack, const ValidatorEssenceKinds& kinds);
  void checkAlignment(const MXFPartitionPack& pack, std::uint64_t packByteCount, const ValidatorEssenceKinds& kinds);
  void checkHeader(const KLVKey& key, const MXFPartitionPack& pack, const ValidatorEssenceKinds& kinds);
  void checkBody(const MXFPartitionPack& pack, const ValidatorEssenceKinds& kinds);
  void checkBodyEssence(const MXFPartitionPack& pack, const ValidatorEssenceKinds& kinds);
  void checkBodyIndex(const MXFPartitionPack& pack, const ValidatorEssenceKinds& kinds);
  void checkFooter(const MXFPartitionPack& pack, const ValidatorEssenceKinds& kinds);

  void warnIf(bool fault, const MXFDiagnosticId& id, std::string_view message) const;
  void errorIf(bool fault, const MXFDiagnosticId& id, std::string_view message) const;

  QormCrossValidator& cross_;
  QormValidationMode::Enum mode_;
  ErrorHandler* errorHandler_ = nullptr;
  Layout layout_;
};

}  // namespace qorm
