#pragma once

#include <qorm/mxf/body/index/segment.hpp>

#include "product/validation/cross_validator.hpp"
#include "product/validation/segment_overlap.hpp"

namespace qorm {

/// Shows the cross validator what each index table segment says about the file, checks that no two segments of one
/// index place an edit unit differently, and passes every event on.
class QormIndexValidator : public MXFIndexHandler {
 public:
  QormIndexValidator(MXFIndexHandler& next, QormCrossValidator& cross) : next_(next), cross_(cross) {}

  /// Not owned; without one, findings are dropped.
  void setErrorHandler(ErrorHandler* handler) { errorHandler_ = handler; }

  void start() override { next_.start(); }
  void end() override { next_.end(); }
  void indexTableSegment(const MXFIndexTableSegment& segment) override {
    cross_.checkIndexEditRate(segment.indexEditRate);
    cross_.checkBodySID(segment.bodySID);
    cross_.checkIndexSID(segment.indexSID);
    overlaps_.check(segment, errorHandler_);
    next_.indexTableSegment(segment);
  }

 private:
  MXFIndexHandler& next_;
  QormCrossValidator& cross_;
  ErrorHandler* errorHandler_ = nullptr;
  IndexSegmentOverlapCheck overlaps_;
};

}  // namespace qorm
