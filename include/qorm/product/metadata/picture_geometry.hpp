#pragma once

#include <cstdint>

namespace qorm {

/// The height of an interlaced picture is that of one field.
struct QormPictureSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  bool operator==(const QormPictureSize&) const = default;
};

/// Chroma subsampling factors: 4:2:2 is {2, 1}.
struct QormSubsampling {
  std::uint32_t horizontal = 0;
  std::uint32_t vertical = 0;

  bool operator==(const QormSubsampling&) const = default;
};

/// The first line of each field; `second` is 0 for a progressive picture.
struct QormVideoLineMap {
  std::int32_t first = 0;
  std::int32_t second = 0;

  bool operator==(const QormVideoLineMap&) const = default;
};

}  // namespace qorm
