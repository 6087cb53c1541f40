#pragma once

#include <iosfwd>

#include <qorm/klv/filter.hpp>
#include <qorm/mxf/structure/handler.hpp>

namespace qorm {

/// Reads a whole file once, front to back, and validates its structure. The stream need not be able to seek.
/// No handler is owned, and what a null one would receive is skipped.
class MXFReader {
 public:
  void setSkipRunIn(bool skip) { skipRunIn_ = skip; }
  void setStructureHandler(MXFStructureHandler* handler) { structureHandler_ = handler; }
  void setMetadataHandler(KLVHandler* handler) { metadataHandler_ = handler; }
  void setIndexHandler(KLVHandler* handler) { indexHandler_ = handler; }
  void setBodyHandler(KLVHandler* handler) { bodyHandler_ = handler; }
  /// `filter` sees every KLV event before the file is split into sections. Each read sets its next handler.
  void setKLVFilter(KLVFilter* filter) { filter_ = filter; }
  void setErrorHandler(ErrorHandler* handler) { errorHandler_ = handler; }

  /// A seekable stream must stand at its start.
  void read(std::istream& stream);

 private:
  bool skipRunIn_ = true;
  MXFStructureHandler* structureHandler_ = nullptr;
  KLVHandler* metadataHandler_ = nullptr;
  KLVHandler* indexHandler_ = nullptr;
  KLVHandler* bodyHandler_ = nullptr;
  KLVFilter* filter_ = nullptr;
  ErrorHandler* errorHandler_ = nullptr;
};

}  // namespace qorm
