/*
 * Decodes small configuration boxes into the records of the C interface; the type of the record
 * selects the overload. Each reader loads its payload into Fields and takes the values in file
 * order, because every read moves the position on. Packed values are read as one number and split
 * by bitField, which is given the lowest bit and the width. Readers whose payload may vary in
 * length use readUpTo and end with checkSize.
 */
#include "mp4/box/descriptions/codec_boxes.hpp"

#include "mp4/box/framing/fields.hpp"

namespace qorm::zr7 {

// ETSI TS 102 114, annex E.
Status readCodecBox(const Source& source, zr7_location payload, zr7_play_ddts_info& info) {
  Fields in = ZR7_TRY(Fields::read(source, payload, 20));
  info.dts_sampling_frequency = in.u32();
  info.max_bitrate = in.u32();
  info.avg_bitrate = in.u32();
  info.pcm_sample_depth = in.u8();
  // The widths 2, 5, 1, 6, 14, 1 and 3 use up all 32 bits, from the top down.
  const std::uint32_t bits = in.u32();
  info.frame_duration_code = bitField(bits, 30, 2);
  info.stream_construction = bitField(bits, 25, 5);
  info.core_lfe_present = bitField(bits, 24, 1);
  info.core_layout = bitField(bits, 18, 6);
  info.core_size = bitField<std::uint16_t>(bits, 4, 14);
  info.stereo_downmix = bitField(bits, 3, 1);
  info.representation_type = bitField(bits, 0, 3);
  info.channel_layout = in.u16();
  return ZR7_OK;
}

// ETSI TS 102 366, annex F.
Status readCodecBox(const Source& source, zr7_location payload, zr7_play_dac3_info& info) {
  // The lowest five bits are left unread. For example, 0x103DE0 gives bsid 8, acmod 7, lfeon 1 and
  // bit_rate_code 15.
  const std::uint32_t bits = ZR7_TRY(Fields::read(source, payload, 3)).u24();
  info.fscod = bitField(bits, 22, 2);
  info.bsid = bitField(bits, 17, 5);
  info.bsmod = bitField(bits, 14, 3);
  info.acmod = bitField(bits, 11, 3);
  info.lfeon = bitField(bits, 10, 1);
  info.bit_rate_code = bitField(bits, 5, 5);
  return ZR7_OK;
}

// ETSI TS 102 366, annex F.
Status readCodecBox(const Source& source, zr7_location payload, zr7_play_dec3_info& info) {
  // Five bytes are enough when num_dep_sub is 0; the sixth is read only otherwise, and checkSize
  // then reports it if it is missing.
  Fields in = ZR7_TRY(Fields::readUpTo(source, payload, 6));
  const std::uint32_t bits = in.u32();
  info.data_rate = bitField<std::uint16_t>(bits, 19, 13);
  info.num_ind_sub = bitField(bits, 16, 3);
  info.fscod = bitField(bits, 14, 2);
  info.bsid = bitField(bits, 9, 5);
  info.asvc_bsmod = bitField(bits, 4, 5);
  info.acmod = bitField(bits, 1, 3);
  info.lfeon = bitField(bits, 0, 1);
  const std::uint32_t dependent = in.u8();
  info.num_dep_sub = bitField(dependent, 1, 4);
  // The lowest bit of the first byte is the top one of the nine. Bytes 0x03 and 0x02 give
  // num_dep_sub 1 and chan_loc 0x102.
  if (info.num_dep_sub != 0) info.chan_loc = bitField<std::uint16_t>(dependent << 8 | in.u8(), 0, 9);
  return in.checkSize();
}

Status readCodecBox(const Source& source, zr7_location payload, zr7_play_fcfg_info& info) {
  Fields in = ZR7_TRY(Fields::read(source, payload, 6));
  info.fcfg_word = in.u32();
  const std::uint16_t bits = in.u16();
  info.byte4_high = bitField(bits, 12, 4);
  info.byte4_low = bitField(bits, 8, 4);
  info.byte5_top = bitField(bits, 6, 2);
  return ZR7_OK;
}

Status readCodecBox(const Source& source, zr7_location payload, zr7_play_srat_info& info) {
  // The 8 bytes include the 4 of version and flags.
  info.sampling_rate = ZR7_TRY(Fields::readFullBox(source, payload, 8)).u32();
  return ZR7_OK;
}

Status readCodecBox(const Source& source, zr7_location payload, zr7_play_3stp_info& info) {
  Fields in = ZR7_TRY(Fields::readUpTo(source, payload, 7));
  const std::uint8_t bits = in.u8();
  info.stp_type = bitField(bits, 5, 3);
  info.stp_sub_type = bitField(bits, 0, 5);
  // Other types leave the parameters zero, and for them one byte is a complete payload.
  if (info.stp_type == 1 || info.stp_type == 2) in.fill(info.stp_parameters);
  return in.checkSize();
}

Status readCodecBox(const Source& source, zr7_location payload, zr7_play_btrt_info& info) {
  Fields in = ZR7_TRY(Fields::read(source, payload, 12));
  // Braces evaluate their items from left to right, which keeps these reads in file order; the
  // arguments of a function call would not promise that.
  info = {in.u32(), in.u32(), in.u32()};
  return ZR7_OK;
}

Status readCodecBox(const Source& source, zr7_location payload, zr7_play_pasp_info& info) {
  Fields in = ZR7_TRY(Fields::read(source, payload, 8));
  info = {in.u32(), in.u32()};
  return ZR7_OK;
}

// QuickTime file format, "fiel".
Status readCodecBox(const Source& source, zr7_location payload, zr7_play_fiel_info& info) {
  Fields in = ZR7_TRY(Fields::read(source, payload, 2));
  info = {in.u8(), in.u8()};
  return ZR7_OK;
}

}  // namespace qorm::zr7
