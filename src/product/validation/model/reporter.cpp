/*
 * Hands findings to an error handler while a locator points at the set they are about. `about`
 * makes a copy bound to another subject, and the worded checks end in `warning` or `error`, which
 * set the locator before they call the handler. The checks give `ok` back, so callers can use them
 * as conditions that guard the next step.
 */
#include "product/validation/model/reporter.hpp"

#include <qorm/product/validation/diagnostics.hpp>

namespace qorm {

using namespace QormDiagnosticIds;

MetadataReporter MetadataReporter::about(const MetadataRoot* subject) const {
  auto reporter = *this;
  reporter.subject_ = subject;
  return reporter;
}

// `scope` has to be a named local: it keeps the override in force until the handler returns.
// Without a handler the finding is dropped.
void MetadataReporter::warning(const MXFDiagnosticId& id, const std::string& message) const {
  const auto scope = locate();
  if (handler_) handler_->warning(id, message);
}

void MetadataReporter::error(const MXFDiagnosticId& id, const std::string& message) const {
  const auto scope = locate();
  if (handler_) handler_->error(id, message);
}

bool MetadataReporter::reportMissing(bool ok, const MetadataPath& path) const {
  if (!ok) error(MissingMetadata, "missing " + path.text());
  return ok;
}

bool MetadataReporter::warnMissing(bool ok, const MetadataPath& path) const {
  if (!ok) warning(MissingMetadata, "missing " + path.text());
  return ok;
}

bool MetadataReporter::reportUnexpectedValue(bool ok, const MetadataPath& path) const {
  if (!ok) error(UnexpectedMetadataValue, "unexpected " + path.text() + " value");
  return ok;
}

bool MetadataReporter::warnUnexpectedValue(bool ok, const MetadataPath& path) const {
  if (!ok) warning(UnexpectedMetadataValue, "unexpected " + path.text() + " value");
  return ok;
}

bool MetadataReporter::reportUnexpectedCount(bool ok, const MetadataPath& path) const {
  if (!ok) error(UnexpectedMetadataValue, "unexpected " + path.text() + " count");
  return ok;
}

bool MetadataReporter::warnUnexpectedCount(bool ok, const MetadataPath& path) const {
  if (!ok) warning(UnexpectedMetadataValue, "unexpected " + path.text() + " count");
  return ok;
}

bool MetadataReporter::warnUnexpected(bool ok, const MetadataPath& path) const {
  if (!ok) warning(UnexpectedMetadata, "unexpected " + path.text());
  return ok;
}

}  // namespace qorm
