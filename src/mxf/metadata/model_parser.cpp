/*
 * Turns primed sets into objects and links them while they arrive. Each new object is first
 * registered by its instance UID, which settles the references that waited for it; then its own
 * references are tried against the objects read so far, and those that fail wait in `pending_`.
 * The end of the metadata reports what is left over and delivers the objects without an owner.
 */
#include "mxf/metadata/model_parser.hpp"

#include <qorm/mxf/metadata/diagnostics.hpp>

#include "klv/report.hpp"

namespace qorm {

namespace Ids = MXFDiagnosticIds;

void MXFMetadataModelParser::startMetadata() {
  // `endMetadata` leaves these filled, so without clearing, objects of an earlier header metadata
  // would serve as targets and make UIDs look duplicate.
  roots_.clear();
  pending_.clear();
  objects_.clear();
  next_.startMetadata();
}

void MXFMetadataModelParser::endMetadata() {
  if (!pending_.empty()) warning(Ids::danglingReferences, "model has dangling references - ", pending_.begin()->first);
  // Has to run before the owned objects are erased, or the front could never have an owner.
  if (!roots_.empty() && roots_.front()->hasOwner()) {
    klvutil::report_error(Ids::firstObjectNotRoot, "first object is not model root", errorHandler_);
  }
  // An object may gain its owner after it was listed: if A is read first and B then refers to it
  // strongly, A leaves the list here and B stays.
  std::erase_if(roots_, [](const auto& object) { return object->hasOwner(); });
  if (roots_.size() > 1) warning(Ids::unreferencedObjects, "unreferenced objects - ", roots_[1]->getInstanceUID());
  if (!roots_.empty()) next_.model(roots_);
  next_.endMetadata();
}

bool MXFMetadataModelParser::wantsPrimedSet(const KLVKey& setKey) {
  if (factory_.canParse(setKey)) return true;
  klvutil::report_warning(Ids::darkMetadata, "unrecognized (dark) metadata - " + toString(setKey), errorHandler_);
  return false;
}

void MXFMetadataModelParser::primedSet(const MXFPrimedSet& set) {
  const auto [object, references] = factory_.parse(set);
  util::assert_true(object, "factory has created metadata object");
  registerObject(object);
  for (const auto& [uid, reference] : references) {
    const auto target = objects_.find(uid);
    if (target == objects_.end() || !tryResolve(*reference, target->second, Direction::backward)) {
      // A reference that its target refused waits as well. It is not tried again, because its UID
      // is already registered, and so it counts as dangling at the end.
      pending_.emplace(uid, reference);
    }
  }
}

void MXFMetadataModelParser::registerObject(const std::shared_ptr<MetadataRoot>& object) {
  const auto& uid = object->getInstanceUID();
  if (objects_.emplace(uid, object).second) {
    auto [waiting, end] = pending_.equal_range(uid);
    while (waiting != end) {
      waiting = tryResolve(*waiting->second, object, Direction::forward) ? pending_.erase(waiting) : std::next(waiting);
    }
  } else {
    // The first object keeps the UID for lookups; the later one can still become a root.
    error(Ids::duplicateInstanceUID, "duplicate MetadataRoot.instanceUID - ", uid);
  }
  // Checked after the waiting references were resolved, as one of them may just have taken
  // ownership.
  if (!object->hasOwner()) roots_.push_back(object);
}

bool MXFMetadataModelParser::tryResolve(dangling_ref_base& reference, const std::shared_ptr<MetadataRoot>& target,
                                        Direction direction) {
  const auto& uid = target->getInstanceUID();
  // Only strong references convey ownership, so others may point to an object that has an owner.
  if (reference.isStrong()) {
    if (target->hasOwner()) {
      error(Ids::referencedObjectOwned, "referenced object is already owned - ", uid);
      return false;
    }
    if (direction == Direction::backward) warning(Ids::backwardStrongReference, "backward strong reference - ", uid);
  }
  try {
    reference.resolve(target);
    return true;
  } catch (const util::assertion_failure& failure) {
    error(Ids::invalidReference, "invalid reference - ", uid, std::string(" - ") + failure.what());
    return false;
  }
}

void MXFMetadataModelParser::warning(const MXFDiagnosticId& id, const char* message, const MXFUID& uid) const {
  if (errorHandler_) errorHandler_->warning(id, message + toString(uid));
}

void MXFMetadataModelParser::error(const MXFDiagnosticId& id, const char* message, const MXFUID& uid,
                                   const std::string& detail) const {
  if (errorHandler_) errorHandler_->error(id, message + toString(uid) + detail);
}

}  // namespace qorm
