#pragma once

#include <array>
#include <cstdint>

#include <qorm/mxf/body/container/handlers.hpp>

namespace qorm {

/// The system metadata pack that opens an SDTI-CP system item (SMPTE ST 326, ST 385).
struct MXFSDTICPSystemMetadata {
  /// A date/time stamp (SMPTE ST 331): a type byte and sixteen bytes.
  using Stamp = std::array<std::uint8_t, 17>;

  /// The bit of `systemMetadataBitmap` that announces control data in the same system item.
  static constexpr std::uint8_t controlDataBit = 0x01;
  /// The bits that announce the items of the content package.
  static constexpr std::uint8_t dataItemBit = 0x02, soundItemBit = 0x04, pictureItemBit = 0x08;
  /// The bits that say that `userStamp` and `essenceContainer` hold a value.
  static constexpr std::uint8_t userStampBit = 0x10, labelBit = 0x40;
  /// The type byte of a stamp that holds a SMPTE ST 12 timecode.
  static constexpr std::uint8_t timecodeStampType = 0x81;

  std::uint8_t systemMetadataBitmap = 0;
  std::uint8_t contentPackageRate = 0;
  std::uint8_t contentPackageType = 0;
  std::uint16_t continuityCount = 0;
  std::uint16_t channelHandle = 0;
  KLVKey essenceContainer;
  Stamp creationStamp{};
  Stamp userStamp{};

  bool operator==(const MXFSDTICPSystemMetadata&) const = default;
};

/// The tag of the UMID among the items of package metadata (SMPTE ST 331).
inline constexpr std::uint32_t packageMetadataUMIDTag = 0x83;

/// Receives the elements of SDTI-CP system items. Each item begins with `systemMetadata`.
class QORM_EXPORT MXFSDTICPSystemHandler {
 public:
  virtual ~MXFSDTICPSystemHandler();

  virtual void systemMetadata(const MXFSDTICPSystemMetadata& metadata) = 0;
  virtual void packageMetadata(const MXFGCLocalItems& items) = 0;
  virtual void pictureMetadata(const MXFGCLocalItems& items) = 0;
  virtual void soundMetadata(const MXFGCLocalItems& items) = 0;
  virtual void dataMetadata(const MXFGCLocalItems& items) = 0;
  virtual void controlData(std::uint32_t tag, const util::Bytes& value) = 0;
};

/// The channel handle comes before the continuity count, unlike in the record.
template <>
struct util::ValueCoder<MXFSDTICPSystemMetadata> {
  static constexpr std::size_t size = 57;
  static MXFSDTICPSystemMetadata read(ByteReader& in) {
    MXFSDTICPSystemMetadata m;
    const auto readAll = [&](auto&... fields) { (read_big_endian(in, fields), ...); };
    readAll(m.systemMetadataBitmap, m.contentPackageRate, m.contentPackageType, m.channelHandle, m.continuityCount,
            m.essenceContainer, m.creationStamp, m.userStamp);
    return m;
  }
  static void write(Bytes& out, const MXFSDTICPSystemMetadata& m) {
    externalize_all(out, m.systemMetadataBitmap, m.contentPackageRate, m.contentPackageType, m.channelHandle,
                    m.continuityCount, m.essenceContainer, m.creationStamp, m.userStamp);
  }
};

}  // namespace qorm
