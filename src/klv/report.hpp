#pragma once

// Reports to an error handler that may be null.

#include <cstdint>
#include <string>
#include <string_view>

#include <qorm/klv/diagnostics.hpp>

namespace qorm::klvutil {

void report_warning(const MXFDiagnosticId& id, std::string_view message, ErrorHandler* handler);
void report_error(const MXFDiagnosticId& id, std::string_view message, ErrorHandler* handler);

/// Reports malformed KLV as fatal and throws `parse_error`.
[[noreturn]] void fail_parse(const MXFDiagnosticId& id, std::string_view message, ErrorHandler* handler = nullptr);

/// `message`, " - 0x" and `byte` in hexadecimal.
std::string with_hex(std::string_view message, std::uint8_t byte);

/// Unless `ok`, does as `fail_parse`.
inline void report_fatal(bool ok, const MXFDiagnosticId& id, const char* message, ErrorHandler* handler = nullptr) {
  if (!ok) [[unlikely]] {
    fail_parse(id, message, handler);
  }
}

/// As `report_fatal`, showing the offending `byte`.
inline void report_fatal_hex(bool ok, const MXFDiagnosticId& id, const char* message, std::uint8_t byte,
                             ErrorHandler* handler = nullptr) {
  if (!ok) [[unlikely]] {
    fail_parse(id, with_hex(message, byte), handler);
  }
}

}  // namespace qorm::klvutil
