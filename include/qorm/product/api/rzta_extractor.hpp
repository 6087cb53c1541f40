#pragma once

#include <cstdint>
#include <memory>

#include <qorm/mxf/body/container/handlers.hpp>

namespace qorm {

/// Decides how much of an R-ZTA picture element is read.
class QORM_EXPORT QormRZTAHeaderParser {
 public:
  virtual ~QormRZTAHeaderParser() = default;

  /// Given the element's first 128 bytes, which are valid only during the call, answers how many bytes to extract from
  /// its start, these included. More than `elementLength` counts as the whole element.
  virtual std::uint64_t parseHeader(const std::uint8_t* header, std::uint64_t size, std::uint64_t elementLength) = 0;
};

/// Stands between a reader and an essence handler, and has only the head of each R-ZTA picture element read. All other
/// elements pass through whole.
class QORM_EXPORT QormRZTAPartialExtractor {
 public:
  /// What to give the reader's `setGCEssenceHandler`; it works on when the extractor is gone. It throws
  /// `util::assertion_failure` for an R-ZTA element of fewer than 128 bytes.
  virtual std::shared_ptr<MXFGCEssenceHandler> getEssenceHandler() = 0;
  /// The extractor keeps the handler; without one, every element is skipped. It is offered each head as if that were
  /// the element, and may give its own buffer for it.
  virtual void setEssenceHandler(std::shared_ptr<MXFGCEssenceHandler> handler) = 0;
  /// The extractor keeps the parser; without one, R-ZTA elements pass through whole too.
  virtual void setHeaderParser(std::shared_ptr<QormRZTAHeaderParser> parser) = 0;

  virtual ~QormRZTAPartialExtractor() = default;
};

/// An extractor that has neither a handler nor a parser yet.
QORM_EXPORT std::shared_ptr<QormRZTAPartialExtractor> createQormRZTAPartialExtractor();

}  // namespace qorm
