/*
 * Writes a record as a stream of XML events. The coder checks the pointers in the record, opens
 * the document and lets a short-lived DocumentWriter walk the record in a fixed order, one method
 * per element or group of elements. Its three ElementWriters send to the same handler and differ
 * only in namespace and prefix. Values become text through the formatters of the codec name and
 * value headers, and optional ones are left out by way of an empty string or a test before the
 * element.
 */
#include <qorm/nrt/metadata.hpp>

#include "nrt/codec_names/video_codec.hpp"
#include "nrt/element_writer.hpp"
#include "nrt/values/aspect_ratios.hpp"
#include "nrt/values/clip_values.hpp"
#include "nrt/values/colour_correction.hpp"
#include "nrt/values/date_time.hpp"
#include "nrt/values/enumerations.hpp"
#include "nrt/video_layout.hpp"
#include "util/arithmetic.hpp"

namespace qorm {
namespace nrt {
namespace {

using Record = NonRealTimeMetadata;
using std::to_string;
// Marks attributes that are sent even when their value is empty.
constexpr auto always = NameAndValue::always;

/// Sends the root element of one record. Attributes are formatted before their element starts, so that a value that is
/// refused leaves nothing of that element behind.
class DocumentWriter {
 public:
  // Keeps references only, so the record must outlive the writer, and its masterMetadata must not
  // be null.
  DocumentWriter(XMLContentHandler& handler, const Record& record)
      : record_(record),
        master_(*record.masterMetadata),
        out_(handler, "", "urn:schemas-korvaleMedia:nonRealTimeMeta:ver.2.00"),
        lib_(handler, "lib", "urn:schemas-korvaleMedia:lib:ver.2.00"),
        cdl_(handler, "cdl", "urn:ASC:CDL:v1.01") {}

  void write() const {
    // These two prefixes stay mapped for the whole root element; cdl is mapped just around its own
    // elements, in extendedContents.
    out_.mapPrefix([&] { lib_.mapPrefix([&] { root(); }); });
  }

 private:
  void root() const {
    // The children come in the order of the rows in the parser's outline. The parser depends on
    // part of it: the root's time zone has to be known before the dates, and CreationDate has to
    // precede LastUpdate.
    out_.element("NonRealTimeMeta", makeAttributes({{"lastUpdate", date(record_.lastUpdate)}}), [&] {
      targetMaterial();
      out_.emptyElement("Duration", {{"value", to_string(master_.getDuration())}});
      ltcChangeTable();
      dates();
      if (record_.keyFrame) out_.emptyElement("KeyFrame", {{"frameCount", to_string(*record_.keyFrame)}});
      videoFormat();
      audioFormat();
      if (!record_.creatorName.empty()) out_.emptyElement("Creator", {{"name", record_.creatorName}});
      title();
      if (!record_.description.empty()) out_.textElement("Description", record_.description);
      acquisitionRecord();
      userDescriptiveMetadata();
      extendedContents();
    });
  }

  std::string date(const MXFTimestamp& utc) const {
    return formatDateTime(toLocalTime(utc, record_.timeZone), record_.timeZone);
  }

  void targetMaterial() const {
    // An unset status becomes an empty value, which makeAttributes leaves out.
    const auto& status = record_.targetMaterialStatus;
    out_.emptyElement("TargetMaterial", {{"umidRef", formatUMID(master_.getMaterialPackageUID())},
                                         {"status", status ? targetMaterialStatuses.format(*status) : ""}});
  }

  void ltcChangeTable() const {
    // Filled in by the call below, and it decides the attributes: 1 sends neither, 2 sends
    // halfStep, and another value such as 4 sends subFrames. startLtcChangeTable turns this back
    // into a multiplier.
    std::uint8_t multiplier = 0;
    const auto rate = getTimecodeRateAndMultiplier(master_.getEditRate(), multiplier);
    const auto attributes =
        makeAttributes({{"tcFps", to_string(rate)},
                        {"halfStep", multiplier == 2 ? booleans.format(true) : ""},
                        {"subFrames", multiplier == 1 || multiplier == 2 ? "" : to_string(multiplier)}});
    out_.element("LtcChangeTable", attributes, [&] {
      for (const auto& change : record_.ltcChanges) ltcChangeElement(change);
      // Without recorded changes the table is derived from the start timecode. A duration of 250
      // gives an increment at frame 0 and an end at 249, a duration of 1 gives only the end at 0,
      // and a duration of 0 gives only the increment.
      if (!record_.ltcChanges.empty()) return;
      const auto duration = master_.getDuration();
      if (duration != 1) ltcChangeElement(continuousLtcAt(0, Record::LtcChangeStatus::increment));
      if (duration > 0) ltcChangeElement(continuousLtcAt(duration - 1, Record::LtcChangeStatus::end));
    });
  }

  Record::LtcChange continuousLtcAt(std::int64_t frame, Record::LtcChangeStatus status) const {
    // With a start timecode of 1000, frame 249 gets the value for count 1249. A plain signed
    // addition would be undefined on overflow, hence the helper.
    const auto frameCount = util::wrapping_add(master_.getStartTimecode(), frame);
    return {static_cast<std::uint64_t>(frame), makeLtcValue(master_.getEditRate(), master_.isDropFrame(), frameCount),
            status};
  }

  void ltcChangeElement(const Record::LtcChange& change) const {
    out_.emptyElement("LtcChange", {{"frameCount", to_string(change.frameCount)},
                                    {"value", formatHexBytes(toTimeAddress(change.value))},
                                    {"status", ltcChangeStatuses.format(change.status)}});
  }

  void dates() const {
    const auto created = master_.getCreationDate();
    const auto modified = master_.getModificationDate();
    out_.emptyElement("CreationDate", {{"value", date(created)}});
    // Can be left out when the dates are equal, because the parser sets both from CreationDate.
    if (modified != created) out_.emptyElement("LastUpdate", {{"value", date(modified)}});
  }

  void videoFormat() const {
    out_.element("VideoFormat", {}, [&] {
      if (record_.videoRecPort) out_.emptyElement("VideoRecPort", {{"port", videoPorts.format(*record_.videoRecPort)}});
      videoFrame();
      videoLayout();
    });
  }

  void videoFrame() const {
    // Also stands in for captureFps when the record has no capture rate of its own.
    const auto editRate = master_.getEditRate();
    const auto progressive = master_.isProgressive();
    out_.emptyElement("VideoFrame", {{"videoCodec", formatVideoCodec(record_)},
                                     {"captureFps", formatFps(record_.captureFps.value_or(editRate), progressive)},
                                     {"formatFps", formatFps(editRate, progressive)},
                                     {"transferChar", record_.transferCharacteristic}});
  }

  void videoLayout() const {
    const auto format = getPictureFormat(master_.getEssenceFormat());
    const auto size = master_.getSampledSize();
    const auto display = master_.getAspectRatio();
    const auto pixel = derivePixelAspectRatio(format, display, size, master_.isProgressive());
    // ProRes and RZTA state the pixel aspect whatever its text; for other formats the empty value
    // makes makeAttributes drop the attribute.
    const auto pixelAspect = format == QormPictureFormat::ProRes || format == QormPictureFormat::RZTA
                                 ? NameAndValue{"pixelAspect", formatPixelAspectRatio(pixel), always}
                                 : NameAndValue{"pixelAspect", ""};
    out_.emptyElement("VideoLayout", {{"pixel", to_string(size.width)},
                                      {"numOfVerticalLine", to_string(getVerticalLineCount(master_))},
                                      {"aspectRatio", formatAspectRatio(display, pixel)},
                                      {"flip", record_.flip},
                                      pixelAspect});
  }

  void audioFormat() const {
    const auto channels = master_.getAudioChannelCount();
    out_.element("AudioFormat", makeAttributes({{"numOfChannel", to_string(channels)}}), [&] {
      for (std::uint32_t channel = 0; channel < channels; ++channel) audioRecPort(channel);
    });
  }

  void audioRecPort(std::uint32_t channel) const {
    // The channel count rules: a channel without a recorded port is written as mxf, and ports
    // beyond the channels are not written.
    const auto port = channel < record_.audioRecPorts.size() ? record_.audioRecPorts[channel] : Record::AudioPort::mxf;
    const auto status = master_.getAES3ChannelStatus(channel);
    out_.emptyElement(
        "AudioRecPort",
        {{"port", audioPorts.format(port)},
         {"audioCodec", formatAudioCodec(master_.getEssenceFormat(), master_.getQuantizationBits(), status)},
         {"trackDst", formatChannelName(channel)},
         {"samplingRate", formatSamplingRate(master_.getAudioSamplingRate(channel))}});
  }

  void title() const {
    if (record_.titleUsAscii.empty() && record_.titleAlias.empty()) return;
    // Sent even when empty, so a record with just an alias still gets a Title, with an empty
    // usAscii, to hold it.
    out_.element("Title", makeAttributes({{"usAscii", record_.titleUsAscii, always}}), [&] {
      if (record_.titleAlias.empty()) return;
      XMLAttributes language;
      if (!record_.titleAliasLang.empty()) {
        // The XML standard binds the xml prefix itself, so no mapPrefix is needed. makeAttributes
        // would not do, as it gives attributes no namespace.
        language.add({"http://www.w3.org/XML/1998/namespace", "lang", "xml:lang", record_.titleAliasLang});
      }
      lib_.textElement("Alias", record_.titleAlias, language);
    });
  }

  void acquisitionRecord() const {
    if (record_.acquisitionGroups.empty() && record_.acquisitionChanges.empty()) return;
    out_.element("AcquisitionRecord", {}, [&] {
      for (const auto& group : record_.acquisitionGroups) acquisitionGroup(group);
      // These pointers were checked in nonRealTimeMetadata before the document began.
      for (const auto& change : record_.acquisitionChanges) changeTable(*change);
    });
  }

  void acquisitionGroup(const Record::AcquisitionGroup& group) const {
    // An empty group name is left out, whereas items keep empty names and values, so that each
    // pair is written in full.
    out_.element("Group", makeAttributes({{"name", group.name}}), [&] {
      for (const auto& [name, value] : group.items) {
        out_.emptyElement("Item", {{"name", name, always}, {"value", value, always}});
      }
    });
  }

  void changeTable(const Record::AcquisitionChange& change) const {
    out_.element("ChangeTable", makeAttributes({{"name", change.name, always}, {"group", change.group}}), [&] {
      for (const auto& event : change.events) {
        out_.emptyElement("Event", {{"frameCount", to_string(event.frameCount)},
                                    {"value", event.value},
                                    {"reading", event.reading},
                                    {"status", acquisitionEventStatuses.format(event.status)}});
      }
    });
  }

  void userDescriptiveMetadata() const {
    if (record_.userDescriptiveMetadata.empty()) return;
    out_.element("UserDescriptiveMetadata", {}, [&] {
      for (const auto& [name, content] : record_.userDescriptiveMetadata) {
        out_.emptyElement("Meta", {{"name", name, always}, {"content", content, always}});
      }
    });
  }

  void extendedContents() const {
    if (!record_.colorCorrection) return;
    out_.element("ExtendedContents", {}, [&] {
      cdl_.mapPrefix([&] { cdl_.element("ColorCorrectionCollection", {}, [&] { colorCorrection(); }); });
    });
  }

  void colorCorrection() const {
    const auto& values = *record_.colorCorrection;
    // A single space is not an empty value, so the attribute is sent.
    cdl_.element("ColorCorrection", makeAttributes({{"id", " "}}), [&] {
      cdl_.element("SOPNode", {}, [&] {
        // The CDLField tells formatCDL which of the values to write; the parser reads them back
        // through the same four fields.
        cdl_.textElement("Slope", formatCDL(cdlSlope, values));
        cdl_.textElement("Offset", formatCDL(cdlOffset, values));
        cdl_.textElement("Power", formatCDL(cdlPower, values));
      });
      cdl_.element("SatNode", {}, [&] { cdl_.textElement("Saturation", formatCDL(cdlSaturation, values)); });
    });
  }

  const Record& record_;
  const QormMasterMetadata& master_;
  ElementWriter out_;
  ElementWriter lib_;
  ElementWriter cdl_;
};

class NonRealTimeMetadataCoder final : public NonRealTimeMetadataHandler {
 public:
  // Refuses a null handler at construction. The check is on the member, because the argument has
  // been moved from.
  explicit NonRealTimeMetadataCoder(std::shared_ptr<XMLContentHandler> handler) : handler_(std::move(handler)) {
    util::assert_true(handler_, "handler is present");
  }

  void nonRealTimeMetadata(const Record& record) override {
    util::assert_true(record.masterMetadata, "metadata is present");
    // The pointer checks all come before startDocument, so a record that fails them sends no
    // events. A value refused later, while it is formatted, leaves the handler without an
    // endDocument.
    for (const auto& change : record.acquisitionChanges) util::assert_true(change, "metadata is present");
    handler_->startDocument();
    DocumentWriter(*handler_, record).write();
    handler_->endDocument();
  }

 private:
  std::shared_ptr<XMLContentHandler> handler_;
};

}  // namespace
}  // namespace nrt

NonRealTimeMetadataHandler::~NonRealTimeMetadataHandler() = default;

std::shared_ptr<NonRealTimeMetadataHandler> createNonRealTimeMetadataCoder(std::shared_ptr<XMLContentHandler> handler) {
  return std::make_shared<nrt::NonRealTimeMetadataCoder>(std::move(handler));
}

}  // namespace qorm
