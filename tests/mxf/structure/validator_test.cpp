/*
 * Plays a small four-partition MXF file to MXFStructureValidator and compares the reported
 * diagnostics, in order, with the expected ones. A test hands expectFindings() a function that
 * alters a few values of a sound File, and File::validate() turns the result into events while a
 * locator gives the stream position. The next handler must still receive the partitions and the
 * random index, whatever was reported. The last test calls the validator by hand and expects calls
 * out of order to break a condition, which is not the same as a diagnostic.
 */
#include "mxf/structure/validator.hpp"

#include <functional>

#include <qorm/mxf/structure/diagnostics.hpp>

#include "mxf/structure/splitting.hpp"

namespace qorm {
namespace {

using namespace test;
namespace Ids = MXFDiagnosticIds;

/// A sound structure, until a test changes it: a header, two bodies and a footer, 4,096 bytes apart.
struct File {
  File() {
    for (std::uint64_t i = 0; i < packs.size(); ++i) {
      packs[i].kagSize = 512;
      packs[i].thisPartition = i * 4096;
      packs[i].previousPartition = i == 0 ? 0 : (i - 1) * 4096;
      packs[i].footerPartition = 3 * 4096;
    }
    packs[1].bodySID = packs[2].bodySID = 1;
    packs[1].headerByteCount = packs[1].indexByteCount = 1024;
    packs[1].indexSID = 2;
    // The second body partition continues stream 1, so its offset is the amount held by the first:
    // 4096 bytes less a 512-byte pack and 2048 bytes of header and index leave 1536.
    packs[2].bodyOffset = 4096 - 512 - 2048;
  }

  ErrorRecorder validate() const {
    StructureRecorder next;
    ErrorRecorder errors;
    InputLocator locator;
    MXFStructureValidator validator(&next);
    validator.setErrorHandler(&errors);
    if (located) validator.setLocator(&locator);
    validator.runIn(static_cast<std::uint64_t>(runIn));
    locator.setPosition(runIn);
    validator.startStructure();
    for (std::size_t i = 0; i < packs.size(); ++i) {
      if (i == earlyRandomIndex) validator.randomIndex(randomIndex);
      // The position is where the pack ends. With the size of 512 passed below, partition i starts
      // at runIn + i * 4096, while the offsets stated in the packs leave the run-in out.
      locator.setPosition(runIn + static_cast<std::streamoff>(i * 4096 + 512));
      validator.partition(keys[i], packs[i], 512);
      validator.endPartition(keys[i]);
    }
    if (!randomIndex.empty()) validator.randomIndex(randomIndex);
    validator.endStructure(interrupted);
    EXPECT_EQ(next.partitions.size(), packs.size());
    EXPECT_EQ(next.randomIndexEntries, randomIndex);
    return errors;
  }

  std::array<KLVKey, 4> keys{headerKey, bodyKey, bodyKey, footerKey};
  std::array<MXFPartitionPack, 4> packs;
  std::vector<MXFRandomIndexEntry> randomIndex{{0, 0}, {1, 4096}, {1, 8192}, {0, 12288}};
  std::optional<std::size_t> earlyRandomIndex;  ///< Sends another before this partition.
  std::streamoff runIn = 0;
  bool located = true;
  bool interrupted = false;
};

using Finding = std::pair<MXFDiagnosticId, std::string>;

void expectFindings(const std::function<void(File&)>& change, const std::vector<Finding>& expected) {
  File file;
  change(file);
  const auto errors = file.validate();
  std::vector<Finding> findings;
  for (std::size_t i = 0; i < errors.ids.size(); ++i) findings.emplace_back(errors.ids[i], errors.reports[i]);
  EXPECT_EQ(findings, expected);
}

TEST(MXFStructureValidator, ChecksTheVersion) {
  const auto version = [](std::uint16_t majorVersion, std::uint16_t minorVersion) {
    return [=](File& f) {
      std::tie(f.packs[0].majorVersion, f.packs[0].minorVersion) = std::pair(majorVersion, minorVersion);
    };
  };
  expectFindings(version(1, 3), {});
  expectFindings(version(1, 4), {{Ids::versionLevel, "warning: later version - 1.4 (implemented 1.2-1.3)"}});
  expectFindings(version(1, 1), {{Ids::versionLevel, "error: earlier version - 1.1 (implemented 1.2-1.3)"}});
  expectFindings(version(2, 0), {{Ids::unsupportedVersion, "error: incompatible version - 2.0 (implemented 1.2-1.3)"}});
  expectFindings(version(1, 256), {{Ids::unsupportedVersion, "error: invalid version - 1.256 (implemented 1.2-1.3)"}});
}

TEST(MXFStructureValidator, ChecksStatedOffsetsAgainstActualOnes) {
  // Only this pack is reported. The next one's previousPartition of 4096 still passes, as it is
  // held against the real position and not against the stated 4097.
  expectFindings([](File& f) { ++f.packs[1].thisPartition; },
                 {{Ids::thisPartitionOffset, "warning: incorrect thisPartition"}});
  expectFindings([](File& f) { f.packs[0].previousPartition = 1; },
                 {{Ids::previousPartitionOffset, "warning: incorrect previousPartition"}});
  expectFindings([](File& f) { f.packs[3].footerPartition = 0; },
                 {{Ids::footerPartitionOffset, "warning: incorrect footerPartition"}});
  // 12289 is reported twice: it differs from the 12288 of the packs before it, and then from the
  // place where the footer is found.
  expectFindings([](File& f) { ++f.packs[2].footerPartition; },
                 {{Ids::footerPartitionOffset, "warning: inconsistent footerPartition"},
                  {Ids::footerPartitionOffset, "warning: incorrect previous footerPartition"}});
  const Finding bodyOffset{Ids::bodyOffsetValue, "error: incorrect bodyOffset"};
  expectFindings([](File& f) { f.packs[1].bodyOffset = 1; }, {bodyOffset});
  // This is 2^64 - 512, a multiple of kagSize, so there is no alignment warning. Together with the
  // 1024 index bytes it exceeds 64 bits, and a single bodyOffset error must come of it.
  expectFindings([](File& f) { f.packs[1].headerByteCount = ~511ULL; }, {bodyOffset});
  const Finding randomIndex{Ids::randomIndexValue, "warning: incorrect random index value"};
  expectFindings([](File& f) { f.randomIndex.pop_back(); }, {randomIndex});
  // Stream 7 is new here, so an offset of 1536 is wrong for it, and the random index still lists
  // 8192 under stream 1.
  expectFindings([](File& f) { f.packs[2].bodySID = 7; }, {bodyOffset, randomIndex});
  expectFindings([](File& f) { f.located = false, f.packs[1].thisPartition = 1, f.randomIndex.pop_back(); }, {});
}

TEST(MXFStructureValidator, ChecksTheFieldsOfEachPack) {
  expectFindings([](File& f) { f.packs[3].headerByteCount = f.packs[3].indexByteCount = 1; },
                 {{Ids::headerByteCountAlignment, "warning: headerByteCount is not a multiple of kagSize"},
                  {Ids::indexByteCountAlignment, "warning: indexByteCount is not a multiple of kagSize"},
                  {Ids::indexSIDConsistency, "warning: inconsistent indexSID and indexByteCount"}});
  // With a kagSize of 0 there is no multiple to test against, so the odd count passes.
  expectFindings([](File& f) { f.packs[3].headerByteCount = 1, f.packs[3].kagSize = 0; }, {});
  expectFindings([](File& f) { f.packs[0].bodyOffset = f.packs[0].indexSID = 1; },
                 {{Ids::indexSIDConsistency, "warning: inconsistent indexSID and indexByteCount"},
                  {Ids::bodySIDConsistency, "warning: inconsistent bodySID and bodyOffset"}});
  // The index entry changes along with the pack; otherwise a random index finding would join this
  // one.
  expectFindings([](File& f) { f.packs[3].bodySID = f.randomIndex[3].bodySID = 7; },
                 {{Ids::bodySIDConsistency, "warning: non-zero bodySID in footer"}});

  constexpr auto op1a = "06.0E.2B.34.04.01.01.01.0D.01.02.01.01.01.09.00"_ul;
  expectFindings([&](File& f) { f.runIn = 8, f.packs[0].operationalPattern = op1a; },
                 {{Ids::invalidRunIn, "error: generalized operational pattern with run-in"}});
  // One byte of the label differs, which takes the pattern out of the generalized ones, and the
  // same run-in passes.
  expectFindings([&](File& f) { f.runIn = 8, f.packs[0].operationalPattern = op1a.with(12, 0x10); }, {});
}

TEST(MXFStructureValidator, ChecksTheOrderOfPartitionsAndRandomIndex) {
  expectFindings([](File& f) { std::swap(f.keys[0], f.keys[1]); },
                 {{Ids::partitionOrder, "error: missing header partition"},
                  {Ids::partitionOrder, "error: unexpected header partition"}});
  // The pack is emptied because a footer with a bodySID would add a finding of its own. The early
  // footer is accepted; the partition after it is the unexpected one.
  expectFindings([](File& f) { f.located = false, f.keys[2] = footerKey, f.packs[2] = {}; },
                 {{Ids::partitionOrder, "error: unexpected partition"}});
  // Four partitions follow the early index, yet an unexpected partition is reported once, and the
  // regular index at the end adds nothing.
  expectFindings([](File& f) { f.located = false, f.earlyRandomIndex = 0; },
                 {{Ids::randomIndexPresence, "error: unexpected random index"},
                  {Ids::randomIndexPresence, "error: unexpected partition"}});

  // The random index may be missing as long as the header states where the footer is. Clearing
  // both gives the error, unless the structure was interrupted.
  const auto unlisted = [](File& f) { f.randomIndex.clear(), f.packs[0].footerPartition = 0; };
  expectFindings([](File& f) { f.randomIndex.clear(); }, {});
  expectFindings([&](File& f) { unlisted(f), f.interrupted = true; }, {});
  expectFindings(unlisted, {{Ids::randomIndexPresence,
                             "error: missing random index or non-zero footerPartition in the header partition pack"}});
}

TEST(MXFStructureValidator, RefusesEventsOutOfOrder) {
  DullMXFStructureHandler next;
  MXFStructureValidator validator(&next);
  const auto expectRefusal = [](const std::string& condition, auto action) {
    EXPECT_EQ(brokenCondition(action), "MXF structure validator " + condition);
  };
  EXPECT_EQ(brokenCondition([&] { validator.partition(headerKey, {}, 0); }), "before partition");
  validator.runIn(8);
  expectRefusal("state is before run-in", [&] { validator.runIn(8); });
  // A run-in of 8 was announced, but no locator shows the stream there, so the start is refused.
  // Ending the structure as interrupted makes a new start possible, this time without a run-in.
  expectRefusal("correct runIn", [&] { validator.startStructure(); });
  validator.endStructure(true);
  validator.startStructure();
  expectRefusal("state is before start", [&] { validator.startStructure(); });
  expectRefusal("in partition", [&] { validator.endPartition(headerKey); });
  expectRefusal("partition start key is partition", [&] { validator.partition(itemKey, {}, 0); });
  validator.partition(headerKey, {}, 0);
  expectRefusal("key is header or body partition", [&] { validator.endPartition(footerKey); });
  expectRefusal("before random index", [&] { validator.randomIndex({}); });
}

}  // namespace
}  // namespace qorm
