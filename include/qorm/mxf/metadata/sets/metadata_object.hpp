#pragma once

#include <qorm/mxf/metadata/property.hpp>

namespace qorm {

/// The base of every set of SMPTE ST 377-1.
class QORM_EXPORT MetadataObject : public MetadataRoot {
  QORM_ABSTRACT_SET_CLASS(MetadataObject)

  QORM_OPTIONAL(MXFUID, GenerationUID, generationUID)
};

}  // namespace qorm
