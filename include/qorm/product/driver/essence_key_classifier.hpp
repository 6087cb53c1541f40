#pragma once

#include <qorm/klv/key.hpp>

namespace qorm {

/// Tells which keys are those of essence elements, and of what kind. A key that passes two of the tests of kind counts
/// as the first of picture, sound, data and compound.
class QORM_EXPORT QormGCEssenceKeyClassifier {
 public:
  virtual ~QormGCEssenceKeyClassifier() = default;

  virtual bool isEssenceElement(const KLVKey& key) const = 0;
  virtual bool isPictureElement(const KLVKey& key) const = 0;
  virtual bool isSoundElement(const KLVKey& key) const = 0;
  virtual bool isDataElement(const KLVKey& key) const = 0;
  virtual bool isCompoundElement(const KLVKey& key) const = 0;
};

}  // namespace qorm
