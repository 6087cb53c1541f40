#pragma once

#include <cstdint>
#include <iosfwd>

#include <qorm/klv/handler.hpp>

#include "mxf/body/index/calculator.hpp"

namespace qorm {

/// Reads any piece of a seekable file. Opening reads every partition pack and index table segment once; after that,
/// each operation seeks straight to its first byte.
///
/// Neither the stream nor a handler is owned, and what a missing handler would receive is skipped. The reader's own
/// failures are `util::assertion_failure`.
class MXFRandomReader {
 public:
  /// Lets `readMetadata` choose: a closed header, else the footer, else an open header.
  static constexpr std::uint32_t automaticPartition = 0xFFFF'FFFF;

  MXFRandomReader() = default;
  MXFRandomReader(const MXFRandomReader&) = delete;
  MXFRandomReader& operator=(const MXFRandomReader&) = delete;

  void setStructureHandler(MXFStructureHandler* handler) { structureHandler_ = handler; }
  void clearStructureHandler() { structureHandler_ = nullptr; }
  void setMetadataHandler(KLVHandler* handler) { metadataHandler_ = handler; }
  void clearMetadataHandler() { metadataHandler_ = nullptr; }
  void setIndexHandler(MXFIndexHandler* handler) { indexHandler_ = handler; }
  void clearIndexHandler() { indexHandler_ = nullptr; }
  void setBodyHandler(KLVHandler* handler) { bodyHandler_ = handler; }
  void clearBodyHandler() { bodyHandler_ = nullptr; }
  /// With an error handler, structure events are validated.
  void setErrorHandler(ErrorHandler* handler) { errorHandler_ = handler; }
  void clearErrorHandler() { errorHandler_ = nullptr; }

  /// Forgets the last file and opens this one. After a failure the reader has neither.
  void open(std::istream& stream);
  void setStream(std::istream& stream) { stream_ = &stream; }
  void clearStream() { stream_ = nullptr; }
  /// Opens the stream and sends its structure to the handler. Called again, it reads only what the file has gained.
  /// `searchLastPartition` allows a backward search where nothing else leads beyond the header.
  void initialize(bool searchLastPartition);
  void clearPartitions();

  /// Sends the structure again, from memory.
  void readStructure();
  /// @throws klvutil::parse_error, after a fatal report, if the stream ends before the byte count of the metadata.
  void readMetadata(std::uint32_t partitionIndex);
  /// Sends the segments of `indexSID` (0: all) from memory, or no event at all if there are none. With `fileOffsets`
  /// their entries hold offsets in the file.
  void readIndex(std::uint32_t indexSID, bool fileOffsets);

  void readAllEditUnits(std::uint32_t bodySID, bool countEditUnits) { readEditUnits(bodySID, 0, -1, countEditUnits); }
  void readEditUnit(std::uint32_t bodySID, std::int64_t editUnit, bool countEditUnits) {
    readEditUnits(bodySID, editUnit, 1, countEditUnits);
  }
  /// Sends the KLV of `count` edit units (negative: all the rest) of `bodySID` (0: the first) to the body handler, one
  /// stream for each partition. Without `countEditUnits` the index must place the end too; where it cannot, the read
  /// goes on to the end of the partition.
  /// @throws klvutil::parse_error, after a fatal report, if the stream ends before what the index places of the
  /// range: an edit unit, the end of one, or an element. So it does where the stream ends inside a key, and where the
  /// index places an edit unit of the range at an element whose key is not that of the read's first element.
  void readEditUnits(std::uint32_t bodySID, std::int64_t startEditUnit, std::int64_t count, bool countEditUnits);

  // In place of `initialize`, for a client that already knows the file.
  MXFStructureHandler* getInitializingStructureHandler() { return &initializingStructureHandler_; }
  MXFIndexHandler* getInitializingIndexHandler() { return &initializingIndexHandler_; }

 private:
  void checkKnown() const;
  void checkOpened() const;

  MXFStructureHandler* structureHandler_ = nullptr;
  KLVHandler* metadataHandler_ = nullptr;
  MXFIndexHandler* indexHandler_ = nullptr;
  KLVHandler* bodyHandler_ = nullptr;
  ErrorHandler* errorHandler_ = nullptr;
  std::istream* stream_ = nullptr;

  MXFPartitionIndex index_;
  MXFIndexTableSegments segments_;
  MXFIndexCalculator calculator_{&index_, &segments_, true};
  MXFIndexCalculator::InitializingStructureHandler initializingStructureHandler_{index_, calculator_};
  MXFIndexCalculator::InitializingIndexHandler initializingIndexHandler_{segments_, calculator_};
};

}  // namespace qorm
