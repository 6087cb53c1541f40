/*
 * Hands structure events to the base filter and then acts on them: a partition passes its KAG size
 * to the metadata coder, and the end of the structure flushes the stream. The header partition
 * pack decides the version of the fill keys.
 */
#include "product/api/writing/writer.hpp"

#include <algorithm>
#include <ostream>

#include <qorm/product/api/writer.hpp>

#include "product/metadata/essence_labels.hpp"

namespace qorm {
namespace {

// An older header qualifies too if it lists the MPEG video container and its own partition has a
// BodySID, that is, carries essence.
bool wantsVersion2FillKeys(const MXFPartitionPack& header) {
  const bool listsMPEG = std::ranges::count(header.essenceContainers, MXFEssenceLabels::mpegVideoContainer) != 0;
  return isVersion13OrLater(header) || (listsMPEG && header.bodySID != 0);
}

}  // namespace

WriterStructureFilter::WriterStructureFilter(MXFStructureHandler* next, std::ostream& stream,
                                             QormMetadataCoder& metadataCoder)
    : FillItemKeyModeStructureFilter(next, stream, wantsVersion2FillKeys),
      stream_(stream),
      metadataCoder_(metadataCoder) {}

void WriterStructureFilter::endStructure(bool interrupted) {
  FillItemKeyModeStructureFilter::endStructure(interrupted);
  // Buffered bytes may fail as late as this, so the state is tested after the flush.
  util::assert_true(stream_.flush().good(), "successful write()");
}

void WriterStructureFilter::partition(const KLVKey& key, const MXFPartitionPack& pack, std::uint64_t packByteCount) {
  FillItemKeyModeStructureFilter::partition(key, pack, packByteCount);
  metadataCoder_.setKAGSize(pack.kagSize);
}

std::shared_ptr<QormWriter> createQormWriter(std::shared_ptr<std::ostream> stream) {
  util::assert_true(stream, "has stream");
  return std::make_shared<QormWriterImpl<QormWriter>>(std::move(stream));
}

}  // namespace qorm
