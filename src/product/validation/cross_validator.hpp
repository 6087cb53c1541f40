#pragma once

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "product/validation/essence_kinds.hpp"
#include "product/validation/user_stamp_checker.hpp"

namespace qorm {

/// Remembers what a file first said about itself, and checks every later statement against it, whichever validator
/// meets it. Only the first value of a kind is checked for being supported.
class QormCrossValidator {
 public:
  explicit QormCrossValidator(QormValidationMode::Enum mode) : mode_(mode) {}

  /// Not owned; without one, findings are dropped.
  void setErrorHandler(ErrorHandler* handler) { errorHandler_ = handler; }

  void checkEssenceContainers(const std::vector<KLVKey>& list);
  void checkSDTICPEssenceContainer(const KLVKey& container);
  /// The major version is in the high byte.
  void checkMXFVersion(std::uint16_t version);
  void checkOperationalPattern(const KLVKey& pattern);
  void checkBodySID(std::uint32_t sid);
  void checkIndexSID(std::uint32_t sid);
  void checkEditRate(const MXFRational& rate);
  void checkIndexEditRate(const MXFRational& rate);

  /// Sets the timecode that user stamps must follow, once an edit rate is known. A `duration` of all ones has no end.
  /// @throws util::assertion_failure if the edit rate has no timecode base.
  void checkDropFrame(std::uint64_t startTimecode, std::int64_t origin, std::uint64_t duration, bool dropFrame);
  /// @throws std::runtime_error if the stamp claims to be a timecode and is none.
  void checkUserStamp(const MXFSDTICPSystemMetadata::Stamp& stamp, std::int64_t position) {
    file_.userStamps.check(stamp, position, errorHandler_);
  }

  /// The picture container of the first list that had a supported one; all zero until then.
  const KLVKey& getEssenceContainer() const { return file_.essenceContainer; }
  /// The sound container of that list, which for D-10 is the picture's; all zero if there is none.
  const KLVKey& getSecondEssenceContainer() const { return file_.secondEssenceContainer; }

  /// Forgets all that the file said, except the container that its system items name.
  void reset() { file_ = {}; }

 private:
  using Containers = std::set<KLVKey>;

  /// Zero stands for a value not yet seen.
  struct FileFacts {
    Containers expectedEssenceContainers;
    KLVKey essenceContainer;
    KLVKey secondEssenceContainer;
    std::uint16_t mxfVersion = 0;
    std::uint32_t bodySID = 0;
    std::uint32_t indexSID = 0;
    MXFRational editRate;
    UserStampChecker userStamps;
  };

  bool adoptEssenceContainers(const Containers& containers);
  void adoptSoundContainer(const Containers& containers);
  void adoptMultipleWrappings(const Containers& containers);
  void checkSystemItemContainer() const;
  void checkRate(const MXFRational& rate, std::string_view differentMessage, std::string_view unsupportedMessage);
  bool isSupportedContainer(const KLVKey& container) const;
  bool isSupportedEditRate(const MXFRational& rate) const;
  bool isProxyIndexEditRate(const MXFRational& rate) const;

  bool hasEditRate() const { return file_.editRate.denominator != 0; }
  ValidatorEssenceKinds kinds() const {
    return ValidatorEssenceKinds(file_.essenceContainer, file_.secondEssenceContainer);
  }
  void errorUnless(bool ok, const MXFDiagnosticId& id, std::string_view message) const;

  QormValidationMode::Enum mode_;
  ErrorHandler* errorHandler_ = nullptr;
  KLVKey systemItemEssenceContainer_;
  FileFacts file_;
};

}  // namespace qorm
