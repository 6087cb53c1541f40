#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <qorm/klv/diagnostics.hpp>

namespace qorm {

class MetadataRoot;

/// Shows the position of the stream being read, unless a `ScopedLocatorOverride` points it elsewhere. A model arrives
/// whole, so reading has long passed the set that a finding is about.
class QormOverridableLocator : public Locator {
 public:
  class ErrorHandler;

  /// @throws util::assertion_failure if there is neither an override nor a stream.
  const std::streampos& getPosition() const override;

 private:
  friend class ScopedLocatorOverride;

  Locator* wrapped_ = nullptr;
  std::vector<Locator*> stack_;  ///< One for each stream that has started and not ended, innermost last.
  std::optional<std::streampos> override_;
};

/// Stands in front of a client's error handler, and gives it the overridable locator in place of the streams' own.
class QormOverridableLocator::ErrorHandler : public qorm::ErrorHandler {
 public:
  /// Neither is null.
  ErrorHandler(std::shared_ptr<qorm::ErrorHandler> client, std::shared_ptr<QormOverridableLocator> locator);

  void setLocator(Locator* locator) override;
  void startStream() override;
  void endStream() override;
  void warning(const MXFDiagnosticId& id, const std::string& message) override { client_->warning(id, message); }
  void error(const MXFDiagnosticId& id, const std::string& message) override { client_->error(id, message); }
  void fatal(const MXFDiagnosticId& id, const std::string& message) override { client_->fatal(id, message); }

 private:
  std::shared_ptr<qorm::ErrorHandler> client_;
  std::shared_ptr<QormOverridableLocator> locator_;
};

/// Points a locator at the end of an object's set, if that is known, until the end of the scope. Scopes do not nest.
class [[nodiscard]] ScopedLocatorOverride {
 public:
  /// Either may be null.
  ScopedLocatorOverride(QormOverridableLocator* locator, const MetadataRoot* object);
  ScopedLocatorOverride(const ScopedLocatorOverride&) = delete;
  ScopedLocatorOverride& operator=(const ScopedLocatorOverride&) = delete;
  ~ScopedLocatorOverride();

 private:
  QormOverridableLocator* locator_;
};

}  // namespace qorm
