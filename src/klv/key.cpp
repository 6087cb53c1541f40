/*
 * Writes a key as dotted hex, as a string or to a stream.
 */
#include <ostream>

#include <qorm/klv/key.hpp>

#include "util/hex.hpp"

namespace qorm {

std::string toString(const KLVKey& key) { return util::to_dotted_hex(key.bytes); }

std::ostream& operator<<(std::ostream& out, const KLVKey& key) { return out << toString(key); }

}  // namespace qorm
