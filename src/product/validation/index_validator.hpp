#pragma once

#include <qorm/mxf/body/index/segment.hpp>

#include "product/validation/cross_validator.hpp"

namespace qorm {

/// Shows the cross validator what each index table segment says about the file, and passes every event on.
class QormIndexValidator : public MXFIndexHandler {
 public:
  QormIndexValidator(MXFIndexHandler& next, QormCrossValidator& cross) : next_(next), cross_(cross) {}

  /// Lets a reader treat all validators alike: the findings of this one are the cross validator's.
  void setErrorHandler(ErrorHandler*) {}

  void start() override { next_.start(); }
  void end() override { next_.end(); }
  void indexTableSegment(const MXFIndexTableSegment& segment) override {
    cross_.checkIndexEditRate(segment.indexEditRate);
    cross_.checkBodySID(segment.bodySID);
    cross_.checkIndexSID(segment.indexSID);
    next_.indexTableSegment(segment);
  }

 private:
  MXFIndexHandler& next_;
  QormCrossValidator& cross_;
};

}  // namespace qorm
