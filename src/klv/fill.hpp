#pragma once

#include <cstdint>
#include <ios>

#include <qorm/klv/filter.hpp>

#include "klv/coding.hpp"

namespace qorm {

/// Equal to the key of every fill item, whichever its version.
inline constexpr KLVKey KLVFillItemKey = "06.0E.2B.34.01.01.01.01.03.01.02.10.01.00.00.00"_ul;

namespace klvutil {

/// Attaches to the stream object the version byte, 1 or 2, that its fill keys are written with and expected to have.
void set_fill_item_key_version(std::ios_base& stream, std::uint8_t version);
/// 0 if none was attached.
std::uint8_t get_fill_item_key_version(std::ios_base& stream);

/// Fires a fill item of `length` zeros, in the BER form last announced.
void emit_fill_item(KLVHandler& handler, const KLVKey& key, std::uint64_t length);

/// Throws the `util::assertion_failure` of content that, with the smallest fill item, is `actualSize` bytes long and
/// so cannot be brought to `paddedLength`.
[[noreturn]] void fail_padded_length(std::uint64_t paddedLength, std::uint64_t actualSize);

}  // namespace klvutil

/// Warns, once a stream, of a fill key whose version is not the expected one. The key is passed on as it is.
class KLVFillItemKeyFilter final : public DullKLVFilter {
 public:
  /// With `version` 0, both 1 and 2 are expected.
  explicit KLVFillItemKeyFilter(std::uint8_t version) : version_(version) {}
  KLVFillItemKeyFilter(KLVHandler* next, std::uint8_t version) : DullKLVFilter(next), version_(version) {}

  void setErrorHandler(ErrorHandler* errorHandler) { errorHandler_ = errorHandler; }

  void startStream(bool accurateLengths) override;
  bool startIndividualItem(const KLVKey& key, std::uint64_t length) override;
  void endIndividualItem(const KLVKey& key) override;

 private:
  void checkVersion(const KLVKey& key);

  std::uint8_t version_;
  ErrorHandler* errorHandler_ = nullptr;
  bool reported_ = false;
};

enum class KLVPaddingMode : std::uint32_t {
  aligned,      ///< Up to the next multiple of the alignment, counted from the start of the filled item.
  fixedLength,  ///< Up to exactly the padded length.
};

/// Ends each "filled item", the elements between `startFilledItem` and `endFilledItem`, with the fill that it needs.
class KLVFiller : public DullKLVFilter {
 public:
  using DullKLVFilter::DullKLVFilter;

  /// The locator must count what the filler passes on, as that of a monitor behind it does. It is not passed on, and
  /// is forgotten at `endStream`.
  void setLocator(Locator* locator) override { locator_ = locator; }
  void endStream(bool stopped) override;
  void berLengthForm(std::uint8_t form) override;

  /// @throws util::assertion_failure if there is none.
  Locator* getLocator() const;

  /// An `alignment` of 0 means none. A fixed `paddedLength` must be a multiple of any other.
  void setPadding(KLVPaddingMode mode, std::uint64_t alignment, std::uint64_t paddedLength = 0);
  KLVPaddingMode getPaddingMode() const { return paddingMode_; }
  std::uint64_t getAlignment() const { return alignment_; }
  std::uint64_t getPaddedLength() const { return paddedLength_; }

  /// Filled items do not nest.
  void startFilledItem();
  /// @throws util::assertion_failure if no fill item can bring the item to a fixed length. The item ends even so.
  void endFilledItem();

 private:
  void padToLength(std::uint64_t written);
  void padToAlignment(std::uint64_t written);
  void writeFillItem(std::uint64_t length, std::uint8_t form);

  Locator* locator_ = nullptr;
  std::uint8_t berForm_ = noBERForm;
  KLVPaddingMode paddingMode_ = KLVPaddingMode::aligned;
  std::uint64_t alignment_ = 0;
  std::uint64_t paddedLength_ = 0;
  std::streamoff start_ = 0;
  bool inFilledItem_ = false;
};

/// Treats each whole stream as one filled item.
class KLVStreamPadder : public KLVFiller {
 public:
  using KLVFiller::KLVFiller;

  void startStream(bool accurateLengths) override;
  /// If padding throws, the stream is still ended, as stopped, so that another can be started.
  void endStream(bool stopped) override;
};

}  // namespace qorm
