#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <qorm/klv/key.hpp>

namespace qorm {

/// The items of a system local set in stream order, each a local tag and its value.
using MXFGCLocalItems = std::vector<std::pair<std::uint32_t, util::Bytes>>;

/// Receives the edit units of a generic container (SMPTE ST 379). Readers send only the first four events.
class QORM_EXPORT MXFGCStructureHandler {
 public:
  virtual ~MXFGCStructureHandler();

  /// The essence of one partition begins. A `kagSize` of 0 means that it is not known.
  virtual void start(std::uint64_t kagSize) = 0;
  virtual void end() = 0;

  virtual void startEditUnit() = 0;
  virtual void endEditUnit() = 0;

  /// Encloses one slice of the edit unit: its system item, or essence elements.
  virtual void startElement() = 0;
  virtual void endElement() = 0;

  /// What is written until `endPaddedItem` is completed by a fill item to exactly `paddedLength` bytes.
  virtual void startPaddedItem(std::uint64_t paddedLength) = 0;
  virtual void endPaddedItem() = 0;

  /// What is written until `endAlignedItem` is completed by a fill item to a multiple of `alignment` (0: the KAG).
  virtual void startAlignedItem(std::uint64_t alignment) = 0;
  virtual void endAlignedItem() = 0;
};

/// Receives the elements of system items, each gathered whole.
class QORM_EXPORT MXFGCSystemHandler {
 public:
  virtual ~MXFGCSystemHandler();

  /// Asked before each element; false skips it.
  virtual bool wantsSystem(const KLVKey& key) = 0;

  virtual void systemLocalSet(const KLVKey& key, const MXFGCLocalItems& items) = 0;
  virtual void systemFixedLengthPack(const KLVKey& key, const util::Bytes& value) = 0;
  virtual void systemVariableLengthPack(const KLVKey& key, const std::vector<util::Bytes>& items) = 0;
};

/// Receives essence elements. Their data is valid only during the call.
///
/// An element of 16 MiB or more that gets neither a buffer nor chunked delivery is reported as an error, and arrives
/// with null data and its full size.
class QORM_EXPORT MXFGCEssenceHandler {
 public:
  virtual ~MXFGCEssenceHandler();

  /// Asked before each element; false skips it. `buffer` is null on entry: point it at `length` bytes or more to
  /// have the value read straight into them.
  virtual bool wantsEssence(const KLVKey& key, std::uint64_t length, std::uint8_t*& buffer) = 0;

  virtual void pictureElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) = 0;
  virtual void soundElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) = 0;
  virtual void dataElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) = 0;
  virtual void compoundElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) = 0;

  /// The BER length form of the elements that follow. 80h leaves the choice to a writer.
  virtual void berLengthForm(std::uint8_t form) = 0;
};

/// An essence handler that also derives from this receives the elements that it gave no buffer for in chunks, each
/// through the operation of the element's kind.
class QORM_EXPORT MXFGCChunkedEssenceHandler {
 public:
  /// The `length` that a writer is given while the size of the element is not yet known.
  static constexpr std::uint64_t unknownLength = ~std::uint64_t{0};

  virtual ~MXFGCChunkedEssenceHandler();

  /// Plans the next chunk of a value of `length` bytes. On entry `offset` and `size` span all that remains and
  /// `buffer` is null; the handler may move `offset` forward, shorten `size`, and point `buffer` at its own memory.
  /// False skips the rest of the element, except at offset 0, where it asks for the element whole.
  virtual bool essenceChunk(const KLVKey& key, std::uint64_t length, std::uint64_t& offset, std::uint64_t& size,
                            std::uint8_t*& buffer) = 0;
};

}  // namespace qorm
