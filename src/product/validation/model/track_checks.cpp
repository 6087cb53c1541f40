/*
 * Compares the tracks of a package, slot by slot, with an expected layout and timeline. A track's
 * place decides what it must carry: timeline tracks are followed through segment and sequence to
 * the first component, descriptive tracks down to the text object of their segments. Whatever is
 * missing on the way is reported and ends that branch, while the other tracks are still examined.
 * The expected timeline can be read beforehand with `readTimelineTrackFacts`, and the same code
 * serves material and source packages through different expectations.
 */
#include "product/validation/model/track_checks.hpp"

#include <algorithm>

#include <qorm/mxf/dm/text_based_sets.hpp>
#include <qorm/mxf/metadata/keys.hpp>
#include <qorm/product/validation/diagnostics.hpp>

#include "mxf/metadata/elements.hpp"
#include "util/time_address.hpp"

namespace qorm {
namespace {

using MXFStandardKeys::descriptiveDataDefinition;
using MXFStandardKeys::timecodeDataDefinition;

constexpr auto sequenceComponent = "Sequence.component";

// With 4 sound tracks and 1 data track, slot 0 is timecode, slot 1 picture, slots 2 to 5 sound and
// slot 6 data, because `firstDataTrack` is 2 + 4. Slots from `firstDMTrack` on must not be asked
// about, since they would pass for data.
const KLVKey& dataDefinitionOfSlot(std::uint64_t index, const TrackLayout& layout) {
  if (index == 0) return timecodeDataDefinition;
  if (index < TrackLayout::firstSoundTrack) return MXFStandardKeys::pictureDataDefinition;
  return index < layout.firstDataTrack() ? MXFStandardKeys::soundDataDefinition : MXFStandardKeys::dataDataDefinition;
}

/// The track's segment; null, with a finding, if it has none.
const Segment* requireSegment(const Track& track, const MetadataReporter& reporter) {
  const auto* segment = track.getSegment().get();
  reporter.about(&track).reportMissing(segment, Track::segment);
  return segment;
}

void checkComponent(const Component* component, const KLVKey& dataDefinition, std::int64_t duration,
                    const MetadataReporter& reporter) {
  util::assert_true(component, "has component");
  const auto report = reporter.about(component);
  report.reportUnexpectedValue(component->getDataDefinition() == dataDefinition, Component::dataDefinition);
  // An absent duration gets one warning and no comparison.
  if (report.warnAbsent(*component, Component::duration)) {
    report.warnUnexpectedValue(component->getDuration() == duration, Component::duration);
  }
}

void checkTimecodeComponent(const TimecodeComponent* component, const Timeline& timeline,
                            const MetadataReporter& reporter) {
  util::assert_true(component, "has timecode component");
  checkComponent(component, timecodeDataDefinition, timeline.duration, reporter);
  // With a zero denominator there is no frame rate to derive a base from.
  if (timeline.editRate.denominator == 0) return;
  reporter.about(component).reportUnexpectedValue(
      component->getRoundedTimecodeBase() == getRoundedTimecodeBase(timeline.editRate),
      TimecodeComponent::roundedTimecodeBase);
}

void checkSourceClip(const SourceClip* clip, const KLVKey& dataDefinition, std::uint32_t trackID,
                     const PackageExpectations& expected, const MetadataReporter& reporter) {
  util::assert_true(clip, "has source clip");
  checkComponent(clip, dataDefinition, expected.timeline.duration, reporter);
  const auto report = reporter.about(clip);
  // A zero reference means that the clip is the end of the source chain, and it then has to name
  // track 0. Otherwise it has to name the track with its own track's ID, so a clip in material
  // track 3 refers to source track 3.
  const bool endsChain = expected.sourceReference == UMID::zero();
  report.warnUnexpectedValue(clip->getSourcePackageID() == expected.sourceReference, SourceReference::sourcePackageID);
  report.warnUnexpectedValue(clip->getSourceTrackID() == (endsChain ? 0 : trackID), SourceReference::sourceTrackID);
  report.warnUnexpectedValue(clip->getStartPosition() == 0, SourceClip::startPosition);
}

void checkTimelineTrack(const TimelineTrack* track, const KLVKey& dataDefinition, const PackageExpectations& expected,
                        const MetadataReporter& reporter) {
  util::assert_true(track, "has timeline track");
  const auto& timeline = expected.timeline;
  reporter.about(track).warnUnexpectedValue(track->getOrigin() == timeline.origin, TimelineTrack::origin);
  reporter.about(track).warnUnexpectedValue(track->getEditRate() == timeline.editRate, TimelineTrack::editRate);

  const auto* segment = requireSegment(*track, reporter);
  if (!segment) return;
  checkComponent(segment, dataDefinition, timeline.duration, reporter);

  const auto report = reporter.about(segment);
  const auto* sequence = as<Sequence>(segment);
  if (!report.reportMissing(sequence, "Sequence")) return;
  report.warnUnexpectedCount(sequence->getComponentCount() == 1, sequenceComponent);
  // `getComponentAt(0)` needs a component, and the count finding has been made above.
  if (sequence->getComponentCount() == 0) return;

  const auto component = sequence->getComponentAt(0);
  if (dataDefinition == timecodeDataDefinition) {
    const auto* timecode = as<TimecodeComponent>(component);
    if (report.reportMissing(timecode, "TimecodeComponent")) checkTimecodeComponent(timecode, timeline, reporter);
  } else if (const auto* clip = as<SourceClip>(component); report.reportMissing(clip, "SourceClip")) {
    checkSourceClip(clip, dataDefinition, track->getTrackID(), expected, reporter);
  }
}

bool carriesUTF8Text(const DMSegment& segment, const MetadataReporter& reporter) {
  // A missing framework is an error, but a framework of another kind is merely no text and gives
  // no finding.
  if (!reporter.about(&segment).reportMissing(segment.hasDMFramework(), "DMFramework")) return false;
  const auto* framework = as<TextBasedDMFramework>(segment.getDMFramework());
  return framework && as<UTF8TextBasedSet>(framework->getTextBasedObject());
}

/// Tells whether the track carries UTF-8 text.
bool checkDescriptiveMetadataTrack(const Track& track, const MetadataReporter& reporter) {
  const auto* segment = requireSegment(track, reporter);
  if (!segment) return false;

  const auto report = reporter.about(segment);
  const bool isStatic = as<StaticTrack>(&track);
  const bool isDescriptive = segment->getDataDefinition() == descriptiveDataDefinition;
  report.reportUnexpectedValue(isDescriptive, Component::dataDefinition);
  // Duration is judged by the kind of track: a static track should have none and a timeline track
  // needs one. Other kinds are left alone.
  if (isStatic) report.warnPresent(*segment, Component::duration);
  if (as<TimelineTrack>(&track)) report.warnAbsent(*segment, Component::duration);

  const auto* sequence = as<Sequence>(segment);
  // Segments are looked into only if the data definition is descriptive; otherwise the track
  // counts as one without text.
  if (!report.reportMissing(sequence, "Sequence") || !isDescriptive) return false;
  bool hasText = false;
  for (const auto& dmSegment : elementsOf<DMSegment>(*sequence, Sequence::components)) {
    if (!carriesUTF8Text(*dmSegment, reporter)) continue;
    // The loop goes on after the first text, so the frameworks of the later segments are examined
    // too.
    hasText = true;
    report.warnUnexpectedCount(sequence->getComponentCount() == 1, sequenceComponent);
    if (!isStatic) reporter.error(QormDiagnosticIds::UnexpectedMetadata, "TextBasedObject not in StaticTrack");
  }
  return hasText;
}

}  // namespace

// A track without a segment has no data definition and matches none.
bool hasDataDefinition(const Track& track, const KLVKey& dataDefinition) {
  const auto segment = track.getSegment();
  return segment && segment->getDataDefinition() == dataDefinition;
}

Timeline readTimelineTrackFacts(const TimelineTrack* track, const MetadataReporter& reporter) {
  util::assert_true(track, "has timeline track");
  Timeline timeline{track->getEditRate(), track->getOrigin()};
  const auto* segment = requireSegment(*track, reporter);
  if (segment && reporter.about(segment).warnAbsent(*segment, Component::duration)) {
    timeline.duration = segment->getDuration();
  }
  return timeline;
}

void checkPackageTracks(const GenericPackage* package, const PackageExpectations& expected,
                        QormValidationMode::Enum mode, const MetadataReporter& reporter) {
  util::assert_true(package, "has generic package");
  const auto& layout = expected.layout;
  const std::uint64_t trackCount = package->getTrackCount();
  reporter.about(package).warnUnexpectedCount(trackCount == layout.trackCount(), GenericPackage::tracks);

  bool hasText = false;
  // The smaller count bounds the loop: a package of 9 tracks against a layout of 7 gets the count
  // warning above, and slots 0 to 6 are examined.
  for (std::uint64_t i = 0; i < std::min(trackCount, layout.trackCount()); ++i) {
    const auto* track = package->getTrackAt(i).get();
    const auto report = reporter.about(track);
    if (track && mode == QormValidationMode::STANDARD) {
      report.warnUnexpectedValue(track->getTrackID() == i + 1, Track::trackID);
    }
    // A null track fails this test whatever its slot and ends up as a missing `TimelineTrack`.
    // `|=` still calls the check once text has been found, so later tracks keep getting their
    // findings.
    if (track && i >= layout.firstDMTrack()) {
      hasText |= checkDescriptiveMetadataTrack(*track, reporter);
    } else if (const auto* timed = as<TimelineTrack>(track); report.reportMissing(timed, "TimelineTrack")) {
      checkTimelineTrack(timed, dataDefinitionOfSlot(i, layout), expected, reporter);
    }
  }
  // One track with text is enough for the whole package.
  if (expected.needsText && !hasText) reporter.error(QormDiagnosticIds::MissingMetadata, "UTF8TextBasedSet not found");
}

}  // namespace qorm
