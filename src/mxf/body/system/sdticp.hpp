#pragma once

#include <bitset>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <qorm/klv/diagnostics.hpp>
#include <qorm/mxf/body/system/sdticp.hpp>

namespace qorm {

/// Codes SDTI-CP system items, and passes on each element that `downstream` wants.
class MXFSDTICPSystemCoder final : public MXFSDTICPSystemHandler {
 public:
  /// `downstream` is not owned.
  explicit MXFSDTICPSystemCoder(MXFGCSystemHandler& downstream) : downstream_(downstream) {}

  void systemMetadata(const MXFSDTICPSystemMetadata& metadata) override;
  void packageMetadata(const MXFGCLocalItems& items) override;
  void pictureMetadata(const MXFGCLocalItems& items) override;
  void soundMetadata(const MXFGCLocalItems& items) override;
  void dataMetadata(const MXFGCLocalItems& items) override;
  void controlData(std::uint32_t tag, const util::Bytes& value) override;

 private:
  void metadataSet(const KLVKey& setKey, const MXFGCLocalItems& items);

  MXFGCSystemHandler& downstream_;
  util::Bytes packValue_;  ///< Kept for its memory.
};

/// Checks and decodes SDTI-CP system items. Each text is reported only once in the parser's life.
class MXFSDTICPSystemParser final : public MXFGCSystemHandler {
 public:
  /// Neither this handler nor the error handler is owned.
  explicit MXFSDTICPSystemParser(MXFSDTICPSystemHandler& handler) : handler_(handler) {}

  void setErrorHandler(ErrorHandler& errorHandler) { errorHandler_ = &errorHandler; }

  bool wantsSystem(const KLVKey& key) override;
  void systemLocalSet(const KLVKey& key, const MXFGCLocalItems& items) override;
  /// @throws util::assertion_failure unless `key` is that of the system metadata pack.
  void systemFixedLengthPack(const KLVKey& key, const util::Bytes& value) override;
  /// @throws util::assertion_failure always: the system item has none.
  void systemVariableLengthPack(const KLVKey& key, const std::vector<util::Bytes>& items) override;

 private:
  enum class State { beforeSystemMetadata, controlDataAnnounced, noControlDataAnnounced };
  static constexpr std::size_t metadataSetCount = 4;

  void startSystemItem();
  void metadataSet(std::size_t kind, const KLVKey& key, const MXFGCLocalItems& items);
  void controlDataSet(const MXFGCLocalItems& items);
  void reportInvalidElement(const KLVKey& key);
  void error(const MXFDiagnosticId& id, const std::string& message);
  bool isNewReport(const std::string& message);

  MXFSDTICPSystemHandler& handler_;
  ErrorHandler* errorHandler_ = nullptr;
  State state_ = State::beforeSystemMetadata;
  std::bitset<metadataSetCount> setsSeen_;
  std::set<std::string> reported_;
};

}  // namespace qorm
