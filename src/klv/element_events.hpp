#pragma once

#include <cstdint>

#include "klv/coding.hpp"

namespace qorm {

/// The start event of an element of any kind. Members that the kind does not have are zero.
struct KLVElementStart {
  /// Fires the event and returns the answer.
  bool sendTo(KLVHandler& handler) const {
    switch (kind) {
      case KLVKind::individualItem: return handler.startIndividualItem(key, length);
      case KLVKind::label: return handler.startLabel(key);
      case KLVKind::universalSet: return handler.startUniversalSet(key, length);
      case KLVKind::localSet: return handler.startLocalSet(key, length, tagType, lengthType);
      case KLVKind::fixedLengthPack: return handler.startFixedLengthPack(key, length);
      case KLVKind::variableLengthPack: return handler.startVariableLengthPack(key, length, lengthType);
      case KLVKind::wrapper: break;
    }
    return handler.startWrapper(key, length, simple);
  }

  /// The bytes of key, length field and value together.
  std::uint64_t byteCount(std::uint8_t berForm) const {
    return kind == KLVKind::label ? klvKeySize : getElementSize(length, berForm);
  }

  KLVKind kind;
  const KLVKey& key;
  std::uint64_t length = 0;
  KLVTagType tagType{};
  KLVLengthType lengthType{};
  bool simple = false;
};

/// The end event of an element of any kind.
struct KLVElementEnd {
  void sendTo(KLVHandler& handler) const {
    switch (kind) {
      case KLVKind::individualItem: return handler.endIndividualItem(key);
      case KLVKind::label: return handler.endLabel(key);
      case KLVKind::universalSet: return handler.endUniversalSet(key);
      case KLVKind::localSet: return handler.endLocalSet(key);
      case KLVKind::fixedLengthPack: return handler.endFixedLengthPack(key);
      case KLVKind::variableLengthPack: return handler.endVariableLengthPack(key);
      case KLVKind::wrapper: return handler.endWrapper(key);
    }
  }

  KLVKind kind;
  const KLVKey& key;
};

/// For handlers that treat the seven kinds of element alike: funnels their start and end events into two functions.
/// `Base` is `KLVHandler` or a class derived from it, and deals with all other events.
template <class Base>
class KLVElementFunnel : public Base {
 public:
  using Base::Base;

  bool startIndividualItem(const KLVKey& key, std::uint64_t length) final {
    return startElement({KLVKind::individualItem, key, length});
  }
  bool startLabel(const KLVKey& key) final { return startElement({KLVKind::label, key}); }
  bool startUniversalSet(const KLVKey& key, std::uint64_t length) final {
    return startElement({KLVKind::universalSet, key, length});
  }
  bool startLocalSet(const KLVKey& key, std::uint64_t length, KLVTagType tagType, KLVLengthType lengthType) final {
    return startElement({KLVKind::localSet, key, length, tagType, lengthType});
  }
  bool startFixedLengthPack(const KLVKey& key, std::uint64_t length) final {
    return startElement({KLVKind::fixedLengthPack, key, length});
  }
  bool startVariableLengthPack(const KLVKey& key, std::uint64_t length, KLVLengthType lengthType) final {
    return startElement({.kind = KLVKind::variableLengthPack, .key = key, .length = length, .lengthType = lengthType});
  }
  bool startWrapper(const KLVKey& key, std::uint64_t length, bool simple) final {
    return startElement({.kind = KLVKind::wrapper, .key = key, .length = length, .simple = simple});
  }

  void endIndividualItem(const KLVKey& key) final { endElement({KLVKind::individualItem, key}); }
  void endLabel(const KLVKey& key) final { endElement({KLVKind::label, key}); }
  void endUniversalSet(const KLVKey& key) final { endElement({KLVKind::universalSet, key}); }
  void endLocalSet(const KLVKey& key) final { endElement({KLVKind::localSet, key}); }
  void endFixedLengthPack(const KLVKey& key) final { endElement({KLVKind::fixedLengthPack, key}); }
  void endVariableLengthPack(const KLVKey& key) final { endElement({KLVKind::variableLengthPack, key}); }
  void endWrapper(const KLVKey& key) final { endElement({KLVKind::wrapper, key}); }

 protected:
  virtual bool startElement(const KLVElementStart& element) = 0;
  virtual void endElement(const KLVElementEnd& element) = 0;
};

}  // namespace qorm
