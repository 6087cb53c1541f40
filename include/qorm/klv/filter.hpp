#pragma once

#include <cstdint>

#include <qorm/klv/handler.hpp>

namespace qorm {

/// Passes every event to the handler that `target` names at that moment, and returns its answer.
/// A subclass that overrides an event calls the base's to pass it on.
class QORM_EXPORT KLVForwarder : public KLVHandler {
 public:
  void setLocator(Locator* locator) override;
  void startStream(bool accurateLengths) override;
  void endStream(bool stopped) override;
  void berLengthForm(std::uint8_t form) override;
  bool startIndividualItem(const KLVKey& key, std::uint64_t length) override;
  void endIndividualItem(const KLVKey& key) override;
  bool startLabel(const KLVKey& key) override;
  void endLabel(const KLVKey& key) override;
  bool startUniversalSet(const KLVKey& key, std::uint64_t length) override;
  void endUniversalSet(const KLVKey& key) override;
  bool startLocalSet(const KLVKey& key, std::uint64_t length, KLVTagType tagType, KLVLengthType lengthType) override;
  void endLocalSet(const KLVKey& key) override;
  bool startLocalItem(std::uint32_t tag, std::uint64_t length) override;
  void endLocalItem(std::uint32_t tag) override;
  bool startFixedLengthPack(const KLVKey& key, std::uint64_t length) override;
  void endFixedLengthPack(const KLVKey& key) override;
  bool startVariableLengthPack(const KLVKey& key, std::uint64_t length, KLVLengthType lengthType) override;
  void endVariableLengthPack(const KLVKey& key) override;
  bool startVariableLengthItem(std::uint64_t length) override;
  void endVariableLengthItem() override;
  bool startWrapper(const KLVKey& key, std::uint64_t length, bool simple) override;
  void endWrapper(const KLVKey& key) override;
  bool valueChunk(std::uint64_t length, std::uint64_t& offset, std::uint64_t& size, char*& buffer) override;
  void value(const char* data, std::uint64_t size) override;

 protected:
  /// Asked once for every event. If it is null, the event throws `util::assertion_failure`.
  virtual KLVHandler* target() = 0;

 private:
  KLVHandler& presentTarget();
};

/// A link in a chain of handlers: it watches or changes events on their way to the next handler.
class QORM_EXPORT KLVFilter : public KLVForwarder {
 public:
  ~KLVFilter() override;

  /// `next` is not owned.
  virtual void setHandler(KLVHandler* next) = 0;
  /// @throws util::assertion_failure if there is none.
  virtual KLVHandler* getHandler() const = 0;

 protected:
  KLVHandler* target() override { return getHandler(); }
};

/// Passes every event on unchanged: the base of filters.
class QORM_EXPORT DullKLVFilter : public KLVFilter {
 public:
  DullKLVFilter() = default;
  explicit DullKLVFilter(KLVHandler* next) : next_(next) {}
  ~DullKLVFilter() override;

  void setHandler(KLVHandler* next) override { next_ = next; }
  KLVHandler* getHandler() const override {
    util::assert_true(next_, "handler is present");
    return next_;
  }

 private:
  KLVHandler* next_ = nullptr;
};

}  // namespace qorm
