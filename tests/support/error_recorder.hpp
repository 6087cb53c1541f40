#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <qorm/klv/diagnostics.hpp>

namespace qorm::test {

/// Records each report as its severity and message: "warning: later version ...", "error: ...", "fatal: ...".
class ErrorRecorder : public ErrorHandler {
 public:
  void setLocator(Locator* locator) override { locator_ = locator; }
  void startStream() override { ++streamsStarted; }
  void endStream() override {
    ++streamsEnded;
    locator_ = nullptr;
  }
  void warning(const MXFDiagnosticId& id, const std::string& message) override { record(id, "warning: " + message); }
  void error(const MXFDiagnosticId& id, const std::string& message) override { record(id, "error: " + message); }
  void fatal(const MXFDiagnosticId& id, const std::string& message) override { record(id, "fatal: " + message); }

  std::vector<std::string> reports;
  std::vector<MXFDiagnosticId> ids;     ///< One for each report.
  std::vector<std::int64_t> positions;  ///< One for each report; -1 without a locator.
  int streamsStarted = 0;
  int streamsEnded = 0;

 private:
  void record(const MXFDiagnosticId& id, const std::string& report) {
    reports.push_back(report);
    ids.push_back(id);
    positions.push_back(locator_ ? std::streamoff(locator_->getPosition()) : -1);
  }

  Locator* locator_ = nullptr;
};

}  // namespace qorm::test
