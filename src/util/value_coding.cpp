/*
 * Codes strings byte for byte and wide strings as UTF-16, with code points above 0xFFFF split into
 * surrogate pairs. The string readers use up all that is left, so the reader must cover just the
 * one value.
 */
#include <bit>

#include <qorm/util/value_coding.hpp>

namespace qorm::util {
namespace {

constexpr std::uint32_t firstLeadSurrogate = 0xD800;
constexpr std::uint32_t firstTrailSurrogate = 0xDC00;
constexpr std::uint32_t firstSupplementary = 0x10000;
constexpr std::uint32_t lastCodePoint = 0x10FFFF;
constexpr std::uint32_t surrogateBits = 10;
constexpr std::uint32_t surrogateMask = (1 << surrogateBits) - 1;

// Clearing the low 10 bits leaves the start of the range, so 0xD800 to 0xDBFF all match.
constexpr bool isLead(std::uint32_t unit) { return (unit & ~surrogateMask) == firstLeadSurrogate; }
constexpr bool isTrail(std::uint32_t unit) { return (unit & ~surrogateMask) == firstTrailSurrogate; }

std::uint32_t readCodePoint(ByteReader& in) {
  const std::uint32_t unit = in.read<std::uint16_t>();
  assert_true(!isTrail(unit), "expected UTF-16 character or leading surrogate");
  if (!isLead(unit)) return unit;
  // Zero is no trailing surrogate, so input that ends after a leading one fails the next check.
  const std::uint32_t trail = in.remaining() != 0 ? in.read<std::uint16_t>() : 0;
  assert_true(isTrail(trail), "expected UTF-16 trailing surrogate");
  // 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10 | 0x200) = 0x1F600.
  return firstSupplementary + ((unit & surrogateMask) << surrogateBits | (trail & surrogateMask));
}

}  // namespace

void append(Bytes& out, ByteSpan bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

std::string ValueCoder<std::string>::read(ByteReader& in) {
  const auto rest = in.takeRest();
  return {rest.begin(), rest.end()};
}

void ValueCoder<std::string>::write(Bytes& out, const std::string& text) {
  append(out, as_bytes(text.data(), text.size()));
}

std::wstring ValueCoder<std::wstring>::read(ByteReader& in) {
  // An even size leaves two bytes for each 16-bit read.
  assert_true(in.remaining() % 2 == 0, "correct size of UTF-16 string");
  std::wstring text;
  text.reserve(in.remaining() / 2);
  while (in.remaining() != 0) text += static_cast<wchar_t>(readCodePoint(in));
  return text;
}

void ValueCoder<std::wstring>::write(Bytes& out, const std::wstring& text) {
  for (const auto character : text) {
    // A negative value becomes a huge one and fails the limit below. The cast compiles only where
    // wchar_t has 32 bits.
    const auto codePoint = std::bit_cast<std::uint32_t>(character);  // wchar_t may be signed
    assert_true(codePoint <= lastCodePoint, "expected legal UTF-32 code point");
    if (codePoint < firstSupplementary) {
      externalize(out, static_cast<std::uint16_t>(codePoint));
    } else {
      const auto bits = codePoint - firstSupplementary;
      externalize_all(out, static_cast<std::uint16_t>(firstLeadSurrogate | bits >> surrogateBits),
                      static_cast<std::uint16_t>(firstTrailSurrogate | (bits & surrogateMask)));
    }
  }
}

}  // namespace qorm::util
