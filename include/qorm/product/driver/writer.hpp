#pragma once

#include <cstdint>
#include <memory>

#include <qorm/klv/diagnostics.hpp>
#include <qorm/mxf/body/container/handlers.hpp>
#include <qorm/mxf/body/index/segment.hpp>
#include <qorm/mxf/body/system/km_proxy.hpp>
#include <qorm/mxf/body/system/sdticp.hpp>
#include <qorm/mxf/metadata/model_factory.hpp>
#include <qorm/mxf/structure/handler.hpp>
#include <qorm/product/driver/metadata_handler.hpp>

namespace qorm {

/// Turns the events that a reader delivers into the bytes of a file; `createQormWriter` makes one.
///
/// Make the settings first, then send the events in file order: `startStructure`; for each partition its pack, header
/// metadata, index and body; the random index; `endStructure`, which flushes the stream. The handlers belong to the
/// writer, are never null, and live as long as it does.
///
/// There is no error handler. Every failure throws, as a rule `util::assertion_failure`, and leaves the stream as far
/// as it was written.
class QORM_EXPORT QormWriter {
 public:
  virtual ~QormWriter() = default;

  /// The writer keeps the factory; null restores the default one. Call it between two header metadata, not inside one.
  virtual void setMetadataFactory(std::shared_ptr<MXFMetadataModelFactory> factory) = 0;
  /// The grid that index table segments are aligned to, whatever the partition pack says. 512 until it is set.
  virtual void setIndexKAGSize(std::uint32_t size) = 0;
  /// Fixes the local tags of properties, from the next model on. A property that loses its tag to an entry gets a
  /// dynamic one, and entries that the model does not use are ignored. A model is refused if it uses two entries with
  /// one tag, or a property that this writer has already written under another tag.
  virtual void setPrimerEntries(const MXFPrimer& entries) = 0;

  /// Fills in the offsets of each pack, and builds the random index from the partitions written. The header pack
  /// decides the version of the fill keys, which then stays with the stream object.
  virtual MXFStructureHandler* getStructureHandler() = 0;
  /// Takes `startMetadata`, `model`, optionally `xmlMetadata`, and `endMetadata`, and pads them to the pack's
  /// `headerByteCount`. Its `modelSize` counts neither fill nor the XML packet.
  virtual QormMetadataHandler* getMetadataHandler() = 0;
  /// The segments are padded to the pack's `indexByteCount`.
  virtual MXFIndexHandler* getIndexHandler() = 0;
  /// The bytes of body written so far: the stream offset of the next edit unit.
  virtual Locator* getEssenceLocator() = 0;
  /// Fill is written only for padded and aligned items, which a reader does not send.
  virtual MXFGCStructureHandler* getGCStructureHandler() = 0;
  virtual MXFSDTICPSystemHandler* getSDTICPSystemHandler() = 0;
  virtual MXFKMProxySystemHandler* getKMProxySystemHandler() = 0;
  /// It is an `MXFGCChunkedEssenceHandler` too.
  virtual MXFGCEssenceHandler* getGCEssenceHandler() = 0;
};

}  // namespace qorm
