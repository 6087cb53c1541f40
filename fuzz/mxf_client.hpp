#pragma once

#include <concepts>
#include <memory>
#include <vector>

#include <qorm/product/api/reader_setup.hpp>

#include "target.hpp"

namespace qorm::fuzz {

/// Handlers for a reader, all of them unless the input chooses to leave some out. They look at all that they are given.
class MXFClient {
 public:
  explicit MXFClient(Input& input);

  template <class Reader>
  void attachTo(Reader& reader) const {
    reader.setStructureHandler(settings_.structureHandler);
    reader.setMetadataHandler(settings_.metadataHandler);
    reader.setIndexHandler(settings_.indexHandler);
    reader.setErrorHandler(settings_.errorHandler);
    if constexpr (std::derived_from<Reader, QormReaderSetup>) {
      reader.setGCStructureHandler(settings_.gcStructureHandler);
      reader.setSDTICPSystemHandler(settings_.sdticpSystemHandler);
      reader.setKMProxySystemHandler(settings_.kmProxySystemHandler);
      reader.setGCEssenceHandler(settings_.gcEssenceHandler);
    }
  }

  /// Condenses the last model that was delivered, reads its AS-11 metadata, and codes it again.
  void useModel() const;

 private:
  struct Handlers;

  std::shared_ptr<Handlers> handlers_;
  QormReaderSettings settings_;
};

}  // namespace qorm::fuzz
