#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>

#include <qorm/klv/key.hpp>

namespace qorm {

class MXFGCSplitter;

/// Where the parts of one edit unit lie. Offsets count from its first byte, and each size takes in a fill item that
/// follows directly.
struct EditUnitLayout {
  struct Element {
    std::uint64_t offset;
    std::uint64_t size;
    std::uint8_t berForm;
  };

  std::int64_t start = 0;
  std::uint64_t size = 0;
  std::uint64_t systemItemSize = 0;  ///< 0 if it has none.
  std::map<KLVKey, Element> elements;
};

/// Reads from the file offset `start` to the next edit unit or partition pack, and seeks over the essence. `splitter`
/// is a new one, and is of no use afterwards.
/// @throws util::assertion_failure if two essence elements have one key, or if anything but fill lies before or
/// between the system elements.
EditUnitLayout scanEditUnit(std::istream& stream, std::int64_t start, MXFGCSplitter& splitter);

}  // namespace qorm
