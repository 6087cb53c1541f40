/*
 * Throws whether or not there is a handler; a null one only skips the report.
 */
#include "mxf/structure/report.hpp"

#include <stdexcept>

namespace qorm::mxfutil {

void report_fatal(const MXFDiagnosticId& id, const std::string& message, ErrorHandler* handler) {
  if (handler) handler->fatal(id, message);
  throw std::runtime_error(message);
}

}  // namespace qorm::mxfutil
