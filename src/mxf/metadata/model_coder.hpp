#pragma once

#include <cstdint>
#include <set>
#include <utility>

#include <qorm/mxf/metadata/factory.hpp>
#include <qorm/mxf/metadata/handler.hpp>

namespace qorm {

/// Codes a model of exactly one root into a primer and primed sets: each object, then the subtrees of its children.
/// A model that the factory cannot code, that has no consistent primer, whose dark user comments name a set that it
/// does not hold, or with a dark property that names a replaced set that it does not hold, throws
/// `util::assertion_failure` before `out` receives anything of it. A value too long for its set is left for `out` to
/// refuse.
class MXFMetadataModelCoder : public MXFMetadataModelHandler {
 public:
  /// Neither is owned.
  MXFMetadataModelCoder(MXFMetadataHandler& out, MXFMetadataFactory& factory) : out_(out), factory_(factory) {}

  void startMetadata() override { out_.startMetadata(); }
  void endMetadata() override { out_.endMetadata(); }
  void model(const MXFMetadataModel& roots) override;
  MXFMetadataModelSize modelSize(const MXFMetadataModel& roots, std::uint8_t berLengthForm) override;

  /// The instance UIDs of the sets of the header metadata that the coded one replaces, as far as they could be read. A
  /// dark property whose value is one of them, or a batch that holds one, must not outlive its set.
  void setReplacedSets(std::set<MXFUID> uids) { replacedSets_ = std::move(uids); }

  /// Gives each label without a tag the next free one from 8000h on, and returns all entries in order of tags.
  virtual MXFPrimer allocateDynamicTags(const MXFPrimerTagMap& requested);

 private:
  MXFPrimer makePrimer(const MXFPrimerTagMap& requested);

  MXFMetadataHandler& out_;
  MXFMetadataFactory& factory_;
  std::set<MXFUID> replacedSets_;
};

}  // namespace qorm
