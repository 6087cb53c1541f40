#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <qorm/mxf/body/system/km_proxy.hpp>
#include <qorm/mxf/body/system/sdticp.hpp>

#include "product/validation/cross_validator.hpp"

namespace qorm {

/// Checks the system item of each edit unit, and passes every event on. All its findings are warnings, and apart from
/// those about the order of the parts, each is made once.
class QormSystemValidator : public MXFSDTICPSystemHandler,
                            public MXFGCStructureHandler,
                            public MXFKMProxySystemHandler {
 public:
  /// `firstEditUnit` is the position of the first edit unit that will be read.
  QormSystemValidator(MXFSDTICPSystemHandler& next, QormCrossValidator& cross, QormValidationMode::Enum mode,
                      std::uint64_t firstEditUnit)
      : next_(next), cross_(cross), expectsSystemItem_(!isDeliveryMode(mode)), position_(firstEditUnit) {}

  // None is owned, and each may be null.
  void setGCStructureHandler(MXFGCStructureHandler* handler) { nextStructure_ = handler; }
  void setKMProxySystemHandler(MXFKMProxySystemHandler* handler) { nextProxy_ = handler; }
  void setErrorHandler(ErrorHandler* handler) { errorHandler_ = handler; }

  void systemMetadata(const MXFSDTICPSystemMetadata& metadata) override;
  void packageMetadata(const MXFGCLocalItems& items) override;
  void pictureMetadata(const MXFGCLocalItems& items) override;
  void soundMetadata(const MXFGCLocalItems& items) override;
  void dataMetadata(const MXFGCLocalItems& items) override;
  void controlData(std::uint32_t tag, const util::Bytes& value) override;

  void start(std::uint64_t kagSize) override;
  void end() override;
  void startEditUnit() override;
  void endEditUnit() override;
  void startElement() override { forward(&MXFGCStructureHandler::startElement); }
  void endElement() override { forward(&MXFGCStructureHandler::endElement); }
  void startPaddedItem(std::uint64_t length) override { forward(&MXFGCStructureHandler::startPaddedItem, length); }
  void endPaddedItem() override { forward(&MXFGCStructureHandler::endPaddedItem); }
  void startAlignedItem(std::uint64_t grid) override { forward(&MXFGCStructureHandler::startAlignedItem, grid); }
  void endAlignedItem() override { forward(&MXFGCStructureHandler::endAlignedItem); }

  void proxyMetadata(std::uint32_t frameCount, const std::vector<std::uint64_t>& timecodes) override;

 private:
  /// What came last, in the order in which it must come.
  enum class Part { none, system, package, picture, sound, data, control, proxyItem, endOfEditUnit };

  /// The findings that have been made.
  struct Reported {
    bool continuity = false;
    bool userStampMissing = false;
    bool systemMetadata = false;
    bool packageMetadata = false;
    bool umidMissing = false;
    bool umidNotFirst = false;
  };

  template <class... Arguments>
  void forward(void (MXFGCStructureHandler::*event)(Arguments...), Arguments... arguments) {
    if (nextStructure_) (nextStructure_->*event)(arguments...);
  }

  void enter(Part part, const char* outOfOrderMessage);
  void checkUMID(const MXFGCLocalItems& items);
  void warnOnce(bool fault, bool& reported, const MXFDiagnosticId& id, const char* message) const;

  MXFSDTICPSystemHandler& next_;
  QormCrossValidator& cross_;
  MXFGCStructureHandler* nextStructure_ = nullptr;
  MXFKMProxySystemHandler* nextProxy_ = nullptr;
  ErrorHandler* errorHandler_ = nullptr;

  bool expectsSystemItem_;
  std::uint64_t position_;  ///< Of the next user stamp, in edit units.
  std::optional<std::uint16_t> expectedContinuity_;
  Part lastPart_ = Part::none;
  bool systemMetadataSeen_ = true;
  bool packageMetadataSeen_ = true;
  Reported reported_;
};

}  // namespace qorm
