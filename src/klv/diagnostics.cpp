/*
 * Defines the destructors of the diagnostic types, and builds a parse error from an identifier and
 * a message.
 */
#include <qorm/klv/diagnostics.hpp>

namespace qorm {

Locator::~Locator() = default;

ErrorHandler::~ErrorHandler() = default;

klvutil::parse_error::parse_error(const MXFDiagnosticId& id, const std::string& message)
    : std::runtime_error(message), id_(id) {}

klvutil::parse_error::~parse_error() = default;

}  // namespace qorm
