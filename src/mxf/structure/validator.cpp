/*
 * Runs a state machine over the events of an MXF structure: events are matched against `state_`,
 * checked, and then handed to the base filter. Partition packs are compared with the locator's
 * positions and with what earlier packs have left in `seen_`, and the random index and the end of
 * the structure are checked against `seen_` in turn. Findings go to the error handler, while
 * events that cannot occur in the current state fail an assertion. `startStructure` clears `seen_`
 * and `endStructure` goes back to the first state, so one object can take several structures in
 * turn.
 */
#include "mxf/structure/validator.hpp"

#include <string>

#include <qorm/mxf/structure/keys.hpp>

#include "mxf/structure/report.hpp"
#include "util/cleanup.hpp"

namespace qorm {
namespace {

namespace Ids = MXFDiagnosticIds;

constexpr std::uint16_t implementedMajorVersion = 1;
constexpr std::uint16_t earliestMinorVersion = 2;
constexpr std::uint16_t latestMinorVersion = 3;
// Each number has one byte in the packed form of a version, as in 0x0103 for 1.3, so 256 and above
// are invalid.
constexpr std::uint16_t largestVersionNumber = 255;

std::string versionText(std::uint16_t majorVersion, std::uint16_t minorVersion) {
  return std::to_string(majorVersion) + "." + std::to_string(minorVersion);
}

/// OP1a to OP3c.
bool isGeneralizedPattern(const KLVKey& label) {
  // The mask leaves out byte 7, the registry version, and bytes 12 to 15. Of these, 12 and 13 are
  // tested on their own: 01.01 (OP1a) and 03.03 (OP3c) pass, while OPAtom fails with hexadecimal
  // 10 in byte 12.
  constexpr MaskedKLVKey patterns{"06.0E.2B.34.04.01.01.00.0D.01.02.01.00.00.00.00"_ul,
                                  "FF.FF.FF.FF.FF.FF.FF.00.FF.FF.FF.FF.00.00.00.00"_ul};
  constexpr std::size_t itemComplexityByte = 12;
  constexpr std::size_t packageComplexityByte = 13;
  const auto isComplexity = [&](std::size_t index) { return label[index] >= 1 && label[index] <= 3; };
  return patterns.matches(label) && isComplexity(itemComplexityByte) && isComplexity(packageComplexityByte);
}

}  // namespace

void MXFStructureValidator::runIn(std::uint64_t length) {
  util::assert_true(state_ == State::beforeRunIn, "MXF structure validator state is before run-in");
  state_ = State::afterRunIn;
  runIn_ = length;
  MXFStructureFilter::runIn(length);
}

void MXFStructureValidator::startStructure() {
  util::assert_true(state_ == State::beforeRunIn || state_ == State::afterRunIn,
                    "MXF structure validator state is before start");
  // Without a run-in event the length of an earlier structure would still be here and would shift
  // each offset of this one.
  if (state_ == State::beforeRunIn) runIn_ = 0;
  util::assert_true(runIn_ == (locator_ ? position() : 0), "MXF structure validator correct runIn");
  seen_ = {};
  state_ = State::started;
  MXFStructureFilter::startStructure();
}

void MXFStructureValidator::endStructure(bool interrupted) {
  // State and locator are reset before anything is reported, so the object is ready for another
  // structure even if the handler throws.
  state_ = State::beforeRunIn;
  locator_ = nullptr;
  // An error handler may throw, and no second `endStructure` will come.
  util::with_cleanup(
      [&] {
        // An interrupted read may have stopped before the random index, so its absence then proves
        // nothing.
        errorIf(!interrupted && !seen_.randomIndex && !seen_.headerStatesFooter, Ids::randomIndexPresence,
                "missing random index or non-zero footerPartition in the header partition pack");
      },
      [&] { MXFStructureFilter::endStructure(interrupted); });
}

void MXFStructureValidator::partition(const KLVKey& key, const MXFPartitionPack& pack, std::uint64_t packByteCount) {
  util::assert_true(isPartitionPackKey(key), "MXF structure validator partition start key is partition");
  // This needs the state that the previous event left, so it must come before the assignment to
  // `state_`.
  checkOrder(key);
  state_ = isFooterPartitionKey(key) ? State::inFooter : State::inPartition;
  errorIf(runIn_ != 0 && isGeneralizedPattern(pack.operationalPattern), Ids::invalidRunIn,
          "generalized operational pattern with run-in");
  checkVersion(pack);
  if (locator_) checkOffsets(key, pack, packByteCount);
  checkFields(key, pack);
  // Kept for `endStructure`, where a footer offset in the header pack makes up for a missing
  // random index.
  if (isHeaderPartitionKey(key)) seen_.headerStatesFooter = pack.footerPartition != 0;
  MXFStructureFilter::partition(key, pack, packByteCount);
}

void MXFStructureValidator::endPartition(const KLVKey& key) {
  if (state_ == State::inPartition) {
    util::assert_true(!isFooterPartitionKey(key), "MXF structure validator key is header or body partition");
    state_ = State::afterPartition;
  } else {
    util::assert_true(state_ == State::inFooter, "MXF structure validator in partition");
    util::assert_true(isFooterPartitionKey(key), "MXF structure validator key is footer partition");
    state_ = State::afterFooter;
  }
  MXFStructureFilter::endPartition(key);
}

void MXFStructureValidator::randomIndex(const std::vector<MXFRandomIndexEntry>& entries) {
  // Set even for a misplaced index, so that `endStructure` does not report it as missing too.
  seen_.randomIndex = true;
  // Misplaced means before the first partition or after another random index. An index inside an
  // open partition is no finding but fails the assertion.
  const bool misplaced = state_ == State::started || state_ == State::afterRandomIndex;
  util::assert_true(misplaced || state_ == State::afterPartition || state_ == State::afterFooter,
                    "MXF structure validator before random index");
  errorIf(misplaced, Ids::randomIndexPresence, "unexpected random index");
  state_ = State::afterRandomIndex;
  // `seen_.partitions` is filled only while there is a locator; without one it is empty and would
  // differ from any real index.
  warnIf(locator_ && entries != seen_.partitions, Ids::randomIndexValue, "incorrect random index value");
  MXFStructureFilter::randomIndex(entries);
}

// A body or footer partition may follow a header or body partition. After a footer even a second
// footer is reported, and a partition inside an open one fails the assertion.
void MXFStructureValidator::checkOrder(const KLVKey& key) const {
  const bool isHeader = isHeaderPartitionKey(key);
  switch (state_) {
    case State::started: return errorIf(!isHeader, Ids::partitionOrder, "missing header partition");
    case State::afterPartition: return errorIf(isHeader, Ids::partitionOrder, "unexpected header partition");
    case State::afterFooter: return klvutil::report_error(Ids::partitionOrder, "unexpected partition", errorHandler_);
    case State::afterRandomIndex:
      return klvutil::report_error(Ids::randomIndexPresence, "unexpected partition", errorHandler_);
    default: util::fail_assertion("before partition");
  }
}

void MXFStructureValidator::checkVersion(const MXFPartitionPack& pack) const {
  const auto message = [&](const char* finding) {
    // The inner parentheses build a `std::string` first, since two character pointers cannot be
    // added. Version 1.4 gives "later version - 1.4 (implemented 1.2-1.3)".
    return finding + (" - " + versionText(pack.majorVersion, pack.minorVersion)) + " (implemented " +
           versionText(implementedMajorVersion, earliestMinorVersion) + "-" +
           versionText(implementedMajorVersion, latestMinorVersion) + ")";
  };
  // The first match decides: 256.0 is invalid, 2.0 incompatible, 1.4 only a warning, 1.1 an error,
  // and 1.2 and 1.3 pass silently.
  if (pack.majorVersion > largestVersionNumber || pack.minorVersion > largestVersionNumber) {
    klvutil::report_error(Ids::unsupportedVersion, message("invalid version"), errorHandler_);
  } else if (pack.majorVersion != implementedMajorVersion) {
    klvutil::report_error(Ids::unsupportedVersion, message("incompatible version"), errorHandler_);
  } else if (pack.minorVersion > latestMinorVersion) {
    klvutil::report_warning(Ids::versionLevel, message("later version"), errorHandler_);
  } else if (pack.minorVersion < earliestMinorVersion) {
    klvutil::report_error(Ids::versionLevel, message("earlier version"), errorHandler_);
  }
}

void MXFStructureValidator::checkOffsets(const KLVKey& key, const MXFPartitionPack& pack, std::uint64_t packByteCount) {
  // The locator stands after the pack and its fill, so `packByteCount` must cover both for this to
  // be the start of the partition.
  const auto offset = position() - runIn_ - packByteCount;
  // The first partition is compared with an empty entry, so its pack must state 0 as
  // `previousPartition`.
  const auto previous = seen_.partitions.empty() ? MXFRandomIndexEntry{} : seen_.partitions.back();
  // The previous partition's essence ends where this one starts, and must be added before
  // `bodyOffset` is compared. With the pack at 1000 and pack, header and index of 200, 300 and 100
  // bytes, essence starts at 1600; if the next partition is at 5600, its stream has grown by 4000.
  if (previous.bodySID != 0) seen_.streamOffsets[previous.bodySID] += offset - seen_.essenceStart;

  warnIf(pack.thisPartition != offset, Ids::thisPartitionOffset, "incorrect thisPartition");
  warnIf(pack.previousPartition != previous.byteOffset, Ids::previousPartitionOffset, "incorrect previousPartition");
  checkFooterOffset(key, pack.footerPartition, offset);
  // A body SID met for the first time gets a new map entry of 0, so its first `bodyOffset` must be
  // 0.
  errorIf(pack.bodySID != 0 && pack.bodyOffset != seen_.streamOffsets[pack.bodySID], Ids::bodyOffsetValue,
          "incorrect bodyOffset");

  seen_.essenceStart = offset + packByteCount + pack.headerByteCount + pack.indexByteCount;
  seen_.partitions.push_back({pack.bodySID, offset});
}

// A footer pack must state its own offset, and the last offset stated before it must agree. In
// other packs 0 states nothing and is passed over.
void MXFStructureValidator::checkFooterOffset(const KLVKey& key, std::uint64_t stated, std::uint64_t offset) {
  const auto earlier = seen_.footerPartition;
  if (isFooterPartitionKey(key)) {
    warnIf(stated != offset, Ids::footerPartitionOffset, "incorrect footerPartition");
    warnIf(earlier != 0 && earlier != offset, Ids::footerPartitionOffset, "incorrect previous footerPartition");
  } else if (stated != 0) {
    warnIf(earlier != 0 && earlier != stated, Ids::footerPartitionOffset, "inconsistent footerPartition");
    // The latest value replaces the earlier one even when they differ, so a changed offset is
    // reported once and not again by each later pack that repeats it.
    seen_.footerPartition = stated;
  }
}

void MXFStructureValidator::checkFields(const KLVKey& key, const MXFPartitionPack& pack) const {
  // This also keeps the remainders below from dividing by zero.
  if (pack.kagSize != 0) {
    warnIf(pack.headerByteCount % pack.kagSize != 0, Ids::headerByteCountAlignment,
           "headerByteCount is not a multiple of kagSize");
    warnIf(pack.indexByteCount % pack.kagSize != 0, Ids::indexByteCountAlignment,
           "indexByteCount is not a multiple of kagSize");
  }
  // Either both are zero or neither is.
  warnIf((pack.indexByteCount == 0) != (pack.indexSID == 0), Ids::indexSIDConsistency,
         "inconsistent indexSID and indexByteCount");
  warnIf(pack.bodySID == 0 && pack.bodyOffset != 0, Ids::bodySIDConsistency, "inconsistent bodySID and bodyOffset");
  warnIf(pack.bodySID != 0 && isFooterPartitionKey(key), Ids::bodySIDConsistency, "non-zero bodySID in footer");
}

void MXFStructureValidator::warnIf(bool found, const MXFDiagnosticId& id, std::string_view message) const {
  if (found) klvutil::report_warning(id, message, errorHandler_);
}

void MXFStructureValidator::errorIf(bool found, const MXFDiagnosticId& id, std::string_view message) const {
  if (found) klvutil::report_error(id, message, errorHandler_);
}

// Needs a locator; callers test for one first.
std::uint64_t MXFStructureValidator::position() const { return static_cast<std::uint64_t>(locator_->getPosition()); }

}  // namespace qorm
