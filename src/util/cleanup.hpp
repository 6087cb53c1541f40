#pragma once

namespace qorm::util {

/// Runs a step of cleaning up while an exception is passing. The first exception is the one to tell the caller, so
/// whatever `step` throws is dropped.
template <class Step>
void ignoring_exceptions(Step&& step) noexcept {
  try {
    step();
  } catch (...) {
  }
}

}  // namespace qorm::util
