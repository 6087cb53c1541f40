/*
 * Creates UMIDs from a fixed prefix and a fresh UUID, and reads and writes them in a basic or an
 * extended size.
 */
#include <qorm/util/uid.hpp>
#include <qorm/util/umid.hpp>

namespace qorm {
namespace {

// SMPTE ST 330: the label (material type not identified, UUID material number), the length and a zero instance number.
constexpr std::array<std::uint8_t, 16> basicPrefix{0x06, 0x0A, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x05,
                                                   0x01, 0x01, 0x0F, 0x23, 0x13, 0x00, 0x00, 0x00};

}  // namespace

UMID::UMID() { util::externalize_all(bytes, basicPrefix, util::generate_uuid()); }

// The size check throws for a length that is neither of the two.
UMID::UMID(util::ByteSpan value) : extended(isExtendedUMIDSize(value.size())), bytes(value.begin(), value.end()) {}

UMID UMID::zero() { return UMID(std::array<std::uint8_t, basicSize>{}); }

bool isExtendedUMIDSize(std::uint64_t size) {
  util::assert_true(size == UMID::basicSize || size == UMID::extendedSize, "valid UMID size");
  return size == UMID::extendedSize;
}

// Takes everything left, so the reader must end where the UMID does.
UMID util::ValueCoder<UMID>::read(ByteReader& in) { return UMID(in.takeRest()); }

void util::ValueCoder<UMID>::write(Bytes& out, const UMID& umid) {
  // The flag, not the number of bytes held, decides the size written.
  const auto size = umid.extended == 1 ? UMID::extendedSize : UMID::basicSize;
  append(out, ByteReader(umid.bytes).take(size, "valid UMID size"));
}

}  // namespace qorm
