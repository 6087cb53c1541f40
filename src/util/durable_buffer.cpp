/*
 * Gives `DurableStreamBuffer` its destructor, defined in a single translation unit.
 */
#include <qorm/util/durable_buffer.hpp>

namespace qorm {

DurableStreamBuffer::~DurableStreamBuffer() = default;

}  // namespace qorm
