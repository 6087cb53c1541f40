#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <set>

#include <qorm/klv/handler.hpp>
#include <qorm/mxf/body/container/handlers.hpp>
#include <qorm/mxf/body/index/segment.hpp>
#include <qorm/mxf/metadata/metadata_root.hpp>
#include <qorm/mxf/structure/handler.hpp>

namespace qorm {

class MXFGCSplitter;

/// Changes a file without moving a byte of it: partition packs, the header metadata or index of a partition, and the
/// system item or elements of an edit unit each replace the old ones, and a fill item takes up what is left.
///
/// It must first learn the file through its initializing handlers; the random index of the structure tells where each
/// pack was found. A partition is rewritten only where its pack lies: one whose pack gives the place of another is
/// refused, and so is that other one if the two packs are alike. A rewrite that does not fit throws
/// `util::assertion_failure` and never touches a byte outside its own region; another rewrite may follow. With
/// `direct`, bytes go into the file as they are coded. Without, they are gathered and checked first, so that a refusal
/// leaves the file as it was, and a failed write puts back the old bytes (`MXFRewriteFailure`). Each rewrite is
/// flushed, and each one without `direct`, but for system items, is then put on the storage device where the stream's
/// buffer can do that (`DurableStreamBuffer`). One that is started and ended without content changes nothing.
class MXFRewriter {
 public:
  /// `stream` is not owned.
  explicit MXFRewriter(std::iostream& stream);
  MXFRewriter(const MXFRewriter&) = delete;
  MXFRewriter& operator=(const MXFRewriter&) = delete;
  virtual ~MXFRewriter();

  /// Learning the structure anew drops the selected partitions and the held rewrites.
  MXFStructureHandler& getInitializingStructureHandler();
  MXFIndexHandler& getInitializingIndexHandler();

  /// Its `partition` replaces the pack that has the same `thisPartition` and kind, unless two packs give that place.
  /// The byte count given is ignored.
  MXFStructureHandler& getStructureHandler();

  /// Takes the header metadata of the selected partition as one KLV stream, which must begin with the primer pack.
  /// Fill at its end is dropped.
  KLVHandler& getMetadataKLVHandler();
  /// Partitions are counted from 0. A selection lasts until the next.
  void selectMetadataPartition(std::uint32_t partitionIndex, bool direct);
  /// The KAG of the selected partition, to which the Preface of its header metadata is aligned.
  /// @throws util::assertion_failure if no partition is selected.
  std::uint32_t getMetadataKAGSize() const;
  /// The instance UIDs of the sets, of any class, in the header metadata of the selected partition as it stands, as
  /// far as they can be read: those that a rewrite replaces.
  /// @throws util::assertion_failure if no partition is selected.
  std::set<MXFUID> readMetadataSets();

  MXFIndexHandler& getIndexHandler();
  void selectIndexPartition(std::uint32_t partitionIndex, bool direct);
  void setIndexKAGSize(std::uint32_t size);

  /// Each `endEditUnit` selects the next edit unit.
  MXFGCStructureHandler& getGCStructureHandler();
  /// The elements given replace the whole system item.
  MXFGCSystemHandler& getGCSystemHandler();
  /// Each element given replaces the one with its key. It is measured first, and then always written directly.
  MXFGCEssenceHandler& getGCEssenceHandler();
  /// A `bodySID` of 0 means the first essence container.
  void selectEditUnit(std::uint32_t bodySID, std::uint64_t editUnit, bool direct);

  /// Called for each edit unit. A subclass may return a splitter that knows more keys.
  virtual std::shared_ptr<MXFGCSplitter> createGCSplitter();

  /// From now on, header metadata and indexes rewritten without `direct` are coded, measured and checked as ever, but
  /// held back instead of written, until `writeHeldRewrites`: a refusal of one then leaves every region unwritten.
  /// A second rewrite of a region replaces the one held. Meanwhile direct rewrites, partition packs and edit units are
  /// refused ("rewrites are not held").
  void holdRewrites();
  /// Writes what is held, each region once and in file order, and then holds nothing more. The old bytes of every
  /// region are read before the first is written. When a write fails, they are put back over each region written so
  /// far; a failed write is not tried again. After the last write the file is put on the device, as far as the stream
  /// can, and a failure of that is put back as a failed write is.
  /// @throws MXFRewriteFailure if a read, a write or the flush to the device fails, saying in what state it leaves the
  /// file.
  void writeHeldRewrites();
  /// Forgets what is held, and holds nothing more.
  void dropHeldRewrites();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace qorm
