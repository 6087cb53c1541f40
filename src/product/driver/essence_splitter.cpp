/*
 * Decides which KLV keys count as essence and of which kind. A key is put to the base splitter's
 * test, then to the private keys known here where the kind has some, then to the attached
 * classifier if there is one. The answers are joined with "or", so a classifier can add keys but
 * cannot withdraw one.
 */
#include "product/driver/essence_splitter.hpp"

#include "product/metadata/essence_labels.hpp"

namespace qorm {
namespace {

using namespace MXFEssenceLabels;

bool isPrivatePictureElement(const KLVKey& key) {
  return key == BrevanRawPictureElementKey || key == RZTAPictureElementKey || key == PrivatePictureElementKey;
}

}  // namespace

bool QormEssenceSplitter::isEssenceElement(const KLVKey& key) const {
  // Accepts the private keys of both the picture and the data test below, so a private key added
  // to either belongs here too.
  return MXFGCSplitter::isEssenceElement(key) || isPrivatePictureElement(key) || key == PrivateDataElementKey ||
         (attachedClassifier_ && attachedClassifier_->isEssenceElement(key));
}

bool QormEssenceSplitter::isPictureElement(const KLVKey& key) const {
  return MXFGCSplitter::isPictureElement(key) || isPrivatePictureElement(key) ||
         (attachedClassifier_ && attachedClassifier_->isPictureElement(key));
}

bool QormEssenceSplitter::isSoundElement(const KLVKey& key) const {
  return MXFGCSplitter::isSoundElement(key) || (attachedClassifier_ && attachedClassifier_->isSoundElement(key));
}

bool QormEssenceSplitter::isDataElement(const KLVKey& key) const {
  return MXFGCSplitter::isDataElement(key) || key == PrivateDataElementKey ||
         (attachedClassifier_ && attachedClassifier_->isDataElement(key));
}

bool QormEssenceSplitter::isCompoundElement(const KLVKey& key) const {
  return MXFGCSplitter::isCompoundElement(key) || (attachedClassifier_ && attachedClassifier_->isCompoundElement(key));
}

}  // namespace qorm
