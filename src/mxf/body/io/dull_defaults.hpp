#pragma once

// Stand-ins for the handlers that a client has not set. They have no state, so all readers share them.

#include <qorm/klv/handler.hpp>
#include <qorm/mxf/body/index/segment.hpp>
#include <qorm/mxf/structure/handler.hpp>

namespace qorm {

class DullIndexHandler : public MXFIndexHandler {
 public:
  void start() override {}
  void end() override {}
  void indexTableSegment(const MXFIndexTableSegment&) override {}
};

inline KLVHandler* orDull(KLVHandler* handler) {
  static DullKLVHandler dull;
  return handler ? handler : &dull;
}

inline MXFStructureHandler* orDull(MXFStructureHandler* handler) {
  static DullMXFStructureHandler dull;
  return handler ? handler : &dull;
}

inline MXFIndexHandler* orDull(MXFIndexHandler* handler) {
  static DullIndexHandler dull;
  return handler ? handler : &dull;
}

}  // namespace qorm
