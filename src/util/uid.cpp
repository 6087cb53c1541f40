#include <qorm/util/uid.hpp>

#include "util/hex.hpp"
#include "util/platform/entropy.hpp"

namespace qorm {

MXFUID::MXFUID() : MXFUID(util::generate_uuid()) {}

std::string toString(const MXFUID& uid) {
  std::string text;
  for (std::size_t i = 0; i < uid.bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += util::to_hex(uid.bytes[i], 2, util::LetterCase::lower);
  }
  return text;
}

MXFUIDGenerator::~MXFUIDGenerator() = default;

MXFUID QormDefaultUIDGenerator::generate() { return util::generate_uuid(); }

MXFUID util::generate_uuid() {
  auto uid = MXFUID::zero();
  // The wording is part of the message that clients match on.
  assert_true(platform::fillRandom(uid.bytes), "CFUUIDCreate() succeeded");
  uid.bytes[6] = (uid.bytes[6] & 0x0F) | 0x40;  // version 4
  uid.bytes[8] = (uid.bytes[8] & 0x3F) | 0x80;  // the RFC 4122 variant
  return uid;
}

}  // namespace qorm
