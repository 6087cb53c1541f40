/*
 * Passes on the events of the system items and checks them on the way. The structure events mark
 * where an edit unit begins and ends; the metadata events between them move `lastPart_` forward
 * and set the seen flags, which `endEditUnit` compares with what the mode expects. User stamps go
 * to the cross validator with `position_`, which advances by one for an ordinary edit unit and by
 * a whole run of frames for a proxy item.
 */
#include "product/validation/system_validator.hpp"

#include <qorm/product/validation/diagnostics.hpp>

#include "klv/report.hpp"
#include "product/metadata/user_stamps.hpp"

namespace qorm {
namespace {

using namespace QormDiagnosticIds;

constexpr auto unexpectedSystemMetadata = "unexpected system metadata";
constexpr auto unexpectedPackageMetadata = "unexpected package metadata";

}  // namespace

// Parts may be left out but not repeated, as an equal part is reported too. A late part still
// becomes the last one: after data, a picture part is reported, but a sound part behind it is not.
inline void QormSystemValidator::enter(Part part, const char* outOfOrderMessage) {
  if (lastPart_ >= part) [[unlikely]] {
    klvutil::report_warning(SystemItem, outOfOrderMessage, errorHandler_);
  }
  lastPart_ = part;
}

inline void QormSystemValidator::warnOnce(bool fault, bool& reported, const MXFDiagnosticId& id,
                                          const char* message) const {
  if (fault && !reported) [[unlikely]] {
    reported = true;
    klvutil::report_warning(id, message, errorHandler_);
  }
}

void QormSystemValidator::systemMetadata(const MXFSDTICPSystemMetadata& metadata) {
  systemMetadataSeen_ = true;
  warnOnce(expectedContinuity_ && metadata.continuityCount != *expectedContinuity_, reported_.continuity,
           ContinuityCount, "unexpected MXFSDTICPSystemMetadata.continuityCount");
  // Counts on from the value received, so one jump makes one mismatch. The cast wraps, so 65535 is
  // followed by 0.
  expectedContinuity_ = static_cast<std::uint16_t>(metadata.continuityCount + 1);

  cross_.checkSDTICPEssenceContainer(metadata.essenceContainer);
  if (metadata.systemMetadataBitmap & MXFSDTICPSystemMetadata::userStampBit) {
    cross_.checkUserStamp(metadata.userStamp, static_cast<std::int64_t>(position_));
  } else {
    // Without a handler the finding is not marked as made, so a handler set later still gets it.
    warnOnce(errorHandler_ != nullptr, reported_.userStampMissing, UserStamp,
             "missing MXFSDTICPSystemMetadata.userStamp");
  }
  enter(Part::system, unexpectedSystemMetadata);
  next_.systemMetadata(metadata);
}

void QormSystemValidator::packageMetadata(const MXFGCLocalItems& items) {
  packageMetadataSeen_ = true;
  enter(Part::package, unexpectedPackageMetadata);
  next_.packageMetadata(items);
  checkUMID(items);
}

void QormSystemValidator::checkUMID(const MXFGCLocalItems& items) {
  bool found = false;
  for (const auto& item : items) {
    if (item.first != packageMetadataUMIDTag) continue;
    found = true;
    // Compares addresses to tell the position, so `item` must stay a reference. A second UMID is
    // reported here even if the first one leads; an empty list skips the loop and counts as
    // missing.
    warnOnce(&item != &items.front(), reported_.umidNotFirst, SystemItem,
             "UMID should be first item in package metadata");
  }
  warnOnce(!found, reported_.umidMissing, SystemItem, "UMID not found in package metadata");
}

void QormSystemValidator::pictureMetadata(const MXFGCLocalItems& items) {
  enter(Part::picture, "unexpected picture metadata");
  next_.pictureMetadata(items);
}

void QormSystemValidator::soundMetadata(const MXFGCLocalItems& items) {
  enter(Part::sound, "unexpected sound metadata");
  next_.soundMetadata(items);
}

void QormSystemValidator::dataMetadata(const MXFGCLocalItems& items) {
  enter(Part::data, "unexpected data metadata");
  next_.dataMetadata(items);
}

void QormSystemValidator::controlData(std::uint32_t tag, const util::Bytes& value) {
  enter(Part::control, "unexpected control element");
  next_.controlData(tag, value);
}

void QormSystemValidator::start(std::uint64_t kagSize) {
  forward(&MXFGCStructureHandler::start, kagSize);
  lastPart_ = Part::none;
}

void QormSystemValidator::end() {
  forward(&MXFGCStructureHandler::end);
  lastPart_ = Part::none;
}

void QormSystemValidator::startEditUnit() {
  forward(&MXFGCStructureHandler::startEditUnit);
  lastPart_ = Part::none;
  systemMetadataSeen_ = packageMetadataSeen_ = false;
}

void QormSystemValidator::endEditUnit() {
  forward(&MXFGCStructureHandler::endEditUnit);
  // A proxy item has already advanced the position, and is not expected to bring system or package
  // metadata.
  if (lastPart_ != Part::proxyItem) {
    ++position_;
    warnOnce(systemMetadataSeen_ != expectsSystemItem_, reported_.systemMetadata, SystemItem,
             expectsSystemItem_ ? "missing system metadata" : unexpectedSystemMetadata);
    warnOnce(packageMetadataSeen_ != expectsSystemItem_, reported_.packageMetadata, SystemItem,
             expectsSystemItem_ ? "missing package metadata" : unexpectedPackageMetadata);
  }
  // The highest value, so a part that arrives before the next `startEditUnit` is out of order.
  lastPart_ = Part::endOfEditUnit;
}

void QormSystemValidator::proxyMetadata(std::uint32_t frameCount, const std::vector<std::uint64_t>& timecodes) {
  if (nextProxy_) nextProxy_->proxyMetadata(frameCount, timecodes);
  // From position 10, three timecodes are checked at 10, 11 and 12 and leave 13. Without
  // timecodes, a `frameCount` of 3 also leads to 13, with nothing checked.
  for (const auto timecode : timecodes) {
    cross_.checkUserStamp(fromProxyTimecode(timecode), static_cast<std::int64_t>(position_));
    ++position_;
  }
  if (timecodes.empty()) position_ += frameCount;
  lastPart_ = Part::proxyItem;
}

}  // namespace qorm
