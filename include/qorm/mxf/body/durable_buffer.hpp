#pragma once

#include <qorm/util/export.hpp>

namespace qorm {

/// A stream buffer over a file that can have the system put what was written through it on the storage device, where
/// a flush only hands it to the system. The rewriter looks for it behind the stream that it is given: the streams of
/// a `file_device` have it.
class QORM_EXPORT DurableStreamBuffer {
 public:
  virtual ~DurableStreamBuffer();

  /// Writes what the buffer holds, then waits until the system has put every byte written to the file on its device.
  /// @throws std::ios_base::failure if either fails; `errno` then tells why.
  virtual void syncToDevice() = 0;
};

}  // namespace qorm
