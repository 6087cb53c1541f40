#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <qorm/mxf/metadata/sets/mca_label.hpp>
#include <qorm/mxf/metadata/sets/preface.hpp>

namespace qorm {

/// One part of a programme, in edit units from the start of the segmentation track.
struct QormAS11Segment {
  std::uint16_t partNumber = 0;
  std::uint16_t partTotal = 0;
  std::int64_t position = 0;
  std::int64_t duration = 0;

  bool operator==(const QormAS11Segment&) const = default;
};

/// 0 for false, 1 for true, or `as11Absent`.
using QormAS11ThreeState = std::uint32_t;
inline constexpr QormAS11ThreeState as11Absent = 2;

using MCALabels = std::vector<std::shared_ptr<MCALabelSubDescriptor>>;

/// The getters of `QormAS11Metadata`: FIELD(type, getter, field of QormDefaultAS11Metadata, its default).
/// Optional text is written unless it is empty, and a type or language only if what it qualifies is present.
// clang-format off
#define QORM_AS11_METADATA_GETTERS(FIELD)                                                                              \
  FIELD(std::wstring, getSeriesTitle, seriesTitle, {})                                                                 \
  FIELD(std::wstring, getProgrammeTitle, programmeTitle, {})                                                           \
  FIELD(std::wstring, getEpisodeTitleNumber, episodeTitleNumber, {})                                                   \
  FIELD(std::wstring, getProductionNumber, productionNumber, {})                                                       \
  FIELD(std::wstring, getSynopsis, synopsis, {})                                                                       \
  FIELD(std::wstring, getOriginator, originator, {})                                                                   \
  FIELD(std::uint16_t, getCopyrightYear, copyrightYear, {})                                                            \
  /* Written, with its type, unless empty. */                                                                          \
  FIELD(std::wstring, getOtherIdentifier, otherIdentifier, {})                                                         \
  FIELD(std::wstring, getOtherIdentifierType, otherIdentifierType, {})                                                 \
  FIELD(std::wstring, getGenre, genre, {})                                                                             \
  FIELD(std::wstring, getDistributor, distributor, {})                                                                 \
  /* "UK DPP SD" and "UK DPP HD" have the core and UK DPP frameworks and the AFD written; other shims the text. */     \
  FIELD(std::wstring, getShimName, shimName, {})                                                                       \
  FIELD(std::uint16_t, getShimVersion, shimVersion, {})                                                                \
  /* The 4-bit active format description code. */                                                                      \
  FIELD(std::uint8_t, getAFD, afd, {})                                                                                 \
  /* Written unless the denominator is 0. */                                                                           \
  FIELD(MXFRational, getPictureRatio, pictureRatio, {})                                                                \
  FIELD(bool, getIs3D, is3D, {})                                                                                       \
  FIELD(std::uint8_t, getTypeOf3D, typeOf3D, {})                                                                       \
  FIELD(QormAS11ThreeState, getProductPlacement, productPlacement, as11Absent)                                         \
  /* With 2 (not tested) the manufacturer and version are not written. */                                              \
  FIELD(std::uint8_t, getPSEPass, psePass, {})                                                                         \
  FIELD(std::wstring, getPSEManufacturer, pseManufacturer, {})                                                         \
  FIELD(std::wstring, getPSEVersion, pseVersion, {})                                                                   \
  FIELD(std::wstring, getVideoComments, videoComments, {})                                                             \
  FIELD(std::uint8_t, getAudioTrackLayout, audioTrackLayout, {})                                                       \
  FIELD(std::wstring, getPrimaryAudioLanguage, primaryAudioLanguage, {})                                               \
  FIELD(std::wstring, getSecondaryAudioLanguage, secondaryAudioLanguage, {})                                           \
  FIELD(std::wstring, getTertiaryAudioLanguage, tertiaryAudioLanguage, {})                                             \
  FIELD(std::uint8_t, getAudioLoudnessStandard, audioLoudnessStandard, {})                                             \
  FIELD(std::wstring, getAudioComments, audioComments, {})                                                             \
  FIELD(std::int64_t, getLineUpStart, lineUpStart, {})                                                                 \
  FIELD(std::int64_t, getIdentClockStart, identClockStart, {})                                                         \
  /* In order, without overlap, and within the duration of the material package. */                                    \
  FIELD(std::vector<QormAS11Segment>, getSegments, segments, {})                                                       \
  FIELD(bool, getAudioDescriptionPresent, audioDescriptionPresent, {})                                                 \
  FIELD(std::uint8_t, getAudioDescriptionType, audioDescriptionType, {})                                               \
  FIELD(bool, getClosedCaptionsPresent, closedCaptionsPresent, {})                                                     \
  FIELD(std::uint8_t, getClosedCaptionsType, closedCaptionsType, {})                                                   \
  FIELD(std::wstring, getClosedCaptionsLanguage, closedCaptionsLanguage, {})                                           \
  FIELD(bool, getOpenCaptionsPresent, openCaptionsPresent, {})                                                         \
  FIELD(std::uint8_t, getOpenCaptionsType, openCaptionsType, {})                                                       \
  FIELD(std::wstring, getOpenCaptionsLanguage, openCaptionsLanguage, {})                                               \
  /* With 1 (no) the sign language is not written. */                                                                  \
  FIELD(std::uint8_t, getSigningPresent, signingPresent, {})                                                           \
  FIELD(std::uint8_t, getSignLanguage, signLanguage, {})                                                               \
  FIELD(MXFTimestamp, getCompletionDate, completionDate, {})                                                           \
  FIELD(QormAS11ThreeState, getTextlessElementsExist, textlessElementsExist, as11Absent)                               \
  FIELD(QormAS11ThreeState, getProgrammeHasText, programmeHasText, as11Absent)                                         \
  FIELD(std::wstring, getProgrammeTextLanguage, programmeTextLanguage, {})                                             \
  FIELD(std::wstring, getContactEmail, contactEmail, {})                                                               \
  FIELD(std::wstring, getContactTelephoneNumber, contactTelephoneNumber, {})                                           \
  /* One list for each sound descriptor. The objects are shared, not copied: see `appendQormAS11Metadata`. */          \
  FIELD(std::vector<MCALabels>, getMCALabelSubDescriptors, mcaLabelSubDescriptors, {})                                 \
  /* Kept on the Preface as a dark property. */                                                                        \
  FIELD(std::vector<KLVKey>, getPrefaceLabels, prefaceLabels, {})                                                      \
  FIELD(std::string, getUTF8TextData, utf8TextData, {})                                                                \
  /* Unless all zero, written to the Wave descriptors that have a list of labels. */                                   \
  FIELD(KLVKey, getChannelAssignment, channelAssignment, {})                                                           \
  /* Written unless all zero. */                                                                                       \
  FIELD(KLVKey, getCodingEquations, codingEquations, {})                                                               \
  /* 1 removes the signal standard of the picture descriptor, except for UK DPP shims. */                              \
  FIELD(std::uint32_t, getSignalStandardMode, signalStandardMode, {})
// clang-format on

/// The programme metadata of an AS-11 delivery. Getters must answer alike each time.
class QORM_EXPORT QormAS11Metadata {
 public:
  virtual ~QormAS11Metadata() = default;

#define QORM_FIELD(Type, getter, field, initial) virtual Type getter() const = 0;
  QORM_AS11_METADATA_GETTERS(QORM_FIELD)
#undef QORM_FIELD
};

/// AS-11 metadata held in public fields. The completion date starts as the present time.
class QORM_EXPORT QormDefaultAS11Metadata : public QormAS11Metadata {
 public:
#define QORM_FIELD(Type, getter, field, initial) \
  Type field = initial;                          \
  Type getter() const override { return field; }
  QORM_AS11_METADATA_GETTERS(QORM_FIELD)
#undef QORM_FIELD
};

/// Reads the AS-11 metadata of a model into a new `QormDefaultAS11Metadata`; what the model lacks keeps its default.
/// @throws util::assertion_failure if the model lacks a material or source package, or has a malformed descriptive
/// metadata track.
QORM_EXPORT std::shared_ptr<QormAS11Metadata> createQormAS11Metadata(const std::shared_ptr<Preface>& preface);

/// Adds the tracks, scheme labels and descriptor values of `metadata` to a model. Appending twice repeats them.
///
/// The sound descriptors become the owners of the record's audio labels, so a record that was read from a model can be
/// appended to another only when the first is gone.
/// @throws util::assertion_failure. Invalid segments are refused before the model changes; other failures undo nothing.
QORM_EXPORT void appendQormAS11Metadata(const std::shared_ptr<Preface>& preface,
                                        const std::shared_ptr<const QormAS11Metadata>& metadata,
                                        const std::shared_ptr<MXFUIDGenerator>& generator);

/// The same, with random instance UIDs.
QORM_EXPORT void appendQormAS11Metadata(const std::shared_ptr<Preface>& preface,
                                        const std::shared_ptr<const QormAS11Metadata>& metadata);

}  // namespace qorm
