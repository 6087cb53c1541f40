#pragma once

#include <istream>

#include "mxf/body/io/random_reader.hpp"
#include "mxf/body/io/rewriter.hpp"

namespace qorm::test {

/// Tells `rewriter` of the structure and index of `file`.
inline void learn(MXFRewriter& rewriter, std::istream& file) {
  MXFRandomReader reader;
  reader.setStructureHandler(&rewriter.getInitializingStructureHandler());
  reader.setIndexHandler(&rewriter.getInitializingIndexHandler());
  reader.open(file);
  reader.readIndex(0, false);
}

}  // namespace qorm::test
