/*
 * Writes small files through the structure coder, reads them back with the splitter and damages
 * them byte by byte. The coder writes packs through the monitor, while metadata and index pass
 * through padders and then, like the essence, through a filter to the same monitor and writer.
 * Calls follow the order of the file: a partition first, then its sections, the random index and
 * the end.
 */
#include "mxf/structure/coder.hpp"

#include <fstream>

#include "klv/emit.hpp"
#include "klv/stream_filter.hpp"
#include "klv/writer.hpp"
#include "mxf/structure/splitting.hpp"
#include "support/media.hpp"
#include "support/unseekable_stream.hpp"

namespace qorm {
namespace {

using namespace test;
using testing::ElementsAre;

class MXFStructureCoderTest : public testing::Test {
 protected:
  // Plays the part of a reader that sends a section as a stream of its own. The local set takes 16
  // + 4 + 2 + 2 + 1 = 25 bytes: key, length in form 0x83, tag, item length and one value byte.
  static void writeSection(KLVHandler& section, const KLVKey& key, const util::Bytes& value) {
    section.startStream(true);
    section.berLengthForm(0x83);
    klvutil::emit_local_set(section, key, {{{0x3C0A, value}}}, 0x83);
    section.endStream(false);
  }

  /// A header with metadata, a body with an index and essence, and a footer.
  std::string writeFile(std::uint32_t kagSize, std::uint64_t headerPackByteCount) {
    MXFPartitionPack header, body, footer;
    header.kagSize = body.kagSize = footer.kagSize = kagSize;
    header.headerByteCount = body.indexByteCount = 4 * kagSize;
    body.indexSID = 2;
    body.bodySID = 1;
    coder.startStructure();
    coder.partition(headerKey, header, headerPackByteCount);
    writeSection(metadata, localSetKey, {'m'});
    coder.partition(bodyKey, body, 0);
    writeSection(index, MXFStandardKeys::indexTableSegment, {'i'});
    writeSection(essence, localSetKey, {'e'});
    coder.partition(footerKey, footer, 0);
    // The coder writes the entries it gathered itself; this one does not turn up in the file.
    coder.randomIndex({{9, 9}});
    coder.endStructure(false);
    return out.str();
  }

  // Each handler points to members declared before it, so the order of declaration matters.
  std::ostringstream out;
  GenericKLVWriter writer{out};
  KLVMonitor monitor{&writer};
  KLVStreamFilter essence{&monitor};
  KLVStreamPadder metadata{&essence}, index{&essence};
  MXFStructureCoder coder{&monitor, &metadata, &index};
};

TEST_F(MXFStructureCoderTest, WritesAFileThatValidates) {
  Splitting s(true);
  s.read(writeFile(512, 1024));
  EXPECT_THAT(s.errors.reports, ElementsAre());
  // The body starts at 1024 + 4 * 512 = 3072 and the footer at 3072 + 512 + 2048 + 25 = 5657.
  EXPECT_THAT(s.structure.randomIndexEntries,
              ElementsAre(MXFRandomIndexEntry{0, 0}, MXFRandomIndexEntry{1, 3072}, MXFRandomIndexEntry{0, 5657}));
  ASSERT_EQ(s.structure.partitions.size(), 3U);
  EXPECT_EQ(s.structure.partitions[0].packByteCount, 1024U);
  EXPECT_EQ(s.structure.partitions[0].pack.footerPartition, 0U);
  EXPECT_EQ(s.structure.partitions[2].packByteCount, 512U);
  EXPECT_EQ(s.metadata.values.front(), 'm');
  EXPECT_EQ(s.index.values.front(), 'i');
  EXPECT_EQ(s.body.values, "e");
  // The random index takes 16 + 4 + 3 * 12 + 4 = 60 bytes.
  EXPECT_EQ(out.str().size(), 5657U + 512 + 60);
}

TEST_F(MXFStructureCoderTest, RefusesInconsistentPacksBeforeWritingThem) {
  // Sets a single field and gives the broken condition. An empty result means that the pack was
  // accepted and written, which moves the next partition on by 512 bytes.
  const auto refusal = [&](const KLVKey& key, std::uint64_t MXFPartitionPack::*field, std::uint64_t value,
                           std::uint64_t packByteCount = 0) {
    MXFPartitionPack pack;
    pack.kagSize = 512;
    pack.*field = value;
    return brokenCondition([&] { coder.partition(key, pack, packByteCount); });
  };
  constexpr auto footer = &MXFPartitionPack::footerPartition;
  EXPECT_EQ(refusal(headerKey, footer, 0), "locator is present");
  coder.startStructure();
  EXPECT_EQ(refusal(headerKey, footer, 1), "");
  // The next partition would start at 512. A body needs its footer beyond that, and a footer must
  // state exactly that offset.
  EXPECT_EQ(refusal(bodyKey, footer, 512), "valid footer partition offset");
  EXPECT_EQ(refusal(footerKey, footer, 513), "valid footer partition offset");
  EXPECT_EQ(refusal(bodyKey, &MXFPartitionPack::headerByteCount, 1), "header byte count is a multiple of KAG size");
  EXPECT_EQ(refusal(bodyKey, &MXFPartitionPack::indexByteCount, 1), "index byte count is a multiple of KAG size");
  EXPECT_EQ(refusal(bodyKey, footer, 0, 1000), "padded length is multiple of alignment");
  EXPECT_EQ(out.str().size(), 512U);
  EXPECT_EQ(refusal(footerKey, footer, 512), "");

  coder.randomIndex({});
  Splitting s(false);
  s.read(out.str());
  EXPECT_EQ(s.structure.partitions.at(1).pack.previousPartition, 0U);
  EXPECT_THAT(s.structure.randomIndexEntries, ElementsAre(MXFRandomIndexEntry{0, 0}, MXFRandomIndexEntry{0, 512}));
}

/// Whatever the bytes, the structure is ended, and an exception follows a fatal report of its message.
void expectReadOrRefused(std::istream&& in, std::size_t damage) {
  Splitting s(true);
  s.body.wanted = false;
  const auto message = thrownMessage<std::runtime_error>([&] { s.reader.read(in, 0); });
  EXPECT_EQ(s.structure.events.back(), message.empty() ? "endStructure 0" : "endStructure 1") << damage;
  EXPECT_THAT(s.errors.reports, testing::Contains("fatal: " + message).Times(message.empty() ? 0U : 1U)) << damage;
}

TEST_F(MXFStructureCoderTest, MakesAFileThatIsReadOrRefusedWhateverTheDamage) {
  // A KAG size of 16 keeps the file short, as each of its bytes costs ten reads.
  const auto bytes = writeFile(16, 0);
  const ScratchFile file("damaged.mxf");
  const auto readEveryWay = [&](const std::string& damaged, std::size_t damage) {
    // Qualified because the fixture's own writeFile hides it.
    test::writeFile(file.path(), damaged);
    expectReadOrRefused(std::ifstream(file.path()), damage);
    expectReadOrRefused(UnseekableStream(damaged, 7), damage);
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    readEveryWay(bytes.substr(0, i), i);
    // A byte 0x83, for instance, becomes 0x82, 0x88, 0x03 and 0x7C, each of them another BER
    // length.
    for (const int flipped : {0x01, 0x0B, 0x80, 0xFF}) {
      auto changed = bytes;
      changed[i] = static_cast<char>(changed[i] ^ flipped);
      readEveryWay(changed, i);
    }
  }
}

}  // namespace
}  // namespace qorm
