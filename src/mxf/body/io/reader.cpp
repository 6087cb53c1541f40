/*
 * Sends one pass over a stream through an optional filter into a splitter, which shares out the
 * KLV events among the structure, metadata, index and body handlers.
 */
#include "mxf/body/io/reader.hpp"

#include "klv/reading/reader.hpp"
#include "mxf/body/io/dull_defaults.hpp"
#include "mxf/body/io/seeking.hpp"
#include "mxf/structure/splitter.hpp"

namespace qorm {

void MXFReader::read(std::istream& stream) {
  MXFSplitter splitter(orDull(structureHandler_), orDull(metadataHandler_), orDull(indexHandler_), orDull(bodyHandler_),
                       true);
  splitter.setErrorHandler(errorHandler_);
  GenericKLVReader reader(&splitter);
  reader.setErrorHandler(errorHandler_);
  // The splitter then gets only what the filter passes on.
  if (filter_) {
    filter_->setHandler(&splitter);
    reader.setHandler(filter_);
  }

  // With skipping turned off, the run-in counts as 0 and is not reported.
  const auto runIn = skipRunIn_ ? mxfutil::skipRunIn(stream, errorHandler_) : 0;
  if (runIn != 0) splitter.runIn(runIn);
  reader.read(stream, runIn);
}

}  // namespace qorm
