#include <qorm/mxf/descriptors/factories.hpp>

namespace qorm {

VBIDataDescriptorFactory::VBIDataDescriptorFactory()
    : SetFactory("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.5B.00"_ul) {}

ANCDataDescriptorFactory::ANCDataDescriptorFactory()
    : SetFactory("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.5C.00"_ul) {}

MXFVBIANCMetadataModelFactory::MXFVBIANCMetadataModelFactory()
    : MXFMetadataFactoryRegistry(makeFactories<VBIDataDescriptorFactory, ANCDataDescriptorFactory>()) {}

}  // namespace qorm
