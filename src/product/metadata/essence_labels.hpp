#pragma once

#include <qorm/klv/key.hpp>

#include "mxf/descriptors/mpeg_labels.hpp"

namespace qorm {
namespace MXFEssenceLabels {

// Picture containers; all are frame-wrapped.
inline constexpr auto d10Container50At625 = "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.01.01.01"_ul;
inline constexpr auto d10Container50At525 = "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.01.02.01"_ul;
inline constexpr auto d10Container40At625 = "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.01.03.01"_ul;
inline constexpr auto d10Container40At525 = "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.01.04.01"_ul;
inline constexpr auto d10Container30At625 = "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.01.05.01"_ul;
inline constexpr auto d10Container30At525 = "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.01.06.01"_ul;
inline constexpr auto dvContainer525 = "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.02.01.01"_ul;
inline constexpr auto dvContainer625 = "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.02.02.01"_ul;
inline constexpr auto mpegVideoContainer = "06.0E.2B.34.04.01.01.02.0D.01.03.01.02.04.60.01"_ul;
inline constexpr auto kmProxyContainer = "06.0E.2B.34.04.01.01.02.0D.01.03.01.02.04.61.07"_ul;
inline constexpr auto avcNALContainer = "06.0E.2B.34.04.01.01.0A.0D.01.03.01.02.0F.60.01"_ul;
inline constexpr auto avcByteStreamContainer = "06.0E.2B.34.04.01.01.0A.0D.01.03.01.02.10.60.01"_ul;
inline constexpr auto hevcNALContainer = "06.0E.2B.34.04.01.01.0D.0D.01.03.01.02.1F.60.01"_ul;
inline constexpr auto hevcByteStreamContainer = "06.0E.2B.34.04.01.01.0D.0D.01.03.01.02.20.60.01"_ul;
inline constexpr auto vc3Container = "06.0E.2B.34.04.01.01.0A.0D.01.03.01.02.11.01.00"_ul;
inline constexpr auto proResContainer = "06.0E.2B.34.04.01.01.0D.0D.01.03.01.02.1C.01.00"_ul;
inline constexpr auto brevanRawContainer = "06.0E.2B.34.04.01.01.06.0E.06.0D.03.02.01.01.00"_ul;
inline constexpr auto rztaContainer = "06.0E.2B.34.04.01.01.06.0E.06.0D.03.02.02.01.00"_ul;
inline constexpr MaskedKLVKey rztaContainerFamily{"06.0E.2B.34.04.01.01.06.0E.06.0D.03.02.02.00.00"_ul,
                                                  MXFMPEGLabels::lastTwoBytesFree};
inline constexpr MaskedKLVKey uncompressedContainerFamily{"06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.00.00"_ul,
                                                          MXFMPEGLabels::lastTwoBytesFree};
inline constexpr auto uncompressedGenericContainer = "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.7F.03"_ul;

// Sound and data containers.
inline constexpr auto bwfContainer = "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.06.01.00"_ul;
inline constexpr auto aes3Container = "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.06.03.00"_ul;
inline constexpr auto aLawCustomContainer = "06.0E.2B.34.04.01.01.03.0D.01.03.01.02.0A.03.00"_ul;
inline constexpr auto aacADIFContainer = "06.0E.2B.34.04.01.01.0A.0D.01.03.01.02.16.01.00"_ul;
inline constexpr auto aacADTSContainer = "06.0E.2B.34.04.01.01.0A.0D.01.03.01.02.17.01.00"_ul;
inline constexpr auto aacLATMContainer = "06.0E.2B.34.04.01.01.0A.0D.01.03.01.02.18.01.00"_ul;
inline constexpr auto privateAudioContainer = "06.0E.2B.34.04.01.01.06.0E.06.0D.03.02.41.01.00"_ul;
inline constexpr auto ancDataContainer = "06.0E.2B.34.04.01.01.09.0D.01.03.01.02.0E.00.00"_ul;

// Sound codings.
inline constexpr auto pcmCoding = "06.0E.2B.34.04.01.01.0A.04.02.02.01.01.00.00.00"_ul;
inline constexpr auto aLawCoding = "06.0E.2B.34.04.01.01.03.04.02.02.02.03.01.01.00"_ul;
inline constexpr auto privateAudioCoding = "06.0E.2B.34.04.01.01.06.0E.06.04.02.02.01.01.01"_ul;

// Picture codings. Those that a profile code stands for are in the tables of codec_rules.cpp.
inline constexpr MaskedKLVKey uncompressedCodingFamily{"06.0E.2B.34.04.01.01.01.04.01.02.01.00.00.00.00"_ul,
                                                       "FF.FF.FF.FF.FF.FF.FF.00.FF.FF.FF.FF.00.00.00.00"_ul};
inline constexpr auto uncompressed422Depth8Coding = "06.0E.2B.34.04.01.01.0A.04.01.02.01.01.02.01.01"_ul;
inline constexpr auto uncompressed422Depth10Coding = "06.0E.2B.34.04.01.01.0A.04.01.02.01.01.02.02.01"_ul;
inline constexpr auto vc3RGB444Coding = "06.0E.2B.34.04.01.01.0A.04.01.02.02.71.16.00.00"_ul;
inline constexpr MaskedKLVKey proResCodingFamily{"06.0E.2B.34.04.01.01.0D.04.01.02.02.03.06.00.00"_ul,
                                                 MXFMPEGLabels::lastTwoBytesFree};
inline constexpr MaskedKLVKey m83RawCodingFamily{"06.0E.2B.34.04.01.01.06.0E.06.04.01.02.03.00.00"_ul,
                                                 MXFMPEGLabels::lastTwoBytesFree};
inline constexpr MaskedKLVKey m71RawCodingFamily{"06.0E.2B.34.04.01.01.06.0E.06.04.01.02.04.00.00"_ul,
                                                 MXFMPEGLabels::lastTwoBytesFree};
inline constexpr auto kmProxyCoding = MXFMPEGLabels::mpeg4RealTimeSimpleLevel4;

// Essence element keys.
inline constexpr auto D10PictureElementKey = "06.0E.2B.34.01.02.01.01.0D.01.03.01.05.01.01.00"_ul;
inline constexpr auto D10SoundElementKey = "06.0E.2B.34.01.02.01.01.0D.01.03.01.06.01.10.00"_ul;
inline constexpr auto DVCompoundElementKey = "06.0E.2B.34.01.02.01.01.0D.01.03.01.18.01.01.00"_ul;
inline constexpr auto UncompressedPictureElementKey = "06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.02.00"_ul;
inline constexpr auto MPEGPictureElementKey = "06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.05.00"_ul;
inline constexpr auto KMProxyPictureElementKey = "06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.07.00"_ul;
inline constexpr auto VC3PictureElementKey = "06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.0C.00"_ul;
inline constexpr auto ProResPictureElementKey = "06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.17.00"_ul;
inline constexpr auto ANCDataElementKey = "06.0E.2B.34.01.02.01.01.0D.01.03.01.17.01.02.01"_ul;
inline constexpr auto BrevanRawPictureElementKey = "06.0E.2B.34.01.02.01.06.0E.06.7F.03.15.01.7F.00"_ul;
inline constexpr auto RZTAPictureElementKey = "06.0E.2B.34.01.02.01.06.0E.06.0D.03.19.01.45.00"_ul;
inline constexpr auto PrivatePictureElementKey = "06.0E.2B.34.01.02.01.01.0E.06.03.01.15.01.40.00"_ul;
inline constexpr auto PrivateDataElementKey = "06.0E.2B.34.01.02.01.01.0E.06.03.01.17.01.40.00"_ul;

// Sound element keys, whose element count and number are still to be filled in.
inline constexpr auto BWFSoundElementKey = "06.0E.2B.34.01.02.01.01.0D.01.03.01.16.00.01.00"_ul;
inline constexpr auto AES3SoundElementKey = "06.0E.2B.34.01.02.01.01.0D.01.03.01.16.00.03.00"_ul;
inline constexpr auto ALawSoundElementKey = "06.0E.2B.34.01.02.01.01.0D.01.03.01.16.00.0A.00"_ul;

/// What a proxy file declares in place of OP1a.
inline constexpr auto kmProxyOperationalPattern = "06.0E.2B.34.04.01.01.01.0E.06.02.01.40.01.09.00"_ul;

}  // namespace MXFEssenceLabels

// The bytes of an element key that count the elements of its kind, and tell them apart.
inline constexpr std::size_t elementCountByte = 13;
inline constexpr std::size_t elementNumberByte = 15;

/// The dark property of the proxy picture descriptor that holds `getKMProxyDecoderConfiguration`.
inline constexpr auto KMProxyDecoderConfigurationKey = "06.0E.2B.34.04.01.01.01.0E.06.06.02.02.01.00.00"_ul;

/// The payload scheme of the text set that carries the non-real-time XML: a UUID with its halves swapped, as SMPTE ST
/// 377-1 stores one in place of a label. Files hold it, so it must never change.
inline constexpr MaskedKLVKey NRTDMSchemeKey{"9A.41.C7.5E.2B.D8.60.13.7F.52.E4.00.A6.0B.4C.39"_ul,
                                             "FF.FF.FF.FF.FF.FF.FF.FF.FF.FF.FF.00.FF.FF.FF.FF"_ul};

/// The byte of that key that holds `QormMasterMetadata::getXMLMetadataSchemeByte`.
inline constexpr std::size_t nrtDMSchemeByteIndex = 11;

}  // namespace qorm
