/*
 * Translates container keys into the picture and sound formats that validation rules ask about,
 * and sorts uncompressed standard-definition containers by line count.
 */
#include "product/validation/essence_kinds.hpp"

#include "product/metadata/container_rules.hpp"
#include "product/metadata/essence_labels.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

constexpr std::size_t definitionByte = 14;
constexpr std::size_t rasterByte = 15;

bool isUncompressedStandardDefinition(const KLVKey& container) {
  return MXFEssenceLabels::uncompressedContainerFamily.matches(container) && container[definitionByte] == 0x01;
}

}  // namespace

// Each key is looked up on its own. One that is not found leaves its format empty, and an empty
// format equals none that `is` or `has` asks for.
ValidatorEssenceKinds::ValidatorEssenceKinds(const KLVKey& pictureContainer, const KLVKey& soundContainer)
    : picture_(findPictureFormat(pictureContainer)), sound_(findSoundFormat(soundContainer)) {}

bool isUncompressed525LineContainer(const KLVKey& container) {
  return isUncompressedStandardDefinition(container) &&
         util::is_one_of(container[rasterByte],
                         {0x01, 0x02, 0x03, 0x09, 0x0A, 0x0B, 0x11, 0x12, 0x13, 0x19, 0x1A, 0x1B, 0x21, 0x22, 0x23});
}

// Shares no raster byte with the 525-line list, so no container is both; one with 0x04 is neither.
bool isUncompressed625LineContainer(const KLVKey& container) {
  return isUncompressedStandardDefinition(container) &&
         util::is_one_of(container[rasterByte],
                         {0x05, 0x06, 0x07, 0x0D, 0x0E, 0x0F, 0x15, 0x16, 0x17, 0x1D, 0x1E, 0x1F, 0x25, 0x26, 0x27});
}

}  // namespace qorm
