/*
 * Turns a broken condition into an exception, a `std::runtime_error` whose text names the
 * condition after a fixed prefix.
 */
#include <string>

#include <qorm/util/assertion.hpp>

namespace qorm::util {

assertion_failure::assertion_failure(std::string_view condition)
    : std::runtime_error(std::string("assertion failure: ").append(condition)) {}

assertion_failure::~assertion_failure() = default;

void fail_assertion(std::string_view condition) { throw assertion_failure(condition); }

}  // namespace qorm::util
