/*
 * Passes diagnostics to an error handler if there is one; a fatal one also throws, with or without
 * a handler.
 */
#include "klv/report.hpp"

#include "util/hex.hpp"

namespace qorm::klvutil {

void report_warning(const MXFDiagnosticId& id, std::string_view message, ErrorHandler* handler) {
  if (handler) handler->warning(id, std::string(message));
}

void report_error(const MXFDiagnosticId& id, std::string_view message, ErrorHandler* handler) {
  if (handler) handler->error(id, std::string(message));
}

void fail_parse(const MXFDiagnosticId& id, std::string_view message, ErrorHandler* handler) {
  const std::string text(message);
  if (handler) handler->fatal(id, text);
  // This throws even when the handler returns normally, so callers need no path for continuing.
  throw parse_error(id, text);
}

std::string with_hex(std::string_view message, std::uint8_t byte) {
  return std::string(message) + " - 0x" + util::to_hex(byte);
}

}  // namespace qorm::klvutil
