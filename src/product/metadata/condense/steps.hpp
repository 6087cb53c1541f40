#pragma once

// The steps of `createQormMasterMetadata` that read descriptors. Each relies on the record's essence format.

#include <memory>
#include <vector>

#include <qorm/mxf/metadata/sets/picture_descriptor.hpp>
#include <qorm/product/metadata/master_metadata.hpp>

namespace qorm {

using SoundDescriptors = std::vector<std::shared_ptr<const SoundDescriptor>>;

/// The record must have its edit rate, origin and duration.
void condensePicture(const PictureDescriptor& picture, QormDefaultMetadata& record);

/// The coding parameters of an MPEG-2, MPEG-4, AVC or HEVC picture. The record must have the picture's geometry.
void condenseMPEGCoding(const PictureDescriptor& picture, QormDefaultMetadata& record);

/// Descriptors of a class that does not fit the sound kind are passed over.
void condenseSound(const SoundDescriptors& sounds, QormDefaultMetadata& record);

}  // namespace qorm
