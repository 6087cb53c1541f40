#pragma once

#include <string>

#include <qorm/mxf/metadata/sets/descriptor.hpp>
#include <qorm/mxf/metadata/sets/track.hpp>
#include <qorm/util/timestamp.hpp>
#include <qorm/util/umid.hpp>

namespace qorm {

/// Tracks that share a timeline. A new package has a new UMID and the present time.
class QORM_EXPORT GenericPackage : public MetadataObject {
  QORM_ABSTRACT_SET_CLASS(GenericPackage)

  QORM_REQUIRED(UMID, PackageUID, packageUID)
  QORM_OPTIONAL(std::wstring, Name, name)
  QORM_REQUIRED(MXFTimestamp, PackageCreationDate, packageCreationDate)
  QORM_REQUIRED(MXFTimestamp, PackageModifiedDate, packageModifiedDate)
  QORM_STRONG_REFERENCES(Track, Track, tracks, track)
};

/// The timeline that the file plays.
class QORM_EXPORT MaterialPackage : public GenericPackage {
  QORM_SET_CLASS(MaterialPackage)
};

/// The essence in the file, or a source that it came from.
class QORM_EXPORT SourcePackage : public GenericPackage {
  QORM_SET_CLASS(SourcePackage)

  QORM_STRONG_REFERENCE(GenericDescriptor, Descriptor, descriptor)
};

}  // namespace qorm
