/*
 * Forms the top of the metadata tree. A `Preface` owns the identifications and one
 * `ContentStorage`, which in turn owns the packages and the essence container data. Links across
 * the tree own nothing: the primary package is a weak reference, and essence container data names
 * its package by UMID.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <qorm/mxf/metadata/sets/package.hpp>
#include <qorm/util/timestamp.hpp>
#include <qorm/util/umid.hpp>
#include <qorm/util/version.hpp>

namespace qorm {

/// Names a program that wrote or changed the file.
class QORM_EXPORT Identification : public MetadataObject {
  // A set's GenerationUID refers to the ThisGenerationUID of one of these, by value.
  QORM_SET_CLASS(Identification)

  QORM_REQUIRED(MXFUID, ThisGenerationUID, thisGenerationUID)
  QORM_REQUIRED(std::wstring, CompanyName, companyName)
  QORM_REQUIRED(std::wstring, ProductName, productName)
  QORM_OPTIONAL(MXFProductVersion, ProductVersion, productVersion)
  QORM_REQUIRED(std::wstring, VersionString, versionString)
  QORM_REQUIRED(MXFUID, ProductUID, productUID, MXFUID::zero())
  QORM_REQUIRED(MXFTimestamp, ModificationDate, modificationDate)
  QORM_OPTIONAL(MXFProductVersion, ToolkitVersion, toolkitVersion)
  QORM_OPTIONAL(std::wstring, Platform, platform)
};

/// Links a package to its essence container and index table.
class QORM_EXPORT EssenceContainerData : public MetadataObject {
  // LinkedPackageUID is a copied value, so giving the package another PackageUID means changing it
  // here too.
  QORM_SET_CLASS(EssenceContainerData)

  QORM_REQUIRED(UMID, LinkedPackageUID, linkedPackageUID)
  QORM_OPTIONAL(std::uint32_t, IndexSID, indexSID)
  QORM_REQUIRED(std::uint32_t, BodySID, bodySID)
  QORM_OPTIONAL(bool, PrecedingIndexTable, precedingIndexTable)
  QORM_OPTIONAL(bool, SingularPartitionUsage, singularPartitionUsage)
  QORM_OPTIONAL(bool, FollowingIndexTable, followingIndexTable)
  QORM_OPTIONAL(bool, Sparse, sparse)
};

/// Holds the packages.
class QORM_EXPORT ContentStorage : public MetadataObject {
  // Packages are present even when empty, whereas the essence container data is absent until its
  // first insertion. Its singular name ends in `Item` because the property's name has no distinct
  // plural.
  QORM_SET_CLASS(ContentStorage)

  QORM_STRONG_REFERENCES(GenericPackage, Package, packages, package)
  QORM_OPTIONAL_STRONG_REFERENCES(EssenceContainerData, EssenceContainerData, EssenceContainerData,
                                  essenceContainerData, essenceContainerDataItem)
};

/// The root of the header metadata.
class QORM_EXPORT Preface : public MetadataObject {
  // Version keeps the major number in the high byte and the minor in the low one, so a new preface
  // starts at 1.2. EssenceContainers and DMSchemes are plain lists of labels, held apart from the
  // descriptors and frameworks they summarise.
  QORM_SET_CLASS(Preface)

  QORM_REQUIRED(MXFTimestamp, LastModifiedDate, lastModifiedDate)
  QORM_REQUIRED(std::uint16_t, Version, version, 0x0102)  ///< Of SMPTE ST 377-1: 0103h is 1.3.
  QORM_OPTIONAL(std::uint32_t, ObjectModelVersion, objectModelVersion)
  QORM_WEAK_REFERENCE(GenericPackage, PrimaryPackage, primaryPackage)
  QORM_STRONG_REFERENCES(Identification, Identification, identifications, identification)
  QORM_STRONG_REFERENCE(ContentStorage, ContentStorage, contentStorage)
  QORM_REQUIRED(KLVKey, OperationalPattern, operationalPattern)
  QORM_REQUIRED(std::vector<KLVKey>, EssenceContainers, essenceContainers)
  QORM_REQUIRED(std::vector<KLVKey>, DMSchemes, dmSchemes)
  QORM_OPTIONAL(bool, RIPPresent, ripPresent)
};

}  // namespace qorm
