#pragma once

#include <cstdint>

#include <qorm/mxf/body/index/segment.hpp>

#include "mxf/metadata/primed_set_parser.hpp"

namespace qorm {

/// The static tags of an index table segment: an index has no primer pack.
const MXFPrimerKeyMap& indexSegmentPrimer();

/// Turns the KLV of a partition's index into segments. What is wrong with one is reported, and it is delivered all
/// the same, with defaults in place of what is missing or cannot be decoded.
class MXFIndexParser : public MXFPrimedSetParser {
 public:
  /// `handler` is not owned.
  explicit MXFIndexParser(MXFIndexHandler& handler) : handler_(handler) {}

  void startStream(bool accurateLengths) override;
  void endStream(bool stopped) override;

  virtual bool isIndexTableSegmentKey(const KLVKey& key) const;

 protected:
  const MXFPrimerKeyMap& getPrimer() override { return indexSegmentPrimer(); }
  bool wantsPrimedSet(const KLVKey& setKey) override { return isIndexTableSegmentKey(setKey); }
  void primedSet(const MXFPrimedSet& set) override;
  void unknownLocalTag(std::uint16_t tag) override;
  /// A subclass that keeps the segments takes them here: a copy costs an allocation for each entry.
  virtual void deliver(MXFIndexTableSegment&& segment) { handler_.indexTableSegment(segment); }

 private:
  MXFIndexHandler& handler_;
};

}  // namespace qorm
