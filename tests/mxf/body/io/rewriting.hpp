#pragma once

#include <istream>

#include "mxf/body/io/random_reader.hpp"
#include "mxf/body/io/rewriter.hpp"

namespace qorm::test {

/// Tells `rewriter` of the structure and index of `file`, the structure through `learner` if one is given.
inline void learn(MXFRewriter& rewriter, std::istream& file, MXFStructureHandler* learner = nullptr) {
  MXFRandomReader reader;
  reader.setStructureHandler(learner ? learner : &rewriter.getInitializingStructureHandler());
  reader.setIndexHandler(&rewriter.getInitializingIndexHandler());
  reader.open(file);
  reader.readIndex(0, false);
}

}  // namespace qorm::test
