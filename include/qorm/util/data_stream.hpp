#pragma once

#include <qorm/util/value_coding.hpp>

namespace qorm {

/// An opaque block of bytes, coded bare: it has no count or length of its own.
struct MXFDataStream {
  util::Bytes bytes;

  bool operator==(const MXFDataStream&) const = default;
};

template <>
struct util::ValueCoder<MXFDataStream> {
  static MXFDataStream read(ByteReader& in) {
    const auto rest = in.takeRest();
    return {Bytes(rest.begin(), rest.end())};
  }
  static void write(Bytes& out, const MXFDataStream& stream) { append(out, stream.bytes); }
};

}  // namespace qorm
