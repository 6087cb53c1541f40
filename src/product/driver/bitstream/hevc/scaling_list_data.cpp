/*
 * Walks the scaling lists to keep the prediction choices and DC values, and reads the coefficients
 * just to get past them.
 */
#include "product/driver/bitstream/hevc/scaling_list_data.hpp"

namespace qorm {

void HEVCParser::parseScalingListData(ScalingListData& lists, Reader& in) {
  for (std::size_t sizeId = 0; sizeId < 4; ++sizeId) {
    // The largest size codes just matrices 0 and 3, so its other columns keep their defaults.
    for (std::size_t matrixId = 0; matrixId < 6; matrixId += sizeId == 3 ? 3 : 1) {
      if (in.flag(lists.scaling_list_pred_mode_flag[sizeId][matrixId])) {
        // DC values exist for the two largest sizes, so sizeId 2 and 3 land in rows 0 and 1.
        if (sizeId > 1) in.se(lists.scaling_list_dc_coef_minus8[sizeId - 2][matrixId]);
        for (int coefNum = sizeId == 0 ? 16 : 64; coefNum > 0; --coefNum) in.se();  // scaling_list_delta_coef
      } else {
        in.ue(lists.scaling_list_pred_matrix_id_delta[sizeId][matrixId]);
      }
    }
  }
}

}  // namespace qorm
