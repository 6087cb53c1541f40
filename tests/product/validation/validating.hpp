#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <qorm/mxf/metadata/keys.hpp>
#include <qorm/product/validation/diagnostics.hpp>

#include "product/metadata/essence_labels.hpp"
#include "product/validation/cross_validator.hpp"
#include "support/error_recorder.hpp"
#include "support/expect.hpp"

namespace qorm::test {

using Mode = QormValidationMode::Enum;
using Reports = std::vector<std::string>;

/// The mode that readers accept beside the named ones.
inline constexpr auto mode4 = static_cast<Mode>(4);

/// A cross validator with its error handler.
struct Validation {
  explicit Validation(Mode validationMode = Mode::STANDARD) : mode(validationMode) {
    cross.setErrorHandler(errors.get());
  }

  /// The reports since the last call.
  Reports take() const { return std::exchange(errors->reports, {}); }

  Mode mode;
  std::shared_ptr<ErrorRecorder> errors = std::make_shared<ErrorRecorder>();
  QormCrossValidator cross{mode};
};

}  // namespace qorm::test
