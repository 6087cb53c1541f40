#include "mxf/metadata/model_coder.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <qorm/mxf/metadata/keys.hpp>

#include "klv/coding.hpp"
#include "mxf/metadata/primed_set_coder.hpp"

namespace qorm {
namespace {

constexpr auto dynamicTag = MXFPrimerEntry::dynamicTag;
/// Standard properties whose sets are of classes that no factory reads, so that the parser drops the sets and keeps
/// the property as a dark one.
constexpr KLVKey darkStrongReferences[] = {MXFStandardKeys::GenericPackage::userComments};

/// The sets of a whole model in the order of writing, and the tags that their properties ask for.
class CodedModel {
 public:
  struct Set {
    MXFUID instanceUID;
    MXFPrimedSet primed;
  };

  CodedModel(const MXFMetadataModel& roots, MXFMetadataFactory& factory, const std::set<MXFUID>& replacedSets)
      : replacedSets_(replacedSets) {
    util::assert_true(roots.size() == 1 && roots[0] && !roots[0]->hasOwner(), "valid metadata model");
    MetadataChildren stack{roots[0]};
    while (!stack.empty()) {
      const auto object = std::move(stack.back());
      stack.pop_back();
      const auto children = add(object, factory);
      stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    if (!setOrder_.empty()) applySetOrder();
    requireReferencedSets();
  }

  const std::vector<Set>& sets() const { return sets_; }
  const MXFPrimerTagMap& tags() const { return tags_; }

 private:
  MetadataChildren add(const std::shared_ptr<const MetadataRoot>& pointer, MXFMetadataFactory& factory) {
    const auto& object = *pointer;
    util::assert_true(factory.canCode(typeid(object)), "metadata factory can handle object");
    auto [set, children] = factory.code(pointer);
    requestKnownTags(factory.getSetPrimer(typeid(object)), set);
    takeDarkProperties(object);
    sets_.push_back({object.getInstanceUID(), std::move(set)});
    return std::move(children);
  }

  void requestKnownTags(const MXFPrimerTagMap& setPrimer, const MXFPrimedSet& set) {
    for (const auto& [label, tag] : setPrimer) {
      if (isPseudoProperty(label) || !set.properties.contains(label)) continue;
      auto& requested = tags_.emplace(label, dynamicTag).first->second;
      if (requested == dynamicTag) requested = tag;
      util::assert_true(tag == dynamicTag || tag == requested, "consistent primer entry");
    }
  }

  void takeDarkProperties(const MetadataRoot& object) {
    for (const auto& label : object.getDarkPropertyKeys()) {
      if (label == MXFPseudoPropertyKeys::primedSetOrderHint) {
        util::assert_true(setOrder_.empty(), "single primed set order hint");
        util::internalize(object.getDarkProperty(label), setOrder_);
      } else if (!isPseudoProperty(label)) {
        tags_.emplace(label, dynamicTag);  // a static tag that another set has asked for stays
        if (!object.isReferenceDarkProperty(label)) takeDarkReferences(label, object.getDarkProperty(label));
      }
    }
  }

  /// Notes what a dark property holding bytes may refer to: the sets that it names, if its value has the form of a
  /// UID or a batch of them. The target of a dark reference that resolved is a child, and written with it.
  void takeDarkReferences(const KLVKey& label, const util::Bytes& value) {
    const bool known = std::ranges::find(darkStrongReferences, label) != std::end(darkStrongReferences);
    if (known) {
      darkReferences_.push_back({label,
                                 value.size() == sizeof(MXFUID) ? std::vector{util::decode<MXFUID>(value)}
                                                                : util::decode<std::vector<MXFUID>>(value),
                                 true});
    } else if (auto targets = decodeUIDs(value)) {
      darkReferences_.push_back({label, std::move(*targets), false});
    }
  }

  /// A dark property must not name a set of the header metadata that the model replaces and does not write: those of
  /// a class that no factory reads were dropped when it was parsed, and a client may have taken others out. One that
  /// the dictionary knows as a strong reference must name sets of this model, wherever the model came from.
  void requireReferencedSets() const {
    std::set<MXFUID> written;
    for (const auto& set : sets_) written.insert(set.instanceUID);
    for (const auto& [label, targets, known] : darkReferences_) {
      for (const auto& target : targets) {
        if (!written.contains(target) && (known || replacedSets_.contains(target))) {
          util::fail_assertion("written set " + toString(target) + " that " + toString(label) + " refers to");
        }
      }
    }
  }

  /// The UIDs of a value that is one, or a batch of them; else nothing.
  static std::optional<std::vector<MXFUID>> decodeUIDs(const util::Bytes& value) {
    if (value.size() == sizeof(MXFUID)) return std::vector{util::decode<MXFUID>(value)};
    constexpr std::size_t header = 8;  // the count and the size of an item
    if (value.size() < header) return std::nullopt;
    const util::ByteSpan bytes(value);
    const std::uint64_t count = util::decode<std::uint32_t>(bytes.first(4));
    if (util::decode<std::uint32_t>(bytes.subspan(4, 4)) != sizeof(MXFUID) ||
        value.size() - header != count * sizeof(MXFUID)) {
      return std::nullopt;
    }
    return util::decode<std::vector<MXFUID>>(value);
  }

  void applySetOrder() {
    std::map<MXFUID, std::size_t> ranks;
    for (const auto& uid : setOrder_) ranks.emplace(uid, ranks.size() + 1);
    const auto rank = [&](const Set& set) {
      const auto found = ranks.find(set.instanceUID);
      return found == ranks.end() ? 0 : found->second;
    };
    std::stable_sort(sets_.begin(), sets_.end(), [&](const Set& a, const Set& b) { return rank(a) < rank(b); });
  }

  std::vector<Set> sets_;
  MXFPrimerTagMap tags_;
  std::vector<MXFUID> setOrder_;
  const std::set<MXFUID>& replacedSets_;
  struct DarkReference {
    KLVKey label;
    std::vector<MXFUID> targets;
    bool known;  ///< Its label is one of the `darkStrongReferences`.
  };
  std::vector<DarkReference> darkReferences_;
};

}  // namespace

void MXFMetadataModelCoder::model(const MXFMetadataModel& roots) {
  const CodedModel coded(roots, factory_, replacedSets_);
  out_.primer(makePrimer(coded.tags()));
  for (const auto& set : coded.sets()) out_.primedSet(set.primed);
}

MXFMetadataModelSize MXFMetadataModelCoder::modelSize(const MXFMetadataModel& roots, std::uint8_t berLengthForm) {
  const CodedModel coded(roots, factory_, replacedSets_);
  const auto primerLength = util::encode(makePrimer(coded.tags())).size();
  const auto headerSize = getElementSize(0, berLengthForm);
  std::uint64_t setsSize = 0;
  for (const auto& set : coded.sets()) {
    util::assert_true(getLocalSetType(set.primed.setKey).tagType == KLVTagType::twoBytes,
                      "metadata tag type is 2 bytes");
    setsSize += headerSize + getPrimedSetLength(set.primed);
  }
  return {headerSize + primerLength, setsSize};
}

MXFPrimer MXFMetadataModelCoder::allocateDynamicTags(const MXFPrimerTagMap& requested) {
  MXFPrimerKeyMap labels;
  for (const auto& [label, tag] : requested) {
    if (tag != dynamicTag) util::assert_true(labels.emplace(tag, label).second, "consistent primer entry");
  }
  std::uint16_t lastTag = 0x7FFF;
  for (const auto& [label, tag] : requested) {
    if (tag != dynamicTag) continue;
    do {
      util::assert_true(lastTag < std::numeric_limits<std::uint16_t>::max(), "dynamic tag available");
    } while (!labels.emplace(++lastTag, label).second);
  }
  MXFPrimer entries;
  entries.reserve(labels.size());
  for (const auto& [tag, label] : labels) entries.push_back({tag, label});
  return entries;
}

MXFPrimer MXFMetadataModelCoder::makePrimer(const MXFPrimerTagMap& requested) {
  auto entries = allocateDynamicTags(requested);
  out_.amendPrimer(entries);
  return entries;
}

}  // namespace qorm
