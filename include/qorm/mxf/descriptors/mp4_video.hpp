#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <qorm/mxf/metadata/sets/descriptor.hpp>

namespace qorm {

/// The parameter sets of one NAL unit type.
struct MP4ParameterSetEntry {
  bool complete = false;          ///< No further sets of this type occur in the samples.
  std::vector<util::Bytes> sets;  ///< NAL units, without start code or length.

  bool operator==(const MP4ParameterSetEntry&) const = default;
};

/// By HEVC NAL unit type whatever the codec: AVC sequence and picture parameter sets stand under 33 and 34.
using MP4ParameterSets = std::map<std::uint8_t, MP4ParameterSetEntry>;

template <>
struct QORM_EXPORT util::ValueCoder<MP4ParameterSets> {
  static MP4ParameterSets read(ByteReader& in);
  static void write(Bytes& out, const MP4ParameterSets& entries);
};

/// What a decoder needs of an MP4 track's sample description. Its key is no set key, so a model that holds one cannot
/// be written as MXF.
class QORM_EXPORT MP4VideoSubDescriptor : public SubDescriptor {
  QORM_SET_CLASS(MP4VideoSubDescriptor)

  QORM_OPTIONAL(std::uint8_t, LengthSize, lengthSize)  ///< Bytes of the length before each NAL unit.
  QORM_OPTIONAL(MP4ParameterSets, ParameterSets, parameterSets)
};

}  // namespace qorm
