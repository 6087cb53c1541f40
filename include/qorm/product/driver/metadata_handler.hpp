#pragma once

#include <cstdint>

#include <qorm/mxf/metadata/handler.hpp>

namespace qorm {

/// Receives one header metadata as objects, and the non-real-time XML packet that may stand in it.
class QORM_EXPORT QormMetadataHandler : public MXFMetadataModelHandler {
 public:
  /// Comes after `model` and before `endMetadata`. The bytes are valid only during the call.
  virtual void xmlMetadata(const std::uint8_t* data, std::uint64_t size) = 0;
};

}  // namespace qorm
