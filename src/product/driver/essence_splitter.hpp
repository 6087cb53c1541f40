#pragma once

#include <memory>
#include <utility>

#include <qorm/product/driver/essence_key_classifier.hpp>

#include "mxf/body/container/splitter.hpp"

namespace qorm {

/// A splitter that knows the private element keys beside the standard ones, and asks a client's classifier about the
/// rest.
class QormEssenceSplitter : public MXFGCSplitter {
 public:
  /// `attachedClassifier` may be null.
  QormEssenceSplitter(std::shared_ptr<QormGCEssenceKeyClassifier> attachedClassifier, bool allowsMixedEssence)
      : attachedClassifier_(std::move(attachedClassifier)), allowsMixedEssence_(allowsMixedEssence) {}

  bool isEssenceElement(const KLVKey& key) const override;
  bool isPictureElement(const KLVKey& key) const override;
  bool isSoundElement(const KLVKey& key) const override;
  bool isDataElement(const KLVKey& key) const override;
  bool isCompoundElement(const KLVKey& key) const override;
  bool allowsMixedEssenceWithoutSystemItem() const override { return allowsMixedEssence_; }

 private:
  std::shared_ptr<QormGCEssenceKeyClassifier> attachedClassifier_;
  bool allowsMixedEssence_;
};

/// The splitter's tests as a classifier, so that writing and reading agree on every key.
class EssenceKeyClassifier : public QormGCEssenceKeyClassifier, public QormEssenceSplitter {
 public:
  EssenceKeyClassifier() : QormEssenceSplitter(nullptr, false) {}

  bool isEssenceElement(const KLVKey& key) const override { return QormEssenceSplitter::isEssenceElement(key); }
  bool isPictureElement(const KLVKey& key) const override { return QormEssenceSplitter::isPictureElement(key); }
  bool isSoundElement(const KLVKey& key) const override { return QormEssenceSplitter::isSoundElement(key); }
  bool isDataElement(const KLVKey& key) const override { return QormEssenceSplitter::isDataElement(key); }
  bool isCompoundElement(const KLVKey& key) const override { return QormEssenceSplitter::isCompoundElement(key); }
};

}  // namespace qorm
