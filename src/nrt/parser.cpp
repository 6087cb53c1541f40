/*
 * Builds a record from XML events and hands it over when the document ends. The parser keeps a
 * stack of open elements and looks each new one up in the outline table, whose rows name the
 * functions to run at its start and end. Those functions read attributes or collected text into
 * the shared Document. Some rely on what earlier elements left there: dates are compared with the
 * root's time zone, LtcChange uses the settings of its table, and the codec name needs the frame
 * rate and scan.
 */
#include <iterator>
#include <utility>

#include <qorm/nrt/metadata.hpp>

#include "nrt/codec_names/video_codec.hpp"
#include "nrt/values/aspect_ratios.hpp"
#include "nrt/values/clip_values.hpp"
#include "nrt/values/colour_correction.hpp"
#include "nrt/values/date_time.hpp"
#include "nrt/values/enumerations.hpp"
#include "nrt/values/numbers.hpp"
#include "nrt/video_layout.hpp"

namespace qorm {
namespace nrt {
namespace {

using Record = NonRealTimeMetadata;

/// All that is known of the document being read.
struct Document {
  Record record;
  // Owned through record.masterMetadata and kept here for writing. Null until startDocument, which
  // startElement and endElement check.
  QormDefaultMetadata* master = nullptr;  ///< The record's.
  std::uint16_t timecodeBase = 0;
  std::uint8_t subFrameMultiplier = 1;
  CDLValues cdlValues = neutralCDL;
};

/// The attributes of a start tag, by qualified name.
struct Tag {
  // An attribute with an empty value still counts as present, so its empty text goes to the reader
  // of that value.
  bool has(std::string_view name) const {
    const auto* attribute = attributes.find(name);
    return attribute && !attribute->localName.empty();
  }

  /// Empty if absent, which most value syntaxes refuse.
  std::string operator[](std::string_view name) const {
    const auto* attribute = attributes.find(name);
    return attribute ? attribute->value : "";
  }

  // Refers to the caller's attributes, so a Tag must not be kept beyond the startElement call.
  const XMLAttributes& attributes;
};

void startRoot(Document& in, Tag tag) {
  const auto [utc, zone] = readDateTime(tag["lastUpdate"]);
  in.record.lastUpdate = utc;
  in.record.timeZone = zone;
}

void startTargetMaterial(Document& in, Tag tag) {
  in.master->materialPackageUID = readBasicUMID(tag["umidRef"]);
  if (tag.has("status")) in.record.targetMaterialStatus = targetMaterialStatuses.read(tag["status"]);
}

void startDuration(Document& in, Tag tag) { in.master->duration = static_cast<std::int64_t>(readUInt64(tag["value"])); }

void startLtcChangeTable(Document& in, Tag tag) {
  in.timecodeBase = readUInt16(tag["tcFps"]);
  // subFrames wins over halfStep. With neither, or with a false halfStep, the multiplier is 1.
  if (tag.has("subFrames")) {
    in.subFrameMultiplier = readUInt8(tag["subFrames"]);
  } else {
    in.subFrameMultiplier = tag.has("halfStep") && booleans.read(tag["halfStep"]) ? 2 : 1;
  }
}

void startLtcChange(Document& in, Tag tag) {
  const auto frameCount = readUInt64(tag["frameCount"]);
  const auto status = ltcChangeStatuses.read(tag["status"]);
  const auto value = readLtcValue(tag["value"]);
  in.record.ltcChanges.push_back({frameCount, value, status});
  // Only a change at frame 0 sets the drop-frame flag and the start timecode; later ones are just
  // recorded. The base and the multiplier must have been read from the enclosing table by then.
  if (frameCount != 0) return;
  const auto address = toTimeAddress(value);
  in.master->dropFrame = getTimecodeDropFrame(address);
  const TimeAddressCoder coder(static_cast<std::uint8_t>(in.timecodeBase), in.master->dropFrame, in.subFrameMultiplier);
  in.master->startTimecode = coder.toFrameCount(address);
}

void startLastUpdate(Document& in, Tag tag) {
  const auto [utc, zone] = readDateTime(tag["value"]);
  in.master->modificationDate = utc;
  // The record has one zone for all its dates. When a date differs from the root's zone, the zone
  // is emptied, while the time itself is kept as UTC.
  if (zone != in.record.timeZone) in.record.timeZone.clear();
}

void startCreationDate(Document& in, Tag tag) {
  // Sets the modification date too, so that a document without LastUpdate ends with two equal
  // dates. A LastUpdate after this replaces it; one read earlier would be overwritten.
  startLastUpdate(in, tag);
  in.master->creationDate = in.master->modificationDate;
}

void startKeyFrame(Document& in, Tag tag) { in.record.keyFrame = readUInt64(tag["frameCount"]); }
void startVideoRecPort(Document& in, Tag tag) { in.record.videoRecPort = videoPorts.read(tag["port"]); }

void startVideoFrame(Document& in, Tag tag) {
  // formatFps carries both the rate and the scan. readVideoCodec requires both, so these two lines
  // must come before it.
  in.master->editRate = readFormatFps(tag["formatFps"]);
  in.master->progressive = readProgressive(tag["formatFps"]);
  if (tag.has("captureFps")) in.record.captureFps = readCaptureFps(tag["captureFps"]);
  readVideoCodec(tag["videoCodec"], *in.master, in.record);
  in.record.transferCharacteristic = tag["transferChar"];
}

void startVideoLayout(Document& in, Tag tag) {
  if (tag.has("aspectRatio")) in.master->aspectRatio = readAspectRatio(tag["aspectRatio"]);
  const auto width = readUInt32(tag["pixel"]);
  const auto lineCount = readUInt32(tag["numOfVerticalLine"]);
  if (tag.has("flip")) in.record.flip = tag["flip"];
  setVideoLayout(*in.master, width, lineCount);
}

void startAudioFormat(Document& in, Tag tag) {
  in.master->audioChannelCount = readUInt16(tag["numOfChannel"]);
  // One channel per track: a numOfChannel of 8 gives eight tracks of 1.
  in.master->audioTrackChannelCounts.assign(in.master->audioChannelCount, 1);
}

void startAudioRecPort(Document& in, Tag tag) {
  auto& master = *in.master;
  in.record.audioRecPorts.push_back(audioPorts.read(tag["port"]));
  // A codec that is not PCM adds no status entry, so aes3ChannelStatus can be shorter than
  // audioRecPorts.
  if (const auto pcm = readPCMCodec(tag["audioCodec"])) {
    master.aes3ChannelStatus.push_back(pcm->status);
    // 0 means not known yet. The first PCM channel sets the depth, and a later one that differs,
    // such as 16 after 24, is refused.
    if (master.quantizationBits == 0) master.quantizationBits = pcm->quantizationBits;
    util::assert_true(master.quantizationBits == pcm->quantizationBits, "consistent audioCodec");
  }
  master.audioSamplingRates.push_back(readSamplingRate(tag["samplingRate"]));
}

void startCreator(Document& in, Tag tag) { in.record.creatorName = tag["name"]; }
void startTitle(Document& in, Tag tag) { in.record.titleUsAscii = tag["usAscii"]; }

void startAlias(Document& in, Tag tag) {
  if (tag.has("xml:lang")) in.record.titleAliasLang = tag["xml:lang"];
}

void endAlias(Document& in, const std::string& text) { in.record.titleAlias = text; }
void endDescription(Document& in, const std::string& text) { in.record.description = text; }

void startGroup(Document& in, Tag tag) { in.record.acquisitionGroups.push_back({tag["name"], {}}); }
void startItem(Document& in, Tag tag) {
  // There is a group to take, because the outline knows Item only inside Group, whose start has
  // added one.
  in.record.acquisitionGroups.back().items.emplace_back(tag["name"], tag["value"]);
}

void startChangeTable(Document& in, Tag tag) {
  const Record::AcquisitionChange change{tag["name"], tag["group"], {}};
  in.record.acquisitionChanges.push_back(std::make_shared<Record::AcquisitionChange>(change));
}

void startEvent(Document& in, Tag tag) {
  // Likewise, the outline has Event only inside ChangeTable, so back() is the table that is open.
  in.record.acquisitionChanges.back()->events.push_back(
      {readUInt32(tag["frameCount"]), tag["value"], tag["reading"], acquisitionEventStatuses.read(tag["status"])});
}

void startMeta(Document& in, Tag tag) { in.record.userDescriptiveMetadata.emplace_back(tag["name"], tag["content"]); }

// Starts each collection from neutral, so a missing field keeps its neutral value and nothing
// carries over from an earlier collection.
void startCorrections(Document& in, Tag) { in.cdlValues = neutralCDL; }

void endCorrections(Document& in, const std::string&) {
  // The collection alone is enough to give the record a correction, even if no field was read
  // inside it.
  in.record.colorCorrection.emplace(in.cdlValues.begin(), in.cdlValues.end());
}

// Taking the field as a template argument makes each instance a plain function that fits the end
// pointer of Element.
template <const CDLField& field>
void endCDLField(Document& in, const std::string& text) {
  readCDL(field, text, in.cdlValues);
}

/// An element of the document's outline; its children are the rows one level deeper that follow it.
struct Element {
  // The number of elements open around this one, 0 for the root. findChild compares it with the
  // size of the stack.
  std::size_t depth;
  std::string_view localName;
  void (*start)(Document&, Tag) = nullptr;
  void (*end)(Document&, const std::string& text) = nullptr;
};

// clang-format off
constexpr Element outline[] = {
    {0, "NonRealTimeMeta", startRoot},
    {1,   "TargetMaterial", startTargetMaterial},
    {1,   "Duration", startDuration},
    {1,   "LtcChangeTable", startLtcChangeTable},
    {2,     "LtcChange", startLtcChange},
    {1,   "CreationDate", startCreationDate},
    {1,   "LastUpdate", startLastUpdate},
    {1,   "KeyFrame", startKeyFrame},
    {1,   "VideoFormat"},
    {2,     "VideoRecPort", startVideoRecPort},
    {2,     "VideoFrame", startVideoFrame},
    {2,     "VideoLayout", startVideoLayout},
    {1,   "AudioFormat", startAudioFormat},
    {2,     "AudioRecPort", startAudioRecPort},
    {1,   "Creator", startCreator},
    {1,   "Title", startTitle},
    {2,     "Alias", startAlias, endAlias},
    {1,   "Description", nullptr, endDescription},
    {1,   "AcquisitionRecord"},
    {2,     "Group", startGroup},
    {3,       "Item", startItem},
    {2,     "ChangeTable", startChangeTable},
    {3,       "Event", startEvent},
    {1,   "UserDescriptiveMetadata"},
    {2,     "Meta", startMeta},
    {1,   "ExtendedContents"},
    {2,     "ColorCorrectionCollection", startCorrections, endCorrections},
    {3,       "ColorCorrection"},
    {4,         "SOPNode"},
    {5,           "Slope", nullptr, endCDLField<cdlSlope>},
    {5,           "Offset", nullptr, endCDLField<cdlOffset>},
    {5,           "Power", nullptr, endCDLField<cdlPower>},
    {4,         "SatNode"},
    {5,           "Saturation", nullptr, endCDLField<cdlSaturation>},
};
// clang-format on

class NonRealTimeMetadataParser final : public XMLContentHandler {
 public:
  explicit NonRealTimeMetadataParser(std::shared_ptr<NonRealTimeMetadataHandler> handler)
      : handler_(std::move(handler)) {}

  void startDocument() override {
    auto master = std::make_shared<QormDefaultMetadata>();
    // Replaces all state, so one parser can read several documents in turn. The master is a new
    // object each time, so one that a handler kept is not written to again.
    document_ = {};
    document_.master = master.get();
    document_.record.masterMetadata = std::move(master);
    elementStack_.clear();
    clearText();
  }

  void endDocument() override {
    util::assert_true(handler_, "handler is present");
    handler_->nonRealTimeMetadata(document_.record);
  }

  void startElement(const std::string&, const std::string& localName, const std::string&,
                    const XMLAttributes& attributes) override {
    util::assert_true(document_.master, "metadata is present");
    // Must come before the push, since findChild takes the top of the stack as the parent. Only
    // the local name is compared, not the namespace.
    const auto* element = findChild(localName);
    elementStack_.push_back({localName, element});
    if (element && element->start) element->start(document_, Tag{attributes});
    // Drops text that stood before a child, so the end function of an element sees only what
    // followed its last child.
    clearText();
  }

  void endElement(const std::string&, const std::string& localName, const std::string&) override {
    util::assert_true(document_.master, "metadata is present");
    util::assert_true(!elementStack_.empty() && elementStack_.back().localName == localName, "valid endElement");
    const auto* element = elementStack_.back().known;
    if (element && element->end) element->end(document_, text_);
    clearText();
    elementStack_.pop_back();
  }

  // A client may cut a text anywhere, so a blank chunk is dropped only if it turns out to lead or to trail.
  void characters(const std::string& chunk) override {
    if (chunk.find_first_not_of(" \t\n\r") != chunk.npos) {
      // The chunks "a", " " and "b" give "a b". A blank chunk after "b" stays pending and is
      // dropped by clearText at the end tag. Blanks in a chunk that also has other text are kept.
      text_ += std::exchange(pendingBlanks_, {});
      text_ += chunk;
    } else if (!text_.empty()) {
      pendingBlanks_ += chunk;
    }
  }

  void startPrefixMapping(const std::string&, const std::string&) override {}
  void endPrefixMapping(const std::string&) override {}
  void ignorableWhitespace(const std::string&) override {}
  void processingInstruction(const std::string&, const std::string&) override {}
  void skippedEntity(const std::string&) override {}

 private:
  struct OpenElement {
    std::string localName;
    const Element* known;  ///< Null in and below an element that the outline lacks.
  };

  const Element* findChild(std::string_view localName) const {
    const auto depth = elementStack_.size();
    if (depth > 0 && !elementStack_.back().known) return nullptr;
    const auto* row = depth == 0 ? std::begin(outline) : elementStack_.back().known + 1;
    // Deeper rows are grandchildren and are skipped; a shallower row ends the parent's part of the
    // table. Inside AcquisitionRecord, a search for ChangeTable passes Group and Item, while one
    // for an unknown name stops at UserDescriptiveMetadata.
    for (; row != std::end(outline) && row->depth >= depth; ++row) {
      if (row->depth == depth && row->localName == localName) return row;
    }
    return nullptr;
  }

  void clearText() {
    text_.clear();
    pendingBlanks_.clear();
  }

  std::shared_ptr<NonRealTimeMetadataHandler> handler_;
  Document document_;
  std::vector<OpenElement> elementStack_;
  std::string text_;  ///< Since the last start or end of an element.
  // Blank chunks since the last text, added to text_ only when more text follows.
  std::string pendingBlanks_;
};

}  // namespace
}  // namespace nrt

std::shared_ptr<XMLContentHandler> createNonRealTimeMetadataParser(
    std::shared_ptr<NonRealTimeMetadataHandler> handler) {
  return std::make_shared<nrt::NonRealTimeMetadataParser>(std::move(handler));
}

}  // namespace qorm
