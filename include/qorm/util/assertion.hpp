#pragma once

#include <stdexcept>
#include <string_view>

#include <qorm/util/export.hpp>

namespace qorm::util {

/// A broken precondition or an inconsistent state. The message is "assertion failure: " and the expected condition.
class QORM_EXPORT assertion_failure : public std::runtime_error {
 public:
  explicit assertion_failure(std::string_view condition);
  ~assertion_failure() override;
};

/// Throws `assertion_failure` for `condition`.
[[noreturn]] QORM_EXPORT void fail_assertion(std::string_view condition);

/// Throws `assertion_failure` for `condition` if `value` tests false. Active in every build.
template <class T>
constexpr void assert_true(const T& value, const char* condition) {
  if (!value) [[unlikely]] {
    fail_assertion(condition);
  }
}

}  // namespace qorm::util
