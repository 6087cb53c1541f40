/*
 * Compares each user stamp with the address that its position calls for. `check` first tries the
 * address that `accept` worked out from the stamp before; only if that fails does it convert
 * through frame counts, and it hands a mismatch to `reportMismatch`. Nothing is checked before
 * `start` or after `stop`, as there is no coder then.
 */
#include "product/validation/user_stamp_checker.hpp"

#include <string>

#include <qorm/product/validation/diagnostics.hpp>

#include "klv/report.hpp"
#include "product/metadata/user_stamps.hpp"
#include "util/arithmetic.hpp"

namespace qorm {
namespace {

/// Fewer wrong sub-frames in a row may be no more than jumps of the timecode.
constexpr std::uint32_t systematicSubFrameMismatches = 4;

}  // namespace

// Origin 10 and duration 5 cover 10 to 14. The unbounded duration needs its own test, because
// added to 10 it would wrap to 9 and shut out every position.
bool UserStampChecker::Range::contains(std::int64_t position) const {
  return origin <= position && (duration == unbounded ||
                                static_cast<std::uint64_t>(position) < static_cast<std::uint64_t>(origin) + duration);
}

void UserStampChecker::start(const MXFRational& editRate, bool dropFrame, std::uint64_t startTimecode,
                             const Range& range) {
  coder_ = TimeAddressCoder::forEditRate(editRate, dropFrame);
  editRate_ = editRate;
  range_ = range;
  start_ = {static_cast<std::uint32_t>(startTimecode), range.origin};
  // Worked out by the previous coder, so it may not hold for the new one.
  following_.reset();
  warned_ = errored_ = false;
  subFrameMismatches_ = 0;
}

void UserStampChecker::check(const MXFSDTICPSystemMetadata::Stamp& stamp, std::int64_t position, ErrorHandler* errors) {
  if (!coder_ || errored_ || !range_.contains(position)) return;
  if (!isTimecodeStamp(stamp)) {
    // Uses up the one warning for mismatches as well, so a later discontinuity goes unmentioned.
    warned_ = true;
    klvutil::report_warning(QormDiagnosticIds::UserStamp, "expected SMPTE 12M user stamp", errors);
    return;
  }

  auto actual = getTimeAddress(stamp);
  clearBinaryGroupFlags(actual);
  if (isFollowing(actual, position)) {
    previous_ = Reference{previous_->frames + 1, position};
    accept(actual);
    return;
  }

  const bool atOrigin = position == range_.origin;
  // The stamp at the origin is held against the start timecode even if an earlier one is
  // remembered. Otherwise the distance to the last stamp counts: after frame 100 at position 7,
  // position 9 calls for 102, and position 5 for 98, as the unsigned difference wraps.
  const auto& reference = previous_ && !atOrigin ? *previous_ : start_;
  const auto expected = coder_->toTimeAddress(static_cast<std::uint32_t>(position) -
                                              static_cast<std::uint32_t>(reference.position) + reference.frames);
  // Taken from the actual stamp even on a mismatch, so that the next one is measured from where
  // the timecode jumped to.
  previous_ = Reference{coder_->toFrameCount(actual), position};
  following_.reset();
  if (actual == expected) {
    accept(actual);
  } else if (errors) {
    reportMismatch(expected, actual, atOrigin, *errors);
  } else {
    subFrameMismatches_ = 0;
  }
}

/// Spares nearly every stamp of a faultless file its two conversions.
bool UserStampChecker::isFollowing(const TimeAddress& address, std::int64_t position) const {
  // An empty `following_` equals no address, which keeps `previous_` from being read before it is
  // set.
  return following_ == address && position == util::wrapping_add(previous_->position, 1);
}

void UserStampChecker::accept(const TimeAddress& address) {
  subFrameMismatches_ = 0;
  following_ = address;
  // Where the coder cannot step within the second, the next stamp takes the full conversion.
  if (!coder_->advanceWithinSecond(*following_)) following_.reset();
}

/// From three edit units to a label on, these flags may be needed for the sub-frame.
void UserStampChecker::clearBinaryGroupFlags(TimeAddress& address) const {
  if (coder_->multiplier() > 2) return;
  // At rate 25 the top bits of bytes 1 and 2 are cleared, otherwise those of bytes 2 and 3.
  const std::size_t shift = coder_->rate() == 25 ? 1 : 0;
  address[2 - shift] &= 0x7F;
  address[3] &= 0xBF;
  address[3 - shift] &= 0x7F;
}

void UserStampChecker::reportMismatch(const TimeAddress& expected, const TimeAddress& actual, bool atOrigin,
                                      ErrorHandler& errors) {
  if (!atOrigin) {
    subFrameMismatches_ = coder_->subFrame(expected) != coder_->subFrame(actual) ? subFrameMismatches_ + 1 : 0;
  }
  const bool wrongFields = !atOrigin && subFrameMismatches_ >= systematicSubFrameMismatches;
  // With four wrong sub-frames in a row, the first gives the warning, the next two are silent, and
  // the fourth gives the error that ends the checks.
  if (warned_ && !wrongFields) return;

  const std::string prefix = atOrigin      ? "inconsistent user stamp and TimecodeComponent.startTimecode, "
                             : wrongFields ? "unexpected timecode field values, "
                                           : "timecode discontinuity detected, ";
  const auto message = prefix + "expected user stamp '" + getTimecodeText(expected, editRate_) + "', actual '" +
                       getTimecodeText(actual, editRate_) + "'";
  if (warned_) {
    errored_ = true;
    errors.error(QormDiagnosticIds::UserStampFieldValues, message);
  } else {
    warned_ = true;
    errors.warning(atOrigin ? QormDiagnosticIds::UserStamp : QormDiagnosticIds::UserStampDiscontinuity, message);
  }
}

}  // namespace qorm
