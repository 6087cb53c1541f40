/*
 * Finds out what kind of picture an access unit or MPEG-2 frame starts with, reading no further
 * than it must. The two NAL-based probes give probeNALUnits() a callback that answers at the first
 * slice and returns nullopt for units to pass over. The MPEG-2 probe walks start codes itself,
 * gathering flags until the first picture header. Running out of data before an answer is an
 * assertion failure, not a false result.
 */
#include "product/driver/bitstream/probes.hpp"

#include <optional>

#include "product/driver/bitstream/avc/parser.hpp"
#include "product/driver/bitstream/avc/slice_header.hpp"
#include "product/driver/bitstream/hevc/parser.hpp"

namespace qorm {
namespace {

// ISO/IEC 13818-2, table 6-1.
constexpr std::uint8_t pictureStartCode = 0x00;
constexpr std::uint8_t sequenceHeaderCode = 0xB3;
constexpr std::uint8_t groupStartCode = 0xB8;

// A null result means that no further prefix was found; both callers test for it before they read
// on.
const std::uint8_t* pastStartCodePrefix(const std::uint8_t* begin, const std::uint8_t* end) {
  return util::find_pattern(begin, end, startCodePrefix, startCodePrefixMask);
}

/// Shows `decide` each NAL unit, past its forbidden_zero_bit, until it gives an answer.
template <class Parser, class Decide>
bool probeNALUnits(const std::uint8_t* position, const std::uint8_t* end, Decide decide) {
  for (;;) {
    position = pastStartCodePrefix(position, end);
    util::assert_true(position, Parser::validAccessUnit);
    typename Parser::Reader in(position, end);
    // The end test comes first, so that no bit is read from a unit with nothing after its prefix.
    util::assert_true(position != end && !in.read_flag(), Parser::validNAL);
    if (const std::optional<bool> answer = decide(in)) return *answer;
  }
}

}  // namespace

bool isAVCIntraAccessUnit(const std::uint8_t* begin, const std::uint8_t* end) {
  return probeNALUnits<AVCParser>(begin, end, [](AVCParser::Reader& in) -> std::optional<bool> {
    in.skipBits(2);  // nal_ref_idc
    const auto type = static_cast<AVCParser::NALUnitType>(in.read_bits(5));
    if (type == AVCParser::idrSlice) return true;
    if (type != AVCParser::nonIDRSlice) return std::nullopt;
    // The code has a variable length, so it must be read to reach slice_type.
    in.ue();  // first_mb_in_slice
    return AVCParser::SliceHeader{.slice_type = in.ue()}.pictureCodingType() == PictureCodingType::I;
  });
}

bool isHEVCIRAPAccessUnit(const std::uint8_t* begin, const std::uint8_t* end) {
  return probeNALUnits<HEVCParser>(begin, end, [](HEVCParser::Reader& in) -> std::optional<bool> {
    const auto type = static_cast<HEVCParser::NALUnitType>(in.read_bits(6));
    // Parameter sets, SEI messages and other types above the IRAP range do not decide; the search
    // goes on to a slice.
    if (type > HEVCParser::RSV_IRAP_VCL23) return std::nullopt;
    return HEVCParser::isIRAP(type);
  });
}

MPEGPictureInfo parseMPEG2PictureInfo(const std::uint8_t* begin, const std::uint8_t* end) {
  MPEGPictureInfo info;
  for (const auto* code = begin;;) {
    code = pastStartCodePrefix(code, end);
    util::assert_true(code && code != end, "valid MPEG-2 frame buffer");
    if (*code == sequenceHeaderCode) {
      info.sequenceHeader = true;
    } else if (*code == groupStartCode) {
      // `code` points at the start code's own last byte, so code[4] is the fourth byte of the
      // header and needs at least five bytes left.
      util::assert_true(end - code > 4, "valid MPEG-2 group_of_pictures_header");
      info.closedGOP = code[4] & 0x40;  // The two flags follow a time code of 25 bits.
      info.brokenLink = code[4] & 0x20;
    } else if (*code == pictureStartCode) {
      util::assert_true(end - code > 2, "valid MPEG-2 picture_header");
      // Ten bits of position, then three of type: bytes 0x01 0x50 give 1 << 2 | 1 = 5, and 0x50 >>
      // 3 & 7 = 2, a P picture.
      info.temporalReference = static_cast<std::uint16_t>(code[1] << 2 | code[2] >> 6);
      info.pictureCodingType = static_cast<PictureCodingType>(code[2] >> 3 & 7);
      return info;
    }
  }
}

}  // namespace qorm
