#pragma once

#include <cstdint>
#include <optional>

#include <qorm/klv/diagnostics.hpp>
#include <qorm/mxf/body/system/sdticp.hpp>

#include "util/time_address.hpp"

namespace qorm {

/// Follows the user stamps of the system items, and compares each with the one before it or with the start timecode.
/// It warns of the first mismatch only, and falls silent once it has found the sub-frame flags to be wrong.
class UserStampChecker {
 public:
  /// The edit units that the timecode track covers.
  struct Range {
    static constexpr std::uint64_t unbounded = ~std::uint64_t{0};

    bool contains(std::int64_t position) const;

    std::int64_t origin = 0;
    std::uint64_t duration = unbounded;
  };

  /// Checks stamps against this timecode from now on. The last stamp is still remembered.
  void start(const MXFRational& editRate, bool dropFrame, std::uint64_t startTimecode, const Range& range);
  void stop() { coder_.reset(); }

  /// `errors` may be null.
  /// @throws std::runtime_error if the stamp claims to be a timecode and is none.
  void check(const MXFSDTICPSystemMetadata::Stamp& stamp, std::int64_t position, ErrorHandler* errors);

 private:
  /// A frame count, and the edit unit that has it.
  struct Reference {
    std::uint32_t frames = 0;
    std::int64_t position = 0;
  };

  bool isFollowing(const TimeAddress& address, std::int64_t position) const;
  void accept(const TimeAddress& address);
  void clearBinaryGroupFlags(TimeAddress& address) const;
  void reportMismatch(const TimeAddress& expected, const TimeAddress& actual, bool atOrigin, ErrorHandler& errors);

  std::optional<TimeAddressCoder> coder_;
  MXFRational editRate_;
  Range range_;
  Reference start_;
  std::optional<Reference> previous_;
  std::optional<TimeAddress> following_;  ///< The address after that of `previous_`, where it was cheap to tell.
  bool warned_ = false;
  bool errored_ = false;
  std::uint32_t subFrameMismatches_ = 0;  ///< In a row.
};

}  // namespace qorm
