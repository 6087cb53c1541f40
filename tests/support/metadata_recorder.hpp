#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <qorm/product/driver/metadata_handler.hpp>

#include "support/model_recorder.hpp"

namespace qorm::test {

/// Records header metadata events as lines of text ("start", "model", "xml <a/>", "end") and keeps the models.
class MetadataRecorder : public QormMetadataHandler {
 public:
  void startMetadata() override { events.push_back("start"); }
  void endMetadata() override { events.push_back("end"); }
  void model(const MXFMetadataModel& roots) override {
    events.push_back("model");
    kept.model(roots);
  }
  /// Echoes its arguments.
  MXFMetadataModelSize modelSize(const MXFMetadataModel& roots, std::uint8_t form) override {
    return {roots.size(), form};
  }
  void xmlMetadata(const std::uint8_t* data, std::uint64_t size) override {
    events.push_back(data ? "xml " + std::string(util::as_chars(data), size) : "xml without data");
  }

  std::vector<std::string> events;
  ModelRecorder kept;
};

}  // namespace qorm::test
