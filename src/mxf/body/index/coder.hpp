#pragma once

#include <cstdint>

#include <qorm/mxf/body/index/segment.hpp>

#include "klv/emit.hpp"
#include "klv/fill.hpp"
#include "klv/monitor.hpp"

namespace qorm {

/// Writes the index of a partition as one KLV stream. Each segment but the last is padded to the KAG.
///
/// A segment is never split, so entries of more than 65,535 bytes throw `util::assertion_failure`.
class MXFIndexCoder : public MXFIndexHandler {
 public:
  static constexpr std::uint32_t defaultKAGSize = 512;

  /// `downstream` is not owned.
  explicit MXFIndexCoder(KLVHandler* downstream) : monitor_(downstream) {}
  MXFIndexCoder(const MXFIndexCoder&) = delete;
  MXFIndexCoder& operator=(const MXFIndexCoder&) = delete;

  /// Takes effect at the next `start`.
  void setKAGSize(std::uint32_t size) { kagSize_ = size; }

  void start() override;
  void end() override;
  void indexTableSegment(const MXFIndexTableSegment& segment) override;

  /// Whether the byte count, index SID, slice count and entry array are written even when they are zero or empty.
  virtual bool codeDefaultValues() const { return true; }

  /// The bytes of the segment's KLV as a coder that codes the default values writes it, without fill.
  static std::uint64_t getCodedSize(const MXFIndexTableSegment& segment);

 private:
  static std::vector<KLVLocalItem> codeProperties(const MXFIndexTableSegment& segment, const MXFUID& instanceUID,
                                                  bool defaults);

  std::uint32_t kagSize_ = defaultKAGSize;
  KLVMonitor monitor_;
  KLVFiller filler_{&monitor_};
  bool started_ = false;
};

}  // namespace qorm
