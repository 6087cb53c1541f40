#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <qorm/mxf/metadata/sets/descriptor.hpp>

namespace qorm {

/// A multichannel audio label (SMPTE ST 377-4).
class QORM_EXPORT MCALabelSubDescriptor : public SubDescriptor {
  QORM_SET_CLASS(MCALabelSubDescriptor)

  QORM_REQUIRED(KLVKey, LabelDictionaryID, labelDictionaryID)
  QORM_REQUIRED(MXFUID, LinkID, linkID)
  QORM_REQUIRED(std::wstring, TagSymbol, tagSymbol)
  QORM_OPTIONAL(std::wstring, TagName, tagName)
  QORM_OPTIONAL(std::uint32_t, ChannelID, channelID)
  QORM_OPTIONAL(std::string, SpokenLanguage, spokenLanguage)  ///< An RFC 5646 tag.
  QORM_OPTIONAL(std::wstring, Title, title)
  QORM_OPTIONAL(std::wstring, TitleVersion, titleVersion)
  QORM_OPTIONAL(std::wstring, TitleSubVersion, titleSubVersion)
  QORM_OPTIONAL(std::wstring, Episode, episode)
  QORM_OPTIONAL(std::wstring, PartitionKind, partitionKind)
  QORM_OPTIONAL(std::wstring, PartitionNumber, partitionNumber)
  QORM_OPTIONAL(std::wstring, AudioContentKind, audioContentKind)
  QORM_OPTIONAL(std::wstring, AudioElementKind, audioElementKind)
};

/// The label of one channel.
class QORM_EXPORT AudioChannelLabelSubDescriptor : public MCALabelSubDescriptor {
  QORM_SET_CLASS(AudioChannelLabelSubDescriptor)

  QORM_OPTIONAL(MXFUID, SoundfieldGroup, soundfieldGroup)  ///< A link ID; nothing resolves it.
};

/// The label of channels that are played together.
class QORM_EXPORT SoundfieldGroupLabelSubDescriptor : public MCALabelSubDescriptor {
  QORM_SET_CLASS(SoundfieldGroupLabelSubDescriptor)

  QORM_OPTIONAL(std::vector<MXFUID>, GroupOfSoundfieldGroups, groupOfSoundfieldGroups)  ///< Link IDs.
};

/// The label of soundfield groups that are transmitted together.
class QORM_EXPORT GroupOfSoundfieldGroupsLabelSubDescriptor : public MCALabelSubDescriptor {
  QORM_SET_CLASS(GroupOfSoundfieldGroupsLabelSubDescriptor)
};

}  // namespace qorm
