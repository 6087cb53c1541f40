/*
 * Combines the metadata model factories that reading uses by default into one registry, and hands
 * it out behind the general factory interface.
 */
#include <qorm/mxf/descriptors/factories.hpp>
#include <qorm/mxf/dm/factories.hpp>
#include <qorm/mxf/metadata/sets/factories.hpp>
#include <qorm/product/api/default_factory.hpp>

namespace qorm {
namespace {

struct QormMetadataFactory final : MXFMetadataFactoryRegistry {
  QormMetadataFactory()
      : MXFMetadataFactoryRegistry(
            makeFactories<MXFFormatMetadataModelFactory, MXFAES3MetadataModelFactory, MXFMPEGMetadataModelFactory,
                          MXFVBIANCMetadataModelFactory, MXFTextBasedDMModelFactory, MXFAMWAMetadataModelFactory,
                          MXFBrevanTQWLModelFactory, MXFBrevanTQWLPrivateModelFactory,
                          MP4BrevanMetadataModelFactory>()) {}
};

}  // namespace

// Makes a new registry on each call. `ReaderChain::metadata` asks for one when its settings bring
// no factory.
std::shared_ptr<MXFMetadataModelFactory> createQormDefaultMetadataFactory() {
  return std::make_shared<QormMetadataFactory>();
}

}  // namespace qorm
