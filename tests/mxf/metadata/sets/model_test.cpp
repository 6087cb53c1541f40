/*
 * Builds small trees of sequences and checks how sets become a model and how a model becomes sets.
 * The parser tests feed in primed sets and compare the resulting tree with the reports. The coder
 * tests share a fixture with the tree 0(1(2) 3) and look at the order of the sets, the computed
 * sizes, the primer entries and the conditions under which coding is refused. UIDs differ in their
 * first byte, so a single number identifies an object throughout.
 */
#include <qorm/mxf/metadata/sets/factories.hpp>

#include "support/error_recorder.hpp"
#include "support/expect.hpp"
#include "support/header_metadata.hpp"

namespace qorm {
namespace {

namespace Keys = MXFStandardKeys;
using test::brokenCondition;
using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr auto darkLabel = "06.0E.2B.34.01.01.01.01.0F.00.00.00.00.00.00.01"_ul;

MXFUID uid(std::uint8_t number) { return MXFUID({number}); }

std::string text(std::uint8_t number) { return toString(uid(number)); }

// A sequence as it would come from a file: it names its components by UID, whether or not sets
// with those UIDs exist.
MXFPrimedSet sequence(std::uint8_t number, const std::vector<std::uint8_t>& components = {}) {
  std::vector<MXFUID> uids;
  for (const auto component : components) uids.push_back(uid(component));
  return {Keys::Sequence::setKey,
          {{Keys::MetadataRoot::instanceUID.ul, util::encode(uid(number))},
           {Keys::Sequence::components.ul, util::encode(uids)}}};
}

/// "1(2 3(4))"
std::string outline(const MetadataRoot& object) {
  // Calls itself for the components. A sequence without any prints like a leaf, as its bare
  // number.
  auto result = std::to_string(object.getInstanceUID().bytes[0]);
  const auto* parent = dynamic_cast<const Sequence*>(&object);
  if (!parent || parent->getComponentCount() == 0) return result;
  for (std::size_t i = 0; i < parent->getComponentCount(); ++i) {
    result.append(i == 0 ? "(" : " ").append(outline(*parent->getComponentAt(i)));
  }
  return result + ")";
}

TEST(ModelParser, ResolvesWhatItCanAndReportsTheRest) {
  // Carries UID 2 like `sequence(2)`, so a reference finds it, but it is a locator where a
  // component is needed.
  const auto locator = MXFPrimedSet{Keys::TextLocator::setKey, sequence(2).properties};
  const auto dangling = [](std::uint8_t number) { return "warning: model has dangling references - " + text(number); };
  // Sets are listed in the order of arrival, but components follow the order of the references. In
  // the second case 1 names 2, 3, 4, 5 while 5 arrives first: the result is 1(2 4 5), and the
  // missing 3 is skipped and reported.
  const struct {
    std::vector<MXFPrimedSet> sets;
    // The model root comes first, followed by objects that nothing refers to. If the first set
    // turns out to be a component, as in the third case, that is an error, but the tree is still
    // built from the real root.
    std::vector<std::string> roots;
    // A rejected reference counts as dangling too. In the fourth case 1 and 2 both claim 3: one
    // owner is allowed, so 1 keeps it and the claim of 2 yields two reports. A cycle is cut the
    // same way, at the reference that would make 1 its own descendant.
    std::vector<std::string> reports;
  } cases[] = {
      {{}, {}, {}},
      {{sequence(1, {2, 3, 4, 5}), sequence(5), sequence(2), sequence(4)}, {"1(2 4 5)"}, {dangling(3)}},
      {{sequence(2), sequence(1, {2})},
       {"1(2)"},
       {"warning: backward strong reference - " + text(2), "error: first object is not model root"}},
      {{sequence(1, {2, 3}), sequence(2, {3}), sequence(3)},
       {"1(2 3)"},
       {"error: referenced object is already owned - " + text(3), dangling(3)}},
      {{sequence(1, {2}), sequence(2, {1})},
       {"1(2)"},
       {"warning: backward strong reference - " + text(1),
        "error: invalid reference - " + text(1) + " - assertion failure: object does not own this", dangling(1)}},
      {{sequence(1, {2}), locator},
       {"1", "2"},
       {"error: invalid reference - " + text(2) + " - assertion failure: object is value type", dangling(2),
        "warning: unreferenced objects - " + text(2)}},
      {{sequence(1, {2}), sequence(2), sequence(2)},
       {"1(2)", "2"},
       {"error: duplicate MetadataRoot.instanceUID - " + text(2), "warning: unreferenced objects - " + text(2)}},
      {{{Keys::Segment::setKey, {}}},
       {},
       {"warning: unrecognized (dark) metadata - " + toString(Keys::Segment::setKey)}},
  };
  MXFFormatMetadataModelFactory factory;
  test::ModelRecorder recorder;
  // One parser serves all cases, and the same UIDs recur in them. Anything left over from the
  // previous metadata would show up as a duplicate or an extra root.
  MXFMetadataModelParser parser(recorder, factory);
  for (const auto& [sets, roots, reports] : cases) {
    test::ErrorRecorder errors;
    parser.setErrorHandler(&errors);
    recorder.models.clear();
    parser.startMetadata();
    for (const auto& set : sets) {
      // A set that no factory handles is turned down here, which is why the abstract segment
      // leaves a report but no model.
      if (parser.wantsPrimedSet(set.setKey)) parser.primedSet(set);
    }
    parser.endMetadata();

    ASSERT_EQ(recorder.models.size(), roots.empty() ? 0U : 1U);
    for (std::size_t i = 0; i < roots.size(); ++i) EXPECT_EQ(outline(*recorder.models[0].at(i)), roots[i]);
    EXPECT_THAT(errors.reports, ElementsAreArray(reports));
  }
}

class ModelCoder : public testing::Test {
 protected:
  // Builds 0(1(2) 3), where each number is both the index in `objects` and the first byte of the
  // UID.
  ModelCoder() {
    for (std::uint8_t i = 0; i < 4; ++i) objects.emplace_back(Sequence::create())->setInstanceUID(uid(i));
    objects[0]->addComponent(objects[1]);
    objects[1]->addComponent(objects[2]);
    objects[0]->addComponent(objects[3]);
  }

  // Clears the recorded sets but not the primer entries, which therefore pile up over several
  // calls.
  std::vector<int> codedOrder() {
    out.sets.clear();
    coder.model({objects[0]});
    std::vector<int> order;
    for (const auto& set : out.sets) order.push_back(set.properties.at(Keys::MetadataRoot::instanceUID.ul)[0]);
    return order;
  }

  std::vector<std::shared_ptr<Sequence>> objects;
  MXFFormatMetadataModelFactory factory;
  test::SetRecorder out;
  // Declared last because it is constructed from `out` and `factory`.
  MXFMetadataModelCoder coder{out, factory};
};

TEST_F(ModelCoder, RefusesADarkPropertyThatOutlivesAReplacedSet) {
  const auto refusal = [&] { return brokenCondition([&] { coder.model({objects[0]}); }); };
  const auto refersTo = [](std::uint8_t number) {
    return "written set " + text(number) + " that " + toString(darkLabel) + " refers to";
  };
  objects[0]->setDarkProperty(darkLabel, util::encode(uid(9)));
  // The coder understands a dark value both as a single UID and as a batch of them. This batch
  // stays acceptable while sets 0 and 2 are written.
  objects[1]->setDarkProperty(darkLabel, util::encode(std::vector{uid(0), uid(2)}));
  EXPECT_EQ(refusal(), "");  // with nothing replaced, a value of that form is no reference that the coder breaks
  // Now 9 counts as replaced, but the model doesn't write it again, so the reference to it would
  // lead nowhere.
  coder.setReplacedSets({uid(0), uid(1), uid(2), uid(3), uid(9)});
  EXPECT_EQ(refusal(), refersTo(9));
  EXPECT_EQ(brokenCondition([&] { coder.modelSize({objects[0]}, fourByteBERForm); }), refersTo(9));
  // 8 is not among the replaced sets, so the reference is none that this coding could break.
  objects[0]->setDarkProperty(darkLabel, util::encode(uid(8)));
  EXPECT_EQ(refusal(), "");
  // 3 is replaced and also written anew, which keeps the reference intact until the object is
  // removed from the tree below.
  objects[0]->setDarkProperty(darkLabel, util::encode(uid(3)));
  EXPECT_EQ(refusal(), "");
  objects[0]->removeComponentAt(1);
  EXPECT_EQ(refusal(), refersTo(3));
  // Three bytes are neither a UID nor a batch, so the value is not taken for a reference.
  objects[0]->setDarkProperty(darkLabel, {1, 2, 3});
  EXPECT_EQ(refusal(), "");
  // Takes 2 out of the tree, which breaks the batch that was acceptable so far.
  objects[1]->removeComponentAt(0);
  EXPECT_EQ(refusal(), refersTo(2));
}

TEST_F(ModelCoder, WalksDepthFirstUnlessHinted) {
  EXPECT_THAT(codedOrder(), ElementsAre(0, 1, 2, 3));
  const auto size = coder.modelSize({objects[0]}, fourByteBERForm);
  EXPECT_EQ(size.first + size.second, test::codeModel(objects[0], factory).size());

  const auto hint = util::encode(std::vector{uid(2), uid(9), uid(0)});
  objects[1]->setDarkProperty(MXFPseudoPropertyKeys::primedSetOrderHint, hint);
  // Sets that the hint leaves out come first, in the order of the walk: 1, 3. The hinted ones
  // follow as listed: 2, 0. The 9 names no set and is skipped. Property order hints work the other
  // way round and put the hinted ones in front.
  EXPECT_THAT(codedOrder(), ElementsAre(1, 3, 2, 0));
  // The hint is an instruction to the coder and isn't written, so it adds nothing to the size.
  EXPECT_EQ(coder.modelSize({objects[0]}, fourByteBERForm), size);

  // One hint governs the whole model, so a second one is refused even if it has the same value.
  objects[3]->setDarkProperty(MXFPseudoPropertyKeys::primedSetOrderHint, hint);
  EXPECT_EQ(brokenCondition([&] { codedOrder(); }), "single primed set order hint");
}

TEST_F(ModelCoder, RefusesWhatItCannotCodeBeforeEmittingAnything) {
  // Refused are a model without roots, a null root, an object that already has an owner, and the
  // same root twice.
  for (const auto& roots : std::vector<MXFMetadataModel>{{}, {nullptr}, {objects[1]}, {objects[0], objects[0]}}) {
    EXPECT_EQ(brokenCondition([&] { coder.model(roots); }), "valid metadata model");
  }
  objects[3]->addComponent(nullptr);
  EXPECT_EQ(brokenCondition([&] { codedOrder(); }), "Sequence.component is present");
  // 2 is walked before 3, so the plain segment is met ahead of the null component, and the message
  // changes.
  objects[2]->addComponent(std::make_shared<Segment>());
  EXPECT_EQ(brokenCondition([&] { codedOrder(); }), "metadata factory can handle object");
  // `codedOrder` never clears the entries, so their absence shows that none of the refused calls
  // got as far as the primer.
  EXPECT_TRUE(out.entries.empty() && out.sets.empty());
}

TEST_F(ModelCoder, ADarkPropertyDoesNotTakeAStaticTagAway) {
  const auto filler = Filler::create();
  // Sequences in this model use the label for their own components, so it keeps its static tag. No
  // track is present, so the label on the next line is merely a dark one and gets the first
  // dynamic tag, 0x8000.
  filler->setDarkProperty(Keys::Sequence::components.ul, {1});
  filler->setDarkProperty(Keys::Track::trackID.ul, {2});
  objects[3]->addComponent(filler);
  codedOrder();
  EXPECT_THAT(out.entries,
              ElementsAre(Keys::Component::dataDefinition, Keys::Sequence::components, Keys::MetadataRoot::instanceUID,
                          MXFPrimerEntry{0x8000, Keys::Track::trackID.ul}));
}

TEST_F(ModelCoder, AllocatesTheFreeTagsFrom8000h) {
  // Spreads n over bytes 14 and 15, which gives a distinct label for every number used below.
  const auto label = [](int n) { return darkLabel.with(14, std::uint8_t(n >> 8)).with(15, std::uint8_t(n)); };
  // 0 asks for any free tag. The tag that label(2) requests is set aside first, so label(1) skips
  // 0x8001 and gets 0x8002.
  MXFPrimerTagMap requested{{label(0), 0}, {label(1), 0}, {label(2), 0x8001}};
  EXPECT_EQ(coder.allocateDynamicTags(requested),
            (MXFPrimer{{0x8000, label(0)}, {0x8001, label(2)}, {0x8002, label(1)}}));

  // Brings the labels to 0x8000 in number, exactly as many as there are tags from 0x8000 to
  // 0xFFFF. One more finds none left.
  for (int n = 3; n < 0x8000; ++n) requested[label(n)] = 0;
  EXPECT_EQ(coder.allocateDynamicTags(requested).back().localTag, 0xFFFF);
  requested[label(0x8000)] = 0;
  EXPECT_EQ(brokenCondition([&] { coder.allocateDynamicTags(requested); }), "dynamic tag available");
  // Asks for the tag that label(2) already holds. The conflict is what gets reported, although
  // there are still more labels than tags.
  requested[label(0x8000)] = 0x8001;
  EXPECT_EQ(brokenCondition([&] { coder.allocateDynamicTags(requested); }), "consistent primer entry");
}

}  // namespace
}  // namespace qorm
