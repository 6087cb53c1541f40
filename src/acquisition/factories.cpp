/*
 * Guards the generic metadata factory code so that it handles acquisition objects only, and
 * registers the four factories that the acquisition coder and parser look up. Both overrides check
 * the object's class, then leave the work to `MetadataRootFactory`.
 */
#include <qorm/acquisition/factories.hpp>
#include <qorm/mxf/metadata/keys.hpp>

namespace qorm {
namespace {

// A null pointer fails too, since the cast then yields null.
void checkClass(const MetadataRoot* object) {
  util::assert_true(dynamic_cast<const AcquisitionMetadataObject*>(object), "object is a AcquisitionMetadataObject");
}

}  // namespace

void AcquisitionMetadataObjectFactory::parseProperties(const MXFPropertyMap& properties,
                                                       const std::shared_ptr<MetadataRoot>& object,
                                                       DanglingReferences& references) {
  checkClass(object.get());
  MetadataRootFactory::parseProperties(properties, object, references);
}

void AcquisitionMetadataObjectFactory::codeProperties(const std::shared_ptr<const MetadataRoot>& object,
                                                      MXFPropertyMap& properties, MetadataChildren& children) {
  checkClass(object.get());
  MetadataRootFactory::codeProperties(object, properties, children);
}

// The instance UID comes first, then the rows in table order. The user-defined factory extends
// this list with its private items.
std::vector<KLVKey> AcquisitionMetadataObjectFactory::getItemOrder(const std::vector<PropertyRow>& rows) {
  std::vector labels{MXFStandardKeys::MetadataRoot::instanceUID.ul};
  for (const auto& row : rows) labels.push_back(row.entry().ul);
  return labels;
}

MXFAcquisitionMetadataModelFactory::MXFAcquisitionMetadataModelFactory()
    : MXFMetadataFactoryRegistry(makeFactories<LensUnitMetadataFactory, CameraUnitMetadataFactory,
                                               ExifGPSMetadataFactory, UserDefinedAcquisitionMetadataFactory>()) {}

}  // namespace qorm
