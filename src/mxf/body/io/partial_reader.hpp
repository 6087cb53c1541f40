#pragma once

#include <cstdint>
#include <iosfwd>

#include <qorm/klv/handler.hpp>
#include <qorm/mxf/body/index/segment.hpp>
#include <qorm/mxf/structure/handler.hpp>

namespace qorm {

/// Reads single pieces of a seekable file, for clients that locate partitions themselves. It keeps nothing between
/// calls, and owns neither the stream nor a handler.
class MXFPartialReader {
 public:
  void setStructureHandler(MXFStructureHandler* handler) { structureHandler_ = handler; }
  void clearStructureHandler() { structureHandler_ = nullptr; }
  void setMetadataHandler(KLVHandler* handler) { metadataHandler_ = handler; }
  void clearMetadataHandler() { metadataHandler_ = nullptr; }
  void setIndexHandler(MXFIndexHandler* handler) { indexHandler_ = handler; }
  void clearIndexHandler() { indexHandler_ = nullptr; }
  void setErrorHandler(ErrorHandler* handler) { errorHandler_ = handler; }
  void clearErrorHandler() { errorHandler_ = nullptr; }
  void setStream(std::istream* stream) { stream_ = stream; }
  void clearStream() { stream_ = nullptr; }

  /// Tells the structure handler too, even of a length of 0.
  std::uint32_t readRunIn();
  /// Reads the pack at the file offset `position` with its header metadata and index, but not its body.
  /// False if the stream ends there or a random index pack lies there; anything else that is no pack throws.
  bool readPartition(std::streampos position);
  /// As `mxfutil::readRandomIndex`; needs a structure handler.
  bool readRandomIndex();

 private:
  std::istream& stream() const;

  MXFStructureHandler* structureHandler_ = nullptr;
  KLVHandler* metadataHandler_ = nullptr;
  MXFIndexHandler* indexHandler_ = nullptr;
  ErrorHandler* errorHandler_ = nullptr;
  std::istream* stream_ = nullptr;
};

namespace mxfutil {

/// Reads what the last four bytes of the stream point at, and answers whether that gave `handler` a random index.
/// Any exception on the way, even the handler's own, gives false and a usable stream.
/// @throws util::assertion_failure if those four bytes cannot be read.
bool readRandomIndex(std::istream& stream, MXFStructureHandler& handler);

}  // namespace mxfutil
}  // namespace qorm
