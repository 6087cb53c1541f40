#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include <qorm/mxf/metadata/sets/preface.hpp>
#include <qorm/product/metadata/master_metadata.hpp>

#include "klv/reading/input_locator.hpp"
#include "mp4/reader/edit_unit.hpp"

namespace qorm {

/// All that the reader needs of an MP4 file, besides its stream.
struct MP4FileContents {
  std::shared_ptr<Preface> preface;
  std::shared_ptr<QormDefaultMetadata> masterMetadata;  ///< The record that the model was built from.
  std::uint64_t nrtXmlOffset = 0;
  std::uint32_t nrtXmlSize = 0;  ///< 0 if the file has no XML.
  std::vector<MP4EditUnitEntry> editUnits;
};

/// Reads the headers and tables of the file, and its first realtime-metadata sample for the start timecode.
/// `errorHandler`, which may be null, is given `locator` for that sample. No context of the box library is left open.
/// @throws klvutil::parse_error, reported as fatal, for a stream that cannot seek.
MP4FileContents walkMP4File(std::istream& stream, ErrorHandler* errorHandler, InputLocator& locator);

}  // namespace qorm
