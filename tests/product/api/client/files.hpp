/*
 * Builds MXF files in memory through the public writer, and shares the keys and text helpers that
 * the tests need for them. A SmallFile drives the writer in file order and runs its callback while
 * the header partition is open; metadataFile and essenceFile just fill in the pack and that
 * callback. Copier joins a reader to a writer: it registers itself as the reader's handlers,
 * forwards the events to the writer, and puts alignment calls around the items of the body.
 */
#pragma once

// Files made through the public writer.

#include <functional>

#include <qorm/qorm.hpp>

#include "support/clips.hpp"
#include "support/error_recorder.hpp"
#include "support/expect.hpp"
#include "support/reading.hpp"
#include "support/watched_stream.hpp"

namespace qorm::test {

inline constexpr auto unvalidated = QormValidationMode::NONE;
inline constexpr auto headerKey = MXFStandardKeys::closedCompleteHeaderPartition;
inline constexpr auto footerKey = MXFStandardKeys::closedCompleteFooterPartition;
inline constexpr auto pictureKey = "06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.05.00"_ul;
inline constexpr auto soundKey = pictureKey.with(12, 0x16);
inline constexpr auto xmlKey = "06.0E.2B.34.01.01.01.05.03.01.02.20.01.00.00.00"_ul;
inline constexpr auto fillKey = "06.0E.2B.34.01.01.01.01.03.01.02.10.01.00.00.00"_ul;

inline std::string textOf(util::ByteSpan bytes) { return {bytes.begin(), bytes.end()}; }

inline const std::uint8_t* dataOf(const std::string& text) { return util::as_bytes(text.data(), text.size()).data(); }

// The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
inline std::size_t occurrences(const std::string& text, const std::string& word) {
  std::size_t count = 0;
  for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

/// A fresh copy of the model of `hdClip`.
inline std::shared_ptr<Preface> hdModel() {
  // The recorder is declared before the reader because the reader gets an unowned pointer to it
  // and must be destroyed first.
  MetadataRecorder recorder;
  const auto reader = createQormRandomReader(openFile(hdClip()), unvalidated);
  reader->setMetadataHandler(unowned(recorder));
  reader->readMetadata(0);
  return recorder.kept.preface();
}

inline void sendMetadata(QormMetadataHandler& handler, const std::shared_ptr<MetadataRoot>& root,
                         const std::vector<std::string>& packets = {}) {
  handler.startMetadata();
  handler.model({root});
  for (const auto& packet : packets) handler.xmlMetadata(dataOf(packet), packet.size());
  handler.endMetadata();
}

/// A header partition with whatever its `content` sends, and an empty footer.
struct SmallFile {
  void sendTo(QormWriter& writer) const {
    auto& structure = *writer.getStructureHandler();
    structure.startStructure();
    structure.partition(headerKey, pack, 0);
    content(writer);
    structure.endPartition(headerKey);
    structure.partition(footerKey, {}, 0);
    structure.endPartition(footerKey);
    structure.randomIndex({});
    structure.endStructure(false);
  }

  std::string bytes() const {
    const auto stream = streamOf();
    // The writer is a temporary, destroyed at the end of this statement, so it is gone before the
    // text is taken from the stream.
    sendTo(*createQormWriter(stream));
    return stream->str();
  }

  MXFPartitionPack pack;
  // Sends nothing, so that a default SmallFile is two empty partitions and a random index.
  std::function<void(QormWriter&)> content = [](QormWriter&) {};
};

inline SmallFile metadataFile(std::shared_ptr<MetadataRoot> root, std::vector<std::string> packets = {}) {
  SmallFile file;
  file.pack.kagSize = 512;
  file.pack.headerByteCount = 8192;
  // The captures are copies, so the file may outlive the arguments, but the root is still shared:
  // a later change to the model shows in bytes().
  file.content = [=](QormWriter& writer) { sendMetadata(*writer.getMetadataHandler(), root, packets); };
  return file;
}

/// Its elements go into the file as they are, whatever their kind.
inline SmallFile essenceFile(std::vector<std::pair<KLVKey, std::string>> elements) {
  SmallFile file;
  file.pack.bodySID = 1;
  file.content = [=](QormWriter& writer) {
    for (const auto& [key, value] : elements) {
      writer.getGCEssenceHandler()->pictureElement(key, dataOf(value), value.size());
    }
  };
  return file;
}

/// Passes a file of ffmpeg's from a reader to a writer, and restores the fill of its body, which a reader drops.
class Copier : public DullMXFStructureHandler, public MetadataRecorder, public ContainerRecorder, SDTICPRecorder {
 public:
  explicit Copier(QormWriter& writer) : writer_(writer) {}

  void copy(const std::filesystem::path& path) {
    const auto reader = createQormReader(openFile(path), unvalidated);
    reader->setStructureHandler(unowned(*this));
    reader->setMetadataHandler(unowned(*this));
    reader->setIndexHandler(unowned(*writer_.getIndexHandler()));
    reader->setGCStructureHandler(unowned(*this));
    // SDTICPRecorder is a private base, so the conversion to its interface must happen here,
    // inside the class; naming the template argument keeps it out of unowned.
    reader->setSDTICPSystemHandler(unowned<MXFSDTICPSystemHandler>(*this));
    reader->setGCEssenceHandler(unowned(*this));
    reader->read();
  }

  std::uint64_t headerGrowth = 0;
  std::function<void(const std::shared_ptr<Preface>&)> edit = [](const auto&) {};

 private:
  void startStructure() override { writer_.getStructureHandler()->startStructure(); }
  void endStructure(bool interrupted) override { writer_.getStructureHandler()->endStructure(interrupted); }
  void partition(const KLVKey& key, const MXFPartitionPack& pack, std::uint64_t packByteCount) override {
    // Zeros stay zero, since they mean no metadata and a footer position not yet known. With a
    // growth of 512, a header byte count of 8192 becomes 8704.
    auto grown = pack;
    if (grown.headerByteCount != 0) grown.headerByteCount += headerGrowth;
    if (grown.footerPartition != 0) grown.footerPartition += headerGrowth;
    writer_.getStructureHandler()->partition(key, grown, packByteCount);
  }
  void randomIndex(const std::vector<MXFRandomIndexEntry>& entries) override {
    writer_.getStructureHandler()->randomIndex(entries);
  }

  // The writer gets its start and end of metadata from sendMetadata, as the reader's own are not
  // forwarded. A first root that is no Preface reaches edit as null.
  void model(const MXFMetadataModel& roots) override {
    edit(std::dynamic_pointer_cast<Preface>(roots.at(0)));
    sendMetadata(*writer_.getMetadataHandler(), roots.at(0));
  }

  void start(std::uint64_t) override { body().start(512); }
  void end() override { body().end(); }
  // Opens an aligned item that packageMetadata closes, so the two events must come in pairs and in
  // this order.
  void systemMetadata(const MXFSDTICPSystemMetadata& metadata) override {
    body().startAlignedItem(0);
    writer_.getSDTICPSystemHandler()->systemMetadata(metadata);
  }
  void packageMetadata(const MXFGCLocalItems& items) override {
    writer_.getSDTICPSystemHandler()->packageMetadata(items);
    body().endAlignedItem();
  }
  void pictureElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) override {
    body().startAlignedItem(0);
    writer_.getGCEssenceHandler()->pictureElement(key, data, size);
    body().endAlignedItem();
  }
  void soundElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) override {
    pictureElement(key, data, size);
  }

  MXFGCStructureHandler& body() { return *writer_.getGCStructureHandler(); }

  QormWriter& writer_;
};

}  // namespace qorm::test
