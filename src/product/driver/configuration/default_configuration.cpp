// The life cycle of the default configuration, and its partitions.

#include "product/driver/configuration/essence_elements.hpp"
#include "product/driver/configuration/state.hpp"
#include "product/driver/essence_splitter.hpp"
#include "product/metadata/container_rules.hpp"
#include "product/metadata/mpeg_rules.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

using namespace MXFStandardKeys;
using enum QormPictureFormat;

/// The two formats whose layout predates version 1.3.
bool hasLegacyLayout(const QormMasterMetadata& metadata) {
  return util::is_one_of(metadata.getEssenceFormat(), {QormEssenceFormats::d10, QormEssenceFormats::dv});
}

}  // namespace

// The state exists from the start but has no timecode, so state() refuses access until
// setQormSource() has run.
QormDefaultDriverConfiguration::QormDefaultDriverConfiguration() : pimpl_(std::make_shared<Pimpl>()) {}

QormDefaultDriverConfiguration::~QormDefaultDriverConfiguration() = default;

QormDefaultDriverConfiguration::Pimpl& QormDefaultDriverConfiguration::state() const {
  // The timecode doubles as the mark of an initialised configuration: initialise() sets it once
  // the metadata is in place, and reset() clears it.
  util::assert_true(pimpl_->timecode, masterMetadataIsPresent);
  return *pimpl_;
}

void QormDefaultDriverConfiguration::setQormSource(std::shared_ptr<QormSource> source) {
  pimpl_->source = std::move(source);
  initialise();
}

// Derives everything from the current source, and can run again for the same one. Dropping the
// timecode first means that a missing source or record leaves state() refusing access instead of
// serving values of the earlier record.
void QormDefaultDriverConfiguration::initialise() {
  auto& s = *pimpl_;
  s.timecode.reset();
  s.essenceElements.clear();

  util::assert_true(s.source, "Qorm Driver Configuration has source");
  auto record = s.source->getMasterMetadata();
  util::assert_true(record, masterMetadataIsPresent);
  s.masterMetadata = std::make_shared<MetadataFilter>(std::move(record));
  if (hasLegacyLayout(*s.masterMetadata)) s.masterMetadata->defaultVersion = mxfVersion1_2;

  // These two keys are settled once, by whether the duration is known now, and startPartition()
  // hands them out unchanged. The footer's key is worked out afresh when a footer starts.
  s.headerPartitionKey = s.isDurationKnown() ? closedCompleteHeaderPartition : openIncompleteHeaderPartition;
  s.bodyPartitionKey = s.isDurationKnown() ? closedCompleteBodyPartition : openCompleteBodyPartition;

  const auto editRate = s.masterMetadata->getEditRate();
  // This has to come before getKAGSize() below, which goes through state() and would fail without
  // a timecode.
  s.timecode = TimeAddressCoder::forEditRate(editRate, s.masterMetadata->isDropFrame());
  // Refuses a rate that rounds to no frames before the element sizes are worked out, as these
  // divide by its numerator.
  util::assert_true(getRoundedFrameRate(editRate) > 0, nonZeroEditRate);

  s.maxIndexSegmentUnits = s.deriveMaxIndexSegmentUnits();
  // GOP lengths seen with an earlier source must not carry over.
  s.longestGOP = s.currentGOP = 0;
  s.classifier = std::make_shared<EssenceKeyClassifier>();
  s.essenceElements = makeEssenceElements(*s.masterMetadata, getKAGSize(), *this, *s.source);
}

// Keeps the source, so initialise() can bring the configuration back; until then state() throws.
void QormDefaultDriverConfiguration::reset() {
  pimpl_->timecode.reset();
  pimpl_->masterMetadata.reset();
}

std::shared_ptr<QormMasterMetadata> QormDefaultDriverConfiguration::getMasterMetadata() const {
  return state().masterMetadata;
}

const std::vector<QormEssenceElement>& QormDefaultDriverConfiguration::getEssenceElements() const {
  return state().essenceElements;
}

std::shared_ptr<QormGCEssenceKeyClassifier> QormDefaultDriverConfiguration::getGCEssenceClassifier() const {
  return state().classifier;
}

// Takes any header, body or footer key only as the kind of partition wanted, and returns the key
// to write, which also becomes the current one. Any other key is an assertion failure.
KLVKey QormDefaultDriverConfiguration::startPartition(const KLVKey& key) {
  auto& s = state();
  if (isHeaderPartitionKey(key)) return s.currentPartitionKey = s.headerPartitionKey;
  if (isBodyPartitionKey(key)) return s.currentPartitionKey = s.bodyPartitionKey;
  util::assert_true(isFooterPartitionKey(key), "valid start partition key");
  // With a header that was not closed, the default modification date is replaced before the
  // footer's key is returned.
  if (!s.isHeaderClosed()) s.masterMetadata->defaultModificationDate = MXFTimestamp();
  return s.currentPartitionKey = s.footerPartitionKey();
}

KLVKey QormDefaultDriverConfiguration::Pimpl::footerPartitionKey() const {
  const auto picture = format();
  // KMProxy lies inside the range of enumerators, so it has to be excluded by name.
  util::assert_true(picture >= D10 && picture <= HEVC && picture != KMProxy, supportedConfigurationFormat);
  // The footer's metadata states the durations of the record, which are not known if the header's were not.
  return isDurationKnown() ? closedCompleteFooterPartition : closedIncompleteFooterPartition;
}

std::uint32_t QormDefaultDriverConfiguration::getKAGSize() const {
  // A grid of 1 means no alignment; the other formats align to 512 bytes.
  return util::is_one_of(state().format(), {ProRes, Uncompressed, HEVC}) ? 1 : 512;
}

std::uint32_t QormDefaultDriverConfiguration::getPartitionPackByteCount() const {
  const auto kagSize = getKAGSize();
  // 0 stands for no fixed size, where the grid of 1 gives nothing to fill up to.
  return kagSize == 1 ? 0 : kagSize;
}

std::vector<KLVKey> QormDefaultDriverConfiguration::getEssenceContainers() const {
  return getEssenceContainersForFormat(*state().masterMetadata);
}

bool QormDefaultDriverConfiguration::completeIndexInFooterPartition() const {
  const auto& s = state();
  // False only for segmented MPEGHD essence whose profile and level is not profile422High. The
  // order matters little for the result, but the cheap format test settles most formats.
  return s.format() != MPEGHD || !s.source->isSegmented() ||
         s.masterMetadata->getProfileAndLevel() == MPEG2ProfileAndLevel::profile422High;
}

bool QormDefaultDriverConfiguration::separateEssenceAndIndexPartitions() const { return state().format() == HEVC; }

bool QormDefaultDriverConfiguration::essenceInHeaderPartition() const {
  const auto& s = state();
  // For MPEGHD the profile alone decides, and segmentation is not looked at. The other formats
  // start their essence in the header partition unless they are HEVC or segmented.
  if (s.format() == MPEGHD) return s.isStudioProfile();
  return s.format() != HEVC && !s.source->isSegmented();
}

bool QormDefaultDriverConfiguration::trailingBodyPartition() const {
  // HEVC gets one whatever its version; other formats need both version 1.3 or later and a
  // segmented source.
  const auto& s = state();
  return (s.masterMetadata->getVersion() >= mxfVersion1_3 && s.source->isSegmented()) || s.format() == HEVC;
}

bool QormDefaultDriverConfiguration::writeRandomIndex() const {
  const auto& s = state();
  // Only a D10 or DV file whose header is closed goes without the random index.
  return !hasLegacyLayout(*s.masterMetadata) || !s.isHeaderClosed();
}

}  // namespace qorm
