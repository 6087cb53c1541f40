/*
 * Encodes short clips and compares the fields that the AVC and HEVC parsers read with those that
 * ffmpeg's trace_headers prints. traceHeaders turns the log into one Trace for each NAL unit,
 * forEachUnit pairs these with the start codes in the stream, and the expect functions look up
 * fields by element name. Parameter sets are kept from unit to unit, because a slice header can't
 * be read without them. The last test needs no trace: it damages the first pictures bit by bit and
 * requires that parsing either refuses them or gets through.
 */
#include <map>

#include "product/driver/bitstream/avc/parameter_sets.hpp"
#include "product/driver/bitstream/avc/slice_header.hpp"
#include "product/driver/bitstream/hevc/picture_parameters.hpp"
#include "product/driver/bitstream/hevc/sequence_parameters.hpp"
#include "product/driver/bitstream/hevc/slice_segment_header.hpp"
#include "product/driver/bitstream/hevc/video_parameters.hpp"
#include "product/driver/bitstream/probes.hpp"
#include "support/elementary_streams.hpp"
#include "syntax_writer.hpp"

// The parsers against what real encoders write, and against what ffmpeg reads in it.

namespace qorm::test {
namespace {

/// One NAL unit as ffmpeg's trace_headers prints it.
struct Trace {
  // Keyed by the printed name, with the index if there is one, as in luma_offset_l0[2]. An element
  // that comes twice in a unit keeps its last value.
  std::map<std::string, std::int64_t> values;
  std::uint64_t bits = 0;  ///< Up to the end of the last element, the padding before AVC slice data aside.
};

std::vector<Trace> traceHeaders(const std::filesystem::path& stream) {
  // trace_headers writes to the log, which goes to standard error, hence the redirection.
  const auto log = run("ffmpeg -nostdin -nostats -i " + quote(stream) + " -c copy -bsf:v trace_headers -f null - 2>&1");
  // Drops whatever was printed before the first packet, so that the units are those of the stream
  // itself. If no packet was logged, find gives npos and substr throws, so a failed run can't pass
  // for a stream without units.
  std::istringstream lines(log.substr(log.find("Packet:")));
  std::vector<Trace> units;
  for (std::string line; std::getline(lines, line);) {
    // Skips the bracketed prefix of a log line. Without a bracket, npos + 1 wraps to 0 and the
    // whole line is kept.
    std::istringstream words(line.substr(line.find(']') + 1));
    std::uint64_t position = 0;
    std::string name, code, equals;
    std::int64_t value = 0;
    // Lines that don't have the form "position name bits = value" are no elements and fail to
    // extract. The alignment bits are left out here so that they don't move the end of the header.
    if (!(words >> position >> name >> code >> equals >> value) || name == "cabac_alignment_one_bit") continue;
    // This is the first element of a NAL unit header, so it opens a new entry. The two lines below
    // rely on one being there.
    if (name == "forbidden_zero_bit") units.emplace_back();
    units.back().values[name] = value;
    // The code is printed as binary digits, so its length is its width: an element at position 8
    // with the code 010 ends at bit 11.
    units.back().bits = position + code.size();
  }
  return units;
}

/// Expects a field to hold the traced value, or 0 if its element was not coded.
void expectTraced(const Trace& trace, const std::string& name, auto value) {
  // The cast brings flags, enumerators and signed or unsigned fields to one type before they are
  // compared.
  const auto found = trace.values.find(name);
  EXPECT_EQ(static_cast<std::int64_t>(value), found == trace.values.end() ? 0 : found->second) << name;
}

/// The same for fields that have the names of their elements.
#define EXPECT_TRACED(...)                                                                                  \
  [&](auto... values) {                                                                                     \
    std::istringstream names(#__VA_ARGS__);                                                                 \
    std::string name;                                                                                       \
    ((std::getline(names, name, ','), expectTraced(trace, name.substr(name.rfind('.') + 1), values)), ...); \
  }(__VA_ARGS__)

/// Calls `check` with each NAL unit of `stream` and its trace.
template <class Parser, class Check>
void forEachUnit(const std::filesystem::path& stream, Check check) {
  const auto text = readFile(stream);
  const Bytes bytes(text.begin(), text.end());
  typename Parser::Reader scan(bytes.data(), bytes.data() + bytes.size());
  for (const auto& trace : traceHeaders(stream)) {
    // Start codes and traces advance in step, and a missing start code gives up on the stream. The
    // check after the loop covers the opposite case, a unit that ffmpeg did not print.
    ASSERT_TRUE(scan.findStartCode());
    // A reader of its own, so that whatever `check` consumes leaves the scan where it was. It runs
    // to the end of the stream, not of the unit.
    typename Parser::Reader in(scan.source().position, scan.source().end);
    check(in, trace);
  }
  EXPECT_FALSE(scan.findStartCode());
}

// The macro takes the text behind the last dot of each argument as the element name. A field
// listed here must therefore be spelled as ffmpeg prints it; others need a call to expectTraced.
void expectAVCSet(const Trace& trace, const AVCParser::SequenceParameters& s) {
  EXPECT_TRACED(s.profile_idc, s.level_idc, s.seq_parameter_set_id, s.bit_depth_luma_minus8, s.bit_depth_chroma_minus8,
                s.qpprime_y_zero_transform_bypass_flag, s.seq_scaling_matrix_present_flag, s.log2_max_frame_num_minus4,
                s.pic_order_cnt_type, s.log2_max_pic_order_cnt_lsb_minus4, s.max_num_ref_frames,
                s.pic_width_in_mbs_minus1, s.pic_height_in_map_units_minus1, s.frame_mbs_only_flag,
                s.mb_adaptive_frame_field_flag, s.direct_8x8_inference_flag, s.frame_crop_right_offset,
                s.frame_crop_bottom_offset, s.vui_parameters_present_flag);
}

void expectAVCSet(const Trace& trace, const AVCParser::PictureParameters& p) {
  EXPECT_TRACED(p.entropy_coding_mode_flag, p.bottom_field_pic_order_in_frame_present_flag,
                p.num_ref_idx_l0_default_active_minus1, p.num_ref_idx_l1_default_active_minus1, p.weighted_pred_flag,
                p.weighted_bipred_idc, p.pic_init_qp_minus26, p.pic_init_qs_minus26, p.chroma_qp_index_offset,
                p.deblocking_filter_control_present_flag, p.constrained_intra_pred_flag,
                p.redundant_pic_cnt_present_flag);
}

void expectAVCMatchesTrace(const std::filesystem::path& stream) {
  // Both sets outlive the callback, since a slice is read with the sets that came before it.
  AVCParser::SequenceParameters sps;
  AVCParser::PictureParameters pps;
  forEachUnit<AVCParser>(stream, [&](AVCParser::Reader& in, const Trace& trace) {
    // Copied before the header is read, so it still stands at the first bit of the unit, from
    // which the traced positions count.
    auto reference = in;
    // Takes the forbidden zero bit along with the two bits of nal_ref_idc. For the byte 67, or 011
    // 00111, this gives 3, and the type that follows is 7.
    const auto nal_ref_idc = static_cast<std::uint8_t>(in.read_bits(3));
    const auto type = in.read_bits(5);
    if (type == AVCParser::spsUnit) {
      // Cleared first, because elements that are not coded are expected to be 0 and must not keep
      // a value from an earlier set.
      AVCParser::parseSequenceParameterSet(sps = {}, in);
      expectAVCSet(trace, sps);
    } else if (type == AVCParser::ppsUnit) {
      AVCParser::parsePictureParameterSet(pps = {}, in);
      expectAVCSet(trace, pps);
    } else if (type == AVCParser::idrSlice || type == AVCParser::nonIDRSlice) {
      AVCParser::SliceHeader s;
      // The maps hold key 0 alone, so the slices of these streams have to refer to sets with the
      // id 0.
      AVCParser::parseSliceHeader(s, in, type == AVCParser::idrSlice, nal_ref_idc,
                                  {{0, std::make_shared<decltype(sps)>(sps)}},
                                  {{0, std::make_shared<decltype(pps)>(pps)}});
      EXPECT_TRACED(s.slice_type, s.frame_num, s.field_pic_flag, s.pic_order_cnt_lsb, s.delta_pic_order_cnt_bottom);
      // Compares where the parser stopped with where ffmpeg's last element ended. This also covers
      // elements that are read but not compared above, such as weights: one bit too many or too
      // few shows up here.
      reference.skipBits(static_cast<unsigned>(trace.bits));
      EXPECT_EQ(in.bits_remaining(), reference.bits_remaining());
    }
  });
}

void expectHEVCSet(const Trace& trace, const HEVCParser::SequenceParameters& s) {
  const auto& v = s.vui;
  const auto& h = v.hrd_parameters;
  EXPECT_TRACED(s.sps_max_sub_layers_minus1, s.chroma_format_idc, s.pic_width_in_luma_samples,
                s.pic_height_in_luma_samples, s.conf_win_right_offset, s.conf_win_bottom_offset,
                s.bit_depth_luma_minus8, s.bit_depth_chroma_minus8, s.log2_max_pic_order_cnt_lsb_minus4,
                s.log2_min_luma_coding_block_size_minus3, s.log2_diff_max_min_luma_coding_block_size,
                s.log2_diff_max_min_luma_transform_block_size, s.scaling_list_enabled_flag, s.amp_enabled_flag,
                s.sample_adaptive_offset_enabled_flag, s.num_short_term_ref_pic_sets, s.sps_temporal_mvp_enabled_flag,
                s.strong_intra_smoothing_enabled_flag, v.aspect_ratio_idc, v.video_format, v.colour_primaries,
                v.transfer_characteristics, v.field_seq_flag, v.frame_field_info_present_flag, v.vui_num_units_in_tick,
                v.vui_time_scale, h.nal_hrd_parameters_present_flag, h.bit_rate_scale, h.cpb_size_scale,
                h.initial_cpb_removal_delay_length_minus1, h.dpb_output_delay_length_minus1);
  // From here on, the fields have other names than the traced elements, so the macro can't derive
  // them.
  expectTraced(trace, "matrix_coefficients", v.matrix_coeffs);
  const auto& general = s.profile_tier_level.general;
  expectTraced(trace, "general_profile_idc", general.profile_idc);
  expectTraced(trace, "general_interlaced_source_flag", general.interlaced_source_flag);
  expectTraced(trace, "general_max_10bit_constraint_flag", general.max_10bit_constraint_flag);
  expectTraced(trace, "general_max_420chroma_constraint_flag", general.max_420chroma_constraint_flag);
  expectTraced(trace, "general_level_idc", general.level_idc);
}

void expectHEVCSet(const Trace& trace, const HEVCParser::PictureParameters& p) {
  EXPECT_TRACED(p.sign_data_hiding_enabled_flag, p.init_qp_minus26, p.constrained_intra_pred_flag,
                p.transform_skip_enabled_flag, p.diff_cu_qp_delta_depth, p.pps_cb_qp_offset, p.pps_cr_qp_offset,
                p.weighted_pred_flag, p.weighted_bipred_flag, p.entropy_coding_sync_enabled_flag,
                p.pps_loop_filter_across_slices_enabled_flag, p.pps_deblocking_filter_disabled_flag,
                p.pps_beta_offset_div2, p.pps_tc_offset_div2);
}

void expectHEVCSlice(const Trace& trace, const HEVCParser::SliceSegmentHeader& s) {
  EXPECT_TRACED(s.slice_segment_address, s.slice_type, s.slice_pic_order_cnt_lsb, s.slice_temporal_mvp_enabled_flag,
                s.slice_sao_luma_flag, s.slice_sao_chroma_flag, s.num_ref_idx_active_override_flag, s.mvd_l1_zero_flag,
                s.collocated_ref_idx, s.luma_log2_weight_denom, s.delta_chroma_log2_weight_denom,
                s.five_minus_max_num_merge_cand, s.slice_qp_delta, s.slice_loop_filter_across_slices_enabled_flag,
                s.num_entry_point_offsets, s.offset_len_minus1);
  const auto indexed = [](const std::string& name, std::size_t i) { return name + "[" + std::to_string(i) + "]"; };
  // Entries without coded weights are expected to be 0, as their names are missing from the trace.
  for (std::size_t i = 0; i < s.l0.weights.size(); ++i) {
    expectTraced(trace, indexed("delta_luma_weight_l0", i), s.l0.weights[i].delta_luma_weight);
    expectTraced(trace, indexed("luma_offset_l0", i), s.l0.weights[i].luma_offset);
  }
  for (std::size_t i = 0; i < s.entry_point_offset_minus1.size(); ++i) {
    expectTraced(trace, indexed("entry_point_offset_minus1", i), s.entry_point_offset_minus1[i]);
  }
}

void expectHEVCMatchesTrace(const std::filesystem::path& stream) {
  // The sets are overwritten in place below, so these two pointers can go to each slice as they
  // are.
  const auto sps = std::make_shared<HEVCParser::SequenceParameters>();
  const auto pps = std::make_shared<HEVCParser::PictureParameters>();
  forEachUnit<HEVCParser>(stream, [&](HEVCParser::Reader& in, const Trace& trace) {
    // Dropping nine of the sixteen header bits leaves the forbidden zero bit and the six bits of
    // the type: 4001 becomes 32, a video parameter set.
    const auto type = static_cast<HEVCParser::NALUnitType>(in.read_bits(16) >> 9);
    if (type == HEVCParser::VPS_NUT) {
      HEVCParser::VideoParameters v;
      HEVCParser::parseVideoParameterSet(v, in);
      EXPECT_TRACED(v.vps_max_sub_layers_minus1, v.vps_temporal_id_nesting_flag, v.vps_timing_info_present_flag);
    } else if (type == HEVCParser::SPS_NUT) {
      HEVCParser::parseSequenceParameterSet(*sps = {}, in);
      expectHEVCSet(trace, *sps);
    } else if (type == HEVCParser::PPS_NUT) {
      HEVCParser::parsePictureParameterSet(*pps = {}, in);
      // The parameter sets have higher numbers than CRA_NUT, so this leaves slice segments.
      // Delimiters and SEI messages match no branch; for them, only the pairing with the trace
      // counts.
      expectHEVCSet(trace, *pps);
    } else if (type <= HEVCParser::CRA_NUT) {
      HEVCParser::SliceSegmentHeader slice;
      HEVCParser::parseSliceSegmentHeader(slice, in, type, {{0, sps}}, {{0, pps}});
      expectHEVCSlice(trace, slice);
    }
  });
}

const std::string fading = "-vf fade=in:0:12 ";  // Makes the encoders use weights.
// The HRD options of both encoders need a rate and a buffer size; a maximum equal to the bit rate
// keeps the rate constant.
const std::string constantRate = "bitrate=500:vbv-maxrate=500:vbv-bufsize=500";

TEST(EncodedStreams, AVCFieldsEqualThoseThatFfmpegReads) {
  // Each pair leads to other branches of the syntax. For example, gray has no chroma and thus no
  // chroma weights, qp=0 in 4:4:4 is lossless, and baseline has no CABAC.
  for (const auto& [parameters, options] : std::vector<std::pair<std::string, std::string>>{
           {"tff=1:slices=3:aud=1", "-pix_fmt yuv420p"},
           {"weightp=2:ref=4:bframes=3:b-adapt=0:deblock=1,-2", fading + "-pix_fmt yuv420p"},
           {"cqm=jvt:nal-hrd=cbr:bff=1:" + constantRate, "-pix_fmt yuv422p10le"},
           {"no-deblock=1:qp=0", "-pix_fmt yuv444p"},
           {"weightp=2", fading + "-pix_fmt gray"},
           {"constrained-intra=1", "-pix_fmt yuv420p -profile:v baseline"}}) {
    SCOPED_TRACE(parameters);
    expectAVCMatchesTrace(avcStream(12, parameters, options));
  }
}

TEST(EncodedStreams, HEVCFieldsEqualThoseThatFfmpegReads) {
  // Here wpp=1 brings entry points, and hrd=1 the HRD parameters in the VUI. The three colour
  // options set numbers other than 0, so a skipped field can't match by chance.
  for (const auto& [parameters, options] : std::vector<std::pair<std::string, std::string>>{
           {"interlace=tff:slices=3:ctu=16:aud=1:wpp=1:pools=2", "-pix_fmt yuv420p"},
           {"weightp=1:weightb=1:deblock=1,-2:cbqpoffs=2:crqpoffs=-3:tskip=1:amp=1", fading + "-pix_fmt yuv420p"},
           {"scaling-list=default:hrd=1:colorprim=9:transfer=16:colormatrix=10:" + constantRate,
            "-pix_fmt yuv422p10le"},
           {"temporal-layers=1:wpp=0:sao=0:no-deblock=1:keyint=6", "-pix_fmt yuv444p"},
           {"weightp=1", fading + "-pix_fmt gray"}}) {
    SCOPED_TRACE(parameters);
    expectHEVCMatchesTrace(hevcStream(12, parameters, options));
  }
}

/// Parses every truncation and every bit flip of the headers of each of the first pictures.
template <class Parser, class Probe>
void expectDamageIsRefusedOrHarmless(const std::filesystem::path& stream, Probe probe) {
  // Needs at least four pictures: three are damaged, and the one after each is parsed as well.
  const auto units = accessUnits(stream);
  int refused = 0;
  for (std::size_t picture = 0; picture < 3; ++picture) {
    const auto attempt = [&](const Bytes& damaged) {
      // A new parser for each attempt, so that no damage carries over to the next. Later pictures
      // lack parameter sets of their own and first need those of the first picture.
      Parser parser;
      if (picture > 0) parse(parser, units[0]);
      // brokenCondition gives the text of the condition that failed, or an empty string. Both
      // outcomes are fine for a single attempt; refusals are merely counted.
      refused += !brokenCondition([&] { parse(parser, damaged); }).empty();
      brokenCondition([&] { parse(parser, units[picture + 1]); });  // With whatever the damage left behind.
      brokenCondition([&] { probe(damaged.data(), damaged.data() + damaged.size()); });
    };
    auto unit = units[picture];
    // The first picture starts with the parameter sets and gets up to 200 bytes, the others 40.
    // With one truncation and eight flips a byte, that makes at most 1800 + 2 * 360 = 2520
    // attempts.
    for (std::size_t byte = 0; byte < std::min<std::size_t>(unit.size(), picture == 0 ? 200 : 40); ++byte) {
      attempt(Bytes(unit.data(), unit.data() + byte));
      for (const std::uint8_t bit : Bytes{1, 2, 4, 8, 16, 32, 64, 128}) {
        // Flipping the same bit again after the attempt restores the unit, so one bit at a time is
        // wrong.
        unit[byte] ^= bit;
        attempt(unit);
        unit[byte] ^= bit;
      }
    }
  }
  // Guards against a test that proves nothing, for instance if the damage never reached the
  // parsers.
  EXPECT_GT(refused, 100);
}

TEST(EncodedStreams, DamagedHeadersAreRefusedOrHarmless) {
  // Without SEI messages, the first slice header follows the parameter sets.
  expectDamageIsRefusedOrHarmless<AVCParser>(
      avcStream(12, "weightp=2:tff=1:aud=1", fading + "-pix_fmt yuv420p -bsf:v filter_units=remove_types=6"),
      isAVCIntraAccessUnit);
  expectDamageIsRefusedOrHarmless<HEVCParser>(
      hevcStream(12, "weightb=1:hrd=1:" + constantRate,
                 fading + "-pix_fmt yuv420p -bsf:v filter_units=remove_types=39"),
      isHEVCIRAPAccessUnit);
}

}  // namespace
}  // namespace qorm::test
