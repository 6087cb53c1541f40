/*
 * Holds a file's statements about containers, version, SIDs, rates and timecode against each other
 * and reports disagreements to the error handler. The container list settles the picture and sound
 * kinds, on which the rules for operational patterns and edit rates depend; until a supported
 * picture is known, those rules are looser. The first supported edit rate, from a track or from an
 * index segment, is kept for later comparisons and is needed before the user stamp check can
 * start.
 */
#include "product/validation/cross_validator.hpp"

#include <qorm/mxf/metadata/keys.hpp>
#include <qorm/product/validation/diagnostics.hpp>

#include "klv/report.hpp"
#include "mxf/structure/essence_containers.hpp"
#include "product/metadata/essence_labels.hpp"
#include "product/metadata/rates.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

using namespace MXFSupportedEditRates;
using namespace QormDiagnosticIds;
using enum QormPictureFormat;
using enum QormSoundFormat;
using MXFStandardKeys::multipleWrappings;

constexpr auto unexpectedSystemItemContainer = "unexpected MXFSDTICPSystemMetadata.essenceContainer value";

// An entry of a proxy file's index covers two seconds.
constexpr MXFRational proxyIndexRate625{1, 2};
// Two seconds are 60 frames at 30000/1001 or 48 at 24000/1001, and dividing either rate by its
// count gives 500/1001.
constexpr MXFRational proxyIndexRate525{500, 1001};

bool isSoundContainer(const KLVKey& container) {
  return ValidatorEssenceKinds({}, container).has(ALaw, AES3, BWF, PrivateAudio);
}

// A-law goes with the proxy alone, and the proxy with nothing else. AVC depends on the mode: BWF
// in the delivery modes, AES3 or private audio in the others.
bool isSoundAllowed(const ValidatorEssenceKinds& kinds, QormValidationMode::Enum mode) {
  if (kinds.is(KMProxy)) return kinds.has(ALaw);
  if (kinds.is(Uncompressed) || (kinds.is(AVC) && isDeliveryMode(mode))) return kinds.has(BWF);
  return kinds.has(AES3, PrivateAudio) || (kinds.has(BWF) && kinds.is(VC3, HEVC, ProRes));
}

/// Remembers the first value that is not 0, and tells whether `value` is that one.
template <class T>
bool agreesWithFirst(T& first, T value) {
  // A zero is not stored, so it fails on every call and leaves the place open for the first real
  // value.
  if (first == 0) first = value;
  return value != 0 && value == first;
}

}  // namespace

// As sets, the lists compare equal whatever their order or duplicates. A list without a supported
// picture leaves the expectation empty, so the next list is tried afresh.
void QormCrossValidator::checkEssenceContainers(const std::vector<KLVKey>& list) {
  const Containers containers(list.begin(), list.end());
  if (file_.expectedEssenceContainers.empty()) {
    errorUnless(adoptEssenceContainers(containers), EssenceContainer, "unsupported essenceContainers value");
  } else {
    errorUnless(containers == file_.expectedEssenceContainers, EssenceContainer, "unexpected essenceContainers value");
  }
  checkSystemItemContainer();
}

/// From now on expects those of `containers` that are supported together, and tells whether that is all of them.
bool QormCrossValidator::adoptEssenceContainers(const Containers& containers) {
  const auto* picture = util::find_row(containers, [&](const KLVKey& key) { return isSupportedContainer(key); });
  if (!picture) return false;

  auto& expected = file_.expectedEssenceContainers;
  // Must be set before `kinds()` is asked below, which derives the picture format from this field.
  file_.essenceContainer = *picture;
  expected = {*picture};
  if (kinds().is(D10)) {
    // D-10 names picture and sound with one key and expects just that key, so a list with any
    // further entry does not match.
    file_.secondEssenceContainer = *picture;
  } else {
    adoptSoundContainer(containers);
    const auto& anc = MXFEssenceLabels::ancDataContainer;
    if (!kinds().is(DV, KMProxy) && containers.contains(anc)) expected.insert(anc);
    adoptMultipleWrappings(containers);
  }
  return containers == expected;
}

void QormCrossValidator::adoptSoundContainer(const Containers& containers) {
  const auto* sound = util::find_row(containers, isSoundContainer);
  if (!sound) return;
  // Stored before the check, because `kinds()` reads it there. A sound that the picture does not
  // allow stays recorded but is not expected, so the comparison of the lists fails.
  file_.secondEssenceContainer = *sound;
  if (isSoundAllowed(kinds(), mode_)) file_.expectedEssenceContainers.insert(*sound);
}

void QormCrossValidator::adoptMultipleWrappings(const Containers& containers) {
  if (containers.contains(multipleWrappings)) {
    file_.expectedEssenceContainers.insert(multipleWrappings);
  } else if (containers.size() > 1 && !kinds().is(KMProxy)) {
    // Only a warning: the key is left out of the expected set too, so its absence alone does not
    // make the list fail. Later lists must then leave it out as well.
    klvutil::report_warning(EssenceContainer, "unexpected essenceContainers value (missing MULTIPLE_ESSENCE)",
                            errorHandler_);
  }
}

bool QormCrossValidator::isSupportedContainer(const KLVKey& container) const {
  const ValidatorEssenceKinds candidate(container);
  switch (mode_) {
    case QormValidationMode::AS11: return candidate.is(D10, AVC);
    case QormValidationMode::RESTRICTED_AVC: return candidate.is(AVC);
    default: return candidate.isKnown();
  }
}

// The system item may be met before or after the container list. Its first container is kept, and
// the comparison runs from both sides, doing nothing until both are known.
void QormCrossValidator::checkSDTICPEssenceContainer(const KLVKey& container) {
  if (systemItemEssenceContainer_ == KLVKey{}) {
    systemItemEssenceContainer_ = container;
    checkSystemItemContainer();
  } else if (container != systemItemEssenceContainer_) {
    klvutil::report_error(EssenceContainer, unexpectedSystemItemContainer, errorHandler_);
  }
}

void QormCrossValidator::checkSystemItemContainer() const {
  const auto& expected = file_.expectedEssenceContainers;
  if (expected.empty() || systemItemEssenceContainer_ == KLVKey{}) return;
  // A single expected container must be named itself; a picture with separate sound, for example,
  // calls for the multiple wrappings key.
  errorUnless(systemItemEssenceContainer_ == (expected.size() == 1 ? *expected.begin() : multipleWrappings),
              EssenceContainer, unexpectedSystemItemContainer);
}

void QormCrossValidator::checkMXFVersion(std::uint16_t version) {
  // Chosen before `agreesWithFirst` can store the version. Afterwards the field would no longer
  // tell a bad first value from a later contradiction.
  const auto* message = file_.mxfVersion != 0 ? "inconsistent MXF version" : "unexpected MXF version";
  errorUnless(agreesWithFirst(file_.mxfVersion, version), MXFVersion, message);
}

void QormCrossValidator::checkOperationalPattern(const KLVKey& pattern) {
  // While the picture is unknown, both patterns pass; once it is known, each fits only its own
  // side of the proxy divide.
  const bool ok = pattern == MXFEssenceLabels::kmProxyOperationalPattern
                      ? kinds().is(KMProxy) || !kinds().isKnown()
                      : pattern == MXFStandardKeys::op1aMultiTrack && !kinds().is(KMProxy);
  errorUnless(ok, OperationalPattern, "unsupported operationalPattern value");
}

void QormCrossValidator::checkBodySID(std::uint32_t sid) {
  errorUnless(agreesWithFirst(file_.bodySID, sid), BodySID, "unexpected bodySID value");
}

void QormCrossValidator::checkIndexSID(std::uint32_t sid) {
  errorUnless(agreesWithFirst(file_.indexSID, sid), IndexSID, "unexpected indexSID value");
}

void QormCrossValidator::checkEditRate(const MXFRational& rate) {
  checkRate(rate, "unexpected TimelineTrack.editRate value", "unsupported TimelineTrack.editRate value");
}

void QormCrossValidator::checkIndexEditRate(const MXFRational& rate) {
  constexpr auto unexpected = "unexpected indexEditRate value";
  const auto essence = kinds();
  if (!essence.isKnown()) {
    // The rate is not kept here, since it could be that of a proxy index, which is not the edit
    // rate of the track.
    errorUnless(isSupportedEditRate(rate) || isProxyIndexEditRate(rate), UnexpectedMetadataValue, unexpected);
  } else if (essence.is(KMProxy)) {
    errorUnless(isProxyIndexEditRate(rate), UnexpectedMetadataValue, unexpected);
  } else {
    checkRate(rate, unexpected, "unsupported indexEditRate value");
  }
}

void QormCrossValidator::checkRate(const MXFRational& rate, std::string_view differentMessage,
                                   std::string_view unsupportedMessage) {
  if (hasEditRate()) {
    errorUnless(rate == file_.editRate, UnexpectedMetadataValue, differentMessage);
  } else if (isSupportedEditRate(rate)) {
    // Unsupported rates are reported but not kept, so one bad statement does not turn later good
    // ones into errors.
    file_.editRate = rate;
  } else {
    klvutil::report_error(UnexpectedMetadataValue, unsupportedMessage, errorHandler_);
  }
}

bool QormCrossValidator::isSupportedEditRate(const MXFRational& rate) const {
  const auto essence = kinds();
  const auto& container = file_.essenceContainer;
  const auto isRateOf = [&](bool is625Line) { return rate == (is625Line ? fps25 : fps29_97); };
  if (essence.is(D10)) return isRateOf(is625LineD10EssenceContainer(container));
  if (essence.is(DV)) return isRateOf(is625LineDVEssenceContainer(container));
  if (essence.is(Uncompressed)) return isRateOf(isUncompressed625LineContainer(container));
  if (essence.is(KMProxy)) return util::contains(kmProxy, rate);
  if (essence.is(ProRes)) return true;
  // This list lacks 48 and 47.95, which the fallback below accepts for the remaining formats and
  // for an unknown picture.
  if (essence.isMPEGFamily() || essence.is(VC3)) return util::contains(highDefinition, rate);
  return util::contains(upTo60, rate);
}

bool QormCrossValidator::isProxyIndexEditRate(const MXFRational& rate) const {
  if (file_.editRate == fps25) return rate == proxyIndexRate625;
  if (file_.editRate == fps29_97 || file_.editRate == fps23_98) return rate == proxyIndexRate525;
  // Without one of the proxy's edit rates to go by, either index rate will do.
  return rate == proxyIndexRate625 || rate == proxyIndexRate525;
}

void QormCrossValidator::checkDropFrame(std::uint64_t startTimecode, std::int64_t origin, std::uint64_t duration,
                                        bool dropFrame) {
  // Nothing is remembered for later, so the edit rate has to be checked before the timecode.
  if (!hasEditRate()) return;
  std::uint8_t multiplier = 0;
  // Drop frame needs a timecode base of 30; at 25 frames per second the flag is an error, and user
  // stamps are stopped instead of being started on such a timecode.
  if (getTimecodeRateAndMultiplier(file_.editRate, multiplier) != 30 && dropFrame) {
    klvutil::report_error(UnexpectedMetadataValue, "invalid timecode drop frame rate", errorHandler_);
    file_.userStamps.stop();
  } else {
    file_.userStamps.start(file_.editRate, dropFrame, startTimecode, {origin, duration});
  }
}

void QormCrossValidator::errorUnless(bool ok, const MXFDiagnosticId& id, std::string_view message) const {
  if (!ok) klvutil::report_error(id, message, errorHandler_);
}

}  // namespace qorm
