#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "mxf/body/io/rewriter/region_writer.hpp"

namespace qorm {

/// Writes the new bytes of whole regions: at once, or, while they are held, all together once every one is ready, so
/// that a refusal of one leaves all unwritten. The old bytes of every region are read before the first is written; when
/// a write fails, they are put back over each region written so far. A failed write is not tried again. Unless the
/// writes need only reach the system, the last is followed by a flush to the device, where the stream's buffer can
/// (`DurableStreamBuffer`), and a flush that fails is put back as a write that fails, and flushed again.
class RewriteBatch {
 public:
  /// How far a write must go before it is done.
  enum class Reach { device, system };

  explicit RewriteBatch(std::iostream& file) : file_(file) {}

  /// `place` names the region in a failure. A region that is already held is replaced. What is held goes to the device.
  /// @throws MXFRewriteFailure if the old bytes cannot be read or the new ones written; unless held.
  void write(const FileRegion& region, util::Bytes bytes, std::string place, Reach reach = Reach::device);

  void hold() { held_ = true; }
  bool isHeld() const { return held_; }
  /// Writes what is held, in file order, and holds nothing more.
  /// @throws MXFRewriteFailure as `write` does.
  void writeHeld();
  /// Forgets what is held, and holds nothing more.
  void drop();

 private:
  struct Rewrite {
    FileRegion region;
    util::Bytes bytes;
    std::string place;
    util::Bytes old;
  };

  void writeAll(std::vector<Rewrite> rewrites, Reach reach);
  /// Puts back the old bytes of the rewrites before `failed`, and of that one if it changed, and throws with `message`
  /// and the state of the file. `failed` may be the number of rewrites: all were written.
  [[noreturn]] void putBack(std::vector<Rewrite>& rewrites, std::size_t failed, std::string message, Reach reach);
  /// Why the write failed, if it did.
  std::optional<std::string> tryWrite(const FileRegion& region, util::ByteSpan bytes);
  /// Why the flush to the device failed, if it did.
  std::optional<std::string> trySync();
  /// The bytes of the region, unless they cannot be read.
  std::optional<util::Bytes> read(const FileRegion& region);

  std::iostream& file_;
  bool held_ = false;
  std::vector<Rewrite> pending_;
};

}  // namespace qorm
