/*
 * Ties together the rewriters for partition packs, header metadata, indexes and edit units, which
 * all work on one shared record of the file: its stream, partitions, index segments and held
 * rewrites. The initializing handlers fill that record first, since selections and rewrites are
 * looked up in it. A client then selects a partition or edit unit and sends the new content to the
 * matching handler. Calls here are mostly forwarded to the part concerned; reading back the
 * instance UIDs of the old metadata is done on the spot.
 */
#include "mxf/body/io/rewriter.hpp"

#include <qorm/mxf/metadata/keys.hpp>

#include "klv/coding.hpp"
#include "mxf/body/container/splitter.hpp"
#include "mxf/body/io/rewriter/essence_rewriter.hpp"
#include "mxf/body/io/rewriter/section_rewriter.hpp"
#include "mxf/body/io/rewriter/structure_rewriter.hpp"
#include "mxf/body/io/rewriter/trailing_fill_filter.hpp"
#include "mxf/body/io/seeking.hpp"
#include "mxf/metadata/metadata_parser.hpp"
#include "mxf/structure/partition_filter.hpp"
#include "util/cleanup.hpp"

namespace qorm {
namespace {

/// Notes the instance UID of each set, whatever its class.
struct SetUIDs final : MXFMetadataHandler {
  void startMetadata() override {}
  void endMetadata() override {}
  void primer(const MXFPrimer&) override {}
  void amendPrimer(MXFPrimer&) override {}
  bool wantsPrimedSet(const KLVKey&) override { return true; }
  void primedSet(const MXFPrimedSet& set) override {
    const auto uid = set.properties.find(MXFStandardKeys::MetadataRoot::instanceUID.ul);
    // A set without an instance UID, or with one of the wrong length, adds nothing; only a value
    // of the exact size is decoded.
    if (uid != set.properties.end() && uid->second.size() == sizeof(MXFUID)) {
      uids.insert(util::decode<MXFUID>(uid->second));
    }
  }

  std::set<MXFUID> uids;
};

}  // namespace

struct MXFRewriter::Parts {
  /// A selection is a partition's number, which may mean another partition in the new structure.
  class StructureLearner final : public MXFIndexCalculator::InitializingStructureHandler {
   public:
    explicit StructureLearner(Parts& parts)
        : InitializingStructureHandler(parts.file.index, parts.file.calculator), parts_(parts) {}

    // Places and held rewrites belong to the old structure as much as the selections do, so all
    // are dropped before the base class begins the new one.
    void startStructure() override {
      parts_.metadataRewriter.dropSelection();
      parts_.indexRewriter.section().dropSelection();
      parts_.file.forgetPlaces();
      parts_.file.batch.drop();
      InitializingStructureHandler::startStructure();
    }

    // Has to follow `startStructure`, which would otherwise forget the places learned here.
    void randomIndex(const std::vector<MXFRandomIndexEntry>& entries) override { parts_.file.learnPlaces(entries); }

   private:
    Parts& parts_;
  };

  Parts(MXFRewriter& owner, std::iostream& stream) : file(stream), essenceRewriter(owner, file) {}

  // Declared first because the members below are built from it, and so it is also destroyed after
  // them.
  RewrittenFile file;
  StructureLearner structureLearner{*this};
  MXFIndexCalculator::InitializingIndexHandler indexLearner{file.segments, file.calculator};
  MXFStructureRewriter structureRewriter{file};
  MXFMetadataRewriter metadataRewriter{file};
  TrailingFillItemFilter metadataFilter{&metadataRewriter};
  MXFIndexRewriter indexRewriter{file};
  MXFEssenceRewriter essenceRewriter;
};

// The owner is still under construction here: a virtual call through it at this point would miss a
// subclass's `createGCSplitter`.
MXFRewriter::MXFRewriter(std::iostream& stream) : parts_(std::make_unique<Parts>(*this, stream)) {}

// Defined here because `Parts` is incomplete in the header, and `std::unique_ptr` needs the whole
// type to delete it.
MXFRewriter::~MXFRewriter() = default;

MXFStructureHandler& MXFRewriter::getInitializingStructureHandler() { return parts_->structureLearner; }

MXFIndexHandler& MXFRewriter::getInitializingIndexHandler() { return parts_->indexLearner; }

MXFStructureHandler& MXFRewriter::getStructureHandler() { return parts_->structureRewriter; }

// Gives out the filter, not the rewriter behind it, which would otherwise receive the trailing
// fill too.
KLVHandler& MXFRewriter::getMetadataKLVHandler() { return parts_->metadataFilter; }

void MXFRewriter::selectMetadataPartition(std::uint32_t partitionIndex, bool direct) {
  parts_->metadataRewriter.select(partitionIndex, direct);
}

std::uint32_t MXFRewriter::getMetadataKAGSize() const {
  const auto& file = parts_->file;
  return file.index.partitions[parts_->metadataRewriter.selection()].pack.kagSize;
}

// Reads the stream itself, so header metadata that is still held back does not show in the result.
std::set<MXFUID> MXFRewriter::readMetadataSets() {
  auto& file = parts_->file;
  const auto& record = file.index.partitions[parts_->metadataRewriter.selection()];
  // The metadata ends where the index section starts: with starts at 1024 and 9216, the stretch
  // covers the 8192 bytes between.
  const mxfutil::Stretch metadata{file.index.metadataStart(record), file.index.indexStart(record)};
  SetUIDs sets;
  MXFMetadataParser parser(sets);
  bool stop = false;
  MXFPartitionFilter filter(&parser, metadata.end, &stop);
  // Where the old header cannot be read to its end, the new one replaces the sets before that.
  util::ignoring_exceptions([&] { mxfutil::readKLV(file.stream, metadata, filter, stop); });
  // UIDs noted before an exception are kept. As `uids` is a member, it would be copied without the
  // move.
  return std::move(sets.uids);
}

MXFIndexHandler& MXFRewriter::getIndexHandler() { return parts_->indexRewriter; }

void MXFRewriter::selectIndexPartition(std::uint32_t partitionIndex, bool direct) {
  // The index has a selection of its own, so this leaves the one for metadata as it is.
  parts_->indexRewriter.section().select(partitionIndex, direct);
}

void MXFRewriter::setIndexKAGSize(std::uint32_t size) { parts_->indexRewriter.setKAGSize(size); }

MXFGCStructureHandler& MXFRewriter::getGCStructureHandler() { return parts_->essenceRewriter; }

MXFGCSystemHandler& MXFRewriter::getGCSystemHandler() { return parts_->essenceRewriter; }

MXFGCEssenceHandler& MXFRewriter::getGCEssenceHandler() { return parts_->essenceRewriter; }

void MXFRewriter::selectEditUnit(std::uint32_t bodySID, std::uint64_t editUnit, bool direct) {
  parts_->essenceRewriter.selectEditUnit(bodySID, editUnit, direct);
}

// A new splitter for each call keeps handlers and state from passing from one edit unit to the
// next.
std::shared_ptr<MXFGCSplitter> MXFRewriter::createGCSplitter() { return std::make_shared<MXFGCSplitter>(); }

// The batch belongs to the shared file, so metadata and index rewrites are held together.
void MXFRewriter::holdRewrites() { parts_->file.batch.hold(); }

void MXFRewriter::writeHeldRewrites() { parts_->file.batch.writeHeld(); }

void MXFRewriter::dropHeldRewrites() { parts_->file.batch.drop(); }

}  // namespace qorm
