#pragma once

#include <cstdint>

namespace qorm {

/// The rules that a reader checks a file against, provided that it has an error handler.
///
/// Findings do not end a read, but three things that `NONE` lets pass throw `std::runtime_error`: a user stamp that is
/// no valid timecode, an MPEG, AVC or HEVC profile that is not known, and a ProRes edit rate without a timecode base.
struct QormValidationMode {
  /// Any other value takes the rules of `STANDARD`, less those that hold for that mode alone.
  enum Enum : std::uint32_t {
    NONE,            ///< Only what parsing itself finds is reported.
    STANDARD,        ///< Every supported essence container.
    AS11,            ///< AMWA AS-11: D-10, or frame-wrapped AVC with Broadcast Wave sound and a KAG of 1.
    RESTRICTED_AVC,  ///< Only AVC, laid out as for `AS11`.
  };
};

}  // namespace qorm
