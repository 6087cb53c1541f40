/*
 * Decides the order in which the items of a user-defined set are written, which depends on the
 * set's identifier. A table gives tag ranges for each identifier or family of identifiers. The
 * constructor expands every row into a coded list of labels, and `getOrderHint` picks the list by
 * the row's index, so the table and the lists must stay parallel.
 */
#include <array>

#include <qorm/acquisition/factories.hpp>

namespace qorm {
namespace {

using namespace UDAMSetIdentifiers;

struct TagRange {
  std::uint16_t first = 0;  ///< 0 where the list has ended.
  // Defaults to `first`, so {0xE203} is a range of one tag.
  std::uint16_t last = first;
};

/// The order in which the items of one kind of set are written.
struct ItemList {
  MaskedKLVKey identifiers;
  // The longest list fills all 11 places and has no end mark; shorter ones end with zeroed ranges.
  // A longer list needs a larger array.
  TagRange tags[11];
};

// The mask leaves out the eighth byte, the registry version of a SMPTE label, so identifiers that
// differ only there are the same.
constexpr MaskedKLVKey exactly(const KLVKey& identifier) {
  return {identifier, "FF.FF.FF.FF.FF.FF.FF.00.FF.FF.FF.FF.FF.FF.FF.FF"_ul};
}

// clang-format off
constexpr ItemList UDAMItemLists[] = {
    {exactly(UDAMSingle1), {{0xE001, 0xE005}}},
    {UDAMFamilyA, {{0xE20A, 0xE20D}, {0xE210, 0xE214}, {0xE203}, {0xE201}, {0xE208, 0xE209}, {0xE207}, {0xE215},
                   {0xE202}, {0x8007}}},
    {UDAMFamilyB, {{0xE101, 0xE102}, {0xE116, 0xE119}, {0xE10F, 0xE110}, {0xE103, 0xE104}, {0xE10A}, {0xE105, 0xE107},
                   {0xE10B, 0xE10C}, {0xE111, 0xE115}, {0xE108}, {0xE10D, 0xE10E}, {0xE109}}},
    {exactly(UDAMSingle2), {{0xE011}, {0xE012}}},
    {exactly(UDAMSingle3), {{0xE021}, {0x8500, 0x8512}, {0x851D}, {0x851E}}},
    {UDAMFamilyC, {{0xE300, 0xE304}}},
    {exactly(UDAMSingle4), {{0x8410, 0x8419}}},
    {exactly(UDAMSingle5), {{0x8420}, {0x8421}}},
    {exactly(member(UDAMFamilyD, 0)), {{0xE400, 0xE40F}, {0xE450}}},
    {exactly(member(UDAMFamilyD, 1)), {{0xE410, 0xE416}}},
    {exactly(member(UDAMFamilyD, 2)), {{0xE420, 0xE424}, {0xE42F}, {0xE425}}},
    {exactly(member(UDAMFamilyD, 3)), {{0xE430, 0xE436}, {0xE438, 0xE43B}, {0xE437}, {0xE43C, 0xE43E}}},
    {exactly(member(UDAMFamilyD, 4)), {{0xE440, 0xE446}, {0xE448, 0xE44B}, {0xE447}, {0xE44C}}},
    {exactly(member(UDAMFamilyE, 0)), {{0xE500, 0xE504}}},
    {exactly(member(UDAMFamilyE, 1)), {{0xE510, 0xE52A}}},
    {exactly(member(UDAMFamilyE, 2)), {{0xE530, 0xE539}}},
    {exactly(member(UDAMFamilyE, 3)), {{0xE540, 0xE564}}},
    {exactly(member(UDAMFamilyE, 4)), {{0xE570, 0xE57B}}},
    {exactly(member(UDAMFamilyE, 5)), {{0xE580, 0xE583}}},
    {exactly(member(UDAMFamilyE, 6)), {{0xE590, 0xE593}}},
    {exactly(UDAMSingle6), {{0xEF00, 0xEF05}}},
    {exactly(member(UDAMFamilyE, 7)), {{0xE5A0}}},
    {exactly(UDAMSingle7), {{0xEE00}}},
};
// clang-format on

// It only names the property inside the library: the item is written under its tag.
constexpr KLVKey versionKey = MXFPseudoPropertyKeys::family.key.with(9, 0x03);

}  // namespace

UserDefinedAcquisitionMetadataFactory::UserDefinedAcquisitionMetadataFactory()
    : AcquisitionSetFactory(setKey,
                            {{Set::udamSetIdentifier, 0xE000, "06.0E.2B.34.01.01.01.0D.04.06.08.05.00.00.00.00"_ul},
                             {Set::udamSetVersion, 0xE010, versionKey}}) {
  for (const auto& list : UDAMItemLists) {
    // Each list opens with the instance UID and the factory's own rows, before the private items.
    auto labels = getItemOrder(rows());
    for (const auto& [first, last] : list.tags) {
      // Adds both ends of the range: {0xE001, 0xE005} gives five labels. A range must end below
      // 0xFFFF, where the 16-bit counter would wrap and the loop never finish.
      for (auto tag = first; first != 0 && tag <= last; ++tag) labels.push_back(makePrivateItemKey(tag));
    }
    listHints_.push_back(util::encode(labels));
  }
}

// The first matching row wins. An identifier that matches none gets the base factory's order.
const util::Bytes& UserDefinedAcquisitionMetadataFactory::getOrderHint(const Set& set) const {
  for (std::size_t i = 0; i < std::size(UDAMItemLists); ++i) {
    if (UDAMItemLists[i].identifiers.matches(set.getUDAMSetIdentifier())) return listHints_[i];
  }
  return AcquisitionSetFactory::getOrderHint(set);
}

}  // namespace qorm
