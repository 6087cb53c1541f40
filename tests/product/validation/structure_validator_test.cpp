/*
 * Plays made-up sequences of partitions into the structure validator and compares its reports with
 * the expected ones. A `File` describes a whole sequence, and `play` turns it into handler calls,
 * so the same sequence can go to the validator and straight to a recorder. Comparing the two
 * recordings shows that the validator passes events on unchanged, even for a faulty file. Further
 * tests cover reusing one validator for a second file and calling it out of order.
 */
#include "product/validation/structure_validator.hpp"

#include "support/structure_recorder.hpp"
#include "validating.hpp"

namespace qorm::test {
namespace {

using namespace MXFEssenceLabels;
using testing::ElementsAre;
using testing::IsEmpty;

// All three are closed and complete, so the partition status draws no warning unless a row uses
// `openHeader`.
constexpr auto header = MXFStandardKeys::closedCompleteHeaderPartition;
constexpr auto body = MXFStandardKeys::closedCompleteBodyPartition;
constexpr auto footer = MXFStandardKeys::closedCompleteFooterPartition;

struct Partition {
  KLVKey key;
  std::uint32_t bodySID = 0;
  std::uint32_t indexSID = 0;
  std::uint64_t headerByteCount = 0;
};

// Many rows fill this by position, so reordering the fields changes their meaning without an error
// where the types still fit. `{avc, plain, Mode::STANDARD, 2, 1024}` sets the minor version to 2
// and the KAG to 1024 and leaves the rest at the defaults.
struct File {
  KLVKey container;
  std::vector<Partition> partitions;
  Mode mode = Mode::STANDARD;
  std::uint16_t minorVersion = 3;
  std::uint32_t kagSize = 512;
  // A multiple of the default KAG of 512. The row that sets 500 instead draws the alignment error.
  std::uint64_t packByteCount = 1024;
  bool randomIndex = true;
  bool interrupted = false;
};

// Takes the handler interface, so a validator and a bare recorder can be given identical calls.
// The order matters: the validator accepts a partition or the random index just between
// partitions, hence an `endPartition` for each `partition`.
void play(const File& file, MXFStructureHandler& handler) {
  handler.runIn(8);
  handler.startStructure();
  for (const auto& partition : file.partitions) {
    MXFPartitionPack pack;
    pack.minorVersion = file.minorVersion;
    pack.kagSize = file.kagSize;
    pack.bodySID = partition.bodySID;
    pack.indexSID = partition.indexSID;
    pack.headerByteCount = partition.headerByteCount;
    pack.essenceContainers = {file.container};
    // The proxy container comes with an operational pattern of its own; the other containers are
    // played as OP1a.
    pack.operationalPattern =
        file.container == kmProxyContainer ? kmProxyOperationalPattern : MXFStandardKeys::op1aMultiTrack;
    handler.partition(partition.key, pack, file.packByteCount);
    handler.endPartition(partition.key);
  }
  if (file.randomIndex) handler.randomIndex({{1, 2}});
  handler.endStructure(file.interrupted);
}

struct StructureValidation : Validation {
  explicit StructureValidation(Mode validationMode = Mode::STANDARD) : Validation(validationMode) {
    validator.setErrorHandler(errors.get());
  }

  StructureRecorder client;
  // Built after `client` and the base's `cross`, both of which it is constructed with.
  QormStructureValidator validator{client, cross, mode};
};

TEST(QormStructureValidator, ChecksTheLayoutThatTheEssenceCallsFor) {
  constexpr auto avc = avcByteStreamContainer;
  constexpr auto hevc = hevcByteStreamContainer;
  constexpr auto mpeg = mpegVideoContainer;
  constexpr auto d10 = d10Container50At625;
  constexpr auto openHeader = MXFStandardKeys::openIncompleteHeaderPartition;
  const std::string kag = "error: unsupported KAG value";
  const std::string version = "error: unsupported MXF version";
  const std::string wrongBody = "error: unexpected bodySID value";
  const std::string wrongIndex = "error: unexpected indexSID value";
  const std::string unexpectedBody = "error: unexpected body partition";
  const std::string alternate = "error: body partition packs should alternate between essence and index";
  const std::string open = "warning: open or incomplete partition status";
  const std::vector<Partition> plain{{header}, {footer}};
  const std::vector<Partition> allInHeader{{header, 2, 1}, {footer}};
  // The body partitions hold essence alone, then essence and index, then index alone. Dropping the
  // index from the second draws an indexSID error in STANDARD, while `mode4` accepts a file whose
  // first body partition has the index and whose second has none.
  const std::vector<Partition> segmented{{header}, {body, 1, 0}, {body, 1, 2}, {body, 0, 2}, {footer}};

  // Faults of a pack are reported per partition: `segmented` has five, so a KAG of 512 draws five
  // errors in AS11, and `plain` with a wrong version and KAG draws both errors twice. What is
  // missing at the end counts just for a file that ran to its end: a lone header without a random
  // index draws two errors for that, but none once `interrupted` is set.
  const std::pair<File, Reports> cases[] = {
      {{avc, segmented}, {}},
      {{avc, segmented, Mode::AS11}, Reports(5, kag)},
      {{avc, segmented, Mode::RESTRICTED_AVC, 3, 1}, {}},
      {{avc, plain, Mode::STANDARD, 2, 1024}, {version, kag, version, kag}},
      {{avc, {{header}, {body, 1, 0}, {body, 1, 0}, {body, 0, 2}, {footer}}}, {wrongIndex}},
      {{avc, {{header}, {body, 1, 2}, {body, 1, 0}, {body, 0, 2}, {footer}}, mode4}, {}},
      {{avc, {{header}, {body, 1, 2}, {footer}}},
       {"error: non-zero indexSID value", "error: last body partition pack has non-zero bodySID value"}},
      {{avc, {{header}, {body}, {body, 0, 1}, {footer, 0, 2}}},
       {"error: only final body partition pack should have a zero bodySID", wrongIndex}},
      {{avc, {{header, 2, 1}, {body}, {footer}}}, {unexpectedBody}},
      {{avcNALContainer, {{header, 1, 2}, {footer}}},
       {"warning: unexpected bodySID value", "warning: unexpected indexSID value",
        "error: AVC essence container is not frame wrapped byte stream"}},
      {{hevcNALContainer, plain}, {"error: HEVC essence container is not frame wrapped byte stream"}},
      {{hevc, {{header}, {body, 2}, {body, 0, 1}, {body, 3}, {body, 0, 1}, {footer}}, Mode::STANDARD, 3, 0}, {}},
      {{hevc, {{header}, {body, 2}, {body, 2}, {body, 1, 1}, {body, 0, 1}, {body, 0, 1}, {footer}}},
       {alternate, "error: body partition packs should contain essence or index but not both", alternate}},
      {{mpeg, {{header, 0, 0, 5242368}, {body, 2, 1}, {body, 2}, {footer, 0, 3}}, Mode::STANDARD, 2, 1024}, {}},
      {{mpeg, {{header, 0, 0, 5242369}, {body, 2, 0, 1}, {body}, {footer}, {footer}}},
       {"error: unsupported headerByteCount value", "warning: non-zero headerByteCount value", wrongBody,
        "error: unexpected footer partition"}},
      {{.container = mpeg, .partitions = {{header}}, .packByteCount = 500, .randomIndex = false},
       {"error: incorrect KLV alignment", "error: missing footer partition", "error: missing random index"}},
      {{.container = mpeg, .partitions = {{openHeader}}, .randomIndex = false, .interrupted = true}, {open}},
      {{mpeg, {{body, 2}}}, {}},
      {{.container = d10, .partitions = allInHeader, .mode = Mode::AS11, .minorVersion = 2, .randomIndex = false}, {}},
      {{d10, {{header}, {body}, {footer, 0, 1}}, Mode::STANDARD, 2},
       {wrongBody, wrongIndex, unexpectedBody, "warning: non-zero indexSID value"}},
      {{dvContainer625, {{openHeader, 2, 1}, {footer, 0, 1}}}, {version, open, version}},
      {{dvContainer625, {{footer, 0, 1}}, Mode::STANDARD, 2}, {}},
      {{brevanRawContainer, {{header, 2, 1}, {body}, {footer, 0, 3}}}, {unexpectedBody, wrongIndex}},
      {{rztaContainer, plain, Mode::STANDARD, 2, 256}, {version, kag, version, kag}},
      {{vc3Container, {{header}, {body}, {footer}}, Mode::STANDARD, 2, 1}, {unexpectedBody}},
      {{kmProxyContainer, plain, Mode::STANDARD, 2, 0}, {}},
      {{kmProxyContainer, plain}, {kag, kag}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(&row - cases);
    StructureValidation validation(row.first.mode);
    play(row.first, validation.validator);
    EXPECT_EQ(validation.take(), row.second);
    // A recorder without a validator in front gives the expected events, so they need not be
    // written out per row.
    StructureRecorder direct;
    play(row.first, direct);
    EXPECT_EQ(validation.client.events, direct.events);
  }
}

TEST(QormStructureValidator, StartsEachPassAfresh) {
  StructureValidation validation;
  play({d10Container50At625, {{header, 2, 1}, {footer}}, Mode::STANDARD, 2}, validation.validator);
  // A footer with indexSID 1 is clean here but draws a warning in the D-10 row of the table above,
  // so a container remembered from the first pass would show up as a report.
  play({dvContainer625, {{footer, 0, 1}}, Mode::STANDARD, 2}, validation.validator);
  EXPECT_THAT(validation.take(), IsEmpty());
}

TEST(QormStructureValidator, RefusesEventsInTheWrongOrder) {
  StructureValidation validation;
  auto& validator = validation.validator;
  validator.startStructure();
  // A refused call leaves the state as it was: the partition that follows is still accepted, and
  // after it both a second partition and the random index are refused because the first has not
  // ended.
  EXPECT_EQ(brokenCondition([&] { validator.endPartition(header); }), "valid state change, leaving MXF partition");
  validator.partition(header, {}, 0);
  EXPECT_EQ(brokenCondition([&] { validator.partition(header, {}, 0); }), "valid state change, entering MXF partition");
  EXPECT_EQ(brokenCondition([&] { validator.randomIndex({}); }), "valid state, between MXF partitions");
  // The three refused calls must not have reached the client.
  EXPECT_THAT(validation.client.events, ElementsAre("startStructure", "partition header"));
}

}  // namespace
}  // namespace qorm::test
