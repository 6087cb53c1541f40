#pragma once

#include "product/validation/metadata_validator.hpp"
#include "product/validation/model/reporter.hpp"

namespace qorm {

/// Checks a whole model, from the Preface down to the descriptors. A missing object skips only the checks that need
/// it. `expectation` is left alone if there is no Preface.
void checkHeaderMetadataModel(const MXFMetadataModel& model, QormCrossValidator& cross,
                              QormMetadataValidator::Expectation& expectation, QormValidationMode::Enum mode,
                              const MetadataReporter& reporter);

}  // namespace qorm
