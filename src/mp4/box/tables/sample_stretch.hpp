#pragma once

#include <cstdint>

namespace qorm::zr7 {

/// `count` consecutive samples of a track that last `duration` each, from `time`. Those of a track run also tell where
/// their data lie, together, and they all end within the file or all end past it, as where its end was cut away; those
/// of "moov", whose chunks may lie apart, give a `size` of 0.
struct SampleStretch {
  std::uint64_t time;
  std::uint64_t count;
  std::uint32_t duration;
  std::uint64_t offset;
  std::uint64_t size;
};

/// The track fragments of tracks that the movie lacks, which a walk through the fragments of every track passes over.
struct StrayTrackFragments {
  std::uint64_t count = 0;
  std::uint64_t firstMoofOffset = 0;  ///< Of the "moof" that holds the first.
};

/// Is given the samples of a track, stretch by stretch. It must not throw.
class SampleStretchVisitor {
 public:
  virtual void visit(const SampleStretch& stretch) = 0;
  /// Without, samples of a track run that all end within the file may come in one stretch whatever they last, with a
  /// `duration` of 0.
  virtual bool wantsDurations() const { return true; }
  /// After the last stretch of a walk through the fragments: where the track's samples end, fragments included.
  virtual void ended(std::uint64_t /*mediaDuration*/) {}

 protected:
  ~SampleStretchVisitor() = default;
};

}  // namespace qorm::zr7
