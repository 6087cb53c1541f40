// Errors are values here: throwing would allocate behind the back of the client's allocator.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include <qorm/mp4/zr7/common.h>

namespace qorm::zr7 {

/// A return code that cannot be dropped by accident.
class [[nodiscard]] Status {
 public:
  Status(zr7_code code) : code_(code) {}

  operator zr7_code() const { return code_; }
  zr7_code code() const { return code_; }
  void take() const {}

 private:
  zr7_code code_;
};

/// A value, or the code of the failure that kept it from being had.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(zr7_code failure) : code_(failure) {}
  Result(T value) : value_(std::move(value)) {}
  /// Makes the value where it is returned, rather than moving it there.
  template <class... Arguments>
  explicit Result(std::in_place_t, Arguments&&... arguments)
      : value_(std::in_place, std::forward<Arguments>(arguments)...) {}

  zr7_code code() const { return code_; }
  T take() { return std::move(*value_); }
  /// There must be one.
  const T& value() const { return *value_; }

 private:
  zr7_code code_ = ZR7_OK;
  std::optional<T> value_;
};

/// What an optional or an owning pointer holds, or the failure `absent`.
template <class Holder>
auto require(Holder& holder, zr7_code absent = ZR7_ERR_NOT_FOUND) -> Result<decltype(&*holder)> {
  if (!holder) return absent;
  return &*holder;
}

}  // namespace qorm::zr7

/// The value of a Result, or nothing for a Status. A failure is returned from the enclosing function instead.
#define ZR7_TRY(...)                                     \
  __extension__({                                        \
    auto outcome = (__VA_ARGS__);                        \
    if (outcome.code() != ZR7_OK) return outcome.code(); \
    outcome.take();                                      \
  })
