#pragma once

#include <cstdint>
#include <memory>

#include <qorm/mxf/body/system/sdticp.hpp>
#include <qorm/product/metadata/master_metadata.hpp>

namespace qorm {

/// A date/time stamp (SMPTE ST 331). Its first byte is the type: 0 for none, 81h for a timecode.
using QormUserStamp = MXFSDTICPSystemMetadata::Stamp;

/// The value of one essence element. The bytes must stay valid until the next call to the source.
class QORM_EXPORT QormSourceBuffer {
 public:
  virtual ~QormSourceBuffer();

  /// Not asked if the size is 0.
  virtual const std::uint8_t* getData() const = 0;
  virtual std::uint64_t getSize() const = 0;
};

/// A recording, as a client hands it to the driver. Whatever it throws ends the drive and reaches the caller.
///
/// The operations that are not pure answer "none"; a source overrides those that its format needs.
class QORM_EXPORT QormSource {
 public:
  /// Null is an element of no bytes. The drive fails on it where bytes are due: in sound whose samples have any (see
  /// `getSoundBuffer`), in a picture whose size the descriptor fixes (DV, VC-3, uncompressed), and in any picture of
  /// edit units of variable size, which the default configuration looks at for the index. Elsewhere, as in other
  /// pictures, ANC data and sound whose samples have no bytes, it is written as an empty element.
  using Buffer = std::shared_ptr<const QormSourceBuffer>;

  virtual ~QormSource();

  // These describe the whole recording.

  /// Asked once by the default configuration, which keeps the record. It must not be null.
  virtual std::shared_ptr<QormMasterMetadata> getMasterMetadata() = 0;
  /// Gives the instance UIDs of all sets and index table segments; with null they are random.
  virtual std::shared_ptr<MXFUIDGenerator> getUIDGenerator() { return nullptr; }
  /// Whether SDTI-CP system items carry `getPictureMetadata`.
  virtual bool hasPictureMetadata() { return false; }
  /// Whether each index table segment opens a body partition. Only essence of variable size can be segmented.
  virtual bool isSegmented() { return false; }
  /// The BER length form of HEVC picture elements.
  virtual std::uint8_t getPictureBERLengthForm() { return 0x83; }
  /// Whether every picture has the same size, as in AVC-Intra. It must be false for long-GOP essence.
  virtual bool isCBE() = 0;

  /// Moves to the next edit unit, which all the operations below then describe. False ends the recording.
  virtual bool nextEditUnit() = 0;

  /// A stamp of type 0 is replaced by the configuration's, as a rule the running timecode.
  virtual QormUserStamp getUserStamp() { return {}; }
  /// For SDTI-CP system items; `createQormPackageMetadata` makes the usual list. Only they carry package and picture
  /// metadata: where the configuration writes other system items, or none, the drive fails at the first edit unit
  /// that gives some.
  virtual MXFGCLocalItems getPackageMetadata() { return {}; }
  virtual MXFGCLocalItems getPictureMetadata() { return {}; }

  // A getter may be asked twice in one edit unit, and must then give the same bytes. Those named for a format are
  // asked only where `getPictureBuffer` or `getSoundBuffer` has answered null.

  virtual Buffer getD10PictureBuffer() { return nullptr; }
  virtual Buffer getD10SoundBuffer() { return nullptr; }
  /// The DV frame.
  virtual Buffer getCompoundBuffer() { return nullptr; }
  virtual Buffer getMPEGPictureBuffer() { return nullptr; }
  virtual Buffer getRawPictureBuffer() { return nullptr; }
  virtual Buffer getAVCPictureBuffer() { return nullptr; }
  virtual Buffer getAES3SoundBuffer(std::uint32_t /*elementNumber*/) { return nullptr; }
  /// One coded picture; AVC and HEVC as a byte stream with start codes. The number is the last byte of the key.
  virtual Buffer getPictureBuffer(QormEssenceFormat /*format*/, std::uint32_t /*elementNumber*/) { return nullptr; }
  /// The samples of one track, counted from 0: those that its edit unit lasts, 1602 or 1601 at 29.97 so that the
  /// sound keeps time; the drive fails on any other size.
  virtual Buffer getSoundBuffer(QormEssenceFormat /*format*/, std::uint32_t /*elementNumber*/) { return nullptr; }
  /// The ANC data.
  virtual Buffer getDataBuffer() { return nullptr; }
};

}  // namespace qorm
