/*
 * Checks that the readers stay usable after a handler has thrown, after the stream has failed and
 * after handlers were exchanged in mid-operation. Readers puts the three readers over one watched
 * stream and lists their operations; Hooked routes events to one replaceable callback, with which
 * a test throws or swaps handlers at a chosen moment. The two exhaustive tests move the point of
 * failure forward until a run ends without reaching it, and after each run expectUsable reads the
 * clip again with a fresh recorder.
 */
#include "files.hpp"

namespace qorm::test {
namespace {

/// Calls `hook` at every event of every kind.
struct Hooked : MXFStructureHandler,
                QormMetadataHandler,
                MXFIndexHandler,
                MXFGCStructureHandler,
                SDTICPRecorder,
                MXFGCEssenceHandler,
                ErrorHandler {
  void runIn(std::uint64_t) override { hook(); }
  void startStructure() override { hook(); }
  void endStructure(bool) override { hook(); }
  void partition(const KLVKey&, const MXFPartitionPack&, std::uint64_t) override { hook(); }
  void endPartition(const KLVKey&) override { hook(); }
  void randomIndex(const std::vector<MXFRandomIndexEntry>&) override { hook(); }
  void startMetadata() override { hook(); }
  void endMetadata() override { hook(); }
  void model(const MXFMetadataModel&) override { hook(); }
  MXFMetadataModelSize modelSize(const MXFMetadataModel&, std::uint8_t) override { return {}; }
  void xmlMetadata(const std::uint8_t*, std::uint64_t) override { hook(); }
  void start() override { hook(); }
  void start(std::uint64_t) override { hook(); }
  void end() override { hook(); }
  void indexTableSegment(const MXFIndexTableSegment&) override { hook(); }
  void startEditUnit() override { hook(); }
  void endEditUnit() override { hook(); }
  void startElement() override {}
  void endElement() override {}
  void startPaddedItem(std::uint64_t) override {}
  void endPaddedItem() override {}
  void startAlignedItem(std::uint64_t) override {}
  void endAlignedItem() override {}
  void systemMetadata(const MXFSDTICPSystemMetadata&) override { hook(); }
  void packageMetadata(const MXFGCLocalItems&) override { hook(); }
  bool wantsEssence(const KLVKey&, std::uint64_t, std::uint8_t*&) override {
    hook();
    return true;
  }
  void pictureElement(const KLVKey&, const std::uint8_t*, std::uint64_t) override { hook(); }
  void soundElement(const KLVKey&, const std::uint8_t*, std::uint64_t) override { hook(); }
  void dataElement(const KLVKey&, const std::uint8_t*, std::uint64_t) override {}
  void compoundElement(const KLVKey&, const std::uint8_t*, std::uint64_t) override {}
  void berLengthForm(std::uint8_t) override { hook(); }
  void setLocator(Locator*) override { hook(); }
  void startStream() override { hook(); }
  void endStream() override { hook(); }
  void warning(const MXFDiagnosticId&, const std::string&) override { hook(); }
  void error(const MXFDiagnosticId&, const std::string&) override { hook(); }
  void fatal(const MXFDiagnosticId&, const std::string&) override { hook(); }

  std::function<void()> hook = [] {};
};

/// The three readers over one stream.
struct Readers {
  void attach(const std::shared_ptr<Hooked>& client) const {
    for (QormReaderSetup* reader : std::initializer_list<QormReaderSetup*>{sequential.get(), random.get()}) {
      attachSections(*reader, client);
      reader->setGCStructureHandler(client);
      reader->setSDTICPSystemHandler(client);
      reader->setGCEssenceHandler(client);
    }
    attachSections(*partial, client);
  }

  // A template, because the partial reader is passed as its own type and the others as
  // QormReaderSetup.
  static void attachSections(auto& reader, const std::shared_ptr<Hooked>& client) {
    reader.setStructureHandler(client);
    reader.setMetadataHandler(client);
    reader.setIndexHandler(client);
    reader.setErrorHandler(client);
  }

  // The operations capture this, so the list must not outlive the object.
  std::vector<std::function<void()>> operations() const {
    return {[this] { random->readStructure(); },
            [this] { random->readMetadata(0); },
            [this] { random->readIndex(0, false); },
            [this] { random->readAllEditUnits(0); },
            [this] { partial->readPartition(0); },
            [this] { partial->readRandomIndex(); },
            [this] {
              // The sequential reader starts wherever the stream stands, and the others have moved
              // it. The error bits go first, since seekg does nothing on a failed stream.
              stream->clear();
              stream->seekg(0);
              sequential->read();
            }};
  }

  void readAll() const {
    for (const auto& operation : operations()) operation();
  }

  /// Whatever went before, each reader must now deliver the whole clip.
  void expectUsable() const {
    stream->clear();
    attach(nullptr);
    Recording found;
    found.attachTo(random);
    found.attachTo(partial);
    found.attachTo(sequential);
    readAll();
    // The random and the sequential reader deliver three partitions each, the partial one just the
    // header. For the same reason there are three models but two index segments.
    EXPECT_EQ(found.structure.partitions.size(), 3U + 1 + 3);
    EXPECT_EQ(found.metadata.kept.models.size(), 3U);
    EXPECT_EQ(found.index.segments.size(), 2U);
    // Two readers deliver the body: 0.08 s at 25 frames a second is two edit units, each with a
    // picture and a sound.
    EXPECT_EQ(found.body.elements.size(), 2U * 4);
  }

  // Comes first, because the initialisers of the readers below use it.
  std::shared_ptr<WatchedStream> stream = std::make_shared<WatchedStream>(
      readFile(clip("tiny.mxf", "-f lavfi -i testsrc2=s=32x32:r=25 " + toneInput + "-t 0.08 -c:v mpeg2video")));
  std::shared_ptr<QormReader> sequential = createQormReader(stream, QormValidationMode::STANDARD);
  std::shared_ptr<QormRandomReader> random = createQormRandomReader(stream, QormValidationMode::STANDARD);
  std::shared_ptr<QormPartialReader> partial = createQormPartialReader(stream);
};

TEST(Recovery, AfterAHandlerHasThrownAtAnyEvent) {
  // Has no base class, so a catch of std::exception can't take it for a failure of the reader.
  struct Refusal {};
  int failing = 0;
  for (bool thrown = true; thrown && !HasFailure(); ++failing) {
    SCOPED_TRACE(failing);
    const Readers readers;
    const auto client = std::make_shared<Hooked>();
    int events = 0;
    client->hook = [&] {
      if (events++ == failing) throw Refusal();
    };
    readers.attach(client);
    try {
      readers.readAll();
    } catch (const Refusal&) {
    }
    // Judged by the count and not by the catch, so that a throw which a reader swallowed counts
    // too. Were there 60 events, rounds 0 to 59 would throw and round 60 would end the loop.
    thrown = events > failing;
    readers.expectUsable();
    EXPECT_EQ(client.use_count(), 1);
  }
  EXPECT_GT(failing, 50);
}

TEST(Recovery, AfterTheStreamHasFailedAtAnyRead) {
  int failing = 0;
  // Most reads are of the items of sets, which all fail alike.
  for (bool failed = true; failed && !HasFailure(); failing += failing < 200 ? 1 : 7) {
    SCOPED_TRACE(failing);
    const Readers readers;
    readers.attach(std::make_shared<Hooked>());
    readers.stream->failingRead = failing;
    thrownMessage<std::runtime_error>([&] { readers.readAll(); });
    failed = readers.stream->reads > failing;
    // In the last round the chosen read still lies ahead and would otherwise fail inside
    // expectUsable.
    readers.stream->failingRead.reset();
    readers.expectUsable();
  }
  EXPECT_GT(failing, 200);
}

TEST(Recovery, AnOperationKeepsTheHandlersThatItBeganWith) {
  const Readers readers;
  for (const auto& operation : readers.operations()) {
    auto client = std::make_shared<Hooked>();
    const std::weak_ptr watched = client;
    int events = 0;
    client->hook = [&] {
      readers.attach(nullptr);
      ASSERT_FALSE(watched.expired());
      ++events;
    };
    // exchange empties the local pointer, so from here on the readers alone own the client; once
    // the hook has detached it, just the running operation can keep it alive.
    readers.attach(std::exchange(client, nullptr));
    operation();
    EXPECT_GT(events, 1);
    EXPECT_TRUE(watched.expired());
  }
}

TEST(Recovery, AFailedReadStillEndsTheContainer) {
  const auto stream = std::make_shared<WatchedStream>(readFile(hdClip()));
  Recording found;
  const auto reader = found.attachTo(createQormRandomReader(stream, unvalidated));
  // The scan is done beforehand, so that the failing read, some hundred reads further on, falls
  // into the body.
  reader->initialize(false);
  stream->failingRead = stream->reads + 100;
  EXPECT_THROW(reader->readAllEditUnits(0), klvutil::parse_error);
  // The class [^a] rules out a second start, whose letter a it can't match.
  EXPECT_THAT(found.body.events, testing::MatchesRegex("start [^a]* end"));
}

TEST(Recovery, AKLVFilterSeesTheFileAndIsLeftWithoutAHandler) {
  struct PackCounter : DullKLVFilter {
    bool startFixedLengthPack(const KLVKey& key, std::uint64_t length) override {
      packs += isPartitionPackKey(key);
      return DullKLVFilter::startFixedLengthPack(key, length);
    }
    int packs = 0;
  };
  const auto bytes = SmallFile().bytes();
  // Ten bytes off the end damage the random index, which comes after both partition packs; the
  // count stays two while the read fails.
  for (const std::size_t cut : {0U, 10U}) {
    PackCounter filter;
    const auto reader = createQormReader(streamOf(bytes.substr(0, bytes.size() - cut)), unvalidated);
    dynamic_cast<QormReaderImpl&>(*reader).setKLVFilter(unowned(filter));
    EXPECT_EQ(thrownMessage<klvutil::parse_error>([&] { reader->read(); }).empty(), cut == 0);
    EXPECT_EQ(filter.packs, 2);
    EXPECT_EQ(brokenCondition([&] { filter.getHandler(); }), "handler is present");
  }
}

}  // namespace
}  // namespace qorm::test
