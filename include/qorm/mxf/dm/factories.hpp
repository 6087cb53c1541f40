#pragma once

// The factories of the descriptive metadata sets, and one registry for each scheme.

#include <qorm/mxf/dm/as11_sets.hpp>
#include <qorm/mxf/dm/text_based_sets.hpp>
#include <qorm/mxf/metadata/sets/factories.hpp>

namespace qorm {

struct QORM_EXPORT AS11CoreFrameworkFactory : SetFactory<AS11CoreFramework, DescriptiveMetadataFrameworkFactory> {
  AS11CoreFrameworkFactory();
};

struct QORM_EXPORT AS11UKDPPFrameworkFactory : SetFactory<AS11UKDPPFramework, DescriptiveMetadataFrameworkFactory> {
  AS11UKDPPFrameworkFactory();
};

struct QORM_EXPORT DMSegmentationFrameworkFactory
    : SetFactory<DMSegmentationFramework, DescriptiveMetadataFrameworkFactory> {
  DMSegmentationFrameworkFactory();
};

struct QORM_EXPORT AS11SegmentationFrameworkFactory
    : SetFactory<AS11SegmentationFramework, DMSegmentationFrameworkFactory> {
  AS11SegmentationFrameworkFactory();
};

struct QORM_EXPORT MXFAMWAMetadataModelFactory : MXFMetadataFactoryRegistry {
  MXFAMWAMetadataModelFactory();
};

struct QORM_EXPORT TextBasedObjectFactory : SetFactory<TextBasedObject, DescriptiveMetadataObjectFactory> {
  TextBasedObjectFactory();
};

struct QORM_EXPORT GenericStreamTextBasedSetFactory : SetFactory<GenericStreamTextBasedSet, TextBasedObjectFactory> {
  GenericStreamTextBasedSetFactory();
  bool allowBERLengths() override { return true; }
};

struct QORM_EXPORT UTF8TextBasedSetFactory : SetFactory<UTF8TextBasedSet, TextBasedObjectFactory> {
  UTF8TextBasedSetFactory();
  bool allowBERLengths() override { return true; }
};

struct QORM_EXPORT UTF16TextBasedSetFactory : SetFactory<UTF16TextBasedSet, TextBasedObjectFactory> {
  UTF16TextBasedSetFactory();
  bool allowBERLengths() override { return true; }
};

struct QORM_EXPORT TextBasedDMFrameworkFactory : SetFactory<TextBasedDMFramework, DescriptiveMetadataFrameworkFactory> {
  TextBasedDMFrameworkFactory();
};

struct QORM_EXPORT MXFTextBasedDMModelFactory : MXFMetadataFactoryRegistry {
  MXFTextBasedDMModelFactory();
};

}  // namespace qorm
