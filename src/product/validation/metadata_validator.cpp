/*
 * Hands the expected metadata form to the model checks and judges XML packets by it, so
 * startMetadata has to come first.
 */
#include "product/validation/metadata_validator.hpp"

#include <qorm/product/validation/diagnostics.hpp>

#include "klv/report.hpp"
#include "product/validation/model/walk.hpp"

namespace qorm {

void QormMetadataValidator::startMetadata() {
  QormMetadataFilter::startMetadata();
  // From the initial NONE, or from another form left by an earlier model, an XML packet would draw
  // a warning.
  expectation_ = Expectation::XML;
}

void QormMetadataValidator::model(const MXFMetadataModel& roots) {
  checkHeaderMetadataModel(roots, cross_, expectation_, mode_, {errorHandler_, locator_.get()});
  QormMetadataFilter::model(roots);
}

void QormMetadataValidator::xmlMetadata(const std::uint8_t* data, std::uint64_t size) {
  if (expectation_ != Expectation::XML) {
    klvutil::report_warning(QormDiagnosticIds::UnexpectedMetadata, "unexpected dark XML metadata", errorHandler_);
  }
  QormMetadataFilter::xmlMetadata(data, size);
}

}  // namespace qorm
