#pragma once

#include <cstdint>
#include <string>

#include <qorm/mxf/metadata/sets/event.hpp>
#include <qorm/util/rational.hpp>
#include <qorm/util/timestamp.hpp>

namespace qorm {

/// Titles, shim and captions of a programme (AMWA AS-11). The 8-bit codes are those of AS-11.
class QORM_EXPORT AS11CoreFramework : public DescriptiveMetadataFramework {
  QORM_SET_CLASS(AS11CoreFramework)

  QORM_REQUIRED(std::wstring, SeriesTitle, seriesTitle)
  QORM_REQUIRED(std::wstring, ProgrammeTitle, programmeTitle)
  QORM_REQUIRED(std::wstring, EpisodeTitleNumber, episodeTitleNumber)
  QORM_REQUIRED(std::wstring, ShimName, shimName)
  QORM_REQUIRED(std::uint16_t, ShimVersion, shimVersion)
  QORM_REQUIRED(std::uint8_t, AudioTrackLayout, audioTrackLayout)
  QORM_REQUIRED(std::wstring, PrimaryAudioLanguage, primaryAudioLanguage)
  QORM_REQUIRED(bool, ClosedCaptionsPresent, closedCaptionsPresent)
  QORM_OPTIONAL(std::uint8_t, ClosedCaptionsType, closedCaptionsType)
  QORM_OPTIONAL(std::wstring, ClosedCaptionsLanguage, closedCaptionsLanguage)
};

/// What the UK DPP delivery scheme adds. The language "zxx" means no linguistic content.
class QORM_EXPORT AS11UKDPPFramework : public DescriptiveMetadataFramework {
  QORM_SET_CLASS(AS11UKDPPFramework)

  QORM_REQUIRED(std::wstring, ProductionNumber, productionNumber)
  QORM_REQUIRED(std::wstring, Synopsis, synopsis)
  QORM_REQUIRED(std::wstring, Originator, originator)
  QORM_REQUIRED(std::uint16_t, CopyrightYear, copyrightYear)
  QORM_OPTIONAL(std::wstring, OtherIdentifier, otherIdentifier)
  QORM_OPTIONAL(std::wstring, OtherIdentifierType, otherIdentifierType)
  QORM_OPTIONAL(std::wstring, Genre, genre)
  QORM_OPTIONAL(std::wstring, Distributor, distributor)
  QORM_OPTIONAL(MXFRational, PictureRatio, pictureRatio)
  QORM_REQUIRED(bool, Is3D, is3D)
  QORM_OPTIONAL(std::uint8_t, TypeOf3D, typeOf3D)
  QORM_OPTIONAL(bool, ProductPlacement, productPlacement)
  QORM_REQUIRED(std::uint8_t, PSEPass, psePass)
  QORM_OPTIONAL(std::wstring, PSEManufacturer, pseManufacturer)
  QORM_OPTIONAL(std::wstring, PSEVersion, pseVersion)
  QORM_OPTIONAL(std::wstring, VideoComments, videoComments)
  QORM_REQUIRED(std::wstring, SecondaryAudioLanguage, secondaryAudioLanguage, L"zxx")
  QORM_REQUIRED(std::wstring, TertiaryAudioLanguage, tertiaryAudioLanguage, L"zxx")
  QORM_REQUIRED(std::uint8_t, AudioLoudnessStandard, audioLoudnessStandard)
  QORM_OPTIONAL(std::wstring, AudioComments, audioComments)
  QORM_REQUIRED(std::int64_t, LineUpStart, lineUpStart)
  QORM_REQUIRED(std::int64_t, IdentClockStart, identClockStart)
  QORM_REQUIRED(std::uint16_t, TotalNumberOfParts, totalNumberOfParts)
  QORM_REQUIRED(std::int64_t, TotalProgrammeDuration, totalProgrammeDuration)
  QORM_REQUIRED(bool, AudioDescriptionPresent, audioDescriptionPresent)
  QORM_OPTIONAL(std::uint8_t, AudioDescriptionType, audioDescriptionType)
  QORM_REQUIRED(bool, OpenCaptionsPresent, openCaptionsPresent)
  QORM_OPTIONAL(std::uint8_t, OpenCaptionsType, openCaptionsType)
  QORM_OPTIONAL(std::wstring, OpenCaptionsLanguage, openCaptionsLanguage)
  QORM_REQUIRED(std::uint8_t, SigningPresent, signingPresent)
  QORM_OPTIONAL(std::uint8_t, SignLanguage, signLanguage)
  QORM_REQUIRED(MXFTimestamp, CompletionDate, completionDate)
  QORM_OPTIONAL(bool, TextlessElementsExist, textlessElementsExist)
  QORM_OPTIONAL(bool, ProgrammeHasText, programmeHasText)
  QORM_OPTIONAL(std::wstring, ProgrammeTextLanguage, programmeTextLanguage)
  QORM_REQUIRED(std::wstring, ContactEmail, contactEmail)
  QORM_REQUIRED(std::wstring, ContactTelephoneNumber, contactTelephoneNumber)
};

/// Marks its segment as one part of a programme.
class QORM_EXPORT DMSegmentationFramework : public DescriptiveMetadataFramework {
  QORM_SET_CLASS(DMSegmentationFramework)
};

/// Numbers that part.
class QORM_EXPORT AS11SegmentationFramework : public DMSegmentationFramework {
  QORM_SET_CLASS(AS11SegmentationFramework)

  QORM_REQUIRED(std::uint16_t, PartNumber, partNumber)
  QORM_REQUIRED(std::uint16_t, PartTotal, partTotal)
};

}  // namespace qorm
