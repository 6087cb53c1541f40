#pragma once

#include "product/validation/model/picture_facts.hpp"

namespace qorm {

/// The rules that hold for one kind of essence container, most of which tie the stored, sampled and display sizes
/// together. The subject of `report` is the descriptor.
void checkPictureFormat(const PictureFacts& picture, const KLVKey& container, const MetadataReporter& report);

}  // namespace qorm
