#pragma once

#include <qorm/klv/diagnostics.hpp>

/// The findings of the validators and of the MP4 reader. None of them is fatal.
namespace qorm::QormDiagnosticIds {

/// The operational pattern is not the one that the essence calls for.
inline constexpr MXFDiagnosticId OperationalPattern{MXFDiagnosticFamily::validation, 1};
/// An essence container is not supported, or differs from what the file said before.
inline constexpr MXFDiagnosticId EssenceContainer{MXFDiagnosticFamily::validation, 2};
/// A body or footer partition stands where none may.
inline constexpr MXFDiagnosticId PartitionOrder{MXFDiagnosticFamily::validation, 3};
/// The header partition is open or incomplete.
inline constexpr MXFDiagnosticId PartitionStatus{MXFDiagnosticFamily::validation, 4};
/// The file has no footer partition.
inline constexpr MXFDiagnosticId FooterPartition{MXFDiagnosticFamily::validation, 5};
/// The file has no random index pack.
inline constexpr MXFDiagnosticId RandomIndex{MXFDiagnosticFamily::validation, 6};
/// The KAG is not supported, or a partition pack is not aligned to it.
inline constexpr MXFDiagnosticId KLVAlignment{MXFDiagnosticFamily::validation, 7};
/// A partition holds more header metadata than it may.
inline constexpr MXFDiagnosticId HeaderByteCount{MXFDiagnosticFamily::validation, 8};
/// A bodySID is unexpected, or the body partitions are not laid out as the essence calls for.
inline constexpr MXFDiagnosticId BodySID{MXFDiagnosticFamily::validation, 9};
/// An indexSID is unexpected.
inline constexpr MXFDiagnosticId IndexSID{MXFDiagnosticFamily::validation, 10};
/// A set or property of the header metadata is absent.
inline constexpr MXFDiagnosticId MissingMetadata{MXFDiagnosticFamily::validation, 11};
/// A value of the header metadata, or an edit rate, is not one that the mode allows.
inline constexpr MXFDiagnosticId UnexpectedMetadataValue{MXFDiagnosticFamily::validation, 12};
/// The duration or origin is odd although the pictures come in pairs.
inline constexpr MXFDiagnosticId OddDurationOrOrigin{MXFDiagnosticFamily::validation, 13};
/// The header metadata holds something that the mode does not allow at all.
inline constexpr MXFDiagnosticId UnexpectedMetadata{MXFDiagnosticFamily::validation, 14};
/// A user stamp is missing, is no timecode, or differs from the start timecode.
inline constexpr MXFDiagnosticId UserStamp{MXFDiagnosticFamily::validation, 15};
/// The MXF version is not supported, or differs from what the file said before.
inline constexpr MXFDiagnosticId MXFVersion{MXFDiagnosticFamily::validation, 16};
/// The continuity count of the system items does not run on.
inline constexpr MXFDiagnosticId ContinuityCount{MXFDiagnosticFamily::validation, 17};
/// A part of a system item is missing, unexpected or out of order.
inline constexpr MXFDiagnosticId SystemItem{MXFDiagnosticFamily::validation, 18};
/// The timecode of the user stamps jumps.
inline constexpr MXFDiagnosticId UserStampDiscontinuity{MXFDiagnosticFamily::validation, 19};
/// The sub-frame flags of the user stamps are wrong again and again.
inline constexpr MXFDiagnosticId UserStampFieldValues{MXFDiagnosticFamily::validation, 20};

/// A realtime-metadata sample of an MP4 file holds a tag that is not supported.
inline constexpr MXFDiagnosticId RealtimeMetadataTag{MXFDiagnosticFamily::validation, 21};
/// A realtime-metadata sample of an MP4 file has the wrong size.
inline constexpr MXFDiagnosticId RealtimeMetadataSample{MXFDiagnosticFamily::validation, 22};
/// The non-real-time XML metadata of an MP4 file cannot be read.
inline constexpr MXFDiagnosticId NRTMetadataInfo{MXFDiagnosticFamily::validation, 23};
/// A box of an MP4 file's movie runs past the box or the file that holds it, and what it hides is lost.
inline constexpr MXFDiagnosticId MovieBoxCutShort{MXFDiagnosticFamily::validation, 24};
/// Two segments of one index place an edit unit differently.
inline constexpr MXFDiagnosticId IndexSegmentOverlap{MXFDiagnosticFamily::validation, 25};
/// Samples of a track of an MP4 file lie past the end of the file: its media data was cut away.
inline constexpr MXFDiagnosticId MediaDataCutShort{MXFDiagnosticFamily::validation, 26};
/// A movie fragment of an MP4 file holds a track fragment of a track that its movie lacks, and it is passed over.
inline constexpr MXFDiagnosticId StrayTrackFragment{MXFDiagnosticFamily::validation, 27};

}  // namespace qorm::QormDiagnosticIds
