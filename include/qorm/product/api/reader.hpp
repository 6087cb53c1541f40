#pragma once

#include <iosfwd>
#include <memory>

#include <qorm/klv/filter.hpp>
#include <qorm/product/api/reader_setup.hpp>
#include <qorm/product/validation/mode.hpp>

namespace qorm {

/// Reads a file once, front to back. The stream need not be able to seek.
class QORM_EXPORT QormReader : public QormReaderSetup {
 public:
  /// Skips any run-in, and delivers everything in file order. The container's `start` and `end` come once for each
  /// partition with essence. The stream must stand at the start of the file.
  /// @throws util::assertion_failure if the stream is null, and `std::runtime_error` after a fatal finding.
  virtual void read() = 0;
};

/// What `createQormReader` makes.
class QORM_EXPORT QormReaderImpl : public WithReaderSettings<QormReader> {
 public:
  QormReaderImpl(std::shared_ptr<std::istream> stream, QormValidationMode::Enum mode);
  ~QormReaderImpl() override;

  /// `filter` sees every KLV event before anything else does. The reader keeps it, sets its next handler when a read
  /// begins, and sets that to null when the read ends.
  void setKLVFilter(std::shared_ptr<KLVFilter> filter);

  void read() override;

 private:
  std::shared_ptr<std::istream> stream_;
  QormValidationMode::Enum mode_;
  std::shared_ptr<KLVFilter> klvFilter_;
};

/// A sequential reader that keeps `stream`. Nothing is read yet.
QORM_EXPORT std::shared_ptr<QormReader> createQormReader(std::shared_ptr<std::istream> stream,
                                                         QormValidationMode::Enum mode);

}  // namespace qorm
