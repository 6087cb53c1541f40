#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <streambuf>

#include "klv/fill.hpp"
#include "klv/monitor.hpp"
#include "klv/writer.hpp"

namespace qorm {

/// The condition of a rewrite that cannot be held with others: a direct one, or one of a partition pack or an edit
/// unit.
inline constexpr const char* rewritesNotHeld = "rewrites are not held";

/// A run of bytes in a file that a rewrite replaces as a whole, and the conditions that break if that fails.
struct FileRegion {
  /// Whether `contentSize` bytes fill the region, alone or with one fill item whose length takes four bytes.
  bool canBeFilledFrom(std::uint64_t contentSize) const;

  /// Writes `bytes` at `offset` within the region, where they must end too, and flushes them.
  void write(std::iostream& file, std::uint64_t offset, util::ByteSpan bytes) const;

  /// Refuses content of `contentSize` bytes, or of more if `atLeast`, that cannot fill the region.
  [[noreturn]] void refuseContent(std::uint64_t contentSize, bool atLeast) const;

  std::int64_t start = 0;
  std::uint64_t size = 0;
  const char* seekCondition = "successful seekg()";
  const char* writeCondition = "successful write()";
  const char* sizeCondition = "achievable padded length";
  /// What the region holds, for a refusal that gives the sizes in words; else the filler's terms give them.
  const char* content = nullptr;
};

/// Every byte that the rewriter writes passes through one of these. It turns KLV events into the new content of one
/// region and pads that to the region's size. It serves one rewrite, so a refusal leaves nothing behind for the next.
class RegionWriter {
 public:
  /// Unless `direct`, the file is not touched before `finish`. The region keeps its size, whether or not a writer made
  /// it a multiple of the partition's KAG, as it should have: where the next element begins depends on it.
  RegionWriter(std::iostream& file, const FileRegion& region, bool direct);
  RegionWriter(const RegionWriter&) = delete;
  RegionWriter& operator=(const RegionWriter&) = delete;

  const FileRegion& region() const { return sink_.region; }
  bool isDirect() const { return sink_.direct; }

  /// Takes the elements. Its stream has been started.
  KLVHandler& handler();

  /// Adds the fill, in the BER form last announced. Unless `direct`, returns the region's new bytes, which the file
  /// has not seen: the caller writes them.
  [[nodiscard]] util::Bytes finish();

 private:
  /// Holds the bytes back, or lets them into the region and no further.
  struct Sink final : std::streambuf {
    Sink(std::iostream& stream, const FileRegion& target, bool isDirect)
        : file(stream), region(target), direct(isDirect) {}

    std::streamsize xsputn(const char* data, std::streamsize count) override;

    std::iostream& file;
    FileRegion region;
    bool direct;
    std::uint64_t size = 0;
    util::Bytes held;
  };

  Sink sink_;
  std::ostream out_{&sink_};
  GenericKLVWriter writer_{out_};
  KLVMonitor monitor_{&writer_};
  KLVStreamPadder padder_{&monitor_};
};

}  // namespace qorm
