/*
 * Opens files and strings as streams, attaches recorders to readers, and prepares a rewriter from
 * a stream's present contents. A Recording owns its recorders and lends them to a reader through
 * pointers without ownership, so it has to stay in place for as long as that reader may call them.
 * Handlers are attached before reading starts, since events are delivered during the read.
 */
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
#include "support/metadata_recorder.hpp"
#include "support/structure_recorder.hpp"

namespace qorm::test {

/// A shared pointer that does not own `object`.
template <class T>
std::shared_ptr<T> unowned(T& object) {
  // The aliasing constructor pairs an empty owner with the address, so nothing is deleted when the
  // last copy goes. `object` must outlive every copy.
  return {std::shared_ptr<void>(), &object};
}

template <class Device = file_device>
auto openFile(const std::filesystem::path& path, std::ios::openmode mode = std::ios::in) {
  Device device;
  device.open(path.string(), mode);
  return std::make_shared<boost::iostreams::stream<Device>>(device);
}

// The stream can be read and written. Writing starts at the front and so replaces `bytes` instead
// of adding to them.
inline auto streamOf(const std::string& bytes = {}) { return std::make_shared<std::stringstream>(bytes); }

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
    // Decided at compile time, so that attachTo also accepts readers, such as the random readers,
    // that do not derive from QormReaderSetup.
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
  // The rewriter itself supplies the handlers, and a temporary reader on the same stream fills
  // them. The reader is gone on return, so its unowned pointers do not outlast the call.
  auto rewriter = createQormRewriter(stream);
  const auto reader = createQormRandomReader(stream, QormValidationMode::NONE);
  reader->setStructureHandler(unowned(*rewriter->getInitializingStructureHandler()));
  reader->setIndexHandler(unowned(*rewriter->getInitializingIndexHandler()));
  reader->readStructure();
  reader->readIndex(0, false);
  return rewriter;
}

}  // namespace qorm::test
