/*
 * Reads the profile, tier and level records that describe what a decoder must support, first for
 * the whole stream and then for its lower sub-layers. The same routine reads both kinds of record,
 * with presence flags choosing the profile part, the level part, both or neither. Bits whose
 * meaning depends on the profile are still consumed in fixed amounts, so the reader ends at the
 * same place whatever the profile.
 */
#include "product/driver/bitstream/hevc/profile_tier_level.hpp"

#include <algorithm>
#include <initializer_list>

namespace qorm {
namespace {

using Info = HEVCParser::ProfileLevelInfo;

// A stream conforms by its own `profile_idc` or by a compatibility flag, so both must be read
// first. Entries of `profiles` index a 32-bit set and must stay below 32.
bool conformsToAny(const Info& info, std::initializer_list<std::uint8_t> profiles) {
  return std::ranges::any_of(profiles, [&](std::uint8_t profile) {
    return info.profile_idc == profile || info.profile_compatibility_flag[profile];
  });
}

/// The 44 bits whose meaning depends on the profile.
void parseConstraintFlags(Info& info, HEVCParser::Reader& in) {
  // Both branches take 43 bits, 9 + 1 + 33 or 7 + 1 + 35, and the flag after them makes 44.
  if (conformsToAny(info, {4, 5, 6, 7, 8, 9, 10, 11})) {
    in.flags(info.max_12bit_constraint_flag, info.max_10bit_constraint_flag, info.max_8bit_constraint_flag,
             info.max_422chroma_constraint_flag, info.max_420chroma_constraint_flag,
             info.max_monochrome_constraint_flag, info.intra_constraint_flag, info.one_picture_only_constraint_flag,
             info.lower_bit_rate_constraint_flag);
    // The bit is read before the profile is tested; swapping the operands would leave it unread
    // for other profiles and shift what follows.
    info.max_14bit_constraint_flag = in.read_flag() && conformsToAny(info, {5, 9, 10, 11});
    in.skipBits(33);
  } else {
    in.skipBits(7);
    info.one_picture_only_constraint_flag = in.read_flag() && conformsToAny(info, {2});
    in.skipBits(35);
  }
  info.inbld_flag = in.read_flag() && conformsToAny(info, {1, 2, 3, 4, 5, 9, 11});
}

}  // namespace

void HEVCParser::parseProfileLevelInfo(ProfileLevelInfo& info, Reader& in, bool profilePresentFlag,
                                       bool levelPresentFlag) {
  if (profilePresentFlag) {
    in.u(2, info.profile_space);
    in.flag(info.tier_flag);
    in.u(5, info.profile_idc);
    auto& compatible = info.profile_compatibility_flag;
    for (std::size_t profile = 0; profile < compatible.size(); ++profile) compatible[profile] = in.read_flag();
    in.flags(info.progressive_source_flag, info.interlaced_source_flag, info.non_packed_constraint_flag,
             info.frame_only_constraint_flag);
    parseConstraintFlags(info, in);
  }
  if (levelPresentFlag) in.u(8, info.level_idc);
}

void HEVCParser::parseProfileTierLevel(ProfileTierLevel& record, Reader& in, bool profilePresentFlag,
                                       std::uint8_t maxNumSubLayersMinus1) {
  parseProfileLevelInfo(record.general, in, profilePresentFlag, true);
  if (maxNumSubLayersMinus1 == 0) return;
  // The flags for all sub-layers precede the first sub-layer's data, hence two loops. Indexing
  // from 0 below relies on `record` starting with empty lists.
  for (unsigned i = 0; i < maxNumSubLayersMinus1; ++i) {
    record.sub_layer_profile_present_flag.push_back(in.read_flag());
    record.sub_layer_level_present_flag.push_back(in.read_flag());
  }
  // Pads the flags to eight pairs: with 2 sub-layers, 4 bits of flags and 12 of padding.
  for (unsigned i = maxNumSubLayersMinus1; i < 8; ++i) in.skipBits(2);  // reserved_zero_2bits
  for (unsigned i = 0; i < maxNumSubLayersMinus1; ++i) {
    // A record is appended even if both flags are clear, which keeps the three lists aligned by
    // index.
    parseProfileLevelInfo(record.sub_layers.emplace_back(), in, record.sub_layer_profile_present_flag[i],
                          record.sub_layer_level_present_flag[i]);
  }
}

}  // namespace qorm
