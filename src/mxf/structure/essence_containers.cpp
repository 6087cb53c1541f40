/*
 * Recognises D-10 and DV essence container labels and tells which of them are 625-line. Both
 * recognisers compare the label, with its variant and wrapping bytes cleared, to a mapping and
 * then look up those two bytes in lists of accepted values. The 625-line queries run the matching
 * recogniser as a precondition.
 */
#include "mxf/structure/essence_containers.hpp"

#include "util/lookup.hpp"

namespace qorm {
namespace {

constexpr auto d10Mapping = "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.01.00.00"_ul;
constexpr auto dvMapping = "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.02.00.00"_ul;
constexpr std::size_t wrappingByte = 15;

bool hasMapping(const KLVKey& container, const KLVKey& mapping) {
  // A zero version byte is refused here by itself, ahead of the comparison.
  return container[KLVKey::versionByte] != 0 &&
         container.with(containerVariantByte, 0).with(wrappingByte, 0) == mapping;
}

}  // namespace

bool isD10EssenceContainer(const KLVKey& container) {
  return hasMapping(container, d10Mapping) && util::is_one_of(container[containerVariantByte], {1, 2, 3, 4, 5, 6}) &&
         util::is_one_of(container[wrappingByte], {0x01, 0x02, 0x7F});
}

bool isDVEssenceContainer(const KLVKey& container) {
  return hasMapping(container, dvMapping) &&
         util::is_one_of(container[containerVariantByte],
                         {0x01, 0x02, 0x03, 0x04, 0x3F, 0x40, 0x41, 0x50, 0x51, 0x60, 0x61, 0x62, 0x63, 0x7F}) &&
         util::is_one_of(container[wrappingByte], {0x01, 0x02});
}

bool is625LineD10EssenceContainer(const KLVKey& container) {
  util::assert_true(isD10EssenceContainer(container), "valid D-10 essence container");
  // The odd variants give true, and 2, 4 and 6 give false. A label of another mapping fails the
  // assertion above and does not count as "not 625".
  return util::is_one_of(container[containerVariantByte], {1, 3, 5});
}

bool is625LineDVEssenceContainer(const KLVKey& container) {
  util::assert_true(isDVEssenceContainer(container), "valid DV essence container");
  return util::is_one_of(container[containerVariantByte], {0x02, 0x04, 0x41, 0x51});
}

}  // namespace qorm
