#pragma once

#include <memory>

#include <qorm/product/driver/configuration.hpp>
#include <qorm/product/driver/source.hpp>
#include <qorm/product/driver/writer.hpp>

namespace qorm {

/// Writes a whole OP1a file from a source, front to back; the stream need not be able to seek.
///
/// There is no error handler. A failure throws `util::assertion_failure`, or whatever the source, the configuration or
/// the stream threw, and leaves the file incomplete.
class QORM_EXPORT QormDriver {
 public:
  virtual ~QormDriver();

  /// `start`, `processEditUnits` and `finish`.
  virtual void drive(std::shared_ptr<QormWriter> writer) = 0;

  /// Begins a new file with its header partition, and keeps `writer` until `finish`.
  virtual void start(std::shared_ptr<QormWriter> writer) = 0;
  /// Writes edit units for as long as the source's `nextEditUnit` is true.
  virtual void processEditUnits() = 0;
  /// Writes the source's current edit unit, without calling `nextEditUnit`.
  virtual void processEditUnit() = 0;
  /// Writes the footer and the random index, and flushes the stream.
  /// @throws util::assertion_failure if constant-size essence of known duration had another number of edit units.
  virtual void finish() = 0;
};

/// A driver that keeps both arguments. A null `configuration` stands for a `QormDefaultDriverConfiguration`.
QORM_EXPORT std::shared_ptr<QormDriver> createQormDriver(
    std::shared_ptr<QormSource> source, std::shared_ptr<QormDriverConfiguration> configuration = nullptr);

}  // namespace qorm
