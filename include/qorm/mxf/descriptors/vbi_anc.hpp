#pragma once

#include <qorm/mxf/metadata/sets/descriptor.hpp>

namespace qorm {

/// Lines of the vertical blanking interval (SMPTE ST 436).
class QORM_EXPORT VBIDataDescriptor : public DataDescriptor {
  QORM_SET_CLASS(VBIDataDescriptor)
};

/// Ancillary data packets (SMPTE ST 436).
class QORM_EXPORT ANCDataDescriptor : public DataDescriptor {
  QORM_SET_CLASS(ANCDataDescriptor)
};

}  // namespace qorm
