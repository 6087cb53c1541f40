#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

#include <qorm/mxf/body/container/handlers.hpp>
#include <qorm/mxf/body/index/segment.hpp>
#include <qorm/mxf/body/rewrite_failure.hpp>
#include <qorm/mxf/body/system/sdticp.hpp>
#include <qorm/mxf/metadata/model_factory.hpp>
#include <qorm/mxf/structure/handler.hpp>
#include <qorm/product/driver/essence_key_classifier.hpp>
#include <qorm/product/driver/metadata_handler.hpp>

namespace qorm {

/// Changes a file in place. Nothing moves and the size stays: what is new must fit where the old was, and fill takes
/// up the rest.
///
/// First let a reader's `readStructure` and `readIndex(0, false)` feed the two initializing handlers. Then, for each
/// change, select its place and send its events. Without `direct` the bytes are collected and written once complete, so
/// that a refusal leaves the file as it was. With it they go into the file as they are coded: header metadata or an
/// index that turns out too long has by then destroyed the old one, until a rewrite that fits is made.
///
/// To change several regions all or nothing, as the copies of a file's header metadata, `holdRewrites` first and
/// `writeHeldRewrites` once every one was accepted.
///
/// The handlers belong to the rewriter, are never null, and live as long as it does. There is no error handler: what
/// does not fit or comes out of order throws `util::assertion_failure`, and a place that cannot be read throws
/// `klvutil::parse_error`. A region that is not written directly is written only after its old bytes were read; a
/// failed read or write of it throws `MXFRewriteFailure`, and a failed write puts the old bytes back first. Unless it
/// is a system item, its write then ends with a flush to the storage device where the stream is one of a `file_device`
/// (`DurableStreamBuffer`), and only as far as the stream's own flush takes it where not; a failed flush is put back as
/// a failed write is. System items, one an edit unit, go only as far as the stream's flush. A direct
/// write that fails throws `util::assertion_failure` and leaves the region as far as it went. A rewrite in a partition
/// whose pack is not where its ThisPartition says would land in another partition: it throws `util::assertion_failure`
/// before a byte is written. So does one in a partition whose pack is a copy of another's, and in that other one too.
class QORM_EXPORT QormRewriter {
 public:
  virtual ~QormRewriter() = default;

  /// The rewriter keeps the factory; null restores the default one.
  virtual void setMetadataFactory(std::shared_ptr<MXFMetadataModelFactory> factory) = 0;
  /// The rewriter keeps the classifier, and uses it from the next edit unit on; null removes it.
  virtual void setGCEssenceKeyClassifier(std::shared_ptr<QormGCEssenceKeyClassifier> classifier) = 0;

  /// The header pack decides the version of the fill keys, which then stays with the stream object.
  virtual MXFStructureHandler* getInitializingStructureHandler() = 0;
  /// Takes stream offsets, never file offsets.
  virtual MXFIndexHandler* getInitializingIndexHandler() = 0;

  /// Its `partition` replaces the pack that has the same `thisPartition`, and is refused where two packs give that
  /// place. Later rewrites believe the new pack's byte counts, so wrong ones can make them overwrite the index or
  /// essence of that partition.
  virtual MXFStructureHandler* getStructureHandler() = 0;

  /// Takes `startMetadata`, `model`, optionally `xmlMetadata`, and `endMetadata`. The model replaces all that was
  /// there, so an XML packet that is not sent again is lost. An empty model is refused, and no model changes nothing.
  ///
  /// A property keeps its local tag from one rewrite to the next: a model whose dynamic tags come out differently is
  /// refused before it is written. Any failure makes the handler forget the tags; begin again with `startMetadata`.
  virtual QormMetadataHandler* getMetadataHandler() = 0;
  /// Partitions are counted from 0 in file order.
  /// @throws util::assertion_failure unless the partition is known and has header metadata.
  virtual void selectMetadataPartition(std::uint32_t partitionIndex, bool direct) = 0;

  /// Takes all index table segments of the selected partition.
  virtual MXFIndexHandler* getIndexHandler() = 0;
  /// @throws util::assertion_failure unless the partition is known and has an index.
  virtual void selectIndexPartition(std::uint32_t partitionIndex, bool direct) = 0;
  /// The grid that the new segments are aligned to; 512 until it is set.
  virtual void setIndexKAGSize(std::uint32_t size) = 0;

  /// Enclose each change in `startEditUnit` and `endEditUnit`, which selects the next edit unit and must be sent
  /// after a refusal too.
  virtual MXFGCStructureHandler* getGCStructureHandler() = 0;
  /// The elements given replace the whole system item, which is complete at the first essence element or the end of
  /// the edit unit. One that does not fit leaves the old one, even with `direct`. It is flushed to the system, not to
  /// the device: a client that needs that calls `file_device::sync` after the last edit unit.
  virtual MXFSDTICPSystemHandler* getSDTICPSystemHandler() = 0;
  /// Each element given replaces the one with its key. It is measured and then written at once, even without `direct`.
  /// Clip-wrapped essence is a single element in edit unit 0: one frame sent there turns the rest of the clip into
  /// fill.
  virtual MXFGCEssenceHandler* getGCEssenceHandler() = 0;
  /// A `bodySID` of 0 means the first essence container.
  /// @throws util::assertion_failure inside an edit unit.
  virtual void selectEditUnit(std::uint32_t bodySID, std::uint64_t editUnit, bool direct) = 0;

  /// From now on, header metadata and indexes rewritten without `direct` are coded, measured and checked as ever, but
  /// held back instead of written, until `writeHeldRewrites`: a refusal of one then leaves every region unwritten.
  /// A second rewrite of a region replaces the one held. Meanwhile direct rewrites, partition packs and edit units
  /// are refused ("rewrites are not held"), and learning the structure anew drops what is held.
  virtual void holdRewrites() = 0;
  /// Writes what is held, each region once and in file order, and then holds nothing more. The old bytes of every
  /// region are read before the first is written. When a write fails, they are put back over each region written so
  /// far; a failed write is not tried again. The file is then put on the device, as far as the stream can, and a
  /// failure of that is put back as a failed write is.
  /// @throws MXFRewriteFailure if a read, a write or the flush to the device fails, saying in what state it leaves the
  /// file.
  virtual void writeHeldRewrites() = 0;
  /// Forgets what is held, and holds nothing more.
  virtual void dropHeldRewrites() = 0;
};

/// A rewriter that keeps `stream`, and moves both its positions. Nothing is read or written before the first event.
/// @throws util::assertion_failure if `stream` is null.
QORM_EXPORT std::shared_ptr<QormRewriter> createQormRewriter(std::shared_ptr<std::iostream> stream);

}  // namespace qorm
