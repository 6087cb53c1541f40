#pragma once

#include <cstdint>

#include <qorm/mxf/metadata/handler.hpp>

#include "klv/fill.hpp"
#include "klv/monitor.hpp"

namespace qorm {

/// Writes a primer and primed sets as the KLV stream of one header metadata, without fill at its end.
///
/// The coder keeps every primer entry for its whole life: a later header metadata must give each label the same tag.
class MXFMetadataCoder : public MXFMetadataHandler {
 public:
  /// `out` is not owned.
  explicit MXFMetadataCoder(KLVHandler& out) : monitor_(&out), filler_(&monitor_) {}
  MXFMetadataCoder(const MXFMetadataCoder&) = delete;
  MXFMetadataCoder& operator=(const MXFMetadataCoder&) = delete;

  /// The grid that a Preface of version 1.3 or later is aligned to, counted from the primer pack.
  void setKAGSize(std::uint32_t size) { kagSize_ = size; }

  void startMetadata() override;
  /// Makes the coder ready for another start, even if it throws. If a set was refused the stream ends as stopped, so
  /// that a rewriter does not take the sets before it for the whole.
  void endMetadata() override;
  void primer(const MXFPrimer& entries) override;
  void amendPrimer(MXFPrimer&) override {}
  bool wantsPrimedSet(const KLVKey&) override { return true; }
  void primedSet(const MXFPrimedSet& set) override;

 private:
  enum class State { beforeStart, beforePrimer, afterPrimer };

  void addToPrimer(const MXFPrimer& entries);
  void endFilledItem(std::uint32_t alignment);

  KLVMonitor monitor_;
  KLVFiller filler_;
  State state_ = State::beforeStart;
  bool lacksSet_ = false;
  MXFPrimerTagMap primer_;
  std::uint32_t kagSize_ = 512;
};

}  // namespace qorm
