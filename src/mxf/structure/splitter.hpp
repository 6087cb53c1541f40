#pragma once

#include <cstdint>
#include <ios>
#include <optional>

#include <qorm/mxf/structure/handler.hpp>

#include "klv/element_events.hpp"
#include "klv/reading/input_locator.hpp"
#include "mxf/structure/validator.hpp"

namespace qorm {

/// Stands behind the KLV reader and turns a file's elements into structure events and three kinds of section: header
/// metadata, index and body. The byte counts of the partition packs say where a section ends.
///
/// Each section that holds an element reaches its handler as a stream of its own, with a locator of file positions.
/// A fatal finding is reported and then thrown as `std::runtime_error`. After `endStream` another stream may follow.
class MXFSplitter final : public KLVElementFunnel<KLVHandler> {
 public:
  /// No handler is owned or null. With `validate`, an `MXFStructureValidator` stands before `structure`.
  MXFSplitter(MXFStructureHandler* structure, KLVHandler* metadata, KLVHandler* index, KLVHandler* body, bool validate);
  MXFSplitter(const MXFSplitter&) = delete;
  MXFSplitter& operator=(const MXFSplitter&) = delete;

  /// Serves the splitter and its validator, not the section handlers. Not owned; may be null.
  void setErrorHandler(ErrorHandler* errorHandler);
  /// Tells the structure handler of a run-in, before the stream starts.
  void runIn(std::uint64_t length);

  void setLocator(Locator* locator) override { locator_ = locator; }
  void startStream(bool accurateLengths) override;
  void endStream(bool interrupted) override;
  void berLengthForm(std::uint8_t form) override;
  bool startLocalItem(std::uint32_t tag, std::uint64_t length) override;
  void endLocalItem(std::uint32_t tag) override;
  bool startVariableLengthItem(std::uint64_t length) override;
  void endVariableLengthItem() override;
  bool valueChunk(std::uint64_t length, std::uint64_t& offset, std::uint64_t& size, char*& buffer) override;
  void value(const char* data, std::uint64_t size) override;

 private:
  using DelegatedLocator = InputLocator;

  enum class State {
    beforeStart,
    started,
    inPartitionPack,
    afterPartitionPack,
    metadata,
    index,
    body,
    inRandomIndex,
    afterRandomIndex,
  };

  bool startElement(const KLVElementStart& element) override;
  void endElement(const KLVElementEnd& element) override;

  bool inSection() const { return state_ == State::metadata || state_ == State::index || state_ == State::body; }
  bool inPack() const { return state_ == State::inPartitionPack || state_ == State::inRandomIndex; }
  std::streamoff position() const { return delegatedLocator_.getPosition(); }
  void refresh();
  std::uint64_t bytesSincePackStart() const;

  void startPack(const KLVElementStart& element);
  void endPartitionPack(const KLVKey& key);
  void endRandomIndex(const KLVKey& key);
  void openPartition();
  void closePartition();

  KLVHandler& sectionHandler() const;
  KLVHandler& handlerInsideElement(const char* condition);
  void checkSectionEnd();
  void checkIndexElement(const KLVElementStart& element);
  void checkIndexHeld() const;
  void leaveSectionAt(std::streamoff end, State next);
  [[noreturn]] void failSectionByteCount() const;
  void startDelegation();
  void endDelegation(bool interrupted);

  void checkStreamEnd();
  void endStructure(bool interrupted);

  std::optional<MXFStructureValidator> validator_;
  MXFStructureHandler* structure_;
  KLVHandler* metadata_;
  KLVHandler* index_;
  KLVHandler* body_;
  ErrorHandler* errorHandler_ = nullptr;
  Locator* locator_ = nullptr;
  /// A copy of the reader's position. It is not refreshed before the checks of a start event, which therefore see
  /// the first byte of the element's key.
  DelegatedLocator delegatedLocator_;

  State state_ = State::beforeStart;
  std::uint8_t berForm_ = noBERForm;
  bool delegating_ = false;
  bool partitionOpen_ = false;
  bool afterFillItem_ = false;
  bool indexHeldSegment_ = false;  ///< The index section of the open partition has begun a segment.
  bool indexHeldStray_ = false;    ///< It has begun something that is neither a segment nor fill.

  std::streamoff packStart_ = 0;
  KLVKey packKey_;
  MXFPartitionPack pack_;
  std::uint64_t packByteCount_ = 0;
  util::Bytes packValue_;
};

}  // namespace qorm
