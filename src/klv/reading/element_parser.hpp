#pragma once

#include <cstdint>
#include <memory>

#include "klv/element_events.hpp"
#include "klv/reading/input.hpp"

namespace qorm {

/// Reads elements of every kind and fires their events. It holds no value whole, and reports to no error handler:
/// malformed input throws `klvutil::parse_error`.
class KLVElementParser {
 public:
  /// `berForm` is the form that `handler` already knows; a length in another is announced first.
  KLVElementParser(KLVInput& input, KLVHandler& handler, std::uint8_t berForm = noBERForm)
      : input_(input), handler_(handler), berForm_(berForm) {}

  /// Reads the element whose key comes next.
  void parse() { parseElement(0); }

 private:
  void parseElement(int enclosingSets);
  KLVElementStart readStart(KLVKind kind, const KLVKey& key);
  void parseContents(const KLVElementStart& element, int enclosingSets);
  template <class ParseItem>
  void parseItems(const KLVElementStart& group, ParseItem parseItem);
  void parseLocalItem(const KLVElementStart& set);
  void parseVariableLengthItem(const KLVElementStart& pack);

  std::uint64_t readLength();
  std::uint64_t readItemLength(KLVLengthType type);
  void readOrSkipValue(bool wanted, std::uint64_t length);
  void readValue(std::uint64_t length);
  void readInPieces(std::uint64_t size);

  KLVInput& input_;
  KLVHandler& handler_;
  std::uint8_t berForm_;
  std::unique_ptr<char[]> piece_;  ///< Made when the first value is wanted.
};

}  // namespace qorm
