#pragma once

#include <array>
#include <cstdint>

#include "product/driver/bitstream/hevc/parser.hpp"

namespace qorm {

/// scaling_list_data() without its coefficients (H.265 7.3.4).
struct HEVCParser::ScalingListData {
  /// By sizeId, then matrixId.
  template <class T>
  using Table = std::array<std::array<T, 6>, 4>;

  Table<bool> scaling_list_pred_mode_flag{};
  Table<std::uint64_t> scaling_list_pred_matrix_id_delta{};
  Table<std::int64_t> scaling_list_dc_coef_minus8{};  ///< By sizeId - 2.
};

}  // namespace qorm
