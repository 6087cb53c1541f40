#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

#include <qorm/klv/diagnostics.hpp>
#include <qorm/mxf/body/index/segment.hpp>
#include <qorm/mxf/metadata/factory.hpp>
#include <qorm/mxf/structure/handler.hpp>
#include <qorm/product/driver/metadata_handler.hpp>

namespace qorm {

/// Reads single pieces of a file without scanning it, in any order. It never validates.
///
/// The reader keeps what its setters are given, and null removes it. An operation works to its end with what was set
/// when it began. A stream that has gone `bad()` is the client's to clear.
class QORM_EXPORT QormPartialReader {
 public:
  virtual ~QormPartialReader() = default;

  /// Used in place of the default factory. The reader does not give it the error handler.
  virtual void setMetadataFactory(std::shared_ptr<MXFMetadataFactory> factory) = 0;
  virtual void setStructureHandler(std::shared_ptr<MXFStructureHandler> handler) = 0;
  virtual void setMetadataHandler(std::shared_ptr<QormMetadataHandler> handler) = 0;
  virtual void setIndexHandler(std::shared_ptr<MXFIndexHandler> handler) = 0;
  /// Receives what parsing itself finds.
  virtual void setErrorHandler(std::shared_ptr<ErrorHandler> handler) = 0;

  /// The bytes before the header partition. The structure handler is told too, even of 0.
  /// @throws util::assertion_failure if the stream is null, and `std::runtime_error` if it has no header partition.
  virtual std::uint32_t readRunIn() = 0;
  /// Delivers the pack at the file offset `position` with its header metadata and index, but not its body.
  /// False if there is no pack, and also for every exception while reading, even a handler's own.
  virtual bool readPartition(std::streampos position) = 0;
  /// Delivers the random index that ends the file; false if there is none.
  /// @throws util::assertion_failure without a stream or a structure handler, or if the last bytes cannot be read.
  virtual bool readRandomIndex() = 0;
};

/// A partial reader that keeps `stream`, which must be able to seek. Nothing is read yet.
QORM_EXPORT std::shared_ptr<QormPartialReader> createQormPartialReader(std::shared_ptr<std::istream> stream);

}  // namespace qorm
