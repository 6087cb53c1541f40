#pragma once

#include <iosfwd>

#include "klv/stream_filter.hpp"
#include "klv/writer.hpp"
#include "mxf/structure/coder.hpp"

namespace qorm {

/// Splices structure, header metadata, index and body into one KLV stream, in the order in which its four handlers
/// are called. The header metadata and the index of a partition are each one KLV stream, and are padded to the byte
/// counts of its pack.
class MXFMuxer {
 public:
  /// `output` is not owned.
  explicit MXFMuxer(KLVHandler* output = nullptr) : monitor_(output) {}
  MXFMuxer(const MXFMuxer&) = delete;
  MXFMuxer& operator=(const MXFMuxer&) = delete;

  void setKLVHandler(KLVHandler* output) { monitor_.setHandler(output); }
  KLVHandler* getKLVHandler() const { return monitor_.getHandler(); }

  MXFStructureHandler* getStructureHandler() { return &structureCoder_; }
  KLVHandler* getMetadataHandler() { return &metadataPadder_; }
  KLVHandler* getIndexHandler() { return &indexPadder_; }
  KLVHandler* getBodyHandler() { return &sections_; }

 private:
  KLVMonitor monitor_;
  KLVStreamFilter sections_{&monitor_};
  KLVStreamPadder metadataPadder_{&sections_};
  KLVStreamPadder indexPadder_{&sections_};
  MXFStructureCoder structureCoder_{&monitor_, &metadataPadder_, &indexPadder_};
};

/// A muxer that writes into a client's stream, unless `setKLVHandler` diverts it.
class MXFWriter : public MXFMuxer {
 public:
  /// `stream` is neither owned nor flushed.
  explicit MXFWriter(std::ostream& stream) : writer_(stream) { resetKLVHandler(); }

  /// Writes into the stream again.
  void resetKLVHandler() { setKLVHandler(&writer_); }

 private:
  GenericKLVWriter writer_;
};

}  // namespace qorm
