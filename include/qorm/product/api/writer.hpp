#pragma once

#include <iosfwd>
#include <memory>

#include <qorm/product/driver/writer.hpp>

namespace qorm {

/// A writer that keeps `stream`. Nothing is written before the first event.
/// @throws util::assertion_failure if `stream` is null.
QORM_EXPORT std::shared_ptr<QormWriter> createQormWriter(std::shared_ptr<std::ostream> stream);

/// A writer that can, instead of writing, check that the stream already has the layout that the events would give it:
/// each key, length form and length, but no value.
///
/// The first difference throws `std::runtime_error` with a message that names it, and a stream that ends too soon
/// throws `klvutil::parse_error`. Essence elements can be verified only whole, not in chunks.
class QORM_EXPORT VerifyingQormWriter : public QormWriter {
 public:
  /// May be called between any two events; a new writer writes. Verifying reads on from the stream's input position,
  /// and writing goes on at its output position: the client sets them.
  virtual void setVerifying(bool verifying) = 0;
  /// With false, header metadata need only fill the same number of bytes with a primer pack, sets, fill and XML
  /// packets, in any order. True at first; a change takes effect at the next `startMetadata`.
  virtual void setVerifyMetadata(bool verifyMetadata) = 0;
};

/// A verifying writer that keeps `stream`, which must be able to seek.
/// @throws util::assertion_failure if `stream` is null.
QORM_EXPORT std::shared_ptr<VerifyingQormWriter> createVerifyingQormWriter(
    const std::shared_ptr<std::iostream>& stream);

}  // namespace qorm
