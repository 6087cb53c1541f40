#pragma once

#include <memory>
#include <vector>

#include <qorm/klv/diagnostics.hpp>
#include <qorm/mxf/body/system/km_proxy.hpp>
#include <qorm/mxf/body/system/sdticp.hpp>

namespace qorm {

class MXFKMProxySystemParser;
class MXFSDTICPSystemParser;

/// Decodes the elements of system items for the handler of their kind, SDTI-CP or proxy. No handler is owned.
class QORM_EXPORT QormSystemParser : public MXFGCSystemHandler {
 public:
  /// Chooses the kind for the element that follows. False if that kind has no handler.
  bool wantsSystem(const KLVKey& key) override;

  // These three throw `util::assertion_failure` unless `wantsSystem` has chosen a kind whose handler is still set.
  void systemLocalSet(const KLVKey& key, const MXFGCLocalItems& items) override;
  void systemFixedLengthPack(const KLVKey& key, const util::Bytes& value) override;
  void systemVariableLengthPack(const KLVKey& key, const std::vector<util::Bytes>& items) override;

  /// Receives what is wrong with the items of both kinds, whether it is set before their handlers or after.
  virtual void setErrorHandler(ErrorHandler& handler);
  /// Forgets what was seen of the current system item.
  virtual void setSDTICPSystemHandler(MXFSDTICPSystemHandler& handler);
  virtual void setKMProxySystemHandler(MXFKMProxySystemHandler& handler);

 private:
  template <class Parser, class Handler>
  void replace(std::shared_ptr<Parser>& parser, Handler& handler);
  std::shared_ptr<MXFGCSystemHandler> current() const;

  ErrorHandler* errorHandler_ = nullptr;
  std::shared_ptr<MXFSDTICPSystemParser> sdticpParser_;
  std::shared_ptr<MXFKMProxySystemParser> kmProxyParser_;
  std::shared_ptr<MXFGCSystemHandler> current_;
};

}  // namespace qorm
