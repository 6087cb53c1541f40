#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>

#include <qorm/mxf/body/system/sdticp.hpp>
#include <qorm/product/metadata/master_metadata.hpp>

#include "klv/reading/input_locator.hpp"
#include "mp4/reader/edit_unit.hpp"
#include "util/cleanup.hpp"

namespace qorm {

/// Turns a series of the maker's realtime-metadata samples into SDTI-CP system items. A sample is
///
///     header area   four words: the size of this area, a reserved one, the sizes of the other two areas;
///                   then tags of 16 bits, each with a length of 16 bits and a value: the LTC and the UMID
///     sets area     KLV sets, which become the picture metadata
///     extra area    not read
class RealtimeMetadataParser {
 public:
  /// Either handler may be null. A set length of the wrong form is reported once, unless `lengthFormReported`.
  RealtimeMetadataParser(std::istream& stream, const QormMasterMetadata& metadata, MXFSDTICPSystemHandler* handler,
                         ErrorHandler* errorHandler, InputLocator& locator, bool lengthFormReported = false);

  /// Runs `work`, which parses the samples, between the error handler's `startStream` and `endStream`.
  template <class Work>
  void asStream(Work&& work) {
    if (!errorHandler_) return work();
    errorHandler_->setLocator(&locator_);
    errorHandler_->startStream();
    util::with_cleanup(work, [&] { errorHandler_->endStream(); });
  }

  /// Reads nothing if the sample is empty or there is no handler of either kind.
  /// @throws std::runtime_error if the file ends within a word, a timecode or UMID is malformed, or the sets area does
  /// not begin with a key; `boost::numeric::positive_overflow` for a frame number far out of range.
  void parseRealtimeMetadataSample(std::int64_t editUnit, const MP4EditUnitEntry& sample);

 private:
  struct Areas {
    std::size_t headerAreaSize;
    std::size_t setsAreaSize;
  };

  /// What the tags gave. Positions count from the start of the sample.
  struct Tags {
    std::optional<MXFSDTICPSystemMetadata::Stamp> userStamp;
    std::size_t ltcPosition = 0;
    util::ByteSpan umid;
    std::size_t umidPosition = 0;
  };

  std::optional<Areas> readSample(const MP4EditUnitEntry& sample);
  void readUpTo(std::size_t end);
  std::optional<Tags> parseTags(std::size_t end);
  void takeTag(std::uint16_t tag, std::size_t position, util::ByteSpan value, Tags& tags);
  void deliverTags(std::int64_t editUnit, const Tags& tags);
  void parseSetsArea(const Areas& areas);
  bool checkAndRepairSets(std::span<std::uint8_t> area);

  const MXFGCLocalItems& oneItem(std::uint32_t tag, util::ByteSpan value);
  void locate(std::size_t position);
  /// Returns what a step that gives up returns.
  std::nullopt_t reportError(const char* message);

  std::istream& stream_;
  const QormMasterMetadata& metadata_;
  MXFSDTICPSystemHandler* handler_;
  ErrorHandler* errorHandler_;
  InputLocator& locator_;
  bool lengthFormReported_;

  std::uint64_t offset_ = 0;
  util::Bytes bytes_;  ///< The header and sets areas of the sample at `offset_`, as far as they could be read.
  MXFGCLocalItems items_;
};

}  // namespace qorm
