/*
 * Holds a file descriptor to the edit rate and essence container of its track, and strikes the
 * track it links to from the unclaimed ones.
 */
#include <algorithm>

#include "product/validation/model/descriptor_checks.hpp"

namespace qorm {

void checkFileDescriptor(const FileDescriptor* descriptor, const MXFRational& editRate, const KLVKey& container,
                         const KLVKey& dataDefinition, DescriptorContext& context) {
  util::assert_true(descriptor, "has file descriptor");
  const auto report = context.reporter.about(descriptor);
  report.warnUnexpectedValue(editRate.denominator == 0 || descriptor->getSampleRate() == editRate,
                             FileDescriptor::sampleRate);
  report.reportUnexpectedValue(descriptor->getEssenceContainer() == container, FileDescriptor::essenceContainer);
  if (dataDefinition == KLVKey{} || !report.warnAbsent(*descriptor, FileDescriptor::linkedTrackID)) return;

  auto& records = context.trackRecords;
  const auto record = std::ranges::find(records, TrackRecord{dataDefinition, descriptor->getLinkedTrackID()});
  // Erasing makes the claim exclusive: if two descriptors link to the one record of track 2, the
  // second finds none and draws the warning. The iterator may be erased only if the check held.
  if (report.warnUnexpectedValue(record != records.end(), FileDescriptor::linkedTrackID)) records.erase(record);
}

}  // namespace qorm
