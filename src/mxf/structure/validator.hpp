#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include <qorm/klv/diagnostics.hpp>

#include "mxf/structure/filter.hpp"

namespace qorm {

/// Checks structure events against SMPTE ST 377-1 and passes them on. Its findings are warnings and errors; only
/// events in an impossible order throw.
class MXFStructureValidator final : public MXFStructureFilter {
 public:
  using MXFStructureFilter::MXFStructureFilter;

  /// Not owned; may be null.
  void setErrorHandler(ErrorHandler* errorHandler) { errorHandler_ = errorHandler; }
  /// Without a locator no offset is checked. It must give the run-in length at `startStructure`, and the file offset
  /// after the pack and its fill at `partition`. It is forgotten at `endStructure`.
  void setLocator(Locator* locator) { locator_ = locator; }

  void runIn(std::uint64_t length) override;
  void startStructure() override;
  void endStructure(bool interrupted) override;
  void partition(const KLVKey& key, const MXFPartitionPack& pack, std::uint64_t packByteCount) override;
  void endPartition(const KLVKey& key) override;
  void randomIndex(const std::vector<MXFRandomIndexEntry>& entries) override;

 private:
  enum class State {
    beforeRunIn,
    afterRunIn,
    started,
    inPartition,
    afterPartition,
    inFooter,
    afterFooter,
    afterRandomIndex,
  };

  /// What the structure has shown so far. Offsets leave out the run-in, and sums wrap.
  struct Seen {
    std::vector<MXFRandomIndexEntry> partitions;           ///< At their actual offsets.
    std::uint64_t footerPartition = 0;                     ///< The last one that a header or body pack stated.
    std::map<std::uint32_t, std::uint64_t> streamOffsets;  ///< The essence bytes of each body SID.
    std::uint64_t essenceStart = 0;                        ///< In the last partition.
    bool headerStatesFooter = false;
    bool randomIndex = false;
  };

  void checkOrder(const KLVKey& key) const;
  void checkVersion(const MXFPartitionPack& pack) const;
  void checkOffsets(const KLVKey& key, const MXFPartitionPack& pack, std::uint64_t packByteCount);
  void checkFooterOffset(const KLVKey& key, std::uint64_t stated, std::uint64_t offset);
  void checkFields(const KLVKey& key, const MXFPartitionPack& pack) const;
  void warnIf(bool found, const MXFDiagnosticId& id, std::string_view message) const;
  void errorIf(bool found, const MXFDiagnosticId& id, std::string_view message) const;
  std::uint64_t position() const;

  State state_ = State::beforeRunIn;
  ErrorHandler* errorHandler_ = nullptr;
  Locator* locator_ = nullptr;
  std::uint64_t runIn_ = 0;
  Seen seen_;
};

}  // namespace qorm
