#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include <qorm/acquisition/camera_unit.hpp>
#include <qorm/acquisition/exif_gps.hpp>
#include <qorm/acquisition/lens_unit.hpp>
#include <qorm/acquisition/user_defined.hpp>
#include <qorm/mxf/metadata/model_factory.hpp>
#include <qorm/mxf/metadata/set_factory.hpp>

namespace qorm {

/// The base of the acquisition set factories. Their sets have no primer pack, so every tag is static.
class QORM_EXPORT AcquisitionMetadataObjectFactory : public MetadataRootFactory {
 public:
  using MetadataRootFactory::getType;

  const std::type_info& getType() const override { return typeid(AcquisitionMetadataObject); }
  void parseProperties(const MXFPropertyMap& properties, const std::shared_ptr<MetadataRoot>& object,
                       DanglingReferences& references) override;
  void codeProperties(const std::shared_ptr<const MetadataRoot>& object, MXFPropertyMap& properties,
                      MetadataChildren& children) override;

  /// Codes only what the class declares: neither instance UID nor dark properties. This base declares nothing.
  virtual void codeItems(const AcquisitionMetadataObject&, MXFPropertyMap&) const {}

 protected:
  /// The label of the instance UID, then those of `rows`.
  static std::vector<KLVKey> getItemOrder(const std::vector<PropertyRow>& rows);
};

/// A set factory whose items are written in the order of its rows.
template <class SetClass>
class QORM_EXPORT AcquisitionSetFactory : public SetFactory<SetClass, AcquisitionMetadataObjectFactory> {
  using Base = SetFactory<SetClass, AcquisitionMetadataObjectFactory>;

 public:
  void codeProperties(const std::shared_ptr<const MetadataRoot>& object, MXFPropertyMap& properties,
                      MetadataChildren& children) override {
    Base::codeProperties(object, properties, children);
    properties[MXFPseudoPropertyKeys::propertyOrderHint] = getOrderHint(static_cast<const SetClass&>(*object));
  }

  void codeItems(const AcquisitionMetadataObject& object, MXFPropertyMap& properties) const override {
    Base::checkClass(&object);
    MetadataChildren none;
    for (const auto& row : this->rows()) row.code(object, properties, none);
  }

 protected:
  AcquisitionSetFactory(const KLVKey& key, std::initializer_list<PropertyRow> items)
      : Base(key, items), orderHint_(util::encode(Base::getItemOrder(this->rows()))) {}

  /// The coded batch of labels that orders the items of a set.
  virtual const util::Bytes& getOrderHint(const SetClass&) const { return orderHint_; }

 private:
  util::Bytes orderHint_;
};

struct QORM_EXPORT LensUnitMetadataFactory : AcquisitionSetFactory<LensUnitMetadata> {
  LensUnitMetadataFactory();
};

struct QORM_EXPORT CameraUnitMetadataFactory : AcquisitionSetFactory<CameraUnitMetadata> {
  CameraUnitMetadataFactory();
};

struct QORM_EXPORT ExifGPSMetadataFactory : AcquisitionSetFactory<ExifGPSMetadata> {
  ExifGPSMetadataFactory();
};

/// Writes the items in the order that the set's identifier asks for: see `UDAMSetIdentifiers`.
class QORM_EXPORT UserDefinedAcquisitionMetadataFactory : public AcquisitionSetFactory<UserDefinedAcquisitionMetadata> {
 public:
  static constexpr KLVKey setKey = "06.0E.2B.34.02.53.01.01.0C.02.01.01.7F.01.00.00"_ul;

  UserDefinedAcquisitionMetadataFactory();

 protected:
  const util::Bytes& getOrderHint(const Set& set) const override;

 private:
  std::vector<util::Bytes> listHints_;  ///< One for each known kind of set.
};

/// The registry of the four acquisition sets.
struct QORM_EXPORT MXFAcquisitionMetadataModelFactory : MXFMetadataFactoryRegistry {
  MXFAcquisitionMetadataModelFactory();
};

}  // namespace qorm
