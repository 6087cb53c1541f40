/*
 * Checks the partition structure of a file as its events pass through, and hands each event on to
 * the base filter. What one partition pack says is checked at once against rules that depend on
 * the kind of essence. What spans several packs goes through `layout_`, which remembers the
 * header, the last body partition and the footer, or through `cross_`, which also supplies the
 * essence container. Partitions have to be entered and left in turn, with the random index between
 * them. Findings do not stop the checks, so one pack can lead to several.
 */
#include "product/validation/structure_validator.hpp"

#include <qorm/mxf/structure/keys.hpp>
#include <qorm/product/validation/diagnostics.hpp>

#include "klv/report.hpp"
#include "product/metadata/essence_labels.hpp"

namespace qorm {
namespace {

using namespace QormDiagnosticIds;
using enum QormPictureFormat;

constexpr std::uint32_t sectorSize = 512;
/// With the sector of its partition pack, the header metadata fills 5 MiB at most.
constexpr std::uint64_t maxHeaderByteCount = 5 * 1024 * 1024 - sectorSize;

// The streams of an AVC or HEVC file.
constexpr std::uint32_t usualIndexSID = 1;
constexpr std::uint32_t usualBodySID = 2;

constexpr auto nonZeroIndexSID = "non-zero indexSID value";

// The order of the cases matters: in a delivery mode the first one settles everything but D10,
// which goes on to the sector rule. There 512 and 1024 pass, while 0 and 1 do not. AVC outside
// delivery takes 512 alone, and kinds not named here take any value.
bool isSupportedKAG(std::uint32_t kagSize, const ValidatorEssenceKinds& kinds, QormValidationMode::Enum mode) {
  if (isDeliveryMode(mode) && !kinds.is(D10)) return kagSize == 1;
  if (kinds.is(KMProxy)) return kagSize == 0;
  if (kinds.is(D10, DV, MPEGHD) || kinds.isRaw()) return kagSize != 0 && kagSize % sectorSize == 0;
  return !kinds.is(AVC) || kagSize == sectorSize;
}

}  // namespace

void QormStructureValidator::startStructure() {
  // Both are cleared before the event goes on, so that nothing seen in an earlier structure counts
  // in this one.
  layout_ = {};
  cross_.reset();
  MXFStructureFilter::startStructure();
}

void QormStructureValidator::endStructure(bool interrupted) {
  // After an interruption, or inside an open partition, the rest may simply not have been read, so
  // a missing footer proves nothing. Without a header partition neither absence is reported.
  if (!interrupted && !layout_.inPartition && layout_.headerKey) {
    errorIf(!layout_.footerSeen, FooterPartition, "missing footer partition");
    errorIf(ValidatorEssenceKinds(cross_.getEssenceContainer()).isMPEGFamily() && !layout_.randomIndexSeen, RandomIndex,
            "missing random index");
  }
  MXFStructureFilter::endStructure(interrupted);
}

void QormStructureValidator::partition(const KLVKey& key, const MXFPartitionPack& pack, std::uint64_t packByteCount) {
  util::assert_true(!layout_.inPartition, "valid state change, entering MXF partition");
  layout_.inPartition = true;

  // This comes before the kinds are worked out, because they are taken from the container that
  // `cross_` holds, and all the checks below depend on them.
  cross_.checkEssenceContainers(pack.essenceContainers);
  const ValidatorEssenceKinds kinds(cross_.getEssenceContainer());
  checkVersion(pack, kinds);
  checkAlignment(pack, packByteCount, kinds);
  cross_.checkOperationalPattern(pack.operationalPattern);
  if (isPartitionPackKey(key)) {
    if (isHeaderPartitionKey(key)) checkHeader(key, pack, kinds);
    if (isBodyPartitionKey(key)) checkBody(pack, kinds);
    if (isFooterPartitionKey(key)) checkFooter(pack, kinds);
  }
  // The event is passed on last, so findings about the pack are reported before the next stage
  // sees it.
  MXFStructureFilter::partition(key, pack, packByteCount);
}

void QormStructureValidator::endPartition(const KLVKey& key) {
  util::assert_true(layout_.inPartition, "valid state change, leaving MXF partition");
  layout_.inPartition = false;
  MXFStructureFilter::endPartition(key);
}

void QormStructureValidator::randomIndex(const std::vector<MXFRandomIndexEntry>& entries) {
  util::assert_true(!layout_.inPartition, "valid state, between MXF partitions");
  layout_.randomIndexSeen = true;
  MXFStructureFilter::randomIndex(entries);
}

void QormStructureValidator::checkVersion(const MXFPartitionPack& pack, const ValidatorEssenceKinds& kinds) {
  // The major version fills the high byte: 1 and 3 give 0x0103.
  const auto version = static_cast<std::uint16_t>((pack.majorVersion << 8) + pack.minorVersion);
  cross_.checkMXFVersion(version);
  const bool needs1_3 = kinds.isRaw() || kinds.is(AVC, HEVC);
  // Kinds outside both groups have no fixed version here and are left to the cross check above.
  errorIf(needs1_3 ? version != mxfVersion1_3 : kinds.is(D10, DV) && version != mxfVersion1_2, MXFVersion,
          "unsupported MXF version");
}

void QormStructureValidator::checkAlignment(const MXFPartitionPack& pack, std::uint64_t packByteCount,
                                            const ValidatorEssenceKinds& kinds) {
  errorIf(!isSupportedKAG(pack.kagSize, kinds, mode_), KLVAlignment, "unsupported KAG value");
  // Zero is excluded because the remainder would divide by it. With a KAG of 512, a pack of 1024
  // bytes passes and one of 600 does not.
  errorIf(pack.kagSize != 0 && packByteCount % pack.kagSize != 0, KLVAlignment, "incorrect KLV alignment");
}

void QormStructureValidator::checkHeader(const KLVKey& key, const MXFPartitionPack& pack,
                                         const ValidatorEssenceKinds& kinds) {
  const Contents header(pack);
  layout_.headerKey = key;
  layout_.headerHasEssence = header.essence;
  warnIf(key != MXFStandardKeys::closedCompleteHeaderPartition, PartitionStatus, "open or incomplete partition status");
  // The limit comes to 5242368 bytes, and a header of exactly that size still passes.
  errorIf(kinds.is(D10, DV, MPEGHD) && pack.headerByteCount > maxHeaderByteCount, HeaderByteCount,
          "unsupported headerByteCount value");

  // For D10 and DV the SIDs go to the cross check even when the header has no essence or index.
  // For other kinds, a header without them is left out, as they may follow in later partitions.
  const bool mustHoldAll = kinds.is(D10, DV);
  if (mustHoldAll || header.essence) cross_.checkBodySID(pack.bodySID);
  if (mustHoldAll || header.index) cross_.checkIndexSID(pack.indexSID);

  if (!kinds.is(AVC, HEVC)) return;
  warnIf(header.essence && pack.bodySID != usualBodySID, BodySID, "unexpected bodySID value");
  warnIf(header.index && pack.indexSID != usualIndexSID, IndexSID, "unexpected indexSID value");
  const auto& container = cross_.getEssenceContainer();
  errorIf(container == MXFEssenceLabels::avcNALContainer, EssenceContainer,
          "AVC essence container is not frame wrapped byte stream");
  errorIf(container == MXFEssenceLabels::hevcNALContainer, EssenceContainer,
          "HEVC essence container is not frame wrapped byte stream");
}

void QormStructureValidator::checkBody(const MXFPartitionPack& pack, const ValidatorEssenceKinds& kinds) {
  // AVC and HEVC may have body partitions, but not once the header partition has held essence
  // itself.
  errorIf(kinds.is(D10, DV, VC3) || kinds.isRaw() || (kinds.is(AVC, HEVC) && layout_.headerHasEssence), PartitionOrder,
          "unexpected body partition");
  if (!kinds.isMPEGFamily()) return;
  warnIf(pack.headerByteCount != 0, HeaderByteCount, "non-zero headerByteCount value");
  checkBodyEssence(pack, kinds);
  checkBodyIndex(pack, kinds);
  // Set after both checks, which compare this pack with the one before it. Set earlier, the pack
  // would be compared with itself, and the first body partition would no longer be recognised.
  layout_.lastBody = Contents(pack);
}

void QormStructureValidator::checkBodyEssence(const MXFPartitionPack& pack, const ValidatorEssenceKinds& kinds) {
  const Contents body(pack);
  const auto& last = layout_.lastBody;
  const bool againWithoutEssence = !body.essence && last && !last->essence;
  // HEVC packs that hold essence, index, essence, index pass. Essence twice in a row fails for
  // want of an index, and index twice in a row for want of essence. The first pack has no
  // predecessor and is checked only for holding one of the two.
  if (kinds.is(HEVC)) {
    constexpr auto shouldAlternate = "body partition packs should alternate between essence and index";
    errorIf(body.essence == body.index, BodySID, "body partition packs should contain essence or index but not both");
    errorIf(againWithoutEssence, BodySID, shouldAlternate);
    errorIf(!body.index && last && !last->index, IndexSID, shouldAlternate);
  } else if (kinds.is(AVC) && !body.essence) {
    // A single AVC pack without essence passes, as it may be the final one; a second in a row
    // shows that the first was not.
    errorIf(againWithoutEssence, BodySID, "only final body partition pack should have a zero bodySID");
  } else {
    cross_.checkBodySID(pack.bodySID);
  }
}

/// A body partition indexes the essence before it, so the first has nothing to index.
void QormStructureValidator::checkBodyIndex(const MXFPartitionPack& pack, const ValidatorEssenceKinds& kinds) {
  const bool standard = mode_ == QormValidationMode::STANDARD;
  if (!layout_.lastBody) {
    // Outside the standard mode, a first body partition with an index is let through, and its
    // indexSID is not cross-checked.
    errorIf(standard && kinds.is(AVC, HEVC) && pack.indexSID != 0, IndexSID, nonZeroIndexSID);
  } else if (pack.indexSID != 0 || (standard && kinds.is(AVC))) {
    cross_.checkIndexSID(pack.indexSID);
  }
}

void QormStructureValidator::checkFooter(const MXFPartitionPack& pack, const ValidatorEssenceKinds& kinds) {
  // Tested before the flag is set, so that the first footer does not count as a repeat.
  errorIf(layout_.footerSeen, PartitionOrder, "unexpected footer partition");
  layout_.footerSeen = true;
  errorIf(kinds.is(AVC, HEVC) && layout_.lastBody && layout_.lastBody->essence, BodySID,
          "last body partition pack has non-zero bodySID value");
  if (pack.indexSID == 0) return;
  // A closed header partition is already final, so for D10 and DV an index in the footer is
  // unexpected. With an open one it draws no warning.
  warnIf(kinds.is(D10, DV) && layout_.headerKey && isClosedPartitionKey(*layout_.headerKey), IndexSID, nonZeroIndexSID);
  if (kinds.isMPEGFamily() || kinds.isRaw()) cross_.checkIndexSID(pack.indexSID);
}

void QormStructureValidator::warnIf(bool fault, const MXFDiagnosticId& id, std::string_view message) const {
  if (fault) klvutil::report_warning(id, message, errorHandler_);
}

void QormStructureValidator::errorIf(bool fault, const MXFDiagnosticId& id, std::string_view message) const {
  if (fault) klvutil::report_error(id, message, errorHandler_);
}

}  // namespace qorm
