#pragma once

#include <cstdint>
#include <vector>

#include <qorm/klv/diagnostics.hpp>
#include <qorm/mxf/body/container/handlers.hpp>
#include <qorm/mxf/body/system/km_proxy.hpp>

namespace qorm {

/// Codes the proxy system item, and passes it on without asking whether it is wanted.
class MXFKMProxySystemCoder final : public MXFKMProxySystemHandler {
 public:
  /// `downstream` is not owned.
  explicit MXFKMProxySystemCoder(MXFGCSystemHandler& downstream) : downstream_(downstream) {}

  void proxyMetadata(std::uint32_t frameCount, const std::vector<std::uint64_t>& timecodes) override;

 private:
  MXFGCSystemHandler& downstream_;
};

/// Checks and decodes the proxy system item. A faulty item is reported, and delivered as far as it could be decoded.
/// A pack, or a set with another key, throws `util::assertion_failure`.
class MXFKMProxySystemParser final : public MXFGCSystemHandler {
 public:
  /// Neither this handler nor the error handler is owned.
  explicit MXFKMProxySystemParser(MXFKMProxySystemHandler& handler) : handler_(handler) {}

  void setErrorHandler(ErrorHandler& errorHandler) { errorHandler_ = &errorHandler; }

  bool wantsSystem(const KLVKey& key) override;
  void systemLocalSet(const KLVKey& key, const MXFGCLocalItems& items) override;
  void systemFixedLengthPack(const KLVKey& key, const util::Bytes& value) override;
  void systemVariableLengthPack(const KLVKey& key, const std::vector<util::Bytes>& items) override;

 private:
  MXFKMProxySystemHandler& handler_;
  ErrorHandler* errorHandler_ = nullptr;
};

}  // namespace qorm
