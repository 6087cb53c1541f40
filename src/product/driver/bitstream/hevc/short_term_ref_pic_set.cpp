#include "product/driver/bitstream/hevc/short_term_ref_pic_set.hpp"

#include <algorithm>
#include <iterator>

#include "product/driver/bitstream/hevc/sequence_parameters.hpp"

namespace qorm {
namespace {

using Reader = HEVCParser::Reader;
using Set = HEVCParser::ShortTermRefPicSet;

// The largest picture buffer of H.265 A.4.2. Every slice walks its set, so a larger one would make cheap slices slow.
constexpr std::size_t maxPictures = 16;

enum class Direction { earlier, later };

/// Reads a distance, coded less one, and moves by it. Hostile distances wrap in 32 bits.
std::int32_t readStep(Reader& in, std::int32_t from, Direction direction) {
  const auto distance = in.ue() + 1;
  return static_cast<std::int32_t>(static_cast<std::uint64_t>(from) +
                                   (direction == Direction::later ? distance : -distance));
}

std::vector<Set::Picture> parsePictures(Reader& in, std::size_t count, Direction direction) {
  std::vector<Set::Picture> pictures;
  for (std::int32_t deltaPoc = 0; pictures.size() < count;) {
    deltaPoc = readStep(in, deltaPoc, direction);
    pictures.push_back({deltaPoc, in.read_flag()});
  }
  return pictures;
}

Set parseExplicitSet(Reader& in) {
  const auto num_negative_pics = in.checkedCount(in.ue());
  const auto num_positive_pics = in.checkedCount(in.ue());
  in.require(num_negative_pics <= maxPictures && num_positive_pics <= maxPictures);
  return {parsePictures(in, num_negative_pics, Direction::earlier),
          parsePictures(in, num_positive_pics, Direction::later)};
}

/// Equations 7-61 and 7-62: the pictures of `reference`, and the one that it belongs to, seen from deltaRps away.
Set parsePredictedSet(Reader& in, const Set& reference) {
  const auto delta_rps_sign = in.read_flag();
  const auto deltaRps = readStep(in, 0, delta_rps_sign ? Direction::earlier : Direction::later);

  // A picture that is not taken over gets the distance 0, which neither side takes.
  const auto parsePicture = [&](std::int64_t deltaPoc) -> Set::Picture {
    const bool used_by_curr_pic_flag = in.read_flag();
    const bool use_delta_flag = used_by_curr_pic_flag || in.read_flag();
    return {use_delta_flag ? static_cast<std::int32_t>(deltaPoc + deltaRps) : 0, used_by_curr_pic_flag};
  };
  auto [earlier, later] = reference;
  for (auto& picture : earlier) picture = parsePicture(picture.DeltaPoc);
  for (auto& picture : later) picture = parsePicture(picture.DeltaPoc);

  std::vector<Set::Picture> inDisplayOrder(earlier.rbegin(), earlier.rend());
  inDisplayOrder.push_back(parsePicture(0));
  inDisplayOrder.insert(inDisplayOrder.end(), later.begin(), later.end());

  Set set;
  std::copy_if(inDisplayOrder.rbegin(), inDisplayOrder.rend(), std::back_inserter(set.S0),
               [](const auto& picture) { return picture.DeltaPoc < 0; });
  std::copy_if(inDisplayOrder.begin(), inDisplayOrder.end(), std::back_inserter(set.S1),
               [](const auto& picture) { return picture.DeltaPoc > 0; });
  return set;
}

}  // namespace

void HEVCParser::parseShortTermRefPicSet(SequenceParameters& sps, Reader& in, std::uint32_t stRpsIdx) {
  auto& sets = sps.st_ref_pic_set;
  if (sets.size() <= stRpsIdx) sets.resize(std::size_t{stRpsIdx} + 1);
  const bool inter_ref_pic_set_prediction_flag = stRpsIdx != 0 && in.read_flag();
  if (inter_ref_pic_set_prediction_flag) {
    const auto delta_idx_minus1 = stRpsIdx == sps.num_short_term_ref_pic_sets ? in.ue() : 0;
    in.require(delta_idx_minus1 < stRpsIdx);
    sets[stRpsIdx] = parsePredictedSet(in, sets[stRpsIdx - delta_idx_minus1 - 1]);
  } else {
    sets[stRpsIdx] = parseExplicitSet(in);
  }
}

}  // namespace qorm
