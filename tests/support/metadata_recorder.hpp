#pragma once

#include <cstdint>
#include <string>

#include <qorm/product/driver/metadata_handler.hpp>

namespace qorm::test {

/// Records its events as one line, "start model <the XML> end", and keeps the last model.
struct MetadataRecorder : QormMetadataHandler {
  void startMetadata() override { events += "start"; }
  void endMetadata() override { events += " end"; }
  void model(const MXFMetadataModel& given) override {
    events += " model";
    roots = given;
  }
  MXFMetadataModelSize modelSize(const MXFMetadataModel& given, std::uint8_t form) override {
    return {given.size(), form};
  }
  void xmlMetadata(const std::uint8_t* data, std::uint64_t size) override {
    events += ' ' + std::string(data, data + size);
  }

  std::string events;
  MXFMetadataModel roots;
};

}  // namespace qorm::test
