/*
 * Ties the descriptor, locator and sub-descriptor sets to their keys, pairing each listed property
 * with the UL it is stored under. Base types such as GenericDescriptorFactory and
 * FileDescriptorFactory hold the rows common to several descriptors, and the concrete ones list
 * what is particular to them. A row here does not imply a static tag: several of these properties
 * are not in the standard primer, so their tags have to come from elsewhere.
 */
#include <qorm/mxf/metadata/keys.hpp>
#include <qorm/mxf/metadata/sets/factories.hpp>

namespace qorm {

namespace Keys = MXFStandardKeys;

// Locators share no properties at this level, so the abstract type contributes its set key alone.
GenericLocatorFactory::GenericLocatorFactory() : AbstractSetFactory(Keys::GenericLocator::setKey) {}

NetworkLocatorFactory::NetworkLocatorFactory()
    : SetFactory(Keys::NetworkLocator::setKey, {{Set::urlString, Keys::NetworkLocator::urlString}}) {}

TextLocatorFactory::TextLocatorFactory()
    : SetFactory(Keys::TextLocator::setKey, {{Set::locatorName, Keys::TextLocator::locatorName}}) {}

SubDescriptorFactory::SubDescriptorFactory() : AbstractSetFactory(Keys::SubDescriptor::setKey) {}

// With no rows of its own, the set is told apart by its key alone.
ContainerConstraintsSubDescriptorFactory::ContainerConstraintsSubDescriptorFactory()
    : SetFactory(Keys::ContainerConstraintsSubDescriptor::setKey) {}

// genericSubDescriptors is a different property from the subDescriptors of
// MultipleDescriptorFactory and has its own key. It has no standard primer entry, whereas locators
// has one.
GenericDescriptorFactory::GenericDescriptorFactory()
    : AbstractSetFactory(Keys::GenericDescriptor::setKey,
                         {{Set::locators, Keys::GenericDescriptor::locators},
                          {Set::genericSubDescriptors, Keys::GenericDescriptor::genericSubDescriptors}}) {}

FileDescriptorFactory::FileDescriptorFactory()
    : AbstractSetFactory(Keys::FileDescriptor::setKey,
                         {{Set::linkedTrackID, Keys::FileDescriptor::linkedTrackID},
                          {Set::sampleRate, Keys::FileDescriptor::sampleRate},
                          {Set::containerDuration, Keys::FileDescriptor::containerDuration},
                          {Set::essenceContainer, Keys::FileDescriptor::essenceContainer},
                          {Set::codec, Keys::FileDescriptor::codec}}) {}

// audioSamplingRate is not the sampleRate bound in FileDescriptorFactory. The two have separate
// keys, so setting one leaves the other as it was.
SoundDescriptorFactory::SoundDescriptorFactory()
    : SetFactory(Keys::SoundDescriptor::setKey,
                 {{Set::audioSamplingRate, Keys::SoundDescriptor::audioSamplingRate},
                  {Set::locked, Keys::SoundDescriptor::locked},
                  {Set::audioReferenceLevel, Keys::SoundDescriptor::audioReferenceLevel},
                  {Set::electroSpatialFormulation, Keys::SoundDescriptor::electroSpatialFormulation},
                  {Set::channelCount, Keys::SoundDescriptor::channelCount},
                  {Set::quantizationBits, Keys::SoundDescriptor::quantizationBits},
                  {Set::dialNorm, Keys::SoundDescriptor::dialNorm},
                  {Set::soundEssenceCompression, Keys::SoundDescriptor::soundEssenceCompression}}) {}

DataDescriptorFactory::DataDescriptorFactory()
    : SetFactory(Keys::DataDescriptor::setKey, {{Set::dataEssenceCoding, Keys::DataDescriptor::dataEssenceCoding}}) {}

MultipleDescriptorFactory::MultipleDescriptorFactory()
    : SetFactory(Keys::MultipleDescriptor::setKey, {{Set::subDescriptors, Keys::MultipleDescriptor::subDescriptors}}) {}

// None of these fourteen properties is in the standard primer, so writing a label set takes a
// primer with more than the static tags. Being a SetFactory, this type is registered itself,
// beside the three more specific labels below.
MCALabelSubDescriptorFactory::MCALabelSubDescriptorFactory()
    : SetFactory(Keys::MCALabelSubDescriptor::setKey,
                 {{Set::labelDictionaryID, Keys::MCALabelSubDescriptor::labelDictionaryID},
                  {Set::linkID, Keys::MCALabelSubDescriptor::linkID},
                  {Set::tagSymbol, Keys::MCALabelSubDescriptor::tagSymbol},
                  {Set::tagName, Keys::MCALabelSubDescriptor::tagName},
                  {Set::channelID, Keys::MCALabelSubDescriptor::channelID},
                  {Set::spokenLanguage, Keys::MCALabelSubDescriptor::spokenLanguage},
                  {Set::title, Keys::MCALabelSubDescriptor::title},
                  {Set::titleVersion, Keys::MCALabelSubDescriptor::titleVersion},
                  {Set::titleSubVersion, Keys::MCALabelSubDescriptor::titleSubVersion},
                  {Set::episode, Keys::MCALabelSubDescriptor::episode},
                  {Set::partitionKind, Keys::MCALabelSubDescriptor::partitionKind},
                  {Set::partitionNumber, Keys::MCALabelSubDescriptor::partitionNumber},
                  {Set::audioContentKind, Keys::MCALabelSubDescriptor::audioContentKind},
                  {Set::audioElementKind, Keys::MCALabelSubDescriptor::audioElementKind}}) {}

// Adds the one property that a channel label has beyond the common label rows in
// MCALabelSubDescriptorFactory.
AudioChannelLabelSubDescriptorFactory::AudioChannelLabelSubDescriptorFactory()
    : SetFactory(Keys::AudioChannelLabelSubDescriptor::setKey,
                 {{Set::soundfieldGroup, Keys::AudioChannelLabelSubDescriptor::soundfieldGroup}}) {}

// One level above the channel labels: those refer to a soundfield group, and a soundfield group
// refers to the groups that contain it.
SoundfieldGroupLabelSubDescriptorFactory::SoundfieldGroupLabelSubDescriptorFactory()
    : SetFactory(Keys::SoundfieldGroupLabelSubDescriptor::setKey,
                 {{Set::groupOfSoundfieldGroups, Keys::SoundfieldGroupLabelSubDescriptor::groupOfSoundfieldGroups}}) {}

// Top of the label levels, with no higher group to refer to, so the table is empty.
GroupOfSoundfieldGroupsLabelSubDescriptorFactory::GroupOfSoundfieldGroupsLabelSubDescriptorFactory()
    : SetFactory(Keys::GroupOfSoundfieldGroupsLabelSubDescriptor::setKey) {}

}  // namespace qorm
