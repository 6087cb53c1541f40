/*
 * Defines the destructors of the two structure handler classes out of line.
 */
#include <qorm/mxf/structure/handler.hpp>

namespace qorm {

MXFStructureHandler::~MXFStructureHandler() = default;

DullMXFStructureHandler::~DullMXFStructureHandler() = default;

}  // namespace qorm
