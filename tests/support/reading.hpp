#pragma once

// Files through the public readers and the rewriter.

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <qorm/product/api/file_device.hpp>
#include <qorm/product/api/random_reader.hpp>
#include <qorm/product/api/reader.hpp>
#include <qorm/product/api/rewriter.hpp>

#include "support/body_recorders.hpp"
#include "support/media.hpp"
#include "support/model_recorder.hpp"
#include "support/structure_recorder.hpp"

namespace qorm::test {

/// A shared pointer that does not own `object`.
template <class T>
std::shared_ptr<T> unowned(T& object) {
  return {std::shared_ptr<void>(), &object};
}

template <class Device = file_device>
auto openFile(const std::filesystem::path& path, std::ios::openmode mode = std::ios::in) {
  Device device;
  device.open(path.string(), mode);
  return std::make_shared<boost::iostreams::stream<Device>>(device);
}

inline auto streamOf(const std::string& bytes = {}) { return std::make_shared<std::stringstream>(bytes); }

/// A line for each packet that ffmpeg finds, with its times, size and MD5.
inline std::string frameDigests(const std::filesystem::path& path) {
  return run("ffmpeg -v error -i " + quote(path) + " -map 0:v -map 0:a -c copy -f framemd5 - | grep -v '^#'");
}

/// Records header metadata events as lines of text ("start", "model", "xml <a/>", "end") and keeps the models.
class MetadataRecorder : public QormMetadataHandler {
 public:
  void startMetadata() override { events.push_back("start"); }
  void endMetadata() override { events.push_back("end"); }
  void model(const MXFMetadataModel& roots) override {
    events.push_back("model");
    kept.model(roots);
  }
  MXFMetadataModelSize modelSize(const MXFMetadataModel&, std::uint8_t) override { return {}; }
  void xmlMetadata(const std::uint8_t* data, std::uint64_t size) override {
    events.push_back(data ? "xml " + std::string(util::as_chars(data), size) : "xml without data");
  }

  std::vector<std::string> events;
  ModelRecorder kept;
};

/// All that a reader delivers.
struct Recording {
  Recording() = default;
  /// Reads `stream` from front to back.
  explicit Recording(std::shared_ptr<std::istream> stream) {
    attachTo(createQormReader(std::move(stream), QormValidationMode::NONE))->read();
  }

  template <class Reader>
  std::shared_ptr<Reader> attachTo(std::shared_ptr<Reader> reader) {
    reader->setStructureHandler(unowned(structure));
    reader->setMetadataHandler(unowned(metadata));
    reader->setIndexHandler(unowned(index));
    if constexpr (std::derived_from<Reader, QormReaderSetup>) {
      reader->setGCStructureHandler(unowned(body));
      reader->setSDTICPSystemHandler(unowned(system));
      reader->setGCEssenceHandler(unowned(body));
    }
    return reader;
  }

  StructureRecorder structure;
  MetadataRecorder metadata;
  IndexRecorder index;
  ContainerRecorder body;
  SDTICPRecorder system;
};

/// A rewriter that knows the structure and the index of `stream`.
inline std::shared_ptr<QormRewriter> learnedRewriter(const std::shared_ptr<std::iostream>& stream) {
  auto rewriter = createQormRewriter(stream);
  const auto reader = createQormRandomReader(stream, QormValidationMode::NONE);
  reader->setStructureHandler(unowned(*rewriter->getInitializingStructureHandler()));
  reader->setIndexHandler(unowned(*rewriter->getInitializingIndexHandler()));
  reader->readStructure();
  reader->readIndex(0, false);
  return rewriter;
}

}  // namespace qorm::test
