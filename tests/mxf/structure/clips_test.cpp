/*
 * Reads whole clips through the run-in skipper, the reader and the splitter, then compares what
 * the recorders caught with known values. Validation is on, so an empty error list means that the
 * splitter's checks found nothing to report.
 */
#include "support/clips.hpp"

#include <fstream>

#include "mxf/structure/splitting.hpp"
#include "support/unseekable_stream.hpp"

namespace qorm {
namespace {

using namespace test;
using testing::ElementsAre;

class MXFStructureClips : public testing::Test, protected Splitting {
 protected:
  MXFStructureClips() : Splitting(true) { body.wanted = false; }
};

TEST_F(MXFStructureClips, ShowTheirPacksAndRandomIndex) {
  readAfterRunIn(std::ifstream(dvClip()));
  EXPECT_THAT(errors.reports, ElementsAre());
  ASSERT_EQ(structure.partitions.size(), 2U);
  const auto& [key, pack, packByteCount] = structure.partitions.front();
  EXPECT_EQ(key, MXFStandardKeys::closedCompleteHeaderPartition);
  // With a KAG size of 512, the pack with its fill takes one unit, the header metadata 4608 / 512
  // = 9 and the index one.
  EXPECT_THAT((std::vector<std::uint64_t>{pack.majorVersion, pack.minorVersion, pack.kagSize, packByteCount,
                                          pack.headerByteCount, pack.indexByteCount, pack.indexSID, pack.bodySID}),
              ElementsAre(1, 3, 512, 512, 4608, 512, 2, 1));
  EXPECT_EQ(pack.footerPartition, 730112U);
  EXPECT_THAT(structure.randomIndexEntries, ElementsAre(MXFRandomIndexEntry{1, 0}, MXFRandomIndexEntry{0, 730112}));
}

TEST_F(MXFStructureClips, KeepTheirBodyOffsetsOverSeveralPartitions) {
  readAfterRunIn(std::ifstream(mpeg2Clip(25)));
  EXPECT_THAT(errors.reports, ElementsAre());
  ASSERT_EQ(structure.partitions.size(), 5U);
  EXPECT_NE(structure.partitions[3].pack.bodyOffset, 0U);
}

TEST_F(MXFStructureClips, AreReadBehindARunIn) {
  readAfterRunIn(UnseekableStream(std::string(1000, '\0') + readFile(mpeg2Clip())));
  EXPECT_EQ(structure.events.front(), "runIn 1000");
  // These are errors and not fatal, so the read goes on to the metadata.
  EXPECT_EQ(errors.reports, std::vector<std::string>(3, "error: generalized operational pattern with run-in"));
  // Positions count from the start of the input: 1000 bytes of run-in and 512 of partition pack.
  EXPECT_EQ(metadata.positions.front(), 1512);
}

TEST_F(MXFStructureClips, MayHaveAnOpenHeader) {
  readAfterRunIn(std::ifstream(streamedMPEG2Clip()));
  EXPECT_THAT(errors.reports, ElementsAre());
  EXPECT_EQ(structure.partitions.at(0).key, MXFStandardKeys::openIncompleteHeaderPartition);
  // An open header may leave the footer offset at 0 without an error.
  EXPECT_EQ(structure.partitions.at(0).pack.footerPartition, 0U);
  EXPECT_EQ(run("mediainfo '--Inform=General;%Format_Settings%' " + quote(streamedMPEG2Clip())), "Open / Incomplete\n");
}

}  // namespace
}  // namespace qorm
