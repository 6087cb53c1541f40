/*
 * Writes fill items and works out how long they must be. The filler notes the position when a
 * filled item starts, takes the difference at its end as the bytes written, and emits zeros up to
 * the alignment or fixed length. That needs a locator and, where fill is due, a BER form announced
 * beforehand. The stream padder does this for a whole stream, so its locator must be set before
 * the stream starts.
 */
#include "klv/fill.hpp"

#include <algorithm>
#include <array>

#include "klv/report.hpp"
#include "util/cleanup.hpp"
#include "util/hex.hpp"

namespace qorm {
namespace {

// One index serves every stream, and iword gives 0 where nothing was stored, which is how a
// missing version reads.
long& fillKeyVersionSlot(std::ios_base& stream) {
  static const int index = std::ios_base::xalloc();
  return stream.iword(index);
}

}  // namespace

void klvutil::set_fill_item_key_version(std::ios_base& stream, std::uint8_t version) {
  fillKeyVersionSlot(stream) = version;
}

std::uint8_t klvutil::get_fill_item_key_version(std::ios_base& stream) {
  return static_cast<std::uint8_t>(fillKeyVersionSlot(stream));
}

void klvutil::emit_fill_item(KLVHandler& handler, const KLVKey& key, std::uint64_t length) {
  // Zeros go out in blocks: a length of 10000 gives values of 4096, 4096 and 1808 bytes, and a
  // length of 0 gives none.
  static constexpr std::array<char, 4096> zeros{};
  if (handler.startIndividualItem(key, length)) {
    while (length > 0) {
      const auto size = std::min<std::uint64_t>(length, zeros.size());
      handler.value(zeros.data(), size);
      length -= size;
    }
  }
  handler.endIndividualItem(key);
}

void klvutil::fail_padded_length(std::uint64_t paddedLength, std::uint64_t actualSize) {
  util::fail_assertion("achievable KLV padded length, expected maximum size 0x" + util::to_hex(paddedLength, 1) +
                       ", actual size 0x" + util::to_hex(actualSize, 1));
}

void KLVFillItemKeyFilter::startStream(bool accurateLengths) {
  reported_ = false;
  DullKLVFilter::startStream(accurateLengths);
}

bool KLVFillItemKeyFilter::startIndividualItem(const KLVKey& key, std::uint64_t length) {
  checkVersion(key);
  return getHandler()->startIndividualItem(key, length);
}

void KLVFillItemKeyFilter::endIndividualItem(const KLVKey& key) {
  checkVersion(key);
  getHandler()->endIndividualItem(key);
}

void KLVFillItemKeyFilter::checkVersion(const KLVKey& key) {
  // Key comparison ignores the version, so the version byte is read separately below.
  if (reported_ || key != KLVFillItemKey) return;
  const auto version = key[KLVKey::versionByte];
  if (version_ == 0 ? version == 1 || version == 2 : version == version_) return;
  // Set before reporting, so that a handler that throws does not get the same warning again in
  // this stream.
  reported_ = true;
  klvutil::report_warning(MXFDiagnosticIds::klvFillItemKeyVersion,
                          klvutil::with_hex("unexpected fill item key version", version), errorHandler_);
}

void KLVFiller::endStream(bool stopped) {
  // Cleared before the call, so the pointer is dropped even if the next handler throws.
  locator_ = nullptr;
  DullKLVFilter::endStream(stopped);
}

void KLVFiller::berLengthForm(std::uint8_t form) {
  DullKLVFilter::berLengthForm(form);
  berForm_ = form;
}

Locator* KLVFiller::getLocator() const {
  util::assert_true(locator_, "locator is present");
  return locator_;
}

void KLVFiller::setPadding(KLVPaddingMode mode, std::uint64_t alignment, std::uint64_t paddedLength) {
  util::assert_true(mode != KLVPaddingMode::fixedLength || alignment == 0 || paddedLength % alignment == 0,
                    "padded length is multiple of alignment");
  paddingMode_ = mode;
  alignment_ = alignment;
  paddedLength_ = paddedLength;
}

void KLVFiller::startFilledItem() {
  util::assert_true(!inFilledItem_, "not in filled item");
  start_ = getLocator()->getPosition();
  inFilledItem_ = true;
}

void KLVFiller::endFilledItem() {
  util::assert_true(inFilledItem_, "in filled item");
  inFilledItem_ = false;  // First, so that a caller whose item did not fit can try a smaller one.
  const auto written = static_cast<std::uint64_t>(getLocator()->getPosition()) - static_cast<std::uint64_t>(start_);
  paddingMode_ == KLVPaddingMode::fixedLength ? padToLength(written) : padToAlignment(written);
}

// With a four-byte length field an empty fill takes 16 + 4 = 20 bytes. For a padded length of
// 1000, 900 written bytes get a fill of 80, while 990 fail because 1010 is already too long.
void KLVFiller::padToLength(std::uint64_t written) {
  if (written == paddedLength_) return;
  const auto withEmptyFill = written + getElementSize(0, berForm_);
  if (withEmptyFill > paddedLength_) klvutil::fail_padded_length(paddedLength_, withEmptyFill);
  const auto length = paddedLength_ - withEmptyFill;
  // In the short form a fill of 200 does not fit. The eight-byte form then carries 200 + 1 - 8 =
  // 193, and either way the item would take 217 bytes.
  if (fitsBERForm(length, berForm_)) return writeFillItem(length, berForm_);
  // A fill of 16 MiB and more, as after a small picture in a large constant slot, takes the form that essence of that
  // size takes. It then needs the bytes of a longer length field, which so long a fill has.
  writeFillItem(length + getBERLengthSize(berForm_) - getBERLengthSize(eightByteBERForm), eightByteBERForm);
}

// A gap too small for an empty fill is carried over to a later multiple. With alignment 512 and a
// four-byte length field, 1000 bytes get a fill of 4 and end at 1024, but 1010 get 506 and end at
// 1536.
void KLVFiller::padToAlignment(std::uint64_t written) {
  if (alignment_ == 0 || written % alignment_ == 0) return;
  const auto excess = (written + getElementSize(0, berForm_)) % alignment_;
  writeFillItem(excess == 0 ? 0 : alignment_ - excess, berForm_);
}

void KLVFiller::writeFillItem(std::uint64_t length, std::uint8_t form) {
  // Goes straight to the next handler, so berForm_ keeps the form that the caller announced.
  getHandler()->berLengthForm(form);
  klvutil::emit_fill_item(*getHandler(), KLVFillItemKey, length);
}

void KLVStreamPadder::startStream(bool accurateLengths) {
  KLVFiller::startStream(accurateLengths);
  // Comes after the start is passed on, so bytes counted during that call are not part of the
  // filled item.
  startFilledItem();
}

void KLVStreamPadder::endStream(bool stopped) {
  try {
    // The fill must go out before the end of the stream is passed on, which also drops the locator
    // that padding reads.
    endFilledItem();
  } catch (...) {
    util::ignoring_exceptions([this] { KLVFiller::endStream(true); });
    throw;
  }
  KLVFiller::endStream(stopped);
}

}  // namespace qorm
