#pragma once

#include <memory>
#include <vector>

#include <qorm/mxf/metadata/handler.hpp>
#include <qorm/mxf/metadata/sets/preface.hpp>

namespace qorm::test {

/// Keeps the models that it is given.
class ModelRecorder : public MXFMetadataModelHandler {
 public:
  void startMetadata() override {}
  void endMetadata() override {}
  void model(const MXFMetadataModel& roots) override { models.push_back(roots); }
  MXFMetadataModelSize modelSize(const MXFMetadataModel&, std::uint8_t) override { return {}; }

  /// The root of the last model.
  std::shared_ptr<Preface> preface() const {
    return std::dynamic_pointer_cast<Preface>(models.at(models.size() - 1).at(0));
  }

  std::vector<MXFMetadataModel> models;
};

/// The first descriptor of class `T` in the source packages, also inside a multiple descriptor, or null.
template <class T>
std::shared_ptr<T> findDescriptor(Preface& preface) {
  const auto storage = preface.getContentStorage();
  for (std::size_t i = 0; i < storage->getPackageCount(); ++i) {
    const auto package = std::dynamic_pointer_cast<SourcePackage>(storage->getPackageAt(i));
    if (!package) continue;
    if (auto found = std::dynamic_pointer_cast<T>(package->getDescriptor())) return found;
    const auto multiple = std::dynamic_pointer_cast<MultipleDescriptor>(package->getDescriptor());
    for (std::size_t j = 0; multiple && j < multiple->getSubDescriptorCount(); ++j) {
      if (auto found = std::dynamic_pointer_cast<T>(multiple->getSubDescriptorAt(j))) return found;
    }
  }
  return nullptr;
}

}  // namespace qorm::test
