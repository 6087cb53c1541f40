#pragma once

#include <optional>
#include <vector>

#include "klv/reading/input_locator.hpp"
#include "mxf/body/index/partition_index.hpp"
#include "mxf/structure/validator.hpp"
#include "util/cleanup.hpp"

namespace qorm {

/// Tells a structure handler of partitions that have already been read, with the positions that a sequential read
/// would have had. With an error handler the structure is validated on the way.
class StructureReplay {
 public:
  /// Sends `runIn`. Either handler may be null.
  StructureReplay(const MXFPartitionIndex& index, MXFStructureHandler* handler, ErrorHandler* errorHandler);
  StructureReplay(const StructureReplay&) = delete;
  StructureReplay& operator=(const StructureReplay&) = delete;

  ErrorHandler* errorHandler() const { return errorHandler_; }
  InputLocator& locator() { return locator_; }

  /// Runs `work`, which sends the events, between the error handler's `startStream` and `endStream`.
  void asOneStream(auto work) {
    try {
      startStream();
      work();
    } catch (...) {
      util::ignoring_exceptions([this] { endStream(); });
      throw;
    }
    endStream();
  }

  void startStructure();
  void partition(const MXFPartitionRecord& record);
  void endStructure(const std::vector<MXFRandomIndexEntry>& entries);
  /// All three, for every partition of the index.
  void wholeStructure(const std::vector<MXFRandomIndexEntry>& entries);

 private:
  void startStream();
  void endStream();

  const MXFPartitionIndex& index_;
  MXFStructureHandler* handler_;
  ErrorHandler* errorHandler_;
  InputLocator locator_;
  std::optional<MXFStructureValidator> validator_;
};

}  // namespace qorm
