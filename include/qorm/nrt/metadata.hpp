#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <qorm/nrt/xml_events.hpp>
#include <qorm/product/metadata/master_metadata.hpp>
#include <qorm/util/binary16.hpp>

namespace qorm {

/// The content of one non-real-time metadata document of the disc media. Text is UTF-8.
struct NonRealTimeMetadata {
  /// Neither the coder nor the parser accepts `none`.
  enum class TargetMaterialStatus : std::uint32_t { ok, ng, keep, none };
  enum class LtcChangeStatus : std::uint32_t { increment, still, end, increase, decrease, over };
  enum class AcquisitionEventStatus : std::uint32_t { none, start, spot, over };
  enum class VideoPort : std::uint32_t {
    analogComponent,
    analogComposite,
    digitalComponent,
    digitalComposite,
    direct,
    qWire,
    mxf,
    sdti,
    sdtiCP,
    others,
  };
  enum class AudioPort : std::uint32_t { analog, aesEBU, direct, qWire, mxf, sdi, sdti, sdtiCP, digitalTZP, others };

  using AcquisitionItem = std::pair<std::string, std::string>;  ///< Name and value.
  using UserMeta = std::pair<std::string, std::string>;         ///< Name and content.

  struct AcquisitionGroup {
    std::string name;
    std::vector<AcquisitionItem> items;

    bool operator==(const AcquisitionGroup&) const = default;
  };

  struct AcquisitionEvent {
    std::uint32_t frameCount = 0;
    std::string value;
    std::string reading;
    AcquisitionEventStatus status{};

    bool operator==(const AcquisitionEvent&) const = default;
  };

  struct AcquisitionChange {
    std::string name;
    std::string group;
    std::vector<AcquisitionEvent> events;

    bool operator==(const AcquisitionChange&) const = default;
  };

  struct LtcChange {
    std::uint64_t frameCount = 0;
    std::uint32_t value = 0;  ///< A SMPTE ST 12 time address: frames in the low byte, hours in the high one.
    LtcChangeStatus status{};

    bool operator==(const LtcChange&) const = default;
  };

  /// The zone in which the document shows its dates, such as "+09:00" or "Z"; empty if they have none or disagree.
  /// The dates of the record are UTC all the same.
  std::string timeZone;
  MXFTimestamp lastUpdate;
  std::shared_ptr<QormMasterMetadata> masterMetadata;
  std::optional<TargetMaterialStatus> targetMaterialStatus;
  std::optional<std::uint64_t> keyFrame;
  std::optional<VideoPort> videoRecPort;
  std::optional<MXFRational> captureFps;  ///< Frames a second; 0/0 for "variable". The edit rate if absent.
  std::string flip;
  std::vector<AudioPort> audioRecPorts;  ///< One for each channel; `mxf` for the channels beyond.

  // Hints for the codec name. The parser sets only the first two.
  bool cbg = false;                    ///< An AVC name carries the mark "CBG".
  bool proxy = false;                  ///< An AVC or HEVC name carries the mark "_Proxy".
  bool decimalBitRate = false;         ///< AVC and HEVC bit rates are the nominal ones, not those of the stream.
  std::uint32_t rztaCodecVariant = 0;  ///< 12, 26 or 28 picks the family of an R-ZTA size that has no name of its own.

  std::string creatorName;
  std::string titleUsAscii;
  std::string titleAlias;
  std::string titleAliasLang;
  std::string description;
  std::string transferCharacteristic;
  std::vector<AcquisitionGroup> acquisitionGroups;
  std::vector<std::shared_ptr<AcquisitionChange>> acquisitionChanges;
  std::vector<LtcChange> ltcChanges;  ///< If empty, the coder derives them from the start timecode and duration.
  std::vector<UserMeta> userDescriptiveMetadata;

  /// The ASC CDL: slope, offset and power, each for red, green and blue, then saturation. Missing values are neutral.
  std::optional<std::vector<Binary16>> colorCorrection;
};

class QORM_EXPORT NonRealTimeMetadataHandler {
 public:
  virtual ~NonRealTimeMetadataHandler();

  /// The record is valid only during the call; what its shared pointers hold may be kept.
  virtual void nonRealTimeMetadata(const NonRealTimeMetadata& metadata) = 0;
};

/// A coder that sends `handler` one whole document for each record. A value that the document cannot express throws
/// `util::assertion_failure`, and no closing events follow; the coder can still be used.
/// @throws util::assertion_failure if `handler` is null.
QORM_EXPORT std::shared_ptr<NonRealTimeMetadataHandler> createNonRealTimeMetadataCoder(
    std::shared_ptr<XMLContentHandler> handler);

/// A parser that gives `handler` one record at each `endDocument`. Elements are known by their local names, and unknown
/// ones are ignored. An event whose value is malformed throws; the next `startDocument` begins afresh.
QORM_EXPORT std::shared_ptr<XMLContentHandler> createNonRealTimeMetadataParser(
    std::shared_ptr<NonRealTimeMetadataHandler> handler);

}  // namespace qorm
