#pragma once

#include <cstdint>

#include <qorm/product/metadata/master_metadata.hpp>

namespace qorm::nrt {

/// The lines of a frame as the document counts them: for D-10 the stored ones.
std::uint64_t getVerticalLineCount(const QormMasterMetadata& master);

/// Sets the sampled size, and what it implies for the essence format and scan that `master` already has.
void setVideoLayout(QormDefaultMetadata& master, std::uint32_t width, std::uint32_t lineCount);

}  // namespace qorm::nrt
