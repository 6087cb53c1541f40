/*
 * Defines the destructors of both handler classes, with default behaviour.
 */
#include <qorm/klv/handler.hpp>

namespace qorm {

KLVHandler::~KLVHandler() = default;

DullKLVHandler::~DullKLVHandler() = default;

}  // namespace qorm
