#pragma once

#include <qorm/klv/handler.hpp>

namespace qorm::mxfutil {

/// As a section handler of the splitter, stops the read as soon as its section begins.
class StartStreamStopper final : public DullKLVHandler {
 public:
  /// `stop` is the reader's flag.
  explicit StartStreamStopper(bool* stop) : stop_(stop) {}

  void startStream(bool) override { *stop_ = true; }

 private:
  bool* stop_;
};

}  // namespace qorm::mxfutil
