/*
 * Runs the sequential and the random reader over whole MXF files, some with a few bytes changed,
 * and checks which findings validation reports. A `Pass` gathers what a reader delivers in shared
 * recorders, which outlive the reader and are queried afterwards. `validate` reads an unchanged
 * file twice, with and without validation, so that a check which disturbs the events shows up. The
 * tests that change bytes edit the file in a string and read it from memory. The random reader is
 * driven call by call on an empty `Pass`.
 */
#include <algorithm>
#include <sstream>

#include <qorm/mxf/body/diagnostics.hpp>
#include <qorm/mxf/metadata/sets/picture_descriptor.hpp>
#include <qorm/product/api/random_reader.hpp>
#include <qorm/product/api/reader.hpp>
#include <qorm/product/validation/diagnostics.hpp>

#include "support/body_recorders.hpp"
#include "support/clips.hpp"
#include "support/error_recorder.hpp"
#include "support/expect.hpp"
#include "support/metadata_recorder.hpp"
#include "support/model_recorder.hpp"
#include "support/structure_recorder.hpp"

namespace qorm::test {
namespace {

using testing::Contains;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::Not;
using Mode = QormValidationMode::Enum;
using Reports = std::vector<std::string>;

/// What a reader delivers and finds.
struct Pass {
  Pass() = default;
  /// Reads `file` from front to back.
  Pass(const std::string& file, Mode mode) {
    attachTo(createQormReader(std::make_shared<std::istringstream>(file), mode))->read();
  }

  template <class Reader>
  std::shared_ptr<Reader> attachTo(std::shared_ptr<Reader> reader) const {
    reader->setErrorHandler(errors);
    reader->setStructureHandler(structure);
    reader->setMetadataHandler(metadata);
    reader->setIndexHandler(index);
    reader->setSDTICPSystemHandler(system);
    reader->setGCStructureHandler(container);
    reader->setGCEssenceHandler(container);
    return reader;
  }

  // Findings are not part of the tuple, since they differ between validation modes while the
  // delivery must not.
  auto events() const {
    return std::tuple(structure->events, metadata->events, index->segments.size(), system->events, system->packs,
                      container->events, container->elements);
  }

  std::size_t count(const std::string& report) const {
    return static_cast<std::size_t>(std::ranges::count(errors->reports, report));
  }

  // `ids` and `reports` of the error recorder run in parallel, so the index of an identifier also
  // finds its text. Findings keep the order in which they were reported.
  Reports about(std::initializer_list<MXFDiagnosticId> ids) const {
    Reports found;
    for (std::size_t i = 0; i < errors->ids.size(); ++i) {
      if (std::ranges::count(ids, errors->ids[i]) != 0) found.push_back(errors->reports[i]);
    }
    return found;
  }

  std::shared_ptr<ErrorRecorder> errors = std::make_shared<ErrorRecorder>();
  std::shared_ptr<StructureRecorder> structure = std::make_shared<StructureRecorder>();
  std::shared_ptr<MetadataRecorder> metadata = std::make_shared<MetadataRecorder>();
  std::shared_ptr<IndexRecorder> index = std::make_shared<IndexRecorder>();
  std::shared_ptr<SDTICPRecorder> system = std::make_shared<SDTICPRecorder>();
  std::shared_ptr<ContainerRecorder> container = std::make_shared<ContainerRecorder>();
};

/// Also checks that the client gets the same events as without validation.
Pass validate(const std::filesystem::path& path, Mode mode = Mode::STANDARD) {
  const auto file = readFile(path);
  Pass pass(file, mode);
  EXPECT_TRUE(pass.events() == Pass(file, Mode::NONE).events());
  // Two passes that deliver nothing would also compare equal, so some essence must have arrived.
  EXPECT_FALSE(pass.container->elements.empty());
  return pass;
}

TEST(ValidatingFiles, D10AndDVMustBeOfVersion1_2) {
  const auto d10 = clip("d10_4x24.mxf", d10Arguments + "-c:a pcm_s24le -d10_channelcount 4 -f mxf_d10");
  const auto pass = validate(d10);
  EXPECT_EQ(pass.count("error: unsupported MXF version"), 2U);
  EXPECT_THAT(pass.errors->reports, Not(Contains(ContainsRegex("channelCount|quantizationBits"))));
  EXPECT_EQ(validate(dvClip()).count("error: unsupported MXF version"), 2U);
}

TEST(ValidatingFiles, MPEG2LacksOptionalProperties) {
  const auto pass = validate(clip(
      "two_tracks.mxf", pictureAndToneInput + toneInput + "-map 0 -map 1 -map 2 -t 1 -c:v mpeg2video -c:a pcm_s24le"));
  using namespace QormDiagnosticIds;
  EXPECT_EQ(pass.about({OperationalPattern, EssenceContainer, PartitionOrder, PartitionStatus, FooterPartition,
                        RandomIndex, KLVAlignment, HeaderByteCount, BodySID, IndexSID, MXFVersion}),
            Reports{});
  EXPECT_EQ(pass.count("warning: missing PictureDescriptor.signalStandard"), 1U);
  EXPECT_EQ(pass.count("warning: missing PictureDescriptor.captureGamma"), 1U);
  EXPECT_EQ(pass.count("warning: missing MPEGVideoDescriptor.singleSequence"), 1U);
  // The clip has two sound tracks, hence two reports here against one for each picture property.
  EXPECT_EQ(pass.count("warning: missing AES3AudioDescriptor.channelStatusDataMode"), 2U);

  const auto& reports = pass.errors->reports;
  // The index of the report is also the index of its position. The finding on an absent property
  // is placed at the end of the descriptor that lacks it.
  const auto report = std::ranges::find(reports, "warning: missing PictureDescriptor.captureGamma");
  const auto picture = findDescriptor<PictureDescriptor>(*pass.metadata->kept.preface());
  EXPECT_EQ(pass.errors->positions.at(static_cast<std::size_t>(report - reports.begin())), picture->getEndStreampos());
}

TEST(ValidatingFiles, AVCEndsWithEssenceAndHasNoAS11Grid) {
  const auto standard = validate(avcClip());
  EXPECT_EQ(standard.count("error: last body partition pack has non-zero bodySID value"), 1U);
  EXPECT_EQ(standard.count("error: unsupported KAG value"), 0U);
  const auto as11 = validate(avcClip(), Mode::AS11);
  EXPECT_EQ(as11.count("error: unsupported KAG value"), as11.structure->partitions.size());
}

TEST(ValidatingFiles, OPAtomIsNotSupported) {
  const auto pass = validate(
      clip("vc3_atom.mxf",
           "-f lavfi -i testsrc2=s=1920x1080:r=25 -t 0.08 -c:v dnxhd -b:v 36M -pix_fmt yuv422p -f mxf_opatom"));
  EXPECT_EQ(pass.count("error: unsupported operationalPattern value"), pass.structure->partitions.size() + 1);
  EXPECT_EQ(pass.count("error: unexpected body partition"), 1U);
}

TEST(ValidatingFiles, FindsOneChangedSystemItem) {
  auto file = readFile(mpeg2Clip());
  // Captures `file` by reference, so each call reads the bytes as they are by then. The first call
  // shows that the unchanged file draws none of these findings.
  const auto findings = [&] {
    using namespace QormDiagnosticIds;
    return Pass(file, Mode::STANDARD).about({ContinuityCount, UserStamp, UserStampDiscontinuity, SystemItem});
  };
  EXPECT_EQ(findings(), Reports{});

  const auto key = "06.0E.2B.34.02.05.01.01.0D.01.03.01.04.01.01.00"_ul.bytes;
  // The 20 bytes skipped are the 16 of the key and 4 of the length, so the offsets below count
  // from the start of the value. Behind the last pack there is no later one to be compared with
  // the changed values, so each raised byte brings one finding.
  const auto lastPack = file.rfind(std::string(key.begin(), key.end())) + 20;
  constexpr std::size_t continuityLowByte = 6, stampSeconds = 42;
  ++file[lastPack + continuityLowByte];
  ++file[lastPack + stampSeconds];
  EXPECT_THAT(findings(), ElementsAre("warning: unexpected MXFSDTICPSystemMetadata.continuityCount",
                                      "warning: timecode discontinuity detected, expected user stamp '00:00:00:24', "
                                      "actual '00:00:01:24'"));
}

TEST(ValidatingFiles, TheRandomReaderFindsTheSameAndKnowsWhereItStarts) {
  auto file = readFile(mpeg2Clip());
  const auto indexEditRate = fromHex("3F0B 0008 00000019 00000001");
  // The pattern is a tag, a length and the rational 25/1. Offset 7 is past two bytes of tag, two
  // of length and three of the numerator, so the low byte turns from 25 into 50.
  file.at(file.find(std::string(indexEditRate.begin(), indexEditRate.end())) + 7) = 50;
  const Pass sequential(file, Mode::STANDARD);
  EXPECT_EQ(sequential.count("error: unexpected indexEditRate value"), 1U);

  const Pass pass;
  const auto reader = pass.attachTo(createQormRandomReader(std::make_shared<std::istringstream>(file), Mode::STANDARD));
  reader->readStructure();
  reader->readMetadata(0);
  reader->readIndex(0, false);
  // The clip has 25 edit units. From 12 to the end makes 13, and from 3 on another 9, which gives
  // the 22 packs. Neither run starts at 0 and the second goes back, yet this must not add a
  // finding.
  reader->readEditUnits(0, 12, -1);
  reader->readEditUnits(0, 3, 9);
  EXPECT_EQ(pass.system->packs.size(), 22U);
  // The two readers may meet the parts of the file in a different order, so the order of the
  // findings is not compared.
  EXPECT_THAT(pass.errors->reports, testing::UnorderedElementsAreArray(sequential.errors->reports));
}

TEST(ValidatingFiles, SegmentsThatPlaceAnEditUnitTwiceAreFoundAndNotReadBy) {
  auto file = readFile(longClip());
  // Tag and length of a segment's start position. The eight bytes after the second occurrence are
  // overwritten by eight zeros, so the file keeps its length and what follows stays where the
  // index places it.
  const auto startTag = fromHex("3F0C 0008");
  const std::string tag(startTag.begin(), startTag.end());
  // The second segment claims to begin at edit unit 0, as if it were the first.
  file.replace(file.find(tag, file.find(tag) + 1) + tag.size(), 8, 8, '\0');
  const Reports overlap{
      "error: overlapping index table segments - an earlier segment of indexSID 2 places edit units 0 to 251 "
      "elsewhere"};
  EXPECT_EQ(Pass(file, Mode::STANDARD).about({QormDiagnosticIds::IndexSegmentOverlap}), overlap);

  const Pass random;
  const auto reader =
      random.attachTo(createQormRandomReader(std::make_shared<std::istringstream>(file), Mode::STANDARD));
  reader->readIndex(0, false);
  EXPECT_EQ(random.about({QormDiagnosticIds::IndexSegmentOverlap}), overlap);
  // Edit unit 251 is the last that both segments claim, and 252 the first outside the overlap.
  // That the first pack recorded has the count 252 shows that the refused call delivered none.
  EXPECT_EQ(brokenCondition([&] { reader->readEditUnit(0, 251); }), "consistent index segments");
  reader->readEditUnit(0, 252);  // which only the first segment covers
  EXPECT_EQ(random.system->packs.at(0).continuityCount, 252U);
}

TEST(ValidatingFiles, TheRandomReaderGivesNoEditUnitThatTheIndexPlacesAsSeveral) {
  auto file = readFile(mpeg2Clip());
  const auto key = "06.0E.2B.34.02.05.01.01.0D.01.03.01.04.01.01.00"_ul.bytes;
  file[file.find(std::string(key.begin(), key.end())) + 5] = 0x04;  // so edit unit 0 begins with another key
  const Pass pass;
  const auto reader = pass.attachTo(createQormRandomReader(std::make_shared<std::istringstream>(file), Mode::STANDARD));
  // The read stops at edit unit 0, so one opening is recorded. Reading from 1 to the end adds the
  // other 24, which makes 25.
  EXPECT_THROW(reader->readAllEditUnits(0), std::runtime_error);
  EXPECT_EQ(std::ranges::count(pass.container->events, '('), 1);
  EXPECT_EQ(pass.about({MXFDiagnosticIds::gcEditUnitStart}).size(), 1U);
  reader->readEditUnits(0, 1, -1);
  EXPECT_EQ(std::ranges::count(pass.container->events, '('), 25);
}

}  // namespace
}  // namespace qorm::test
