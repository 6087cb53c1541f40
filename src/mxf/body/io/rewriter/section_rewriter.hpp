#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "mxf/body/index/coder.hpp"
#include "mxf/body/io/rewriter/region_writer.hpp"
#include "mxf/body/io/rewriter/rewritten_file.hpp"

namespace qorm {

/// What tells a partition's header metadata and its index apart.
struct PartitionSection;

/// Replaces one section of the selected partition with each KLV stream that it receives.
class SectionRewriter : public KLVElementFunnel<KLVForwarder> {
 public:
  SectionRewriter(RewrittenFile& file, const PartitionSection& section) : file_(file), section_(section) {}

  void select(std::uint32_t partitionIndex, bool direct);
  void dropSelection();
  void checkSelected() const;
  /// The number of the selected partition.
  std::size_t selection() const;

  void setLocator(Locator*) override {}
  /// Abandons a stream that was never ended.
  void startStream(bool accurateLengths) override;
  /// Refuses a stream that ends inside an element and, while the old section is still there, one that was stopped.
  /// A stream without content leaves the section as it is.
  void endStream(bool stopped) override;
  void berLengthForm(std::uint8_t form) override;

 private:
  bool startElement(const KLVElementStart& element) override;
  void endElement(const KLVElementEnd& element) override;
  KLVHandler* target() override { return &writer().handler(); }

  RegionWriter& writer() const;
  bool canBeginWith(const KLVKey& key) const;
  void checkPlace(std::size_t partition, const FileRegion& region) const;

  RewrittenFile& file_;
  const PartitionSection& section_;
  std::optional<std::size_t> selected_;
  bool direct_ = false;
  std::uint8_t berForm_ = noBERForm;

  std::unique_ptr<RegionWriter> writer_;  ///< Between `startStream` and `endStream`.
  std::size_t partitionBeingWritten_ = 0;
  std::int64_t openElements_ = 0;
  bool hasContent_ = false;  ///< Fill does not count.
};

class MXFMetadataRewriter final : public SectionRewriter {
 public:
  explicit MXFMetadataRewriter(RewrittenFile& file);
};

/// Codes segments into the index of the selected partition. A segment that is refused ends the rewrite.
class MXFIndexRewriter final : public MXFIndexHandler {
 public:
  explicit MXFIndexRewriter(RewrittenFile& file);

  SectionRewriter& section() { return section_; }
  void setKAGSize(std::uint32_t size) { kagSize_ = size; }

  void start() override;
  void end() override;
  void indexTableSegment(const MXFIndexTableSegment& segment) override;

 private:
  void code(auto step);

  SectionRewriter section_;
  std::uint32_t kagSize_ = MXFIndexCoder::defaultKAGSize;
  std::optional<MXFIndexCoder> coder_{&section_};  ///< Optional only so that it can be made afresh.
};

}  // namespace qorm
