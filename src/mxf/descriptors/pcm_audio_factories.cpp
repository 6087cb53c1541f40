#include <qorm/mxf/descriptors/factories.hpp>

namespace qorm {

WaveAudioDescriptorFactory::WaveAudioDescriptorFactory()
    : SetFactory("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.48.00"_ul,
                 {{Set::blockAlign, 0x3D0A, "06.0E.2B.34.01.01.01.05.04.02.03.02.01.00.00.00"_ul},
                  {Set::sequenceOffset, 0x3D0B, "06.0E.2B.34.01.01.01.05.04.02.03.02.02.00.00.00"_ul},
                  {Set::averageBytesPerSecond, 0x3D09, "06.0E.2B.34.01.01.01.05.04.02.03.03.05.00.00.00"_ul},
                  {Set::channelAssignment, 0x3D32, "06.0E.2B.34.01.01.01.07.04.02.01.01.05.00.00.00"_ul},
                  {Set::peakEnvelopeVersion, 0x3D29, "06.0E.2B.34.01.01.01.08.04.02.03.01.06.00.00.00"_ul},
                  {Set::peakEnvelopeFormat, 0x3D2A, "06.0E.2B.34.01.01.01.08.04.02.03.01.07.00.00.00"_ul},
                  {Set::pointsPerPeakValue, 0x3D2B, "06.0E.2B.34.01.01.01.08.04.02.03.01.08.00.00.00"_ul},
                  {Set::peakEnvelopeBlockSize, 0x3D2C, "06.0E.2B.34.01.01.01.08.04.02.03.01.09.00.00.00"_ul},
                  {Set::peakChannels, 0x3D2D, "06.0E.2B.34.01.01.01.08.04.02.03.01.0A.00.00.00"_ul},
                  {Set::peakFrames, 0x3D2E, "06.0E.2B.34.01.01.01.08.04.02.03.01.0B.00.00.00"_ul},
                  {Set::peakOfPeaksPosition, 0x3D2F, "06.0E.2B.34.01.01.01.08.04.02.03.01.0C.00.00.00"_ul},
                  {Set::peakEnvelopeTimestamp, 0x3D30, "06.0E.2B.34.01.01.01.08.04.02.03.01.0D.00.00.00"_ul},
                  {Set::peakEnvelopeDataStream, 0x3D31, "06.0E.2B.34.01.01.01.08.04.02.03.01.0E.00.00.00"_ul}}) {}

AES3AudioDescriptorFactory::AES3AudioDescriptorFactory()
    : SetFactory("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.47.00"_ul,
                 {{Set::emphasis, 0x3D0D, "06.0E.2B.34.01.01.01.05.04.02.05.01.06.00.00.00"_ul},
                  {Set::blockStartOffset, 0x3D0F, "06.0E.2B.34.01.01.01.05.04.02.03.02.03.00.00.00"_ul},
                  {Set::auxiliaryBitsMode, 0x3D08, "06.0E.2B.34.01.01.01.05.04.02.05.01.01.00.00.00"_ul},
                  {Set::channelStatusDataMode, 0x3D10, "06.0E.2B.34.01.01.01.05.04.02.05.01.02.00.00.00"_ul},
                  {Set::fixedChannelStatusData, 0x3D11, "06.0E.2B.34.01.01.01.05.04.02.05.01.03.00.00.00"_ul}}) {}

MXFAES3MetadataModelFactory::MXFAES3MetadataModelFactory()
    : MXFMetadataFactoryRegistry(makeFactories<WaveAudioDescriptorFactory, AES3AudioDescriptorFactory>()) {}

}  // namespace qorm
