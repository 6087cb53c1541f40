/*
 * Maps the top of the metadata tree to its keys: the preface, the identifications, the content
 * storage and the essence container data. The constructors supply the tables, and
 * ContentStorageFactory also overrides coding, to choose whether packages or essence container
 * data come first. Row order matters there, since rows holding strong references append to the
 * shared child list as they are coded.
 */
#include <qorm/mxf/metadata/keys.hpp>
#include <qorm/mxf/metadata/sets/factories.hpp>

namespace qorm {

namespace Keys = MXFStandardKeys;

// generationUID refers to the Identification whose thisGenerationUID has the same value. The two
// are separate properties with separate keys.
MetadataObjectFactory::MetadataObjectFactory()
    : AbstractSetFactory(Keys::MetadataObject::setKey, {{Set::generationUID, Keys::MetadataObject::generationUID}}) {}

IdentificationFactory::IdentificationFactory()
    : SetFactory(Keys::Identification::setKey, {{Set::thisGenerationUID, Keys::Identification::thisGenerationUID},
                                                {Set::companyName, Keys::Identification::companyName},
                                                {Set::productName, Keys::Identification::productName},
                                                {Set::productVersion, Keys::Identification::productVersion},
                                                {Set::versionString, Keys::Identification::versionString},
                                                {Set::productUID, Keys::Identification::productUID},
                                                {Set::modificationDate, Keys::Identification::modificationDate},
                                                {Set::toolkitVersion, Keys::Identification::toolkitVersion},
                                                {Set::platform, Keys::Identification::platform}}) {}

// The linked package and the two stream IDs have standard primer entries. The four rows after them
// do not, so their tags have to come from another primer.
EssenceContainerDataFactory::EssenceContainerDataFactory()
    : SetFactory(Keys::EssenceContainerData::setKey,
                 {{Set::linkedPackageUID, Keys::EssenceContainerData::linkedPackageUID},
                  {Set::indexSID, Keys::EssenceContainerData::indexSID},
                  {Set::bodySID, Keys::EssenceContainerData::bodySID},
                  {Set::precedingIndexTable, Keys::EssenceContainerData::precedingIndexTable},
                  {Set::singularPartitionUsage, Keys::EssenceContainerData::singularPartitionUsage},
                  {Set::followingIndexTable, Keys::EssenceContainerData::followingIndexTable},
                  {Set::sparse, Keys::EssenceContainerData::sparse}}) {}

// The table lists packages first, and codeProperties depends on that when it produces the opposite
// order.
ContentStorageFactory::ContentStorageFactory(bool essenceContainerDataFirst)
    : SetFactory(Keys::ContentStorage::setKey,
                 {{Set::packages, Keys::ContentStorage::packages},
                  {Set::essenceContainerData, Keys::ContentStorage::essenceContainerData}}),
      essenceContainerDataFirst_(essenceContainerDataFirst) {}

void ContentStorageFactory::codeProperties(const std::shared_ptr<const MetadataRoot>& object,
                                           MXFPropertyMap& properties, MetadataChildren& children) {
  if (!essenceContainerDataFirst_) return SetFactory::codeProperties(object, properties, children);
  // The base properties still go first, unlike in SourcePackageFactory, where the set's own row
  // precedes them.
  codeBaseProperties(object, properties, children);
  // Walking the table backwards turns packages, essenceContainerData into essenceContainerData,
  // packages. A row added at the end of the table would be coded before both.
  for (auto row = rows().rbegin(); row != rows().rend(); ++row) row->code(*object, properties, children);
}

// Nine of the ten rows have standard primer entries; ripPresent has none.
PrefaceFactory::PrefaceFactory()
    : SetFactory(Keys::Preface::setKey, {{Set::lastModifiedDate, Keys::Preface::lastModifiedDate},
                                         {Set::version, Keys::Preface::version},
                                         {Set::objectModelVersion, Keys::Preface::objectModelVersion},
                                         {Set::primaryPackage, Keys::Preface::primaryPackage},
                                         {Set::identifications, Keys::Preface::identifications},
                                         {Set::contentStorage, Keys::Preface::contentStorage},
                                         {Set::operationalPattern, Keys::Preface::operationalPattern},
                                         {Set::essenceContainers, Keys::Preface::essenceContainers},
                                         {Set::dmSchemes, Keys::Preface::dmSchemes},
                                         {Set::ripPresent, Keys::Preface::ripPresent}}) {}

}  // namespace qorm
