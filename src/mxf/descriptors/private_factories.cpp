#include <qorm/mxf/descriptors/factories.hpp>

namespace qorm {

BrevanLookControlSubDescriptorFactory::BrevanLookControlSubDescriptorFactory()
    : SetFactory("06.0E.2B.34.02.13.01.01.0E.06.0C.02.01.02.02.42"_ul,
                 {{Set::numberOfLUTs, 0xFE00, "06.0E.2B.34.01.01.01.06.0E.06.05.31.40.01.01.01"_ul},
                  {Set::lutData1, 0xFE01, "06.0E.2B.34.01.01.01.06.0E.06.05.31.40.01.01.11"_ul},
                  {Set::lutData2, 0xFE02, "06.0E.2B.34.01.01.01.06.0E.06.05.31.40.01.01.12"_ul},
                  {Set::lutData3, 0xFE03, "06.0E.2B.34.01.01.01.06.0E.06.05.31.40.01.01.13"_ul},
                  {Set::lutData4, 0xFE04, "06.0E.2B.34.01.01.01.06.0E.06.05.31.40.01.01.14"_ul},
                  {Set::lutData5, 0xFE05, "06.0E.2B.34.01.01.01.06.0E.06.05.31.40.01.01.15"_ul},
                  {Set::lutData6, 0xFE06, "06.0E.2B.34.01.01.01.06.0E.06.05.31.40.01.01.16"_ul},
                  {Set::lutData7, 0xFE07, "06.0E.2B.34.01.01.01.06.0E.06.05.31.40.01.01.17"_ul},
                  {Set::lutData8, 0xFE08, "06.0E.2B.34.01.01.01.06.0E.06.05.31.40.01.01.18"_ul}}) {}

BrevanCamProfileSubDescriptorFactory::BrevanCamProfileSubDescriptorFactory()
    : SetFactory("06.0E.2B.34.02.53.01.01.0E.06.0C.02.01.02.02.41"_ul,
                 {{Set::numberOfLensProfileInformation, 0xFF00, "06.0E.2B.34.01.01.01.06.0E.06.04.20.02.03.03.01"_ul},
                  {Set::lensProfileInformation1, 0xFF01, "06.0E.2B.34.01.01.01.06.0E.06.04.20.02.03.03.11"_ul},
                  {Set::lensProfileInformation2, 0xFF02, "06.0E.2B.34.01.01.01.06.0E.06.04.20.02.03.03.12"_ul},
                  {Set::lensProfileInformation3, 0xFF03, "06.0E.2B.34.01.01.01.06.0E.06.04.20.02.03.03.13"_ul},
                  {Set::lensProfileInformation4, 0xFF04, "06.0E.2B.34.01.01.01.06.0E.06.04.20.02.03.03.14"_ul},
                  {Set::lensProfileInformation5, 0xFF05, "06.0E.2B.34.01.01.01.06.0E.06.04.20.02.03.03.15"_ul},
                  {Set::lensProfileInformation6, 0xFF06, "06.0E.2B.34.01.01.01.06.0E.06.04.20.02.03.03.16"_ul},
                  {Set::lensProfileInformation7, 0xFF07, "06.0E.2B.34.01.01.01.06.0E.06.04.20.02.03.03.17"_ul},
                  {Set::lensProfileInformation8, 0xFF08, "06.0E.2B.34.01.01.01.06.0E.06.04.20.02.03.03.18"_ul}}) {}

MXFBrevanTQWLModelFactory::MXFBrevanTQWLModelFactory()
    : MXFMetadataFactoryRegistry(makeFactories<BrevanLookControlSubDescriptorFactory>()) {}

MXFBrevanTQWLPrivateModelFactory::MXFBrevanTQWLPrivateModelFactory()
    : MXFMetadataFactoryRegistry(makeFactories<BrevanCamProfileSubDescriptorFactory>()) {}

MP4VideoSubDescriptorFactory::MP4VideoSubDescriptorFactory()
    : SetFactory("06.0E.2B.34.01.01.01.0E.0F.6F.EE.15.87.00.00.00"_ul,
                 {{Set::lengthSize, 0, "06.0E.2B.34.01.01.01.0E.0F.6F.EE.15.87.00.00.01"_ul},
                  {Set::parameterSets, 0, "06.0E.2B.34.01.01.01.0E.0F.6F.EE.15.87.00.00.02"_ul}}) {}

MP4BrevanMetadataModelFactory::MP4BrevanMetadataModelFactory()
    : MXFMetadataFactoryRegistry(makeFactories<MP4VideoSubDescriptorFactory>()) {}

}  // namespace qorm
