#pragma once

#include <cstdint>
#include <vector>

#include <qorm/util/export.hpp>

namespace qorm {

/// Receives the system item of each edit unit of the disc media's proxy format.
class QORM_EXPORT MXFKMProxySystemHandler {
 public:
  virtual ~MXFKMProxySystemHandler();

  /// A timecode holds the eight bytes that follow the type 81h in a date/time stamp, the first of them in its least
  /// significant byte. A `frameCount` of 0 stands for an item that has no count and one timecode.
  virtual void proxyMetadata(std::uint32_t frameCount, const std::vector<std::uint64_t>& timecodes) = 0;
};

/// The bit rate of the proxy picture format, in bits per second.
constexpr std::uint32_t getKMProxyBitRate() { return 1'536'000; }

}  // namespace qorm
