#pragma once

#include <iosfwd>

#include <qorm/klv/diagnostics.hpp>

namespace qorm {

/// A locator that holds the position that it was last given; at first, none.
class InputLocator final : public Locator {
 public:
  const std::streampos& getPosition() const override { return position_; }
  void setPosition(const std::streampos& position) { position_ = position; }

  /// Takes the position of `in`, even at the end of the file; -1 if `in` has failed. May cost a system call.
  void tell(std::istream& in);

 private:
  std::streampos position_ = -1;
};

}  // namespace qorm
