/*
 * Defines the destructors of the driver's interfaces, which are defaulted, outside their header.
 */
#include <qorm/product/driver/driver.hpp>

namespace qorm {

QormSourceBuffer::~QormSourceBuffer() = default;
QormSource::~QormSource() = default;
QormDriverConfiguration::~QormDriverConfiguration() = default;
QormDriver::~QormDriver() = default;

}  // namespace qorm
