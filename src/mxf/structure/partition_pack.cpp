/*
 * Converts partition packs from and to their coded bytes. Reading and writing walk the same field
 * list, so the two directions cannot drift apart in field order.
 */
#include <qorm/mxf/structure/partition_pack.hpp>

namespace qorm {
namespace {

/// Calls `visit` with all fields in their coded order.
void visitFields(auto& pack, auto visit) {
  // Moving a field here changes the format for reading and writing alike.
  visit(pack.majorVersion, pack.minorVersion, pack.kagSize, pack.thisPartition, pack.previousPartition,
        pack.footerPartition, pack.headerByteCount, pack.indexByteCount, pack.indexSID, pack.bodyOffset, pack.bodySID,
        pack.operationalPattern, pack.essenceContainers);
}

}  // namespace

MXFPartitionPack::MXFPartitionPack(util::ByteSpan value) : MXFPartitionPack(util::decode<MXFPartitionPack>(value)) {}

MXFPartitionPack util::ValueCoder<MXFPartitionPack>::read(ByteReader& in) {
  MXFPartitionPack pack;
  // The comma fold runs from left to right, so each field is read where the one before it ended.
  visitFields(pack, [&](auto&... fields) { (read_big_endian(in, fields), ...); });
  return pack;
}

void util::ValueCoder<MXFPartitionPack>::write(Bytes& out, const MXFPartitionPack& pack) {
  visitFields(pack, [&](const auto&... fields) { externalize_all(out, fields...); });
}

}  // namespace qorm
