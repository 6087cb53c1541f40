#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <qorm/mxf/body/container/handlers.hpp>
#include <qorm/mxf/body/index/segment.hpp>
#include <qorm/mxf/body/system/sdticp.hpp>

namespace qorm::test {

/// Records generic-container events as one line of words: "start ( pack set picture sound ) end", where the brackets
/// enclose an edit unit. It keeps the essence elements.
class ContainerRecorder : public MXFGCStructureHandler, public MXFGCSystemHandler, public MXFGCEssenceHandler {
 public:
  // Filled by position in `keep`, so the order of the members matters there.
  struct Element {
    bool operator==(const Element&) const = default;

    std::string kind;
    KLVKey key;
    std::uint64_t size;
    std::string value;  ///< Empty if the data was null.
  };

  void start(std::uint64_t) override { record("start"); }
  void end() override { record("end"); }
  void startEditUnit() override { record("("); }
  void endEditUnit() override { record(")"); }
  void startElement() override { record("<"); }
  void endElement() override { record(">"); }
  void startPaddedItem(std::uint64_t length) override { record("padded" + std::to_string(length)); }
  void endPaddedItem() override { record("/padded"); }
  void startAlignedItem(std::uint64_t alignment) override { record("aligned" + std::to_string(alignment)); }
  void endAlignedItem() override { record("/aligned"); }

  // The questions `wantsSystem` and `wantsEssence` leave no trace in `events`, and neither does
  // `berLengthForm`; just what is delivered does.
  bool wantsSystem(const KLVKey&) override { return wanted; }
  void systemLocalSet(const KLVKey& key, const MXFGCLocalItems& items) override {
    record("set");
    // Pushed together with the items, so `setKeys[i]` belongs to `sets[i]`. For packs the key is
    // dropped.
    setKeys.push_back(key);
    sets.push_back(items);
  }
  void systemFixedLengthPack(const KLVKey&, const util::Bytes& value) override {
    record("pack");
    packs.push_back({value});
  }
  void systemVariableLengthPack(const KLVKey&, const std::vector<util::Bytes>& items) override {
    record("variablePack");
    packs.push_back(items);
  }

  bool wantsEssence(const KLVKey&, std::uint64_t, std::uint8_t*& buffer) override {
    // Set even when the element is declined. A null `essenceBuffer` offers the caller no memory to
    // read into.
    buffer = essenceBuffer;
    return wanted;
  }
  void pictureElement(const KLVKey& k, const std::uint8_t* d, std::uint64_t n) override { keep("picture", k, d, n); }
  void soundElement(const KLVKey& k, const std::uint8_t* d, std::uint64_t n) override { keep("sound", k, d, n); }
  void dataElement(const KLVKey& k, const std::uint8_t* d, std::uint64_t n) override { keep("data", k, d, n); }
  void compoundElement(const KLVKey& k, const std::uint8_t* d, std::uint64_t n) override { keep("compound", k, d, n); }
  void berLengthForm(std::uint8_t form) override { forms.push_back(form); }

  /// The values of the elements of one kind.
  std::vector<std::string> values(const std::string& kind) const {
    std::vector<std::string> found;
    for (const auto& element : elements) {
      if (element.kind == kind) found.push_back(element.value);
    }
    return found;
  }

  // Answers for system items and essence alike; set to false, the recorder declines both.
  bool wanted = true;
  // Not owned: a test that sets it must keep the memory alive, and large enough, while elements
  // are read.
  std::uint8_t* essenceBuffer = nullptr;

  std::string events;
  std::vector<KLVKey> setKeys;
  std::vector<MXFGCLocalItems> sets;
  std::vector<std::vector<util::Bytes>> packs;  ///< A fixed-length pack is one item.
  std::vector<Element> elements;
  std::vector<std::uint8_t> forms;

 private:
  // The space goes in front of every event but the first, so the string can be compared without
  // trimming.
  void record(const std::string& event) { events += (events.empty() ? "" : " ") + event; }
  void keep(const char* kind, const KLVKey& key, const std::uint8_t* data, std::uint64_t size) {
    record(kind);
    // The size is kept even if the data is null: null data of 5 bytes gives size 5 and an empty
    // value, which tells it apart from an empty element of size 0.
    elements.push_back({kind, key, size, data ? std::string(util::as_chars(data), size) : ""});
  }
};

/// Keeps the segments that it is given.
class IndexRecorder : public MXFIndexHandler {
 public:
  void start() override { ++starts; }
  void end() override { ++ends; }
  void indexTableSegment(const MXFIndexTableSegment& segment) override { segments.push_back(segment); }

  int starts = 0;
  int ends = 0;
  std::vector<MXFIndexTableSegment> segments;
};

/// Records the names of SDTI-CP events ("system", "package", ..., "control") and keeps what they carry.
class SDTICPRecorder : public MXFSDTICPSystemHandler {
 public:
  void systemMetadata(const MXFSDTICPSystemMetadata& metadata) override {
    events.push_back("system");
    packs.push_back(metadata);
  }
  void packageMetadata(const MXFGCLocalItems& items) override { keep("package", items); }
  void pictureMetadata(const MXFGCLocalItems& items) override { keep("picture", items); }
  void soundMetadata(const MXFGCLocalItems& items) override { keep("sound", items); }
  void dataMetadata(const MXFGCLocalItems& items) override { keep("data", items); }
  void controlData(std::uint32_t tag, const util::Bytes& value) override { keep("control", {{tag, value}}); }

  std::vector<std::string> events;
  // System metadata goes here and the other parts into `sets`, so their indexes differ from those
  // in `events`: after "system", "package", "picture", the package items are `sets[0]`.
  std::vector<MXFSDTICPSystemMetadata> packs;
  std::vector<MXFGCLocalItems> sets;

 private:
  // Control data arrives as a tag and a value and is wrapped as a list of one item, so it can
  // share `sets` with the other parts.
  void keep(const char* event, const MXFGCLocalItems& items) {
    events.push_back(event);
    sets.push_back(items);
  }
};

}  // namespace qorm::test
