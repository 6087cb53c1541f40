/*
 * Turns enumeration values into the words that stand for them in a text, and back. The number of
 * an enumerator is the index of its word, so each table must list its words in the order of the
 * enumeration's values.
 */
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include <qorm/nrt/metadata.hpp>

namespace qorm::nrt {

/// The words of an enumeration, in the order of its values. Any other word or value breaks `condition`.
template <class Enum, std::size_t N>
struct Vocabulary {
  std::string format(Enum value) const {
    // A negative value becomes a huge index here, so the single comparison below refuses it too.
    const auto index = static_cast<std::size_t>(value);
    util::assert_true(index < N, condition);
    return std::string(words[index]);
  }

  // The match is exact, case included. "KEEP" stands at index 2 of the target material statuses
  // and so gives the enumerator with the value 2.
  Enum read(std::string_view text) const {
    const auto word = std::find(words.begin(), words.end(), text);
    util::assert_true(word != words.end(), condition);
    return static_cast<Enum>(word - words.begin());
  }

  // `N` is written out in each table: a word too many does not compile, but a word too few leaves
  // an empty one at the end.
  std::array<std::string_view, N> words;
  const char* condition;
};

// Relies on false converting to 0 and true to 1; the texts "0" and "1" are refused.
inline constexpr Vocabulary<bool, 2> booleans{{"false", "true"}, "valid Boolean"};

inline constexpr Vocabulary<NonRealTimeMetadata::TargetMaterialStatus, 3> targetMaterialStatuses{
    {"OK", "NG", "KEEP"}, "valid TargetMaterialStatus"};

inline constexpr Vocabulary<NonRealTimeMetadata::LtcChangeStatus, 6> ltcChangeStatuses{
    {"increment", "still", "end", "increase", "decrease", "over"}, "valid LTC Change status"};

// The misspelling is part of the message that clients match on.
inline constexpr Vocabulary<NonRealTimeMetadata::AcquisitionEventStatus, 4> acquisitionEventStatuses{
    {"none", "start", "spot", "over"}, "invalid NRT acquisiton change event status"};

inline constexpr Vocabulary<NonRealTimeMetadata::VideoPort, 10> videoPorts{
    {"ANALOG-COMPONENT", "ANALOG-COMPOSITE", "DIGITAL-COMPONENT", "DIGITAL-COMPOSITE", "DIRECT", "Q-WIRE", "MXF",
     "SDTI", "SDTI-CP", "OTHERS"},
    "valid VideoPort"};

inline constexpr Vocabulary<NonRealTimeMetadata::AudioPort, 10> audioPorts{
    {"ANALOG", "AES-EBU", "DIRECT", "Q-WIRE", "MXF", "SDI", "SDTI", "SDTI-CP", "DIGITAL-TZP", "OTHERS"},
    "valid AudioPort"};

}  // namespace qorm::nrt
