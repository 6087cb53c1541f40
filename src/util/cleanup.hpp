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

/// Runs `action`, then `cleanup`, also if `action` throws. Unlike a destructor, `cleanup` may report a failure of its
/// own, provided that it is the first.
template <class Action, class Cleanup>
void with_cleanup(Action&& action, Cleanup&& cleanup) {
  try {
    action();
  } catch (...) {
    ignoring_exceptions(cleanup);
    throw;
  }
  cleanup();
}

}  // namespace qorm::util
