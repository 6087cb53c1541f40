#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "product/driver/bitstream/picture_info.hpp"
#include "product/driver/bitstream/syntax_reader.hpp"

namespace qorm {

/// Reads as much of an H.264 Annex B byte stream as an index needs. One parser serves a whole stream, as parameter sets
/// and picture order counts carry over. Fields of its records have the standard's names. Malformed or unsupported
/// data throws `util::assertion_failure`.
class AVCParser {
 public:
  using AccessUnitInfo = qorm::AccessUnitInfo;
  using Reader = SyntaxReader<AVCParser>;

  struct SequenceParameters;
  struct PictureParameters;
  struct SliceHeader;

  using SequenceParameterSets = std::map<std::uint64_t, std::shared_ptr<const SequenceParameters>>;
  using PictureParameterSets = std::map<std::uint64_t, std::shared_ptr<const PictureParameters>>;

  /// H.264 table 7-1.
  enum NALUnitType : std::uint8_t { nonIDRSlice = 1, idrSlice = 5, spsUnit = 7, ppsUnit = 8, accessUnitDelimiter = 9 };

  static constexpr const char* validAccessUnit = "valid AVC access unit";
  static constexpr const char* validNAL = "valid AVC NAL";
  static constexpr const char* successfulRead = "successful AVC bitstream read";

  /// Parses one picture element up to the end of its first slice header; the bytes after that are not touched.
  AccessUnitInfo parse(const std::uint8_t* begin, const std::uint8_t* end);

  static std::uint64_t readUE(util::byte_bit_stream& in) { return in.read_ue(); }

  // Each starts just past the NAL unit header and fills a new record.
  static void parseSequenceParameterSet(SequenceParameters& sps, Reader& in);
  static void parsePictureParameterSet(PictureParameters& pps, Reader& in);
  static void parseSliceHeader(SliceHeader& slice, Reader& in, bool idrPicFlag, std::uint8_t nal_ref_idc,
                               const SequenceParameterSets& sequenceSets, const PictureParameterSets& pictureSets);

 private:
  void parseAccessUnit(Reader& in, AccessUnitInfo& info);
  void storeSequenceParameterSet(Reader& in);
  void storePictureParameterSet(Reader& in);
  void parseSlice(Reader& in, std::uint8_t nal_ref_idc, AccessUnitInfo& info);

  // H.264 8.2.1. Counts are two's complement in unsigned numbers, so that hostile offsets wrap.
  std::uint64_t picOrderCnt(const SliceHeader& slice, const AccessUnitInfo& info);
  std::uint64_t picOrderCntFromLsb(const SliceHeader& slice, const AccessUnitInfo& info);
  std::uint64_t picOrderCntFromCycle(const SliceHeader& slice, const AccessUnitInfo& info);
  std::uint64_t picOrderCntFromFrameNum(const SliceHeader& slice, const AccessUnitInfo& info);
  std::uint64_t advanceFrameNum(const SliceHeader& slice, bool idr);

  SequenceParameterSets sequenceParameterSets_;
  PictureParameterSets pictureParameterSets_;
  std::uint64_t prevPicOrderCntLsb_ = 0;
  std::uint64_t prevPicOrderCntMsb_ = 0;
  std::uint64_t prevFrameNum_ = 0;
  std::uint64_t prevFrameNumOffset_ = 0;
};

}  // namespace qorm
