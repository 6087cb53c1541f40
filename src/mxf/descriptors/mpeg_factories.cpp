/*
 * Describes the descriptor sets of the MPEG family to the metadata model. Each factory gives its
 * base class the key of the set and one row for each property: the member that holds the value,
 * the local tag, and the label that identifies the property. MXFMPEGMetadataModelFactory gathers
 * the factories in one registry. In an MXF file the Primer Pack maps a local tag to one label for
 * the whole header metadata, so the tag and label of a row belong together.
 */
#include <qorm/mxf/descriptors/factories.hpp>

namespace qorm {

// The video sets claim the same static tags from 8000h on for different labels, so one header metadata cannot hold
// two of them with such properties. Files rely on these tags.

MPEGVideoDescriptorFactory::MPEGVideoDescriptorFactory()
    : SetFactory("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.51.00"_ul,
                 {{Set::singleSequence, 0x8000, "06.0E.2B.34.01.01.01.05.04.01.06.02.01.02.00.00"_ul},
                  {Set::constantBFrames, 0x8001, "06.0E.2B.34.01.01.01.05.04.01.06.02.01.03.00.00"_ul},
                  {Set::codedContentType, 0x8002, "06.0E.2B.34.01.01.01.05.04.01.06.02.01.04.00.00"_ul},
                  {Set::lowDelay, 0x8003, "06.0E.2B.34.01.01.01.05.04.01.06.02.01.05.00.00"_ul},
                  {Set::closedGOP, 0x8004, "06.0E.2B.34.01.01.01.05.04.01.06.02.01.06.00.00"_ul},
                  {Set::identicalGOP, 0x8005, "06.0E.2B.34.01.01.01.05.04.01.06.02.01.07.00.00"_ul},
                  {Set::maxGOP, 0x8006, "06.0E.2B.34.01.01.01.05.04.01.06.02.01.08.00.00"_ul},
                  {Set::bPictureCount, 0x8007, "06.0E.2B.34.01.01.01.05.04.01.06.02.01.09.00.00"_ul},
                  {Set::bitRate, 0x8008, "06.0E.2B.34.01.01.01.05.04.01.06.02.01.0B.00.00"_ul},
                  {Set::profileAndLevel, 0x8009, "06.0E.2B.34.01.01.01.05.04.01.06.02.01.0A.00.00"_ul}}) {}

// The tags are those of the MPEG-2 set, but the labels are others: 8001h is constantBFrames there
// and constantBVOPs here. Byte 13 of a label, counted from 0, is the low byte of the tag plus 2,
// as in 8007h with 09. The last two rows break this pattern, 8008h going with 0B and 8009h with
// 0A. The other video sets have the same exchange, so a label cannot be worked out from its tag.
MPEG4VideoSubDescriptorFactory::MPEG4VideoSubDescriptorFactory()
    : SetFactory("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.68.00"_ul,
                 {{Set::singleSequence, 0x8000, "06.0E.2B.34.01.01.01.0D.04.01.06.02.02.02.00.00"_ul},
                  {Set::constantBVOPs, 0x8001, "06.0E.2B.34.01.01.01.0D.04.01.06.02.02.03.00.00"_ul},
                  {Set::codedContentType, 0x8002, "06.0E.2B.34.01.01.01.0D.04.01.06.02.02.04.00.00"_ul},
                  {Set::lowDelay, 0x8003, "06.0E.2B.34.01.01.01.0D.04.01.06.02.02.05.00.00"_ul},
                  {Set::closedGOV, 0x8004, "06.0E.2B.34.01.01.01.0D.04.01.06.02.02.06.00.00"_ul},
                  {Set::identicalGOV, 0x8005, "06.0E.2B.34.01.01.01.0D.04.01.06.02.02.07.00.00"_ul},
                  {Set::maxGOV, 0x8006, "06.0E.2B.34.01.01.01.0D.04.01.06.02.02.08.00.00"_ul},
                  {Set::bVOPCount, 0x8007, "06.0E.2B.34.01.01.01.0D.04.01.06.02.02.09.00.00"_ul},
                  {Set::bitRate, 0x8008, "06.0E.2B.34.01.01.01.0D.04.01.06.02.02.0B.00.00"_ul},
                  {Set::profileAndLevel, 0x8009, "06.0E.2B.34.01.01.01.0D.04.01.06.02.02.0A.00.00"_ul}}) {}

// There is no row for singleSequence or lowDelay, so 8000h and 8003h do not occur. Properties with
// an MPEG-2 counterpart keep its tag, such as 8004h for closedGOP, while profile and level are
// split over 8009h and 800Bh. Rows do not run in tag order: averageBitRate has 8012h but stands
// beside maximumBitRate. Look through the whole list before giving a new row a tag.
AVCVideoSubDescriptorFactory::AVCVideoSubDescriptorFactory()
    : SetFactory("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.6E.00"_ul,
                 {{Set::constantBPicture, 0x8001, "06.0E.2B.34.01.01.01.0E.04.01.06.06.01.03.00.00"_ul},
                  {Set::codedContentKind, 0x8002, "06.0E.2B.34.01.01.01.0E.04.01.06.06.01.04.00.00"_ul},
                  {Set::closedGOP, 0x8004, "06.0E.2B.34.01.01.01.0E.04.01.06.06.01.06.00.00"_ul},
                  {Set::identicalGOP, 0x8005, "06.0E.2B.34.01.01.01.0E.04.01.06.06.01.07.00.00"_ul},
                  {Set::maxGOP, 0x8006, "06.0E.2B.34.01.01.01.0E.04.01.06.06.01.08.00.00"_ul},
                  {Set::bPictureCount, 0x8007, "06.0E.2B.34.01.01.01.0E.04.01.06.06.01.09.00.00"_ul},
                  {Set::maximumBitRate, 0x8008, "06.0E.2B.34.01.01.01.0E.04.01.06.06.01.0B.00.00"_ul},
                  {Set::averageBitRate, 0x8012, "06.0E.2B.34.01.01.01.0E.04.01.06.06.01.14.00.00"_ul},
                  {Set::profile, 0x8009, "06.0E.2B.34.01.01.01.0E.04.01.06.06.01.0A.00.00"_ul},
                  {Set::profileConstraint, 0x800A, "06.0E.2B.34.01.01.01.0E.04.01.06.06.01.0C.00.00"_ul},
                  {Set::level, 0x800B, "06.0E.2B.34.01.01.01.0E.04.01.06.06.01.0D.00.00"_ul},
                  {Set::decodingDelay, 0x800C, "06.0E.2B.34.01.01.01.0E.04.01.06.06.01.0E.00.00"_ul},
                  {Set::maximumRefFrames, 0x800D, "06.0E.2B.34.01.01.01.0E.04.01.06.06.01.0F.00.00"_ul},
                  {Set::sequenceParameterSetFlag, 0x800E, "06.0E.2B.34.01.01.01.0E.04.01.06.06.01.10.00.00"_ul},
                  {Set::pictureParameterSetFlag, 0x800F, "06.0E.2B.34.01.01.01.0E.04.01.06.06.01.11.00.00"_ul}}) {}

// Properties shared with the AVC set have the same tags, but byte 12 of their labels is 02 in
// place of 01. The tags of the added properties follow another pattern: tier is 8013h with 12 in
// byte 13, videoParameterSetFlag is 8014h with 13, and from ctuSize on the numbers agree, 8015h
// with 15. Names that end in Minus1 follow the HEVC syntax, which stores a number less one: a
// single tile column is 0.
HEVCVideoSubDescriptorFactory::HEVCVideoSubDescriptorFactory()
    : SetFactory("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.81.01"_ul,
                 {{Set::decodingDelay, 0x800C, "06.0E.2B.34.01.01.01.0E.04.01.06.06.02.0E.00.00"_ul},
                  {Set::constantBPicture, 0x8001, "06.0E.2B.34.01.01.01.0E.04.01.06.06.02.03.00.00"_ul},
                  {Set::codedContentKind, 0x8002, "06.0E.2B.34.01.01.01.0E.04.01.06.06.02.04.00.00"_ul},
                  {Set::closedGOP, 0x8004, "06.0E.2B.34.01.01.01.0E.04.01.06.06.02.06.00.00"_ul},
                  {Set::identicalGOP, 0x8005, "06.0E.2B.34.01.01.01.0E.04.01.06.06.02.07.00.00"_ul},
                  {Set::maxGOP, 0x8006, "06.0E.2B.34.01.01.01.0E.04.01.06.06.02.08.00.00"_ul},
                  {Set::maxBPictureCount, 0x8007, "06.0E.2B.34.01.01.01.0E.04.01.06.06.02.09.00.00"_ul},
                  {Set::maximumBitRate, 0x8008, "06.0E.2B.34.01.01.01.0E.04.01.06.06.02.0B.00.00"_ul},
                  {Set::averageBitRate, 0x8012, "06.0E.2B.34.01.01.01.0E.04.01.06.06.02.14.00.00"_ul},
                  {Set::profile, 0x8009, "06.0E.2B.34.01.01.01.0E.04.01.06.06.02.0A.00.00"_ul},
                  {Set::profileConstraint, 0x800A, "06.0E.2B.34.01.01.01.0E.04.01.06.06.02.0C.00.00"_ul},
                  {Set::level, 0x800B, "06.0E.2B.34.01.01.01.0E.04.01.06.06.02.0D.00.00"_ul},
                  {Set::tier, 0x8013, "06.0E.2B.34.01.01.01.0E.04.01.06.06.02.12.00.00"_ul},
                  {Set::maximumRefFrames, 0x800D, "06.0E.2B.34.01.01.01.0E.04.01.06.06.02.0F.00.00"_ul},
                  {Set::videoParameterSetFlag, 0x8014, "06.0E.2B.34.01.01.01.0E.04.01.06.06.02.13.00.00"_ul},
                  {Set::sequenceParameterSetFlag, 0x800E, "06.0E.2B.34.01.01.01.0E.04.01.06.06.02.10.00.00"_ul},
                  {Set::pictureParameterSetFlag, 0x800F, "06.0E.2B.34.01.01.01.0E.04.01.06.06.02.11.00.00"_ul},
                  {Set::ctuSize, 0x8015, "06.0E.2B.34.01.01.01.0E.04.01.06.06.02.15.00.00"_ul},
                  {Set::tileUniformSpacingFlag, 0x8016, "06.0E.2B.34.01.01.01.0E.04.01.06.06.02.16.00.00"_ul},
                  {Set::tileColumnsMinus1, 0x8017, "06.0E.2B.34.01.01.01.0E.04.01.06.06.02.17.00.00"_ul},
                  {Set::tileRowsMinus1, 0x8018, "06.0E.2B.34.01.01.01.0E.04.01.06.06.02.18.00.00"_ul},
                  {Set::tileWidthMinus1, 0x8019, "06.0E.2B.34.01.01.01.0E.04.01.06.06.02.19.00.00"_ul},
                  {Set::tileHeightMinus1, 0x801A, "06.0E.2B.34.01.01.01.0E.04.01.06.06.02.1A.00.00"_ul}}) {}

// Tag 0 means that a row has no static tag; two properties of one set could not share a real one.
// They are told apart by their labels and take no part in the clash between the video sets.
MPEGAudioDescriptorFactory::MPEGAudioDescriptorFactory()
    : SetFactory("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.5E.00"_ul,
                 {{Set::bitRate, 0, "06.0E.2B.34.01.01.01.0A.04.02.04.03.01.02.00.00"_ul},
                  {Set::channelAssignment, 0, "06.0E.2B.34.01.01.01.0A.04.02.04.03.01.05.00.00"_ul}}) {}

// Claims no static tags either.
AACAudioSubDescriptorFactory::AACAudioSubDescriptorFactory()
    : SetFactory("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.78.00"_ul,
                 {{Set::samplingFrequency, 0, "06.0E.2B.34.01.01.01.0E.04.02.04.03.01.04.00.00"_ul},
                  {Set::channelConfiguration, 0, "06.0E.2B.34.01.01.01.0E.04.02.04.03.01.03.00.00"_ul}}) {}

// A descriptor type added above becomes part of this model when its factory is named in this list
// as well.
MXFMPEGMetadataModelFactory::MXFMPEGMetadataModelFactory()
    : MXFMetadataFactoryRegistry(
          makeFactories<MPEGVideoDescriptorFactory, MPEG4VideoSubDescriptorFactory, MPEGAudioDescriptorFactory,
                        AVCVideoSubDescriptorFactory, AACAudioSubDescriptorFactory, HEVCVideoSubDescriptorFactory>()) {}

}  // namespace qorm
