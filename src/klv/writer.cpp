#include "klv/writer.hpp"

#include <array>
#include <ostream>

#include "klv/fill.hpp"

namespace qorm {
namespace {

void checkFits(std::uint64_t number, std::size_t size) {
  util::assert_true(size >= sizeof number || number >> (8 * size) == 0, "enough subsequent octets");
}

}  // namespace

void GenericKLVWriter::startStream(bool accurateLengths) {
  util::assert_true(!started_, "has not started");
  util::assert_true(accurateLengths, "unbuffered output is possible");
  fillKeyVersion_.reset();
  started_ = true;
}

void GenericKLVWriter::endStream(bool) {
  util::assert_true(started_, "has started");
  started_ = false;
}

void GenericKLVWriter::berLengthForm(std::uint8_t form) {
  util::assert_true(isBERLengthForm(form), "valid form");
  berForm_ = form;
}

bool GenericKLVWriter::startElement(const KLVElementStart& element) {
  if (element.kind == KLVKind::localSet) {
    util::assert_true(getLocalSetType(element.key) == KLVLocalSetType{element.lengthType, element.tagType},
                      "correct local item type and length");
    tagType_ = element.tagType;
    lengthType_ = element.lengthType;
  } else if (element.kind == KLVKind::variableLengthPack) {
    lengthType_ = element.lengthType;
  }
  const auto key = element.kind == KLVKind::individualItem ? withFillKeyVersion(element.key) : element.key;
  write(key.bytes);
  if (element.kind != KLVKind::label) writeBERLength(element.length);
  return true;
}

bool GenericKLVWriter::startLocalItem(std::uint32_t tag, std::uint64_t length) {
  writeNumber(tag, getTagSize(tagType_));
  writeItemLength(length);
  return true;
}

bool GenericKLVWriter::startVariableLengthItem(std::uint64_t length) {
  writeItemLength(length);
  return true;
}

void GenericKLVWriter::value(const char* data, std::uint64_t size) { write(util::as_bytes(data, size)); }

KLVKey GenericKLVWriter::withFillKeyVersion(const KLVKey& key) {
  if (key != KLVFillItemKey) return key;
  if (!fillKeyVersion_) fillKeyVersion_ = klvutil::get_fill_item_key_version(*output_);
  return *fillKeyVersion_ == 0 ? key : key.with(KLVKey::versionByte, *fillKeyVersion_);
}

void GenericKLVWriter::writeBERLength(std::uint64_t length) {
  if (berForm_ == shortBERForm) {
    util::assert_true(length < noBERForm, "valid short form length");
    return writeNumber(length, 1);
  }
  util::assert_true(berForm_ != noBERForm, "long form");
  const std::size_t size = berForm_ - noBERForm;
  util::assert_true(size <= maxBERLengthBytes, "valid long form");
  checkFits(length, size);
  std::array<std::uint8_t, 1 + maxBERLengthBytes> field{berForm_};
  util::store_big_endian(std::span(field).subspan(1, size), length);
  write(std::span(field).first(1 + size));
}

void GenericKLVWriter::writeItemLength(std::uint64_t length) {
  if (lengthType_ == KLVLengthType::ber) return writeBERLength(length);
  writeNumber(length, getLengthFieldSize(lengthType_, berForm_));
}

void GenericKLVWriter::writeNumber(std::uint64_t number, std::size_t size) {
  checkFits(number, size);
  std::array<std::uint8_t, sizeof number> field{};
  const auto bytes = std::span(field).first(size);
  util::store_big_endian(bytes, number);
  write(bytes);
}

void GenericKLVWriter::write(util::ByteSpan bytes) {
  util::assert_true(started_, "has started");
  if (bytes.empty()) return;
  // A stream that a read has left at end of file drops the bytes, and does not fail.
  util::assert_true(output_->write(util::as_chars(bytes.data()), std::ssize(bytes)).good(), "successful write()");
}

}  // namespace qorm
