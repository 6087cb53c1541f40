/*
 * Parses the "sbgp" and "sgpd" boxes, which share a header, and decodes single group descriptions.
 * The runs of an "sbgp" stay in the file as a table layout. The descriptions of an "sgpd" are read
 * into memory only for the grouping types that `knownLength` knows, and `decodeGroupDescription`
 * later works from those copies.
 */
#include "mp4/box/tree/sample_group_boxes.hpp"

#include <algorithm>

namespace qorm::zr7 {
namespace {

constexpr std::uint32_t lengthFieldSize = 4;

/// The size of a description, for the grouping types that are decoded; else 0.
constexpr std::uint32_t knownLength(std::uint32_t groupingType) {
  return groupingType == "seig"_cc ? sizeof GroupDescription::bytes : groupingType == "tele"_cc ? 1 : 0;
}

/// The two boxes start alike.
struct GroupHeader {
  std::uint8_t version;
  std::uint32_t groupingType;
  // Present only in version 1, else 0. For an "sgpd" it is the default length of a description.
  std::uint32_t version1Word;
  std::uint32_t entryCount;
  zr7_location body;
};

Result<GroupHeader> readGroupHeader(const Source& file, zr7_location payload) {
  Fields in = ZR7_TRY(Fields::readVersioned(file, payload, 12, 16));
  return GroupHeader{in.version(), in.u32(), in.version() == 1 ? in.u32() : 0, in.u32(), in.rest()};
}

Status readDescriptions(const Source& file, zr7_sgpd_record& sgpd) {
  // Version 0 stores no lengths, so the grouping type has to supply one. In later versions a
  // default length of 0 means that each description is preceded by its own.
  const std::uint32_t commonLength = sgpd.version == 0 ? knownLength(sgpd.groupingType) : sgpd.defaultLength;
  const bool ownLengths = commonLength == 0;
  // Limits the count to what the body can hold before memory is reserved: with own lengths, a body
  // of 40 bytes has room for at most 10 entries, whatever the box claims.
  const std::uint32_t count = tableIn(sgpd.body, ownLengths ? lengthFieldSize : commonLength, sgpd.entryCount).count;
  ZR7_TRY(sgpd.descriptions.reserve(file.com(), count));

  for (zr7_location rest = sgpd.body; sgpd.descriptions.size() < count;) {
    GroupDescription description{commonLength, {}};
    if (ownLengths) {
      if (rest.size < lengthFieldSize) break;
      description.length = ZR7_TRY(Fields::read(file, rest, lengthFieldSize)).u32();
      rest = rest.after(lengthFieldSize);
    }
    // A description that runs past the box ends the list without an error, and those before it are
    // kept.
    if (description.length > rest.size) break;
    // Only the bytes that fit the record are copied, but `rest` moves on by the full length, so a
    // longer description does not misplace the next.
    ZR7_TRY(file.read(rest.offset,
                      {description.bytes, std::min<std::size_t>(description.length, sizeof description.bytes)}));
    ZR7_TRY(sgpd.descriptions.append(file.com(), description));
    rest = rest.after(description.length);
  }
  // From here on the count is that of the descriptions held, which may be lower than the box's
  // own.
  sgpd.entryCount = sgpd.descriptions.size();
  return ZR7_OK;
}

}  // namespace

Result<zr7_sbgp_record> zr7_l_play_psr_sbgp(const Source& file, zr7_location payload) {
  const GroupHeader header = ZR7_TRY(readGroupHeader(file, payload));
  return zr7_sbgp_record{header.version, header.groupingType, header.version1Word,
                         tableIn(header.body, 8, header.entryCount)};
}

Status zr7_l_play_psr_sgpd(const Source& file, zr7_location payload, PoolArray<zr7_sgpd_record>& records) {
  const GroupHeader header = ZR7_TRY(readGroupHeader(file, payload));
  zr7_sgpd_record sgpd{header.version, header.groupingType, header.version1Word, header.entryCount, header.body, {}};
  // Other grouping types keep the entry count of the box and have no descriptions.
  if (knownLength(sgpd.groupingType) != 0) ZR7_TRY(readDescriptions(file, sgpd));
  return records.append(file.com(), std::move(sgpd));
}

Status decodeGroupDescription(const zr7_sgpd_record& sgpd, std::uint32_t entry,
                              zr7_play_sample_group_entry_info& info) {
  if (entry > sgpd.entryCount) return ZR7_ERR_NOT_FOUND;
  if (knownLength(sgpd.groupingType) == 0) return ZR7_ERR_STATE;
  const GroupDescription& description = *ZR7_TRY(sgpd.descriptions.nth(entry));
  // `readDescriptions` keeps empty descriptions, so that the entries after them keep their
  // numbers.
  if (description.length == 0) return ZR7_ERR_ARGUMENT;
  if (description.length < knownLength(sgpd.groupingType)) return ZR7_ERR_FORMAT;

  info.grouping_type = sgpd.groupingType;
  if (sgpd.groupingType == "tele"_cc) {
    info.level_independently_decodable = bitField(description.bytes[0], 7, 1);
  } else {
    // The top 24 bits of the first word are the flag and its low byte is the IV size: 00 00 01 08
    // gives 1 and 8.
    info.is_encrypted = loadWord(description.bytes) >> 8;
    info.iv_size = description.bytes[3];
    std::copy_n(description.bytes + 4, sizeof info.kid, info.kid);
  }
  return ZR7_OK;
}

}  // namespace qorm::zr7
