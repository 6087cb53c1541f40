#pragma once

#include <cstdint>
#include <iosfwd>

#include <qorm/klv/diagnostics.hpp>

namespace qorm {

/// Finds the header partition behind the run-in of a file.
class MXFRunInSkipper {
 public:
  /// What SMPTE ST 377-1 allows.
  static constexpr std::uint32_t longestRunIn = 65535;

  /// Not owned; may be null.
  void setErrorHandler(ErrorHandler* errorHandler) { errorHandler_ = errorHandler; }

  /// Leaves `in` at the key of the header partition pack and returns how many bytes it passed.
  /// @throws std::runtime_error, after a fatal report, if that key does not begin within `maxRunIn` bytes.
  std::uint32_t skipRunIn(std::istream& in, std::uint32_t maxRunIn = longestRunIn) const;

 private:
  ErrorHandler* errorHandler_ = nullptr;
};

}  // namespace qorm
