// Files of every format from the driver, files from ffmpeg, and header metadata with every property of every set.

#include <qorm/qorm.hpp>

#include "seeds/seeds.hpp"
#include "support/clips.hpp"
#include "support/essence.hpp"
#include "support/factory_round_trip.hpp"
#include "support/mp4_boxes.hpp"
#include "support/reading.hpp"
#include "target.hpp"

namespace qorm::fuzz {
namespace {

using test::mp4::u16;
using test::mp4::u24;
using test::mp4::u32;

std::string element(const KLVKey& key, const std::string& value) {
  return textOf(key.bytes) + '\x83' + u24(value.size()) + value;
}

/// Whether the element's item type (SMPTE ST 379-1) is sound of a content package or of the generic container.
bool holdsSound(const KLVKey& key) { return key[12] == 0x06 || key[12] == 0x16; }

/// The default layout without its reserves, and with elements of a few bytes.
class TinyConfiguration : public QormDefaultDriverConfiguration {
 public:
  void setQormSource(std::shared_ptr<QormSource> source) override {
    QormDefaultDriverConfiguration::setQormSource(source);
    elements_ = QormDefaultDriverConfiguration::getEssenceElements();
    // A picture whose size the descriptor fixes keeps the room that it needs, and so does sound, which holds the
    // samples of its edit unit.
    const auto fixedSize = test::fixedPictureSize(*source->getMasterMetadata());
    for (auto& element : elements_) {
      if ((fixedSize && element.size >= *fixedSize) || holdsSound(element.key)) continue;
      element.size = element.cbe || source->isCBE() ? 192 : 1;
    }
  }
  const std::vector<QormEssenceElement>& getEssenceElements() const override { return elements_; }

  std::uint32_t getKAGSize() const override { return 1; }
  std::uint32_t getPartitionPackByteCount() const override { return 256; }
  std::uint32_t getSystemItemByteCount() const override { return 256; }
  std::uint32_t getIndexSegmentByteCount() const override { return 512; }
  std::uint64_t getIndexByteCount(std::uint64_t segments) const override {
    return QormDefaultDriverConfiguration::getIndexByteCount(segments) == 0 ? 0 : segments + 256;
  }
  std::uint64_t getHeaderMetadataByteCount(const KLVKey& key, QormMetadataHandler& handler) override {
    if (QormDefaultDriverConfiguration::getHeaderMetadataByteCount(key, handler) == 0) return 0;
    const auto [primerSize, setsSize] = handler.modelSize(getMetadataModel(nullptr), 0x83);
    return primerSize + setsSize + 400;
  }
  bool shouldCreateNewIndexSegment(const QormSource::Buffer&, std::int64_t editUnits) override { return editUnits > 1; }

  MXFMetadataModel getMetadataModel(const std::shared_ptr<MXFUIDGenerator>& generator) override {
    auto model = QormDefaultDriverConfiguration::getMetadataModel(generator);
    if (programme) appendQormAS11Metadata(std::dynamic_pointer_cast<Preface>(model.front()), programme);
    return model;
  }

  std::shared_ptr<QormAS11Metadata> programme;

 private:
  std::vector<QormEssenceElement> elements_;
};

std::shared_ptr<test::FrameSource> tinySource(const std::shared_ptr<QormDefaultMetadata>& record) {
  // Pictures whose size the descriptor fixes are large, so such a file holds one.
  const auto fixedSize = test::fixedPictureSize(*record);
  record->duration = fixedSize ? 1 : 3;
  if (record->essenceFormat != QormEssenceFormats::d10) test::setSound(*record, {1}, record->quantizationBits);
  auto source = std::make_shared<test::FrameSource>(record, test::Frames{test::noise(fixedSize.value_or(140))});
  source->ancData = test::noise(24);
  if (record->maxGOP > 1) {
    source->frames = test::packetsOf(*test::encodedStream(*record, 3));
    for (auto& frame : source->frames) frame = pictureHeaders(frame);
  }
  return source;
}

std::shared_ptr<QormAS11Metadata> programme(const std::wstring& shimName) {
  auto record = std::make_shared<QormDefaultAS11Metadata>();
  record->shimName = shimName;
  record->programmeTitle = L"A";
  record->segments = {{1, 2, 0, 1}, {2, 2, 2, 1}};
  record->utf8TextData = "<a/>";
  record->prefaceLabels = {test::primariesBT709};
  return record;
}

std::vector<std::string> drivenFiles() {
  using enum QormPictureFormat;
  std::vector records{test::wellFilledRecord(QormEssenceFormats::d10), test::avcIntraRecord(),
                      test::studioProfileRecord(), test::wellFilledRecord(AVC, QormSoundFormat::AAC)};
  for (const auto picture : {DV, MPEGHD, BrevanRaw, AVC, VC3, ProRes, Uncompressed, RZTA, HEVC}) {
    records.push_back(
        test::wellFilledRecord(picture, records.size() % 2 ? QormSoundFormat::BWF : QormSoundFormat::AES3));
    records.back()->ancData = picture == MPEGHD || picture == VC3;
    if (picture == BrevanRaw) records.back()->sampledSize = {2048, 1080};
    // The fuzzer cuts inputs at 1 MiB: an 8-bit picture leaves the file whole.
    if (picture == Uncompressed) records.back()->componentDepth = 8;
  }

  records.front()->xmlMetadata = "<a/>";
  for (const bool xyz : {false, true}) {
    auto& record = *records.emplace_back(test::studioProfileRecord());
    record.rgb = !xyz;
    record.xyz = xyz;
    record.subsampling = {1, 1};
    record.xmlMetadata = "<a/>";
  }
  records.push_back(test::wellFilledRecord(RZTA));
  records.back()->luts = {{1, 2}, {3}};

  std::vector<std::string> files;
  const auto configuration = std::make_shared<TinyConfiguration>();
  for (const auto& record : records) {
    const auto source = tinySource(record);
    files.push_back(test::driven(source, configuration));
    if (record->maxGOP <= 1) continue;
    source->segmented = true;
    record->duration = -1;
    files.push_back("run-in" + test::driven(source, configuration));
  }
  for (const auto* shimName : {L"UK DPP HD", L"Other"}) {
    configuration->programme = programme(shimName);
    files.push_back(test::driven(tinySource(test::avcIntraRecord(QormSoundFormat::BWF)), configuration));
  }
  return files;
}

std::vector<std::string> filesOfFFmpeg() {
  const std::string picture = "-f lavfi -i color=s=32x32:r=25:d=0.12 ";
  const std::string sound = "-f lavfi -i sine=r=48000:d=0.02 -c:a pcm_s16le ";
  std::vector<std::string> files;
  for (const auto& arguments :
       {picture + sound + "-c:v mpeg2video -bf 1", picture + "-c:v libx264 -f mxf - >", sound + "-f mxf_opatom"}) {
    files.push_back(test::readFile(test::clip("seed.mxf", arguments)));
  }
  return files;
}

void collectSetFactories(MXFMetadataFactory& factory, std::vector<MetadataRootFactory*>& found) {
  if (auto* registry = dynamic_cast<MXFMetadataModelFactory*>(&factory)) {
    for (const auto& member : registry->getFactories()) collectSetFactories(*member, found);
  } else {
    found.push_back(&dynamic_cast<MetadataRootFactory&>(factory));
  }
}

/// Codes sets by hand, since the writer refuses references that lead nowhere.
class HeaderBuilder {
 public:
  HeaderBuilder() {
    std::vector<MetadataRootFactory*> factories;
    collectSetFactories(*registry_, factories);
    for (auto* factory : factories) fullSets.emplace(factory->getSetKey(), test::makeFullSet(*factory));
  }

  /// Adds the object and all that it owns, each with a value for every property that is no reference.
  void addFilled(const std::shared_ptr<const MetadataRoot>& object) {
    const auto& reference = *object;
    registry_->canCode(typeid(reference));
    auto [set, children] = registry_->code(object);
    set.properties.erase(MXFPseudoPropertyKeys::propertyOrderHint);
    set.properties.erase(MXFPseudoPropertyKeys::primedSetOrderHint);
    registry_->canParse(set.setKey);
    for (const auto& property : fullSets.at(set.setKey).properties) {
      if (registry_->parse({set.setKey, {property}}).second.empty()) set.properties.insert(property);
    }
    add(set);
    for (const auto& child : children) addFilled(child);
  }

  void add(const MXFPrimedSet& set) {
    std::string items;
    for (const auto& [label, value] : set.properties) {
      items += u16(tags_.emplace(label, 0x8000 + tags_.size()).first->second) + u16(value.size()) + textOf(value);
    }
    sets_ += element(set.setKey, items);
  }

  /// A file of a header partition with the sets added since the last call, and then `body`.
  std::string takeFile(const std::vector<KLVKey>& essenceContainers, const std::string& body = {}) {
    std::string primer = u32(tags_.size()) + u32(18);
    for (const auto& [label, tag] : std::exchange(tags_, {})) primer += u16(tag) + textOf(label.bytes);
    const auto metadata = element(MXFStandardKeys::primerPack, primer) + std::exchange(sets_, {}) +
                          element("06.0E.2B.34.01.01.01.01.03.01.02.10.01.00.00.00"_ul, std::string(300, '\0'));
    MXFPartitionPack pack;
    pack.headerByteCount = metadata.size();
    pack.bodySID = 2;
    pack.essenceContainers = essenceContainers;
    return element(MXFStandardKeys::closedCompleteHeaderPartition, textOf(util::encode(pack))) + metadata + body;
  }

  std::map<KLVKey, MXFPrimedSet> fullSets;

 private:
  std::shared_ptr<MXFMetadataModelFactory> registry_ = createQormDefaultMetadataFactory();
  std::map<KLVKey, std::size_t> tags_;
  std::string sets_;
};

/// What a writer makes of `events` in a body.
std::string bodyOf(auto events) {
  const auto stream = test::streamOf();
  const auto writer = createQormWriter(stream);
  MXFPartitionPack pack;
  pack.bodySID = 2;
  writer->getStructureHandler()->startStructure();
  writer->getStructureHandler()->partition(MXFStandardKeys::closedCompleteHeaderPartition, pack, 0);
  const auto start = stream->str().size();
  events(*writer);
  return stream->str().substr(start);
}

void sendProxyItems(QormWriter& writer) {
  writer.getKMProxySystemHandler()->proxyMetadata(2, {1, 2});
  writer.getKMProxySystemHandler()->proxyMetadata(0, {3});
}

void sendWholeSystemItem(QormWriter& writer) {
  auto& system = *writer.getSDTICPSystemHandler();
  const MXFGCLocalItems items{{0x88, {1}}};
  system.systemMetadata({.systemMetadataBitmap = 0x7F, .essenceContainer = {}});
  system.packageMetadata(items);
  system.pictureMetadata(items);
  system.soundMetadata(items);
  system.dataMetadata(items);
  system.controlData(1, {2});
}

/// Codings that no writer here uses: a universal set, a wrapper, a label, an element that is longer than the file, and
/// packs and sets with each width of tag and length.
std::vector<std::string> unusualElements() {
  const auto system = "06.0E.2B.34.02.53.01.01.0D.01.03.01.14.02.01.00"_ul;
  const auto dark = system.with(8, 0x0E);
  const auto picture = "06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.05.00"_ul;
  std::vector elements{element(dark.with(5, 0x01), element(dark.with(5, 0x01), element(picture, "a"))),
                       element(dark.with(4, 0x03).with(5, 0x01), "a") + textOf(dark.with(4, 0x04).bytes),
                       textOf(picture.bytes) + '\x84' + u32(1 << 24) + "a"};
  for (const int coding : {0x04, 0x24, 0x44, 0x64, 0x03, 0x23, 0x1B, 0x7B}) {
    for (const auto& key : {dark, system, system.with(12, 0x04).with(13, 0x01)}) {
      elements.push_back(element(key.with(5, static_cast<std::uint8_t>(coding)), std::string(40, '\0')));
    }
  }
  return elements;
}

std::vector<std::string> fullHeaders(const std::vector<std::string>& files) {
  HeaderBuilder builder;
  std::vector<std::string> headers;
  const auto addFilled = [&](const std::shared_ptr<Preface>& preface, const std::string& body) {
    builder.addFilled(preface);
    headers.push_back(builder.takeFile(preface->getEssenceContainers(), body));
  };
  for (const auto& file : files) {
    if (!file.starts_with("run-in")) addFilled(test::Recording(test::streamOf(file)).metadata.kept.preface(), {});
  }
  addFilled(createQormMetadataModel(test::wellFilledRecord(QormEssenceFormats::kmProxy), nullptr, {}),
            bodyOf(sendProxyItems));
  addFilled(createQormMetadataModel(test::avcIntraRecord(), nullptr, {}), bodyOf(sendWholeSystemItem));

  for (auto [key, set] : builder.fullSets) {
    set.properties[MXFStandardKeys::MetadataRoot::instanceUID.ul] = util::encode(MXFUID());
    builder.add(set);
  }
  headers.push_back(builder.takeFile({}));
  for (const auto& elements : unusualElements()) headers.push_back(builder.takeFile({}, elements));
  return headers;
}

void addKeys(Seeds& seeds, const std::string& target, const std::string& content) {
  const std::string prefix = "\x06\x0E\x2B\x34";
  for (auto at = content.find(prefix); at != content.npos; at = content.find(prefix, at + 1)) {
    seeds.addWord(target, content.substr(at, 16));
  }
}

}  // namespace

void addMXFSeeds(Seeds& seeds) {
  auto files = drivenFiles();
  const auto headers = fullHeaders(files);
  for (const auto& file : filesOfFFmpeg()) files.push_back(file);

  for (const auto& file : files) {
    for (int kind = 0; kind < 5; ++kind) {
      seeds.add("reader", file, {kind, kind, 0, kind});
      seeds.add("random_reader", file, {kind, 0, kind, kind, kind, 0, 0, 0, 1, 2, 2});
      for (int partition = 0; partition < 3; ++partition) seeds.add("rewriter", file, {partition, kind, partition});
    }
    for (const auto* target : {"reader", "random_reader", "rewriter"}) addKeys(seeds, target, file);
  }
  for (const auto& header : headers) {
    for (int mode = 1; mode < 4; ++mode) seeds.add("reader", header, {mode});
    if (header.size() < 1000) seeds.add("random_reader", header);
    if (header.size() < 1000) seeds.add("reader", header, {0, 1});
    addKeys(seeds, "reader", header);
  }
}

void addPackageMetadataSeeds(Seeds& seeds) {
  const std::string target = "package_metadata";
  const auto add = [&](const std::string& content, const std::vector<int>& choices = {}) {
    seeds.add(target, content, choices);
    addKeys(seeds, target, content);
  };
  seeds.addWord(target, std::string(separator));
  add(textOf(createQormPackageKLVMetadata(std::string("_RecStart"))));
  add(textOf(createQormPackageKLVMetadata(L"\U0001F3AC")) + std::string(separator) +
          textOf(test::numberedUMID(1).bytes),
      {0, 0, klvMetadataTag ^ umidMetadataTag});

  const auto coded = [](const std::shared_ptr<MetadataRoot>& object) {
    const auto set = std::dynamic_pointer_cast<AcquisitionMetadataObject>(object);
    return textOf(createMXFAcquisitionMetadataModelCoder()->code({set}).front().second);
  };
  MXFAcquisitionMetadataModelFactory registry;
  for (const auto& member : registry.getFactories()) {
    add(coded(member->parse(test::makeFullSet(dynamic_cast<MetadataRootFactory&>(*member))).first));
  }
  using namespace UDAMSetIdentifiers;
  for (const auto& kind : {UDAMFamilyA.key, UDAMFamilyB.key, UDAMFamilyC.key, UDAMFamilyD.key, UDAMFamilyE.key,
                           UDAMSingle1, UDAMSingle4, UDAMSingle7}) {
    const auto set = UserDefinedAcquisitionMetadata::create();
    set->setUDAMSetIdentifier(kind);
    const auto bytes = coded(set);
    add(element(util::decode<KLVKey>(util::as_bytes(bytes.data(), 16)), bytes.substr(20) + u32(0xE1010002) + "ab"));
  }
}

}  // namespace qorm::fuzz
