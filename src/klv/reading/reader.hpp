#pragma once

#include <ios>
#include <iosfwd>

#include <qorm/klv/handler.hpp>

namespace qorm {

/// Turns an input stream into KLV events. Neither handler is owned.
class KLVReader {
 public:
  virtual ~KLVReader() = default;

  virtual void setHandler(KLVHandler* handler) = 0;
  /// @throws util::assertion_failure if there is none.
  virtual KLVHandler* getHandler() const = 0;
  virtual void setErrorHandler(ErrorHandler* errorHandler) = 0;
  /// @throws util::assertion_failure if there is none.
  virtual ErrorHandler* getErrorHandler() const = 0;

  /// Reads to the end of the stream.
  virtual void read(std::istream& in, std::streampos start) = 0;
  virtual void read(std::istream& in, std::streampos start, std::streampos end) = 0;
  /// Reads one element, and more as long as they begin before `end` (-1 for no end) and no handler has set `stop`.
  /// A seekable stream must stand at `start`; in others, positions are counted from it. Handlers must leave the
  /// stream where it is.
  /// @throws klvutil::parse_error on malformed input, after a fatal report and `endStream(true)`.
  virtual void read(std::istream& in, std::streampos start, std::streampos end, bool& stop) = 0;
};

/// Keeps nothing between reads but its two handlers.
class GenericKLVReader final : public KLVReader {
 public:
  GenericKLVReader() = default;
  explicit GenericKLVReader(KLVHandler* handler) : handler_(handler) {}

  void setHandler(KLVHandler* handler) override { handler_ = handler; }
  KLVHandler* getHandler() const override;
  void setErrorHandler(ErrorHandler* errorHandler) override { errorHandler_ = errorHandler; }
  ErrorHandler* getErrorHandler() const override;

  void read(std::istream& in, std::streampos start) override;
  void read(std::istream& in, std::streampos start, std::streampos end) override;
  void read(std::istream& in, std::streampos start, std::streampos end, bool& stop) override;

 private:
  KLVHandler* handler_ = nullptr;
  ErrorHandler* errorHandler_ = nullptr;
};

}  // namespace qorm
