#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "product/driver/metadata_handler_filter.hpp"
#include "product/validation/cross_validator.hpp"
#include "product/validation/overridable_locator.hpp"

namespace qorm {

/// Checks each header-metadata model against the mode, and passes every event on whatever it finds.
class QormMetadataValidator : public QormMetadataFilter {
 public:
  /// The form in which the file's essence wants its non-real-time metadata.
  enum class Expectation : std::uint32_t {
    NONE,           ///< Neither the XML packet nor text-based descriptive metadata.
    XML,            ///< The XML packet, if at all.
    TEXT_REQUIRED,  ///< Text-based descriptive metadata.
    TEXT_ALLOWED,   ///< Text-based descriptive metadata, if at all.
  };

  QormMetadataValidator(QormMetadataHandler& next, QormCrossValidator& cross, QormValidationMode::Enum mode)
      : QormMetadataFilter(next), cross_(cross), mode_(mode) {}

  /// Not owned; without one, findings are dropped.
  void setErrorHandler(ErrorHandler* handler) { errorHandler_ = handler; }
  /// During a finding, `locator` shows where the set concerned ended.
  void setLocator(std::shared_ptr<QormOverridableLocator> locator) { locator_ = std::move(locator); }

  void startMetadata() override;
  /// @throws util::assertion_failure for an MPEG-2, MPEG-4, AVC or HEVC profile that is not known, and for a timecode
  /// track at an edit rate that has no timecode base.
  void model(const MXFMetadataModel& roots) override;
  void xmlMetadata(const std::uint8_t* data, std::uint64_t size) override;

 private:
  QormCrossValidator& cross_;
  QormValidationMode::Enum mode_;
  ErrorHandler* errorHandler_ = nullptr;
  std::shared_ptr<QormOverridableLocator> locator_;
  Expectation expectation_ = Expectation::NONE;
};

}  // namespace qorm
