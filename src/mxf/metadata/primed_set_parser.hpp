#pragma once

#include <cstdint>

#include <qorm/klv/handler.hpp>
#include <qorm/mxf/metadata/primed_set.hpp>
#include <qorm/mxf/metadata/primer.hpp>

namespace qorm {

/// Gathers local sets with two-byte tags into primed sets, resolving the tags through the primer of its subclass.
/// Everything else is skipped.
class MXFPrimedSetParser : public DullKLVHandler {
 public:
  void setLocator(Locator* locator) override { locator_ = locator; }
  /// Checks the state only: the subclass moves it on.
  void startStream(bool accurateLengths) override;
  void endStream(bool stopped) override;
  bool startLocalSet(const KLVKey& key, std::uint64_t length, KLVTagType tagType, KLVLengthType lengthType) override;
  void endLocalSet(const KLVKey& key) override;
  bool startLocalItem(std::uint32_t tag, std::uint64_t length) override;
  bool valueChunk(std::uint64_t, std::uint64_t&, std::uint64_t&, char*&) override { return true; }
  void value(const char* data, std::uint64_t size) override;

  /// The handler is not owned, and may be null.
  virtual void setErrorHandler(ErrorHandler* errorHandler) { errorHandler_ = errorHandler; }

 protected:
  enum class State { beforeStart, beforePrimer, inPrimer, betweenSets, inSet };

  virtual const MXFPrimerKeyMap& getPrimer() = 0;
  virtual bool wantsPrimedSet(const KLVKey& setKey) = 0;
  virtual void primedSet(const MXFPrimedSet& set) = 0;
  /// The item is skipped, and the rest of its set gathered.
  virtual void unknownLocalTag(std::uint16_t tag) = 0;

  State state_ = State::beforeStart;
  ErrorHandler* errorHandler_ = nullptr;

 private:
  std::streampos position() const;

  Locator* locator_ = nullptr;
  MXFPrimedSet set_;
  util::Bytes* property_ = nullptr;  ///< The value in `set_` whose bytes are arriving.
};

}  // namespace qorm
