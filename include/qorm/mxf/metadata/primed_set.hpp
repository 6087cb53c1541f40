#pragma once

#include <ios>
#include <map>

#include <qorm/klv/key.hpp>

namespace qorm {

/// Coded property values by label.
using MXFPropertyMap = std::map<KLVKey, util::Bytes>;

/// A local set whose tags have been resolved through a primer.
struct MXFPrimedSet {
  KLVKey setKey;
  MXFPropertyMap properties;
  std::streampos start = -1;  ///< Where the set's value began in the stream that it was read from, or -1.
  std::streampos end = -1;    ///< Where it ended, or -1.
};

/// Keys of properties that steer coding and never reach a file. They are UUIDs, so no SMPTE label equals one.
namespace MXFPseudoPropertyKeys {

inline constexpr MaskedKLVKey family{"9A.41.5C.7E.23.B8.60.D4.3F.01.00.00.8C.27.11.EF"_ul,
                                     "FF.FF.FF.FF.FF.FF.FF.00.FF.FF.00.00.FF.FF.FF.FF"_ul};

/// A batch of labels: the properties of this set that are written first, in this order.
inline constexpr KLVKey propertyOrderHint = family.key.with(11, 0x01);

/// A batch of instance UIDs: the sets of this model that are written last, in this order.
inline constexpr KLVKey primedSetOrderHint = family.key.with(11, 0x02);

}  // namespace MXFPseudoPropertyKeys
}  // namespace qorm
