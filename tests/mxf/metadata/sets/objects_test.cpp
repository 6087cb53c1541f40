/*
 * Checks how metadata objects hold their properties and own one another. A strong reference makes
 * its holder the single owner of the target, a cycle is refused, and a weak reference owns
 * nothing. Refusals are read through brokenCondition, which gives the text of the condition that
 * failed.
 */
#include <qorm/mxf/metadata/sets/event.hpp>
#include <qorm/mxf/metadata/sets/preface.hpp>

#include "support/expect.hpp"

namespace qorm {
namespace {

using test::brokenCondition;

constexpr auto darkLabel = "06.0E.2B.34.01.01.01.01.0F.00.00.00.00.00.00.01"_ul;

// The object is a TimelineTrack, yet the message says Track: it names the class that declares the
// property.
TEST(Properties, AbsenceAndBadIndexesNameTheDeclaringClass) {
  const auto track = TimelineTrack::create();
  track->setTrackNumber(7);
  EXPECT_EQ(track->getTrackNumber(), 7U);
  track->removeTrackNumber();
  EXPECT_EQ(brokenCondition([&] { track->getTrackNumber(); }), "Track.trackNumber is present");

  const auto storage = ContentStorage::create();
  const auto data = EssenceContainerData::create();
  EXPECT_EQ(brokenCondition([&] { storage->getEssenceContainerDataCount(); }),
            "ContentStorage.essenceContainerData is present");
  // Nothing was added yet, so index 1 lies past the end. The refused call must change nothing: the
  // property stays absent and data unowned.
  EXPECT_EQ(brokenCondition([&] { storage->insertEssenceContainerDataAt(1, data); }),
            "valid ContentStorage.essenceContainerData index");
  EXPECT_FALSE(storage->hasEssenceContainerData() || data->hasOwner());
  storage->addEssenceContainerData(data);
  // Leaves a present but empty list, so the count is 0 and no longer a broken condition.
  storage->removeEssenceContainerDataAt(0);
  EXPECT_EQ(storage->getEssenceContainerDataCount(), 0U);
  EXPECT_EQ(brokenCondition([&] { storage->getPackageAt(0); }), "valid ContentStorage.packages index");
}

TEST(Properties, IdentitiesStartNewAndLinksToOthersStartZero) {
  EXPECT_NE(MaterialPackage().getPackageUID(), MaterialPackage().getPackageUID());
  EXPECT_NE(Identification().getThisGenerationUID(), Identification().getThisGenerationUID());
  EXPECT_EQ(Identification().getProductUID(), MXFUID::zero());
  EXPECT_EQ(SourceClip().getSourcePackageID(), UMID::zero());
  EXPECT_EQ(Preface().getVersion(), 0x0102);
  EXPECT_EQ(SoundDescriptor().getAudioSamplingRate(), (MXFRational{0, 1}));
}

TEST(Ownership, IsSingleAndWithoutCycles) {
  auto top = Sequence::create();
  const auto middle = Sequence::create();
  const auto bottom = Sequence::create();
  top->addComponent(middle);
  middle->addComponent(bottom);
  EXPECT_EQ(brokenCondition([&] { bottom->addComponent(top); }), "object does not own this");
  EXPECT_EQ(brokenCondition([&] { top->addComponent(top); }), "object does not own this");
  // No cycle here: bottom is refused because middle already owns it, which is also why top cannot
  // release it.
  EXPECT_EQ(brokenCondition([&] { top->addComponent(bottom); }), "object is not owned");
  EXPECT_EQ(brokenCondition([&] { top->releaseOwnership(bottom); }), "current owner is this");
  EXPECT_EQ(top->getComponentCount(), 1U);

  // An owner's death frees what it owned, so the track can take middle.
  top.reset();
  const auto track = StaticTrack::create();
  track->setSegment(middle);
  EXPECT_EQ(brokenCondition([&] { track->setSegment(middle); }), "object is not owned");
  EXPECT_EQ(track->getSegment(), middle);
  track->setSegment(nullptr);
  EXPECT_FALSE(middle->hasOwner());
}

TEST(Ownership, OutlastsTheRemovalOfAnOptionalReferenceAndIgnoresWeakOnes) {
  const auto marker = CommentMarker::create();
  const auto clip = SourceClip::create();
  marker->setAnnotation(clip);
  // Drops the reference but not the ownership, so clip still has an owner afterwards.
  marker->removeAnnotation();
  EXPECT_EQ(brokenCondition([&] { marker->getAnnotation(); }), "CommentMarker.annotation is present");
  EXPECT_TRUE(clip->hasOwner());

  const auto preface = Preface::create();
  // The temporary dies with this statement because the preface does not own it; the getter then
  // gives null.
  preface->setPrimaryPackage(MaterialPackage::create());
  EXPECT_EQ(preface->getPrimaryPackage(), nullptr);
}

TEST(Ownership, ReleasesATreeOfAnyDepth) {
  auto root = Sequence::create();
  std::weak_ptr<Sequence> deepest = root;
  for (int i = 0; i < 100'000; ++i) {
    const auto next = Sequence::create();
    // Even steps link by a dark property, odd ones by a component, so one path mixes both. Freeing
    // 100,000 links by nested destructor calls could exhaust the stack.
    i % 2 ? deepest.lock()->addComponent(next) : deepest.lock()->setReferenceDarkProperty(darkLabel, next);
    deepest = next;
  }
  root.reset();
  EXPECT_TRUE(deepest.expired());
}

using Chain = std::vector<std::shared_ptr<Sequence>>;

/// Each sequence owns the next.
Chain makeChain(std::size_t length) {
  Chain chain{Sequence::create()};
  while (chain.size() < length) {
    // A copy, since emplace_back may move the vector's elements and leave a reference dangling.
    const auto owner = chain.back();
    owner->addComponent(chain.emplace_back(Sequence::create()));
  }
  return chain;
}

// When the result is false, the target may have been added to owner; a caller that goes on must
// allow for that.
bool refusesAsCycle(Sequence& owner, const std::shared_ptr<Component>& target) {
  return brokenCondition([&] { owner.addComponent(target); }) == "object does not own this";
}

// With a whole walk for each check, this would take longer than a test may.
TEST(Ownership, ChecksForCyclesWithoutWalkingADeepChainEachTime) {
  const auto chain = makeChain(250'000);
  // Each added sequence owns another, so the check cannot pass merely because the target is empty.
  for (const auto& link : chain) link->addComponent(makeChain(2).front());
  EXPECT_TRUE(refusesAsCycle(*chain.back(), chain.front()));
}

TEST(Ownership, OfADeepChainFollowsEveryChange) {
  auto chain = makeChain(300);
  auto& bottom = *chain.back();
  EXPECT_TRUE(refusesAsCycle(bottom, chain[0]));

  // Splits the chain into 0 to 99 and 100 to 299, where bottom is 299.
  chain[99]->removeComponentAt(0);
  EXPECT_TRUE(refusesAsCycle(bottom, chain[100]));
  // Accepted, so 0 to 99 now hang below bottom and 99 may not take 100, until bottom gives them up
  // again.
  EXPECT_FALSE(refusesAsCycle(bottom, chain[0]));
  EXPECT_TRUE(refusesAsCycle(*chain[99], chain[100]));
  bottom.removeComponentAt(0);

  // A link that dies while its owner lives, without having been given up.
  auto link = SourceClip::create();
  const auto marker = CommentMarker::create();
  // Joins the parts by a detour: 99 owns marker, marker owns link, link owns 100.
  chain[99]->addComponent(marker);
  marker->setAnnotation(link);
  link->setReferenceDarkProperty(darkLabel, chain[100]);
  EXPECT_TRUE(refusesAsCycle(bottom, chain[0]));
  marker->removeAnnotation();
  link.reset();
  EXPECT_TRUE(refusesAsCycle(bottom, chain[100]));

  // 101 becomes the top of the part that holds bottom.
  chain[100].reset();
  EXPECT_TRUE(refusesAsCycle(bottom, chain[101]));
}

TEST(DarkProperties, HoldBytesOrAnOwnedObject) {
  const auto object = Filler::create();
  const auto target = Sequence::create();
  EXPECT_EQ(brokenCondition([&] { object->getDarkProperty(darkLabel); }), "dark property is present");

  object->setReferenceDarkProperty(darkLabel, target);
  EXPECT_EQ(object->getReferenceDarkProperty<Segment>(darkLabel), target);
  EXPECT_EQ(brokenCondition([&] { object->getReferenceDarkProperty<Track>(darkLabel); }),
            "property is a T reference value");
  EXPECT_EQ(brokenCondition([&] { object->getDarkProperty(darkLabel); }), "property is a non-reference value");

  // Bytes replace the reference and end the ownership.
  object->setDarkProperty(darkLabel, {1, 2});
  EXPECT_FALSE(target->hasOwner());
  EXPECT_EQ(object->getDarkProperty(darkLabel), (util::Bytes{1, 2}));
  EXPECT_EQ(brokenCondition([&] { object->getReferenceDarkProperty<Track>(darkLabel); }),
            "property is a reference value");
}

}  // namespace
}  // namespace qorm
