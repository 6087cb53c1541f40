/*
 * Checks how essence element keys are sorted into picture, sound, data and compound. The built-in
 * classifier is asked directly, and QormEssenceSplitter through a classifier attached to it that
 * judges by the last byte alone. kindsOf turns the five answers for a key into a short string, so
 * one comparison covers the kinds a key must not have as well as the one it has.
 */
#include "product/driver/essence_splitter.hpp"

#include <string>

#include <gtest/gtest.h>

namespace qorm {
namespace {

/// The initials of the tests that `key` passes.
template <class Classifier>
std::string kindsOf(const Classifier& classifier, const KLVKey& key) {
  return std::string(classifier.isEssenceElement(key) ? "e" : "") + (classifier.isPictureElement(key) ? "p" : "") +
         (classifier.isSoundElement(key) ? "s" : "") + (classifier.isDataElement(key) ? "d" : "") +
         (classifier.isCompoundElement(key) ? "c" : "");
}

// Byte 12 is the item type, 0x16 for sound; the tests replace it to get the other kinds.
constexpr auto standardSound = "06.0E.2B.34.01.02.01.01.0D.01.03.01.16.01.03.00"_ul;
// Unknown to the built-in classifier. Its last byte is 0, which the attached classifier below
// takes for no essence.
constexpr auto foreign = "06.0E.2B.34.01.02.01.01.0E.7F.03.01.01.01.40.00"_ul;

TEST(EssenceKeyClassifier, KnowsStandardAndPrivateKeys) {
  const std::pair<KLVKey, const char*> cases[] = {
      {"06.0E.2B.34.01.02.01.06.0E.06.7F.03.15.01.7F.00"_ul, "ep"},
      {"06.0E.2B.34.01.02.01.06.0E.06.0D.03.19.01.45.00"_ul, "ep"},
      {"06.0E.2B.34.01.02.01.0A.0E.06.03.01.15.01.40.00"_ul, "ep"},
      {"06.0E.2B.34.01.02.01.01.0E.06.03.01.17.01.40.00"_ul, "ed"},
      {standardSound, "es"},
      {standardSound.with(12, 0x05), "ep"},
      {standardSound.with(12, 0x17), "ed"},
      {standardSound.with(12, 0x18), "ec"},
      {foreign, ""},
  };
  const EssenceKeyClassifier classifier;
  // Naming the base class makes the calls go through its virtual functions.
  for (const auto& [key, kinds] : cases) EXPECT_EQ(kindsOf<QormGCEssenceKeyClassifier>(classifier, key), kinds) << key;
  EXPECT_FALSE(classifier.allowsMixedEssenceWithoutSystemItem());
}

TEST(QormEssenceSplitter, AsksTheAttachedClassifierAboutOtherKeys) {
  // Answers from byte 15 only, so its verdicts cannot be mistaken for those of the item type.
  struct ByLastByte : QormGCEssenceKeyClassifier {
    bool isEssenceElement(const KLVKey& key) const override { return key[15] != 0; }
    bool isPictureElement(const KLVKey& key) const override { return key[15] == 'p'; }
    bool isSoundElement(const KLVKey& key) const override { return key[15] == 's'; }
    bool isDataElement(const KLVKey& key) const override { return key[15] == 'd'; }
    bool isCompoundElement(const KLVKey& key) const override { return key[15] == 'c'; }
  };
  const QormEssenceSplitter splitter(std::make_shared<ByLastByte>(), true);
  for (const char kind : {'p', 's', 'd', 'c'}) {
    // The item type stays 0x01, so the kind can only come from the attached classifier.
    const auto key = foreign.with(15, static_cast<std::uint8_t>(kind));
    EXPECT_EQ(kindsOf(splitter, key), (std::string{'e', kind}));
  }
  EXPECT_EQ(kindsOf(splitter, foreign), "");
  // The item type tells the kind of any key that is known to be essence.
  EXPECT_EQ(kindsOf(splitter, foreign.with(12, 0x17).with(15, 1)), "ed");
  EXPECT_EQ(kindsOf(splitter, standardSound), "es");
  EXPECT_TRUE(splitter.allowsMixedEssenceWithoutSystemItem());
}

}  // namespace
}  // namespace qorm
