/*
 * Ties the text-based sets to their coded form: each factory gives its base class a set key and
 * the rows that link members to property labels, and the last class gathers the five factories
 * into one registry. A wrong byte in a label makes the property unknown under its true label.
 */
#include <qorm/mxf/dm/factories.hpp>

namespace qorm {

TextBasedObjectFactory::TextBasedObjectFactory()
    : SetFactory("06.0E.2B.34.02.53.01.01.0D.01.04.01.04.03.01.00"_ul,
                 {{Set::textBasedMetadataPayloadSchemeID, 0, "06.0E.2B.34.01.01.01.0D.04.06.08.06.00.00.00.00"_ul},
                  {Set::textMIMEMediaType, 0, "06.0E.2B.34.01.01.01.0D.04.09.02.02.00.00.00.00"_ul},
                  {Set::textLanguageCode, 0, "06.0E.2B.34.01.01.01.0D.03.01.01.02.02.14.00.00"_ul},
                  {Set::textDataDescription, 0, "06.0E.2B.34.01.01.01.0D.03.02.01.06.03.02.00.00"_ul}}) {}

// Lists only what this class adds. The properties shared by the text sets stand in
// `TextBasedObjectFactory`.
GenericStreamTextBasedSetFactory::GenericStreamTextBasedSetFactory()
    : SetFactory("06.0E.2B.34.02.53.01.01.0D.01.04.01.04.02.01.00"_ul,
                 {{Set::genericStreamSID, 0, "06.0E.2B.34.01.01.01.0D.01.03.04.08.00.00.00.00"_ul}}) {}

UTF8TextBasedSetFactory::UTF8TextBasedSetFactory()
    : SetFactory("06.0E.2B.34.02.53.01.01.0D.01.04.01.04.02.02.00"_ul,
                 {{Set::utf8TextData, 0, "06.0E.2B.34.01.01.01.0D.03.01.02.20.03.01.00.00"_ul}}) {}

UTF16TextBasedSetFactory::UTF16TextBasedSetFactory()
    : SetFactory("06.0E.2B.34.02.53.01.01.0D.01.04.01.04.02.03.00"_ul,
                 {{Set::utf16TextData, 0, "06.0E.2B.34.01.01.01.0D.03.01.02.20.03.02.00.00"_ul}}) {}

// The framework holds no text itself, only the object that does.
TextBasedDMFrameworkFactory::TextBasedDMFrameworkFactory()
    : SetFactory("06.0E.2B.34.02.53.01.01.0D.01.04.01.04.01.01.00"_ul,
                 {{Set::textBasedObject, 0, "06.0E.2B.34.01.01.01.0D.06.01.01.04.05.41.01.00"_ul}}) {}

// A factory added above must be named here too, or this registry does not include it.
MXFTextBasedDMModelFactory::MXFTextBasedDMModelFactory()
    : MXFMetadataFactoryRegistry(
          makeFactories<TextBasedDMFrameworkFactory, TextBasedObjectFactory, GenericStreamTextBasedSetFactory,
                        UTF8TextBasedSetFactory, UTF16TextBasedSetFactory>()) {}

}  // namespace qorm
