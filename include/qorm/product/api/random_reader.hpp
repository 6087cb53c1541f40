#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

#include <qorm/product/api/reader_setup.hpp>
#include <qorm/product/validation/mode.hpp>

namespace qorm {

/// Reads any piece of a file, in any order.
///
/// The first operation scans the partitions and the index; unless it is `initialize` or `readStructure`, no handler
/// hears of that. Where that silent scan fails on the file, the later operations throw its exception again, and only
/// `initialize` scans anew. Each operation is validated against what the earlier ones found.
///
/// A null stream, a file without partitions and a request for what the file does not have throw
/// `util::assertion_failure`; a fatal finding throws `std::runtime_error`. The reader stays usable, but a stream that
/// has gone `bad()` is the client's to clear.
class QORM_EXPORT QormRandomReader : public QormReaderSetup {
 public:
  /// Lets `readMetadata` choose: a closed header, else the footer, else an open header.
  static constexpr std::uint32_t automaticPartition = 0xFFFF'FFFF;

  /// Scans the file, also if that was done before, and delivers its structure. `searchLastPartition` allows a backward
  /// search where nothing else leads beyond the header.
  virtual void initialize(bool searchLastPartition) = 0;
  /// Delivers the structure, from memory once it is known.
  virtual void readStructure() = 0;
  /// Delivers the header metadata of one partition, counted from 0.
  virtual void readMetadata(std::uint32_t partitionIndex) = 0;
  /// Delivers the segments of `indexSID` (0: all) from memory, or no event at all if there are none. With
  /// `fileOffsets` their entries hold offsets in the file. No stream is read, so findings come without a locator.
  virtual void readIndex(std::uint32_t indexSID, bool fileOffsets) = 0;

  /// The same as `readEditUnits(bodySID, 0, -1)`.
  virtual void readAllEditUnits(std::uint32_t bodySID) = 0;
  /// The same as `readEditUnits(bodySID, editUnit, 1)`.
  virtual void readEditUnit(std::uint32_t bodySID, std::int64_t editUnit) = 0;
  /// Delivers `count` edit units (any negative count: all the rest) of `bodySID` (0: the first essence container),
  /// within one `start` and `end`, however many partitions they span and also if the read fails.
  /// A stream that ends before what the index places of the range (an edit unit, its end, or an element of it) is a
  /// fatal finding, as one that ends inside a key is. So is an edit unit that the index places at an element that does
  /// not begin one, having another key than the first element of the read.
  /// @throws util::assertion_failure if the index does not cover `startEditUnit`, or two of its segments give that
  /// edit unit different places.
  virtual void readEditUnits(std::uint32_t bodySID, std::int64_t startEditUnit, std::int64_t count) = 0;

  /// A client that already knows the file spares the reader its scan by sending the structure here, `runIn` included.
  /// The handler lives as long as the reader.
  virtual MXFStructureHandler& getInitializingStructureHandler() = 0;
  /// Likewise for the index, with stream offsets.
  virtual MXFIndexHandler& getInitializingIndexHandler() = 0;
};

/// A random reader of MXF that keeps `stream`, which must be able to seek. Nothing is read yet.
QORM_EXPORT std::shared_ptr<QormRandomReader> createQormRandomReader(std::shared_ptr<std::istream> stream,
                                                                     QormValidationMode::Enum mode);

}  // namespace qorm
