#pragma once

// Stand-ins for the handlers that a client has not set. They have no state, so all readers share them.

#include <qorm/klv/handler.hpp>
#include <qorm/mxf/structure/handler.hpp>

namespace qorm {

inline KLVHandler* orDull(KLVHandler* handler) {
  static DullKLVHandler dull;
  return handler ? handler : &dull;
}

inline MXFStructureHandler* orDull(MXFStructureHandler* handler) {
  static DullMXFStructureHandler dull;
  return handler ? handler : &dull;
}

}  // namespace qorm
