/*
 * Gives the SMPTE labels, set keys and property entries that tie the metadata classes to their
 * coded form. Labels used as property values come first; after them, a namespace for each set
 * class holds its key and entries, and an entry pairs a local tag with a label. A factory returns
 * such a key from getSetKey and such entries from getSetPrimer; a property absent from its map is
 * dark. The namespaces repeat class names, so a using directive for them inside qorm would make a
 * name such as MetadataRoot ambiguous.
 */
#pragma once

#include <qorm/mxf/metadata/primer.hpp>
#include <qorm/mxf/structure/keys.hpp>

/// The labels, set keys and property labels of SMPTE ST 377-1 and ST 377-4. Comparisons ignore the version byte; what
/// is written carries the one given here.
namespace qorm::MXFStandardKeys {

// Operational pattern 1a, as a stream file with internal essence.
inline constexpr KLVKey op1aMultiTrack = "06.0E.2B.34.04.01.01.01.0D.01.02.01.01.01.09.00"_ul;
// Differs from op1aMultiTrack in the fifteenth byte alone: 01 here against 09 there, which is bit
// 3 (09 is 1001 in binary). Comparisons do look at that byte, so code that accepts operational
// pattern 1a has to test for both labels.
inline constexpr KLVKey op1aSingleTrack = "06.0E.2B.34.04.01.01.01.0D.01.02.01.01.01.01.00"_ul;

// Transfer characteristics.
inline constexpr KLVKey transferBT470 = "06.0E.2B.34.04.01.01.01.04.01.01.01.01.01.00.00"_ul;
// The fourteenth byte tells the transfer characteristics apart: 01 for BT.470, 02 here, 03 for
// SMPTE 240M. A new label needs its own value there, because one that differs only in the eighth
// byte, the version, compares equal to the old one.
inline constexpr KLVKey transferBT709 = "06.0E.2B.34.04.01.01.01.04.01.01.01.01.02.00.00"_ul;
inline constexpr KLVKey transferSMPTE240M = "06.0E.2B.34.04.01.01.01.04.01.01.01.01.03.00.00"_ul;
inline constexpr KLVKey transferLinear = "06.0E.2B.34.04.01.01.06.04.01.01.01.01.06.00.00"_ul;
inline constexpr KLVKey transferDCDM = "06.0E.2B.34.04.01.01.08.04.01.01.01.01.07.00.00"_ul;
inline constexpr KLVKey transferXvYCC = "06.0E.2B.34.04.01.01.0D.04.01.01.01.01.08.00.00"_ul;
// Carries version 0E where its neighbours carry 0D. A file with 01 in that place still matches, so
// changing the byte alters what is written and not what is recognised.
inline constexpr KLVKey transferBT2020 = "06.0E.2B.34.04.01.01.0E.04.01.01.01.01.09.00.00"_ul;
inline constexpr KLVKey transferST2084 = "06.0E.2B.34.04.01.01.0D.04.01.01.01.01.0A.00.00"_ul;
inline constexpr KLVKey transferHybridLogGamma = "06.0E.2B.34.04.01.01.0D.04.01.01.01.01.0B.00.00"_ul;
inline constexpr KLVKey transferSRGB = "06.0E.2B.34.04.01.01.0D.04.01.01.01.01.0D.00.00"_ul;

// Coding equations.
inline constexpr KLVKey codingEquationsBT601 = "06.0E.2B.34.04.01.01.01.04.01.01.01.02.01.00.00"_ul;
// The thirteenth byte is 02 for coding equations and 01 for transfer characteristics. It is needed
// to tell them apart: this label and transferBT709 both have 02 as their fourteenth byte and
// otherwise agree.
inline constexpr KLVKey codingEquationsBT709 = "06.0E.2B.34.04.01.01.01.04.01.01.01.02.02.00.00"_ul;
inline constexpr KLVKey codingEquationsBT2020 = "06.0E.2B.34.04.01.01.0D.04.01.01.01.02.06.00.00"_ul;
inline constexpr KLVKey codingEquationsSMPTE240M = "06.0E.2B.34.04.01.01.06.04.01.01.01.02.03.00.00"_ul;
inline constexpr KLVKey codingEquationsYCgCo = "06.0E.2B.34.04.01.01.0D.04.01.01.01.02.04.00.00"_ul;
inline constexpr KLVKey codingEquationsGBR = "06.0E.2B.34.04.01.01.0D.04.01.01.01.02.05.00.00"_ul;

// The kinds of track.
inline constexpr KLVKey timecodeDataDefinition = "06.0E.2B.34.04.01.01.01.01.03.02.01.01.00.00.00"_ul;
inline constexpr KLVKey descriptiveDataDefinition = "06.0E.2B.34.04.01.01.01.01.03.02.01.10.00.00.00"_ul;
// The twelfth byte is 02 for picture, sound and data, and 01 for timecode and descriptive
// metadata; the thirteenth tells the members of each group apart. Picture and timecode both have
// 01 as the thirteenth, so neither byte is enough alone.
inline constexpr KLVKey pictureDataDefinition = "06.0E.2B.34.04.01.01.01.01.03.02.02.01.00.00.00"_ul;
inline constexpr KLVKey soundDataDefinition = "06.0E.2B.34.04.01.01.01.01.03.02.02.02.00.00.00"_ul;
inline constexpr KLVKey dataDataDefinition = "06.0E.2B.34.04.01.01.01.01.03.02.02.03.00.00.00"_ul;

// The essence container label of a generic container that interleaves several mappings.
inline constexpr KLVKey multipleWrappings = "06.0E.2B.34.04.01.01.03.0D.01.03.01.02.7F.01.00"_ul;

/// Any privately registered label.
inline constexpr MaskedKLVKey privateLabels{"06.0E.2B.34.04.01.01.00.0E.00.00.00.00.00.00.00"_ul,
                                            "FF.FF.FF.FF.FF.FF.FF.00.FF.00.00.00.00.00.00.00"_ul};

// Each set class: its key, and the static tag (0 if it has none) and label of each property that it declares.

namespace MetadataRoot {
// References hold this value of their target, and DanglingReferences is keyed by it until the
// target has been read. Two sets with one value are reported as duplicateInstanceUID.
// MetadataRootFactory handles it for the factories derived from it, so they need not treat it as a
// property of their own.
inline constexpr MXFPrimerEntry instanceUID{0x3C0A, "06.0E.2B.34.01.01.01.01.01.01.15.02.00.00.00.00"_ul};
}  // namespace MetadataRoot

namespace MetadataObject {
// The sixth byte, 53, announces items with two-byte tags and two-byte lengths, which caps a value
// at 65,535 bytes. A set with BER item lengths, as allowBERLengths permits, has 13 there. Most of
// the set keys below differ from this one only in the fifteenth byte.
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.01.00"_ul;
// Holds the thisGenerationUID of the Identification set for the last change to the object. It is
// not an instance UID, so it cannot be resolved through DanglingReferences and makes nothing an
// owner.
inline constexpr MXFPrimerEntry generationUID{0x0102, "06.0E.2B.34.01.01.01.02.05.20.07.01.08.00.00.00"_ul};
}  // namespace MetadataObject

namespace Component {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.02.00"_ul;
// Its value is one of the data definition labels above. A sequence and the components in it have
// to carry the same one, so they must be changed together.
inline constexpr MXFPrimerEntry dataDefinition{0x0201, "06.0E.2B.34.01.01.01.02.04.07.01.00.00.00.00.00"_ul};
// Counted in edit units of the track that holds the component, so it means nothing without that
// track's editRate: 250 at 25/1 is 10 seconds. The duration of a sequence is the sum of its
// components' durations and must follow when one of them changes.
inline constexpr MXFPrimerEntry duration{0x0202, "06.0E.2B.34.01.01.01.02.07.02.02.01.01.03.00.00"_ul};
}  // namespace Component

namespace Filler {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.09.00"_ul;
}  // namespace Filler

namespace Segment {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.03.00"_ul;
}  // namespace Segment

namespace Sequence {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.0F.00"_ul;
// The order of the references is the playing order, and dangling_vector_ref_t keeps it when
// targets turn up out of order. If the third of three is resolved first, it goes in at 0; the
// first then also goes in at 0, and the second at 1, which leaves the third at 2.
inline constexpr MXFPrimerEntry components{0x1001, "06.0E.2B.34.01.01.01.02.06.01.01.04.06.09.00.00"_ul};
}  // namespace Sequence

namespace TimecodeComponent {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.14.00"_ul;
// A count of frames since midnight, not packed digits: 01:00:00:00 is 90,000 at a base of 25. With
// dropFrame set, the skipped numbers are not counted, so at a base of 30 the same timecode is
// 107,892 and not 108,000.
inline constexpr MXFPrimerEntry startTimecode{0x1501, "06.0E.2B.34.01.01.01.02.07.02.01.03.01.05.00.00"_ul};
// The whole number of frames by which timecode digits are formed: 30 for an edit rate of
// 30000/1001. Elapsed time has to be worked out from the track's editRate, or it drifts.
inline constexpr MXFPrimerEntry roundedTimecodeBase{0x1502, "06.0E.2B.34.01.01.01.02.04.04.01.01.02.06.00.00"_ul};
inline constexpr MXFPrimerEntry dropFrame{0x1503, "06.0E.2B.34.01.01.01.01.04.04.01.01.05.00.00.00"_ul};
}  // namespace TimecodeComponent

namespace SourceReference {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.10.00"_ul;
// Names a package by its packageUID and not by an instance UID, so the package may lie in another
// file. sourceTrackID has a meaning only together with it, since another package may use the same
// track number.
inline constexpr MXFPrimerEntry sourcePackageID{0x1101, "06.0E.2B.34.01.01.01.02.06.01.01.03.01.00.00.00"_ul};
inline constexpr MXFPrimerEntry sourceTrackID{0x1102, "06.0E.2B.34.01.01.01.02.06.01.01.03.02.00.00.00"_ul};
}  // namespace SourceReference

namespace SourceClip {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.11.00"_ul;
// Counted from the origin of the source track, in edit units of the track that holds the clip.
// Where the two tracks have different edit rates, it has to be converted before it is applied to
// the source.
inline constexpr MXFPrimerEntry startPosition{0x1201, "06.0E.2B.34.01.01.01.02.07.02.01.03.01.04.00.00"_ul};
}  // namespace SourceClip

namespace DMSourceClip {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.45.00"_ul;
// Not the property of the same name in DMSegment: the tag is 0x6103 here and 0x6102 there, and the
// labels differ as well. With the wrong entry in a factory's primer, the property would be dark.
inline constexpr MXFPrimerEntry targetTrackIDs{0x6103, "06.0E.2B.34.01.01.01.05.01.07.01.06.00.00.00.00"_ul};
}  // namespace DMSourceClip

namespace DescriptiveMetadataFramework {
// The eleventh byte is 04 here and in DescriptiveMetadataObject, against 01 in the structural set
// keys, and the twelfth separates the two: 01 for the framework, 00 for the object. A derived
// class such as TextBasedDMFramework needs a key of its own, because a factory codes exactly one
// class.
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.04.01.00.00.00.00"_ul;
}  // namespace DescriptiveMetadataFramework

namespace DescriptiveMetadataObject {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.04.00.00.00.00.00"_ul;
}  // namespace DescriptiveMetadataObject

namespace Event {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.06.00"_ul;
// Events on an event track may overlap or leave gaps, so their place cannot be found by adding up
// the durations before them, as it can in a timeline sequence. It is counted in the edit units of
// the track.
inline constexpr MXFPrimerEntry position{0x0601, "06.0E.2B.34.01.01.01.02.07.02.01.03.03.03.00.00"_ul};
inline constexpr MXFPrimerEntry comment{0x0602, "06.0E.2B.34.01.01.01.02.05.30.04.04.01.00.00.00"_ul};
}  // namespace Event

namespace CommentMarker {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.08.00"_ul;
inline constexpr MXFPrimerEntry annotation{0x0901, "06.0E.2B.34.01.01.01.02.06.01.01.04.02.0A.00.00"_ul};
}  // namespace CommentMarker

namespace DMSegment {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.41.00"_ul;
inline constexpr MXFPrimerEntry targetTrackIDs{0x6102, "06.0E.2B.34.01.01.01.04.01.07.01.05.00.00.00.00"_ul};
// A strong reference, so the segment owns the framework. Two segments cannot share one: the second
// reference would be a case of referencedObjectOwned.
inline constexpr MXFPrimerEntry dmFramework{0x6101, "06.0E.2B.34.01.01.01.05.06.01.01.04.02.0C.00.00"_ul};
}  // namespace DMSegment

namespace Track {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.38.00"_ul;
// Has to be unique within its package, because sourceTrackID, linkedTrackID and the target track
// IDs find a track by it. The place of a track in the package's list is no substitute.
inline constexpr MXFPrimerEntry trackID{0x4801, "06.0E.2B.34.01.01.01.02.01.07.01.01.00.00.00.00"_ul};
// In a package that describes essence in the file, this equals the last four bytes of the essence
// element's key: 0x15010500 for a key that ends in 15.01.05.00. Renumbering the track without
// rewriting those keys breaks the link.
inline constexpr MXFPrimerEntry trackNumber{0x4804, "06.0E.2B.34.01.01.01.02.01.04.01.03.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry trackName{0x4802, "06.0E.2B.34.01.01.01.02.01.07.01.02.01.00.00.00"_ul};
inline constexpr MXFPrimerEntry segment{0x4803, "06.0E.2B.34.01.01.01.02.06.01.01.04.02.04.00.00"_ul};
}  // namespace Track

namespace TimelineTrack {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.3B.00"_ul;
// TimelineTrack and EventTrack each declare their own editRate and origin, with different tags
// (0x4B01 and 0x4901 for the rate) and labels. Code that wants the rate of a track has to ask by
// its class, and StaticTrack declares neither.
inline constexpr MXFPrimerEntry editRate{0x4B01, "06.0E.2B.34.01.01.01.02.05.30.04.05.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry origin{0x4B02, "06.0E.2B.34.01.01.01.02.07.02.01.03.01.03.00.00"_ul};
}  // namespace TimelineTrack

namespace EventTrack {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.39.00"_ul;
inline constexpr MXFPrimerEntry editRate{0x4901, "06.0E.2B.34.01.01.01.02.05.30.04.02.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry origin{0x4902, "06.0E.2B.34.01.01.01.05.07.02.01.03.01.0B.00.00"_ul};
}  // namespace EventTrack

namespace StaticTrack {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.3A.00"_ul;
}  // namespace StaticTrack

namespace GenericLocator {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.31.00"_ul;
}  // namespace GenericLocator

namespace NetworkLocator {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.32.00"_ul;
inline constexpr MXFPrimerEntry urlString{0x4001, "06.0E.2B.34.01.01.01.01.01.02.01.01.01.00.00.00"_ul};
}  // namespace NetworkLocator

namespace TextLocator {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.33.00"_ul;
inline constexpr MXFPrimerEntry locatorName{0x4101, "06.0E.2B.34.01.01.01.02.01.04.01.02.01.00.00.00"_ul};
}  // namespace TextLocator

namespace SubDescriptor {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.59.00"_ul;
}  // namespace SubDescriptor

namespace ContainerConstraintsSubDescriptor {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.67.00"_ul;
}  // namespace ContainerConstraintsSubDescriptor

namespace GenericDescriptor {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.24.00"_ul;
inline constexpr MXFPrimerEntry locators{0x2F01, "06.0E.2B.34.01.01.01.02.06.01.01.04.06.03.00.00"_ul};
// The first entry with tag 0. No fixed number leads to such a property, so only the primer of the
// file at hand can connect a tag with it. Several entries share the 0, so a lookup by that value
// cannot tell them apart.
inline constexpr MXFPrimerEntry genericSubDescriptors{0, "06.0E.2B.34.01.01.01.09.06.01.01.04.06.10.00.00"_ul};
}  // namespace GenericDescriptor

namespace FileDescriptor {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.25.00"_ul;
// Matches the trackID of the track that the descriptor describes, within the package that owns the
// descriptor. If a track is renumbered, this has to change with it.
inline constexpr MXFPrimerEntry linkedTrackID{0x3006, "06.0E.2B.34.01.01.01.05.06.01.01.03.05.00.00.00"_ul};
inline constexpr MXFPrimerEntry sampleRate{0x3001, "06.0E.2B.34.01.01.01.01.04.06.01.01.00.00.00.00"_ul};
// Counted in units of sampleRate, not of the track's editRate: 250 at a sample rate of 25/1 is 10
// seconds.
inline constexpr MXFPrimerEntry containerDuration{0x3002, "06.0E.2B.34.01.01.01.01.04.06.01.02.00.00.00.00"_ul};
// With several mappings in one container, the MultipleDescriptor carries multipleWrappings here,
// while each descriptor under it carries the label of its own mapping.
inline constexpr MXFPrimerEntry essenceContainer{0x3004, "06.0E.2B.34.01.01.01.02.06.01.01.04.01.02.00.00"_ul};
inline constexpr MXFPrimerEntry codec{0x3005, "06.0E.2B.34.01.01.01.02.06.01.01.04.01.03.00.00"_ul};
}  // namespace FileDescriptor

namespace SoundDescriptor {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.42.00"_ul;
// May differ from the sampleRate of FileDescriptor. Sound wrapped frame by frame can have 25/1
// there and 48000/1 here, which makes 48000 / 25 = 1920 samples for each edit unit.
inline constexpr MXFPrimerEntry audioSamplingRate{0x3D03, "06.0E.2B.34.01.01.01.05.04.02.03.01.01.01.00.00"_ul};
inline constexpr MXFPrimerEntry locked{0x3D02, "06.0E.2B.34.01.01.01.04.04.02.03.01.04.00.00.00"_ul};
inline constexpr MXFPrimerEntry audioReferenceLevel{0x3D04, "06.0E.2B.34.01.01.01.01.04.02.01.01.03.00.00.00"_ul};
inline constexpr MXFPrimerEntry electroSpatialFormulation{0x3D05, "06.0E.2B.34.01.01.01.01.04.02.01.01.01.00.00.00"_ul};
inline constexpr MXFPrimerEntry channelCount{0x3D07, "06.0E.2B.34.01.01.01.05.04.02.01.01.04.00.00.00"_ul};
inline constexpr MXFPrimerEntry quantizationBits{0x3D01, "06.0E.2B.34.01.01.01.04.04.02.03.03.04.00.00.00"_ul};
inline constexpr MXFPrimerEntry dialNorm{0x3D0C, "06.0E.2B.34.01.01.01.05.04.02.07.01.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry soundEssenceCompression{0x3D06, "06.0E.2B.34.01.01.01.02.04.02.04.02.00.00.00.00"_ul};
}  // namespace SoundDescriptor

namespace DataDescriptor {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.43.00"_ul;
inline constexpr MXFPrimerEntry dataEssenceCoding{0x3E01, "06.0E.2B.34.01.01.01.03.04.03.03.02.00.00.00.00"_ul};
}  // namespace DataDescriptor

namespace MultipleDescriptor {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.44.00"_ul;
// Refers to whole file descriptors, one for each essence track. The genericSubDescriptors of
// GenericDescriptor refer to SubDescriptor sets, which only add detail to one descriptor; the
// labels end in 0B.00.00 and 10.00.00.
inline constexpr MXFPrimerEntry subDescriptors{0x3F01, "06.0E.2B.34.01.01.01.04.06.01.01.04.06.0B.00.00"_ul};
}  // namespace MultipleDescriptor

namespace PictureDescriptor {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.27.00"_ul;
inline constexpr MXFPrimerEntry signalStandard{0x3215, "06.0E.2B.34.01.01.01.05.04.05.01.13.00.00.00.00"_ul};
// Governs how the heights are to be read. With separate fields they count the lines of one field,
// so an interlaced picture of 1080 lines has a height of 540.
inline constexpr MXFPrimerEntry frameLayout{0x320C, "06.0E.2B.34.01.01.01.01.04.01.03.01.04.00.00.00"_ul};
// Width stands before height here, but the tags run the other way: 0x3202 is the height and 0x3203
// the width. The sampled and display pairs also give the height the lower tag, so tags must not be
// inferred from the order of these lines.
inline constexpr MXFPrimerEntry storedWidth{0x3203, "06.0E.2B.34.01.01.01.01.04.01.05.02.02.00.00.00"_ul};
inline constexpr MXFPrimerEntry storedHeight{0x3202, "06.0E.2B.34.01.01.01.01.04.01.05.02.01.00.00.00"_ul};
inline constexpr MXFPrimerEntry storedF2Offset{0x3216, "06.0E.2B.34.01.01.01.05.04.01.03.02.08.00.00.00"_ul};
inline constexpr MXFPrimerEntry sampledWidth{0x3205, "06.0E.2B.34.01.01.01.01.04.01.05.01.08.00.00.00"_ul};
inline constexpr MXFPrimerEntry sampledHeight{0x3204, "06.0E.2B.34.01.01.01.01.04.01.05.01.07.00.00.00"_ul};
inline constexpr MXFPrimerEntry sampledXOffset{0x3206, "06.0E.2B.34.01.01.01.01.04.01.05.01.09.00.00.00"_ul};
inline constexpr MXFPrimerEntry sampledYOffset{0x3207, "06.0E.2B.34.01.01.01.01.04.01.05.01.0A.00.00.00"_ul};
inline constexpr MXFPrimerEntry displayHeight{0x3208, "06.0E.2B.34.01.01.01.01.04.01.05.01.0B.00.00.00"_ul};
inline constexpr MXFPrimerEntry displayWidth{0x3209, "06.0E.2B.34.01.01.01.01.04.01.05.01.0C.00.00.00"_ul};
inline constexpr MXFPrimerEntry displayXOffset{0x320A, "06.0E.2B.34.01.01.01.01.04.01.05.01.0D.00.00.00"_ul};
inline constexpr MXFPrimerEntry displayYOffset{0x320B, "06.0E.2B.34.01.01.01.01.04.01.05.01.0E.00.00.00"_ul};
inline constexpr MXFPrimerEntry activeHeight{0x8041, "06.0E.2B.34.01.01.01.0E.04.01.05.01.13.00.00.00"_ul};
inline constexpr MXFPrimerEntry activeWidth{0x8042, "06.0E.2B.34.01.01.01.0E.04.01.05.01.14.00.00.00"_ul};
inline constexpr MXFPrimerEntry activeXOffset{0x8043, "06.0E.2B.34.01.01.01.0E.04.01.05.01.15.00.00.00"_ul};
inline constexpr MXFPrimerEntry activeYOffset{0x8044, "06.0E.2B.34.01.01.01.0E.04.01.05.01.16.00.00.00"_ul};
inline constexpr MXFPrimerEntry displayF2Offset{0x3217, "06.0E.2B.34.01.01.01.05.04.01.03.02.07.00.00.00"_ul};
inline constexpr MXFPrimerEntry aspectRatio{0x320E, "06.0E.2B.34.01.01.01.01.04.01.01.01.01.00.00.00"_ul};
inline constexpr MXFPrimerEntry activeFormatDescriptor{0x3218, "06.0E.2B.34.01.01.01.05.04.01.03.02.09.00.00.00"_ul};
inline constexpr MXFPrimerEntry videoLineMap{0x320D, "06.0E.2B.34.01.01.01.02.04.01.03.02.05.00.00.00"_ul};
inline constexpr MXFPrimerEntry alphaTransparency{0x320F, "06.0E.2B.34.01.01.01.02.05.20.01.02.00.00.00.00"_ul};
// Holds one of the transfer labels at the top, such as transferBT709, and not a numeric gamma.
inline constexpr MXFPrimerEntry captureGamma{0x3210, "06.0E.2B.34.01.01.01.02.04.01.02.01.01.01.02.00"_ul};
inline constexpr MXFPrimerEntry imageAlignmentOffset{0x3211, "06.0E.2B.34.01.01.01.02.04.18.01.01.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry imageStartOffset{0x3213, "06.0E.2B.34.01.01.01.02.04.18.01.02.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry imageEndOffset{0x3214, "06.0E.2B.34.01.01.01.02.04.18.01.03.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry fieldDominance{0x3212, "06.0E.2B.34.01.01.01.02.04.01.03.01.06.00.00.00"_ul};
inline constexpr MXFPrimerEntry pictureEssenceCoding{0x3201, "06.0E.2B.34.01.01.01.02.04.01.06.01.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry codingEquations{0x321A, "06.0E.2B.34.01.01.01.02.04.01.02.01.01.03.01.00"_ul};
inline constexpr MXFPrimerEntry colourPrimaries{0x3219, "06.0E.2B.34.01.01.01.09.04.01.02.01.01.06.01.00"_ul};
}  // namespace PictureDescriptor

namespace CDCIPictureDescriptor {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.28.00"_ul;
inline constexpr MXFPrimerEntry componentDepth{0x3301, "06.0E.2B.34.01.01.01.02.04.01.05.03.0A.00.00.00"_ul};
// Counts luma samples for each colour sample across the line, as verticalSubsampling does down the
// picture: 4:2:2 is 2 and 1, 4:2:0 is 2 and 2.
inline constexpr MXFPrimerEntry horizontalSubsampling{0x3302, "06.0E.2B.34.01.01.01.01.04.01.05.01.05.00.00.00"_ul};
inline constexpr MXFPrimerEntry verticalSubsampling{0x3308, "06.0E.2B.34.01.01.01.02.04.01.05.01.10.00.00.00"_ul};
inline constexpr MXFPrimerEntry colourSiting{0x3303, "06.0E.2B.34.01.01.01.01.04.01.05.01.06.00.00.00"_ul};
inline constexpr MXFPrimerEntry reversedByteOrder{0x330B, "06.0E.2B.34.01.01.01.05.03.01.02.01.0A.00.00.00"_ul};
inline constexpr MXFPrimerEntry paddingBits{0x3307, "06.0E.2B.34.01.01.01.02.04.18.01.04.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry alphaSamplingDepth{0x3309, "06.0E.2B.34.01.01.01.02.04.01.05.03.07.00.00.00"_ul};
inline constexpr MXFPrimerEntry blackReferenceLevel{0x3304, "06.0E.2B.34.01.01.01.01.04.01.05.03.03.00.00.00"_ul};
inline constexpr MXFPrimerEntry whiteReferenceLevel{0x3305, "06.0E.2B.34.01.01.01.01.04.01.05.03.04.00.00.00"_ul};
// The number of colour levels, not the highest one. Video of 8 bits with colour from 16 to 240 has
// 240 - 16 + 1 = 225, beside 16 and 235 in blackReferenceLevel and whiteReferenceLevel. All three
// depend on componentDepth and change with it.
inline constexpr MXFPrimerEntry colourRange{0x3306, "06.0E.2B.34.01.01.01.02.04.01.05.03.05.00.00.00"_ul};
}  // namespace CDCIPictureDescriptor

namespace RGBAPictureDescriptor {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.29.00"_ul;
inline constexpr MXFPrimerEntry componentMaxReferenceLevel{0x3406,
                                                           "06.0E.2B.34.01.01.01.05.04.01.05.03.0B.00.00.00"_ul};
inline constexpr MXFPrimerEntry componentMinReferenceLevel{0x3407,
                                                           "06.0E.2B.34.01.01.01.05.04.01.05.03.0C.00.00.00"_ul};
inline constexpr MXFPrimerEntry alphaMaxReferenceLevel{0x3408, "06.0E.2B.34.01.01.01.05.04.01.05.03.0D.00.00.00"_ul};
inline constexpr MXFPrimerEntry alphaMinReferenceLevel{0x3409, "06.0E.2B.34.01.01.01.05.04.01.05.03.0E.00.00.00"_ul};
inline constexpr MXFPrimerEntry scanningDirection{0x3405, "06.0E.2B.34.01.01.01.05.04.01.04.04.01.00.00.00"_ul};
// Sixteen bytes of pairs, a component code and its depth in bits, ended by zeros. RGB of 10 bits
// is 52.0A.47.0A.42.0A and ten zero bytes; the order of the pairs is the order in which the
// components are stored.
inline constexpr MXFPrimerEntry pixelLayout{0x3401, "06.0E.2B.34.01.01.01.02.04.01.05.03.06.00.00.00"_ul};
inline constexpr MXFPrimerEntry palette{0x3403, "06.0E.2B.34.01.01.01.02.04.01.05.03.08.00.00.00"_ul};
inline constexpr MXFPrimerEntry paletteLayout{0x3404, "06.0E.2B.34.01.01.01.02.04.01.05.03.09.00.00.00"_ul};
}  // namespace RGBAPictureDescriptor

namespace MCALabelSubDescriptor {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.6A.00"_ul;
// Identifies what the label means, while tagSymbol and tagName are text for it. The entries of
// this namespace all have tag 0, so they can be read only by way of the file's primer.
inline constexpr MXFPrimerEntry labelDictionaryID{0, "06.0E.2B.34.01.01.01.0E.01.03.07.01.01.00.00.00"_ul};
// Identifies this label among the others of the file. It is separate from the instance UID: the
// group properties in the two namespaces below hold this value, so a new linkID has to be copied
// to the labels that point at it.
inline constexpr MXFPrimerEntry linkID{0, "06.0E.2B.34.01.01.01.0E.01.03.07.01.05.00.00.00"_ul};
inline constexpr MXFPrimerEntry tagSymbol{0, "06.0E.2B.34.01.01.01.0E.01.03.07.01.02.00.00.00"_ul};
inline constexpr MXFPrimerEntry tagName{0, "06.0E.2B.34.01.01.01.0E.01.03.07.01.03.00.00.00"_ul};
inline constexpr MXFPrimerEntry channelID{0, "06.0E.2B.34.01.01.01.0E.01.03.04.0A.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry spokenLanguage{0, "06.0E.2B.34.01.01.01.0D.03.01.01.02.03.15.00.00"_ul};
inline constexpr MXFPrimerEntry title{0, "06.0E.2B.34.01.01.01.0E.01.05.10.00.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry titleVersion{0, "06.0E.2B.34.01.01.01.0E.01.05.11.00.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry titleSubVersion{0, "06.0E.2B.34.01.01.01.0E.01.05.12.00.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry episode{0, "06.0E.2B.34.01.01.01.0E.01.05.13.00.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry partitionKind{0, "06.0E.2B.34.01.01.01.0E.01.04.01.05.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry partitionNumber{0, "06.0E.2B.34.01.01.01.0E.01.04.01.06.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry audioContentKind{0, "06.0E.2B.34.01.01.01.0E.03.02.01.02.20.00.00.00"_ul};
inline constexpr MXFPrimerEntry audioElementKind{0, "06.0E.2B.34.01.01.01.0E.03.02.01.02.21.00.00.00"_ul};
}  // namespace MCALabelSubDescriptor

namespace AudioChannelLabelSubDescriptor {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.6B.00"_ul;
// Holds the linkID of the soundfield group to which the channel belongs. As that is not an
// instance UID, DanglingReferences cannot resolve it; the group has to be sought among the labels
// by linkID.
inline constexpr MXFPrimerEntry soundfieldGroup{0, "06.0E.2B.34.01.01.01.0E.01.03.07.01.06.00.00.00"_ul};
}  // namespace AudioChannelLabelSubDescriptor

namespace SoundfieldGroupLabelSubDescriptor {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.6C.00"_ul;
// One level up from soundfieldGroup and linked in the same way, but a list, since a soundfield
// group may belong to several groups.
inline constexpr MXFPrimerEntry groupOfSoundfieldGroups{0, "06.0E.2B.34.01.01.01.0E.01.03.07.01.04.00.00.00"_ul};
}  // namespace SoundfieldGroupLabelSubDescriptor

namespace GroupOfSoundfieldGroupsLabelSubDescriptor {
// No property is declared beside this key, so the key alone tells such a set from the other kinds
// of label.
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.6D.00"_ul;
}  // namespace GroupOfSoundfieldGroupsLabelSubDescriptor

namespace GenericPackage {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.34.00"_ul;
// A UMID of 32 bytes, twice the size of an instance UID. sourcePackageID and linkedPackageUID
// refer to it, so giving a package a new one breaks those links unless they change too.
inline constexpr MXFPrimerEntry packageUID{0x4401, "06.0E.2B.34.01.01.01.01.01.01.15.10.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry name{0x4402, "06.0E.2B.34.01.01.01.01.01.03.03.02.01.00.00.00"_ul};
inline constexpr MXFPrimerEntry packageCreationDate{0x4405, "06.0E.2B.34.01.01.01.02.07.02.01.10.01.03.00.00"_ul};
inline constexpr MXFPrimerEntry packageModifiedDate{0x4404, "06.0E.2B.34.01.01.01.02.07.02.01.10.02.05.00.00"_ul};
inline constexpr MXFPrimerEntry tracks{0x4403, "06.0E.2B.34.01.01.01.02.06.01.01.04.06.05.00.00"_ul};
/// Strong references to TaggedValue sets, which no factory of the core format reads: the property stays dark.
inline constexpr KLVKey userComments = "06.0E.2B.34.01.01.01.02.03.02.01.02.0C.00.00.00"_ul;
}  // namespace GenericPackage

namespace MaterialPackage {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.36.00"_ul;
}  // namespace MaterialPackage

namespace SourcePackage {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.37.00"_ul;
// A strong reference that only source packages have. A MaterialPackage declares no descriptor, so
// the essence behind it is found by following its source clips.
inline constexpr MXFPrimerEntry descriptor{0x4701, "06.0E.2B.34.01.01.01.02.06.01.01.04.02.03.00.00"_ul};
}  // namespace SourcePackage

namespace Identification {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.30.00"_ul;
// The target of generationUID in the other sets, and a different property from it: the tags are
// 0x3C09 and 0x0102. Each Identification needs a distinct value.
inline constexpr MXFPrimerEntry thisGenerationUID{0x3C09, "06.0E.2B.34.01.01.01.02.05.20.07.01.01.00.00.00"_ul};
inline constexpr MXFPrimerEntry companyName{0x3C01, "06.0E.2B.34.01.01.01.02.05.20.07.01.02.01.00.00"_ul};
inline constexpr MXFPrimerEntry productName{0x3C02, "06.0E.2B.34.01.01.01.02.05.20.07.01.03.01.00.00"_ul};
inline constexpr MXFPrimerEntry productVersion{0x3C03, "06.0E.2B.34.01.01.01.02.05.20.07.01.04.00.00.00"_ul};
inline constexpr MXFPrimerEntry versionString{0x3C04, "06.0E.2B.34.01.01.01.02.05.20.07.01.05.01.00.00"_ul};
inline constexpr MXFPrimerEntry productUID{0x3C05, "06.0E.2B.34.01.01.01.02.05.20.07.01.07.00.00.00"_ul};
inline constexpr MXFPrimerEntry modificationDate{0x3C06, "06.0E.2B.34.01.01.01.02.07.02.01.10.02.03.00.00"_ul};
inline constexpr MXFPrimerEntry toolkitVersion{0x3C07, "06.0E.2B.34.01.01.01.02.05.20.07.01.0A.00.00.00"_ul};
inline constexpr MXFPrimerEntry platform{0x3C08, "06.0E.2B.34.01.01.01.02.05.20.07.01.06.01.00.00"_ul};
}  // namespace Identification

namespace EssenceContainerData {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.23.00"_ul;
// Ties a stream in the file to the package that describes it, by packageUID. Together with bodySID
// it leads from the package to the partitions that hold its essence.
inline constexpr MXFPrimerEntry linkedPackageUID{0x2701, "06.0E.2B.34.01.01.01.02.06.01.01.06.01.00.00.00"_ul};
// Shares its high tag byte, 3F, with bodySID, the MultipleDescriptor entry and the index table
// entries, so that byte does not tell which class a tag belongs to.
inline constexpr MXFPrimerEntry indexSID{0x3F06, "06.0E.2B.34.01.01.01.04.01.03.04.05.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry bodySID{0x3F07, "06.0E.2B.34.01.01.01.04.01.03.04.04.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry precedingIndexTable{0, "06.0E.2B.34.01.01.01.0E.04.04.05.04.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry singularPartitionUsage{0, "06.0E.2B.34.01.01.01.0E.04.06.02.07.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry followingIndexTable{0, "06.0E.2B.34.01.01.01.0E.04.04.05.05.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry sparse{0, "06.0E.2B.34.01.01.01.0E.04.04.05.06.00.00.00.00"_ul};
}  // namespace EssenceContainerData

namespace ContentStorage {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.18.00"_ul;
// Strong references: the content storage owns the packages, which is why other sets can only point
// at them weakly or by packageUID.
inline constexpr MXFPrimerEntry packages{0x1901, "06.0E.2B.34.01.01.01.02.06.01.01.04.05.01.00.00"_ul};
inline constexpr MXFPrimerEntry essenceContainerData{0x1902, "06.0E.2B.34.01.01.01.02.06.01.01.04.05.02.00.00"_ul};
}  // namespace ContentStorage

namespace Preface {
inline constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.2F.00"_ul;
inline constexpr MXFPrimerEntry lastModifiedDate{0x3B02, "06.0E.2B.34.01.01.01.02.07.02.01.10.02.04.00.00"_ul};
// The major number is in the high byte and the minor in the low one: version 1.3 is 1 * 256 + 3 =
// 259.
inline constexpr MXFPrimerEntry version{0x3B05, "06.0E.2B.34.01.01.01.02.03.01.02.01.05.00.00.00"_ul};
inline constexpr MXFPrimerEntry objectModelVersion{0x3B07, "06.0E.2B.34.01.01.01.02.03.01.02.01.04.00.00.00"_ul};
// A weak reference. The package already belongs to ContentStorage, and a strong one would give it
// a second owner, the case that referencedObjectOwned reports.
inline constexpr MXFPrimerEntry primaryPackage{0x3B08, "06.0E.2B.34.01.01.01.04.06.01.01.04.01.08.00.00"_ul};
// A strong reference list whose order tells the history of the file, so a program that modifies
// the file adds its entry at the end.
inline constexpr MXFPrimerEntry identifications{0x3B06, "06.0E.2B.34.01.01.01.02.06.01.01.04.06.04.00.00"_ul};
inline constexpr MXFPrimerEntry contentStorage{0x3B03, "06.0E.2B.34.01.01.01.02.06.01.01.04.02.01.00.00"_ul};
inline constexpr MXFPrimerEntry operationalPattern{0x3B09, "06.0E.2B.34.01.01.01.05.01.02.02.03.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry essenceContainers{0x3B0A, "06.0E.2B.34.01.01.01.05.01.02.02.10.02.01.00.00"_ul};
inline constexpr MXFPrimerEntry dmSchemes{0x3B0B, "06.0E.2B.34.01.01.01.05.01.02.02.10.02.02.00.00"_ul};
inline constexpr MXFPrimerEntry ripPresent{0, "06.0E.2B.34.01.01.01.0E.04.04.05.03.00.00.00.00"_ul};
}  // namespace Preface

/// It also carries the instance UID, and the two SIDs of `EssenceContainerData`.
namespace IndexTableSegment {
// Takes the constant from the structure keys instead of repeating the bytes, so the key by which
// the segment is found in the file and the key of its set cannot drift apart.
inline constexpr KLVKey setKey = indexTableSegment;
// Non-zero only if all edit units have the same size. The offset of a unit is then a product, such
// as 10 * 1000 = 10,000 for unit 10 with units of 1000 bytes, and indexEntryArray is not needed.
// With 0, the entries must give the offsets.
inline constexpr MXFPrimerEntry editUnitByteCount{0x3F05, "06.0E.2B.34.01.01.01.04.04.06.02.01.00.00.00.00"_ul};
// One less than the number of slices, so 0 means a single slice. The value is also the number of
// slice offsets in each index entry.
inline constexpr MXFPrimerEntry sliceCount{0x3F08, "06.0E.2B.34.01.01.01.04.04.04.04.01.01.00.00.00"_ul};
inline constexpr MXFPrimerEntry deltaEntryArray{0x3F09, "06.0E.2B.34.01.01.01.05.04.04.04.01.06.00.00.00"_ul};
// An entry takes 11 + 4 * sliceCount + 8 * posTableCount bytes, so the entries cannot be split up
// without those counts: with 1 and 1 it is 23. At 11 bytes each and with 8 bytes of batch header,
// 5957 entries fill the 65,535 bytes of a two-byte length; longer indexes need more segments or
// BER lengths.
inline constexpr MXFPrimerEntry indexEntryArray{0x3F0A, "06.0E.2B.34.01.01.01.05.04.04.04.02.05.00.00.00"_ul};
inline constexpr MXFPrimerEntry indexEditRate{0x3F0B, "06.0E.2B.34.01.01.01.05.05.30.04.06.00.00.00.00"_ul};
// Counted in units of indexEditRate. The first entry of the array belongs to this position, so
// edit unit 120 in a segment that starts at 100 is entry 20.
inline constexpr MXFPrimerEntry indexStartPosition{0x3F0C, "06.0E.2B.34.01.01.01.05.07.02.01.03.01.0A.00.00"_ul};
inline constexpr MXFPrimerEntry indexDuration{0x3F0D, "06.0E.2B.34.01.01.01.05.07.02.02.01.01.02.00.00"_ul};
inline constexpr MXFPrimerEntry posTableCount{0x3F0E, "06.0E.2B.34.01.01.01.05.04.04.04.01.07.00.00.00"_ul};
inline constexpr MXFPrimerEntry singleIndexLocation{0x3F11, "06.0E.2B.34.01.01.01.0E.04.04.05.01.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry singleEssenceLocation{0x3F12, "06.0E.2B.34.01.01.01.0E.04.06.02.06.00.00.00.00"_ul};
inline constexpr MXFPrimerEntry forwardIndexDirection{0x3F13, "06.0E.2B.34.01.01.01.0E.04.04.05.02.00.00.00.00"_ul};
}  // namespace IndexTableSegment

}  // namespace qorm::MXFStandardKeys
