#pragma once

#include <string>

#include <qorm/mxf/structure/diagnostics.hpp>

#include "klv/report.hpp"

namespace qorm::mxfutil {

/// Reports a fatal finding to `handler`, which may be null, and throws `std::runtime_error` with the same message.
/// That is no `klvutil::parse_error`, so the KLV reader does not report it a second time.
[[noreturn]] void report_fatal(const MXFDiagnosticId& id, const std::string& message, ErrorHandler* handler);

}  // namespace qorm::mxfutil
