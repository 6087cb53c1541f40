#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <ios>
#include <stdexcept>
#include <string>

#include <qorm/util/export.hpp>

namespace qorm {

/// The layer that a check belongs to. Identifiers are numbered within their family, so all are distinct.
enum class MXFDiagnosticFamily : std::uint8_t {
  klv = 1,
  structure,
  metadata,
  body,
  product,
  validation,
  acquisition,
  nonRealTime,
};

/// The 16-byte identifier of a check. Its value never changes between releases.
struct MXFDiagnosticId {
  constexpr MXFDiagnosticId(MXFDiagnosticFamily family, std::uint8_t number)
      : bytes{'Q', 'o', 'r', 'm', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(family), number} {}

  constexpr auto operator<=>(const MXFDiagnosticId&) const = default;

  std::array<std::uint8_t, 16> bytes;
};

/// The identifiers of all checks. Each layer adds its own family in its own `diagnostics.hpp`.
namespace MXFDiagnosticIds {

/// A read, seek or skip of the input stream failed.
inline constexpr MXFDiagnosticId klvStreamFailure{MXFDiagnosticFamily::klv, 1};
/// A key is no SMPTE key, or announces a coding that is invalid or not implemented.
inline constexpr MXFDiagnosticId klvInvalidCoding{MXFDiagnosticFamily::klv, 2};
/// A long-form BER length has no bytes or more than eight.
inline constexpr MXFDiagnosticId klvInvalidBERLongForm{MXFDiagnosticFamily::klv, 3};
/// The items of a group do not add up to its length.
inline constexpr MXFDiagnosticId klvGroupLength{MXFDiagnosticFamily::klv, 4};
/// A fill item's key has an unexpected version byte.
inline constexpr MXFDiagnosticId klvFillItemKeyVersion{MXFDiagnosticFamily::klv, 5};

}  // namespace MXFDiagnosticIds

/// Tells where in the stream the event being handled lies.
class QORM_EXPORT Locator {
 public:
  virtual ~Locator();

  /// An offset of -1 means that no position is known.
  virtual const std::streampos& getPosition() const = 0;
};

/// Receives the findings of a read. Without one, warnings and errors are dropped and fatal findings still throw.
class QORM_EXPORT ErrorHandler {
 public:
  virtual ~ErrorHandler();

  /// The locator is not owned, and is valid until `endStream`.
  virtual void setLocator(Locator* locator) = 0;
  virtual void startStream() = 0;
  /// The read has ended, normally or by an exception.
  virtual void endStream() = 0;

  /// A deviation that does not stop processing.
  virtual void warning(const MXFDiagnosticId& id, const std::string& message) = 0;
  /// A violation after which processing goes on.
  virtual void error(const MXFDiagnosticId& id, const std::string& message) = 0;
  /// A violation that ends processing: the reporter throws when this call returns.
  virtual void fatal(const MXFDiagnosticId& id, const std::string& message) = 0;
};

namespace klvutil {

/// Malformed KLV input.
class QORM_EXPORT parse_error : public std::runtime_error {
 public:
  parse_error(const MXFDiagnosticId& id, const std::string& message);
  ~parse_error() override;

  /// The check that failed.
  const MXFDiagnosticId& id() const { return id_; }

 private:
  MXFDiagnosticId id_;
};

}  // namespace klvutil
}  // namespace qorm
