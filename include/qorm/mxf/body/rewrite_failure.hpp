#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <qorm/util/export.hpp>

namespace qorm {

/// A rewrite that the file could not take: a read of the old bytes or a write of the new ones failed. The message says
/// which region, why (in the system's words where the system failed), and in what state the file is left: as it was,
/// or, where putting the old bytes back failed too, which regions hold new bytes and which the old.
class QORM_EXPORT MXFRewriteFailure : public std::runtime_error {
 public:
  MXFRewriteFailure(const std::string& message, std::vector<std::string> leftNew);
  ~MXFRewriteFailure() override;

  /// The regions that may hold new bytes, in whole or in part, named as in the message ("the header metadata of the
  /// footer partition at byte 331289"), in file order: those that could be neither put back nor read back as they
  /// were. Empty when the file is as it was.
  const std::vector<std::string>& getLeftNew() const { return leftNew_; }

 private:
  std::vector<std::string> leftNew_;
};

}  // namespace qorm
