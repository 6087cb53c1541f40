#pragma once

#include <cstdint>
#include <string>

#include <qorm/mxf/metadata/sets/event.hpp>

namespace qorm {

/// Tells what kind of text a derived set carries (SMPTE RP 2057).
class QORM_EXPORT TextBasedObject : public DescriptiveMetadataObject {
  QORM_SET_CLASS(TextBasedObject)

  QORM_REQUIRED(KLVKey, TextBasedMetadataPayloadSchemeID, textBasedMetadataPayloadSchemeID)
  QORM_REQUIRED(std::wstring, TextMIMEMediaType, textMIMEMediaType)
  QORM_REQUIRED(std::wstring, TextLanguageCode, textLanguageCode)
  QORM_OPTIONAL(std::wstring, TextDataDescription, textDataDescription)
};

/// Text that lies in a generic stream partition.
class QORM_EXPORT GenericStreamTextBasedSet : public TextBasedObject {
  QORM_SET_CLASS(GenericStreamTextBasedSet)

  QORM_REQUIRED(std::uint32_t, GenericStreamSID, genericStreamSID)
};

/// Text as the bytes that stand in the file: nothing checks that they are UTF-8.
class QORM_EXPORT UTF8TextBasedSet : public TextBasedObject {
  QORM_SET_CLASS(UTF8TextBasedSet)

  QORM_REQUIRED(std::string, UTF8TextData, utf8TextData)
};

/// Text that is stored as UTF-16.
class QORM_EXPORT UTF16TextBasedSet : public TextBasedObject {
  QORM_SET_CLASS(UTF16TextBasedSet)

  QORM_REQUIRED(std::wstring, UTF16TextData, utf16TextData)
};

/// Places one text on a descriptive metadata track.
class QORM_EXPORT TextBasedDMFramework : public DescriptiveMetadataFramework {
  QORM_SET_CLASS(TextBasedDMFramework)

  QORM_STRONG_REFERENCE(TextBasedObject, TextBasedObject, textBasedObject)
};

}  // namespace qorm
