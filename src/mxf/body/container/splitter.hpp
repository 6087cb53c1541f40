#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <qorm/mxf/body/container/handlers.hpp>

#include "klv/element_events.hpp"
#include "util/byte_buffer.hpp"

namespace qorm {

/// Turns the KLV of a generic container (SMPTE ST 379) into edit units, system items and essence elements. An edit
/// unit runs from one occurrence of the stream's first key to the next.
///
/// Faults of the content are reported as errors and never thrown. No handler is owned, and each may be null.
class MXFGCSplitter : public KLVElementFunnel<DullKLVHandler> {
 public:
  MXFGCSplitter() = default;
  MXFGCSplitter(MXFGCStructureHandler* structure, MXFGCSystemHandler* system, MXFGCEssenceHandler* essence);

  void setStructureHandler(MXFGCStructureHandler* handler) { structureHandler_ = handler; }
  void setSystemHandler(MXFGCSystemHandler* handler) { systemHandler_ = handler; }
  /// A handler that is an `MXFGCChunkedEssenceHandler` too gets chunked delivery.
  void setEssenceHandler(MXFGCEssenceHandler* handler);
  void setErrorHandler(ErrorHandler* handler) { errorHandler_ = handler; }

  // These three throw `util::assertion_failure` if there is no such handler.
  MXFGCStructureHandler* structureHandler() const;
  MXFGCSystemHandler* systemHandler() const;
  MXFGCEssenceHandler* essenceHandler() const;

  // A subclass may widen these tests.
  virtual bool isSystemItem(const KLVKey& key) const;
  virtual bool isEssenceElement(const KLVKey& key) const;
  virtual bool isPictureElement(const KLVKey& key) const;
  virtual bool isSoundElement(const KLVKey& key) const;
  virtual bool isDataElement(const KLVKey& key) const;
  virtual bool isCompoundElement(const KLVKey& key) const;
  virtual bool allowsMixedEssenceWithoutSystemItem() const { return false; }

  void startStream(bool accurateLengths) override;
  void endStream(bool stopped) override;
  void berLengthForm(std::uint8_t form) override { announcedForm_ = form; }
  bool startLocalItem(std::uint32_t tag, std::uint64_t length) override;
  void endLocalItem(std::uint32_t tag) override;
  bool startVariableLengthItem(std::uint64_t length) override;
  void endVariableLengthItem() override;
  bool valueChunk(std::uint64_t length, std::uint64_t& offset, std::uint64_t& size, char*& buffer) override;
  void value(const char* data, std::uint64_t size) override;

 private:
  enum class State {
    beforeStart,
    started,
    systemItem,
    loneEssence,  ///< Essence of one kind, with no system item so far.
    essence,
  };

  enum class EssenceKind { picture, sound, data, compound };
  static constexpr std::size_t essenceKindCount = 4;

  bool startElement(const KLVElementStart& element) override;
  void endElement(const KLVElementEnd& element) override;

  bool inEssence() const { return state_ == State::loneEssence || state_ == State::essence; }
  void trackEditUnit(const KLVKey& key);
  void endEditUnit();
  void report(const MXFDiagnosticId& id, std::string_view message, const KLVKey& key) const;

  bool startSystemElement(const KLVElementStart& element);
  void endSystemElement(const KLVElementEnd& element);
  void clearSystemElement();
  util::Bytes spareValue();
  void gatherInto(util::Bytes& target, std::uint64_t length);

  bool startEssenceElement(const KLVKey& key, std::uint64_t length);
  void endEssenceElement(const KLVKey& key);
  std::optional<EssenceKind> kindOf(const KLVKey& key) const;
  void enterEssence(EssenceKind kind);
  bool planWholeValue(std::uint64_t length, std::uint64_t& size, std::uint8_t*& buffer);
  void receiveEssence(util::ByteSpan bytes);
  void deliver(const KLVKey& key, const std::uint8_t* data, std::uint64_t size);

  MXFGCStructureHandler* structureHandler_ = nullptr;
  MXFGCSystemHandler* systemHandler_ = nullptr;
  MXFGCEssenceHandler* essenceHandler_ = nullptr;
  MXFGCChunkedEssenceHandler* chunkedHandler_ = nullptr;
  ErrorHandler* errorHandler_ = nullptr;

  State state_ = State::beforeStart;
  std::optional<KLVKey> editUnitKey_;
  std::uint8_t announcedForm_ = noBERForm;
  std::uint8_t forwardedForm_ = noBERForm;
  bool wanted_ = false;

  MXFGCLocalItems localItems_;
  util::Bytes packValue_;
  std::vector<util::Bytes> packItems_;
  util::Bytes* gathering_ = nullptr;      ///< Where the value bytes of the system element go.
  std::vector<util::Bytes> spareValues_;  ///< The memory of earlier items, so that an edit unit allocates none.

  KLVKey essenceKey_;
  std::bitset<essenceKindCount> kindsSeen_;
  bool chunked_ = false;
  std::uint8_t* handlerBuffer_ = nullptr;
  std::uint64_t handlerBufferLength_ = 0;
  std::uint64_t received_ = 0;  ///< Into the handler's buffer.
  util::byte_buffer ownBuffer_;
};

}  // namespace qorm
