#pragma once

#include <cstdint>

#include <qorm/klv/diagnostics.hpp>
#include <qorm/klv/key.hpp>

namespace qorm {

/// The width of the tags of a local set.
enum class KLVTagType : std::uint32_t { oneByte, twoBytes, fourBytes };

/// The coding of the item lengths of a local set or variable-length pack.
enum class KLVLengthType : std::uint32_t { ber, oneByte, twoBytes, fourBytes };

/// Receives a stream of KLV elements (SMPTE ST 336) as events, from a reader or from a coder.
///
/// A start event answers whether the element's value, or a group's items, are wanted; its end event follows whatever
/// the answer. Lengths count the bytes of the value as coded. No link of a chain of handlers owns the next.
class QORM_EXPORT KLVHandler {
 public:
  virtual ~KLVHandler();

  /// The locator gives the position of the events to come. It is not owned, and is valid until `endStream`.
  virtual void setLocator(Locator* locator) = 0;
  /// With `accurateLengths`, every announced length is final. Readers always pass true.
  virtual void startStream(bool accurateLengths) = 0;
  /// `stopped` tells that the producer was asked to stop, or that an exception is passing.
  virtual void endStream(bool stopped) = 0;
  /// The form of all BER lengths from here on: 01h for the short form, else their first byte, 81h to 88h.
  virtual void berLengthForm(std::uint8_t form) = 0;

  virtual bool startIndividualItem(const KLVKey& key, std::uint64_t length) = 0;
  virtual void endIndividualItem(const KLVKey& key) = 0;

  /// A label has no value, so the answer has no effect.
  virtual bool startLabel(const KLVKey& key) = 0;
  virtual void endLabel(const KLVKey& key) = 0;

  /// The items of a universal set are whole elements of any kind.
  virtual bool startUniversalSet(const KLVKey& key, std::uint64_t length) = 0;
  virtual void endUniversalSet(const KLVKey& key) = 0;

  virtual bool startLocalSet(const KLVKey& key, std::uint64_t length, KLVTagType tagType, KLVLengthType lengthType) = 0;
  virtual void endLocalSet(const KLVKey& key) = 0;
  virtual bool startLocalItem(std::uint32_t tag, std::uint64_t length) = 0;
  virtual void endLocalItem(std::uint32_t tag) = 0;

  virtual bool startFixedLengthPack(const KLVKey& key, std::uint64_t length) = 0;
  virtual void endFixedLengthPack(const KLVKey& key) = 0;

  virtual bool startVariableLengthPack(const KLVKey& key, std::uint64_t length, KLVLengthType lengthType) = 0;
  virtual void endVariableLengthPack(const KLVKey& key) = 0;
  virtual bool startVariableLengthItem(std::uint64_t length) = 0;
  virtual void endVariableLengthItem() = 0;

  /// A wrapper's contents arrive as bytes.
  virtual bool startWrapper(const KLVKey& key, std::uint64_t length, bool simple) = 0;
  virtual void endWrapper(const KLVKey& key) = 0;

  /// Asked by a reader, never by a coder, before each chunk of a wanted value. On entry the chunk is all that is not
  /// yet delivered, and `buffer` is null. The handler may raise `offset`, lower `size`, and point `buffer` at `size`
  /// bytes of its own to have the chunk read straight into them; it must pass over or take at least one byte.
  /// False skips the rest of the value.
  virtual bool valueChunk(std::uint64_t length, std::uint64_t& offset, std::uint64_t& size, char*& buffer) = 0;
  /// A piece of a value, valid only during the call. A reader's own pieces hold at most 65,536 bytes.
  virtual void value(const char* data, std::uint64_t size) = 0;
};

/// Ignores every event and wants no value: the base of handlers that care about few events.
class QORM_EXPORT DullKLVHandler : public KLVHandler {
 public:
  ~DullKLVHandler() override;

  void setLocator(Locator*) override {}
  void startStream(bool) override {}
  void endStream(bool) override {}
  void berLengthForm(std::uint8_t) override {}
  bool startIndividualItem(const KLVKey&, std::uint64_t) override { return false; }
  void endIndividualItem(const KLVKey&) override {}
  bool startLabel(const KLVKey&) override { return false; }
  void endLabel(const KLVKey&) override {}
  bool startUniversalSet(const KLVKey&, std::uint64_t) override { return false; }
  void endUniversalSet(const KLVKey&) override {}
  bool startLocalSet(const KLVKey&, std::uint64_t, KLVTagType, KLVLengthType) override { return false; }
  void endLocalSet(const KLVKey&) override {}
  bool startLocalItem(std::uint32_t, std::uint64_t) override { return false; }
  void endLocalItem(std::uint32_t) override {}
  bool startFixedLengthPack(const KLVKey&, std::uint64_t) override { return false; }
  void endFixedLengthPack(const KLVKey&) override {}
  bool startVariableLengthPack(const KLVKey&, std::uint64_t, KLVLengthType) override { return false; }
  void endVariableLengthPack(const KLVKey&) override {}
  bool startVariableLengthItem(std::uint64_t) override { return false; }
  void endVariableLengthItem() override {}
  bool startWrapper(const KLVKey&, std::uint64_t, bool) override { return false; }
  void endWrapper(const KLVKey&) override {}
  bool valueChunk(std::uint64_t, std::uint64_t&, std::uint64_t&, char*&) override { return false; }
  void value(const char*, std::uint64_t) override {}
};

}  // namespace qorm
