#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>

#include "product/driver/bitstream/picture_info.hpp"
#include "product/driver/bitstream/syntax_reader.hpp"

namespace qorm {

/// Reads the parameter sets and slice segment headers of an H.265 Annex B byte stream. One parser serves a whole
/// stream, as parameter sets and picture order counts carry over. Fields of its records have the standard's names.
/// Malformed or unsupported data throws `util::assertion_failure`.
class HEVCParser {
 public:
  using AccessUnitInfo = qorm::AccessUnitInfo;
  using Reader = SyntaxReader<HEVCParser>;

  struct ProfileLevelInfo;
  struct ProfileTierLevel;
  struct SubLayerHRDParameters;
  struct HRDParameters;
  struct ScalingListData;
  struct ShortTermRefPicSet;
  struct VUIParameters;
  struct VideoParameters;
  struct SPSRangeExtension;
  struct SPSSCCExtension;
  struct SequenceParameters;
  struct PPSRangeExtension;
  struct PPSSCCExtension;
  struct PictureParameters;
  struct SliceSegmentHeader;

  using SequenceParameterSets = std::map<std::uint64_t, std::shared_ptr<SequenceParameters>>;
  using PictureParameterSets = std::map<std::uint64_t, std::shared_ptr<const PictureParameters>>;

  /// H.265 table 7-1: the types that are told apart, and the ends of their ranges.
  enum NALUnitType : std::uint8_t {
    RADL_N = 6,
    RASL_R = 9,
    BLA_W_LP = 16,
    IDR_W_RADL = 19,
    IDR_N_LP = 20,
    CRA_NUT = 21,
    RSV_IRAP_VCL23 = 23,
    VPS_NUT = 32,
    SPS_NUT = 33,
    PPS_NUT = 34,
    AUD_NUT = 35,
  };

  static constexpr bool isIRAP(NALUnitType type) { return type >= BLA_W_LP && type <= RSV_IRAP_VCL23; }
  static constexpr bool isIDR(NALUnitType type) { return type == IDR_W_RADL || type == IDR_N_LP; }

  static constexpr const char* validAccessUnit = "valid HEVC access unit";
  static constexpr const char* validNAL = "valid HEVC NAL";
  static constexpr const char* successfulRead = "successful HEVC bitstream read";

  /// Parses one picture element. Slice data is only searched for the next start code.
  AccessUnitInfo parse(const std::uint8_t* begin, const std::uint8_t* end);

  /// One ue(v) code. Throws if its leading zeros reach the end of the data, or are too many for 64 bits.
  static std::uint64_t readUE(util::byte_bit_stream& in);

  // Each starts just past the NAL unit header and fills a new record.
  static void parseVideoParameterSet(VideoParameters& vps, Reader& in);
  static void parseSequenceParameterSet(SequenceParameters& sps, Reader& in);
  static void parsePictureParameterSet(PictureParameters& pps, Reader& in);
  static void parseSliceSegmentHeader(SliceSegmentHeader& slice, Reader& in, NALUnitType nal_unit_type,
                                      const SequenceParameterSets& sequenceSets,
                                      const PictureParameterSets& pictureSets);

  // The structures within those.
  static void parseProfileTierLevel(ProfileTierLevel& record, Reader& in, bool profilePresentFlag,
                                    std::uint8_t maxNumSubLayersMinus1);
  static void parseProfileLevelInfo(ProfileLevelInfo& info, Reader& in, bool profilePresentFlag, bool levelPresentFlag);
  /// Without `commonInfPresentFlag`, the common fields that `hrd` already holds apply.
  static void parseHRDParameters(HRDParameters& hrd, Reader& in, bool commonInfPresentFlag,
                                 std::uint8_t maxNumSubLayersMinus1);
  static void parseSubLayerHRDParameters(SubLayerHRDParameters& hrd, Reader& in, std::uint64_t cpbCnt,
                                         bool sub_pic_hrd_params_present_flag);
  static void parseScalingListData(ScalingListData& lists, Reader& in);
  /// Set `stRpsIdx` of `sps`, whose earlier sets it may be predicted from.
  static void parseShortTermRefPicSet(SequenceParameters& sps, Reader& in, std::uint32_t stRpsIdx);
  static void parseVUIParameters(VUIParameters& vui, Reader& in, std::uint8_t sps_max_sub_layers_minus1);
  static void parseSPSRangeExtension(SPSRangeExtension& range, Reader& in);
  static void parseSPSSCCExtension(SPSSCCExtension& scc, Reader& in, const SequenceParameters& sps);
  static void parsePPSRangeExtension(PPSRangeExtension& range, Reader& in, const PictureParameters& pps);
  static void parsePPSSCCExtension(PPSSCCExtension& scc, Reader& in);

 private:
  struct NALUnitHeader;

  void parseAccessUnit(Reader& in, AccessUnitInfo& info);
  void parseParameterSet(Reader& in, NALUnitType type);
  void parseSliceSegment(Reader& in, const NALUnitHeader& unit, AccessUnitInfo& info);
  std::int32_t picOrderCnt(const NALUnitHeader& unit, const SliceSegmentHeader& slice);

  std::bitset<64> layerSeen_;  ///< By nuh_layer_id.
  SequenceParameterSets sequenceParameterSets_;
  PictureParameterSets pictureParameterSets_;
  std::uint32_t prevPicOrderCntLsb_ = 0;
  std::uint32_t prevPicOrderCntMsb_ = 0;
};

}  // namespace qorm
