#pragma once

#include <cstdint>

#include <qorm/acquisition/object.hpp>

namespace qorm {

/// Items of a camera maker's own. Each is a dark property under `makePrivateItemKey` of its local tag.
class QORM_EXPORT UserDefinedAcquisitionMetadata : public AcquisitionMetadataObject {
  QORM_SET_CLASS(UserDefinedAcquisitionMetadata)

  QORM_REQUIRED(KLVKey, UDAMSetIdentifier, udamSetIdentifier)
  QORM_OPTIONAL(std::uint16_t, UDAMSetVersion, udamSetVersion)
};

/// The kinds of user-defined set whose items are written in an order of their own; those of any other kind are written
/// by ascending tag. The identifiers are UUIDs with their halves swapped.
namespace UDAMSetIdentifiers {

inline constexpr auto runningValueFree = "FF.FF.FF.FF.FF.FF.FF.FF.FF.FF.00.00.FF.FF.FF.FF"_ul;
inline constexpr MaskedKLVKey UDAMFamilyA{"B3.58.5C.7E.23.B8.60.D4.71.A0.00.00.4E.92.11.EF"_ul, runningValueFree};
inline constexpr MaskedKLVKey UDAMFamilyB{"B3.58.5C.7E.23.B8.60.D4.71.B0.00.00.4E.92.11.EF"_ul, runningValueFree};
inline constexpr MaskedKLVKey UDAMFamilyC{"B3.58.5C.7E.23.B8.60.D4.71.C0.00.00.4E.92.11.EF"_ul, runningValueFree};
inline constexpr MaskedKLVKey UDAMFamilyD{"B3.58.5C.7E.23.B8.60.D4.71.D0.00.00.4E.92.11.EF"_ul, runningValueFree};
inline constexpr MaskedKLVKey UDAMFamilyE{"B3.58.5C.7E.23.B8.60.D4.71.E0.00.00.4E.92.11.EF"_ul, runningValueFree};

/// Every member of families A to C is known; of D the members 0 to 4, and of E the members 0 to 7.
constexpr KLVKey member(const MaskedKLVKey& family, std::uint16_t runningValue) {
  return withRunningValue(family.key, runningValue);
}

inline constexpr auto UDAMSingle1 = "8D.21.5C.7E.23.B8.60.D4.19.6B.C2.01.4E.93.11.EF"_ul;
inline constexpr auto UDAMSingle2 = "8D.21.5C.7E.23.B8.60.D4.19.6B.C2.02.4E.93.11.EF"_ul;
inline constexpr auto UDAMSingle3 = "8D.21.5C.7E.23.B8.60.D4.19.6B.C2.03.4E.93.11.EF"_ul;
inline constexpr auto UDAMSingle4 = "8D.21.5C.7E.23.B8.60.D4.19.6B.C2.04.4E.93.11.EF"_ul;
inline constexpr auto UDAMSingle5 = "8D.21.5C.7E.23.B8.60.D4.19.6B.C2.05.4E.93.11.EF"_ul;
inline constexpr auto UDAMSingle6 = "8D.21.5C.7E.23.B8.60.D4.19.6B.C2.06.4E.93.11.EF"_ul;
inline constexpr auto UDAMSingle7 = "8D.21.5C.7E.23.B8.60.D4.19.6B.C2.07.4E.93.11.EF"_ul;

}  // namespace UDAMSetIdentifiers
}  // namespace qorm
