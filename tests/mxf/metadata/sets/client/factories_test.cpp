/*
 * Codes objects into primed sets and parses them back, with the core factories and with a client's
 * own class, factory and registry. `parse` yields an object and its unresolved references; `code`
 * yields a set and the children that the object refers to. A registry has to be asked with
 * `canParse` or `canCode` before it parses or codes, since that is when it finds the factory in
 * charge.
 */
#include <qorm/mxf/metadata/keys.hpp>
#include <qorm/mxf/metadata/sets/factories.hpp>

#include "support/factory_round_trip.hpp"

namespace qorm {
namespace {

namespace Keys = MXFStandardKeys;
using test::brokenCondition;
using test::fromHex;
using testing::ElementsAre;

// A scheme of a client's own.
constexpr auto takeKey = "06.0E.2B.34.02.53.01.01.0F.00.00.00.00.00.00.00"_ul;
constexpr auto numberLabel = "06.0E.2B.34.01.01.01.01.0F.00.00.00.00.00.00.01"_ul;
constexpr auto remarkLabel = numberLabel.with(15, 2);
// `TakeFactory` doesn't list this label, so a property under it stays dark.
constexpr auto darkLabel = numberLabel.with(15, 3);

class Take : public DescriptiveMetadataFramework {
  QORM_SET_CLASS(Take)

  QORM_REQUIRED(std::uint32_t, Number, number, 1)
  QORM_OPTIONAL(std::string, Remark, remark)
};

// Maps the members of `Take` to tags and labels. `number` asks for the fixed tag 0x9000, while the
// 0 of `remark` leaves its tag to be allocated during coding. Allowing BER lengths lets a set hold
// values above 65535 bytes, at the price of a different set key.
struct TakeFactory : SetFactory<Take, DescriptiveMetadataFrameworkFactory> {
  TakeFactory() : SetFactory(takeKey, {{Set::number, 0x9000, numberLabel}, {Set::remark, 0, remarkLabel}}) {}
  bool allowBERLengths() override { return true; }
};

// Serves the core classes and `Take` through one registry. The set key is ignored when it decides
// on references, so `darkLabel` counts as a reference in whatever set it appears.
struct ClientRegistry : MXFMetadataFactoryRegistry {
  ClientRegistry() : MXFMetadataFactoryRegistry(makeFactories<MXFFormatMetadataModelFactory, TakeFactory>()) {}
  bool isReferenceDarkProperty(const KLVKey&, const KLVKey& property) override { return property == darkLabel; }
};

// Parses with a fresh recorder, so the result holds the reports of this one parse. The recorder
// dies on return while the factory lives on, and the factory can still be used afterwards.
std::vector<std::string> reportsOf(MXFMetadataFactory& factory, const MXFPrimedSet& set) {
  const auto errors = std::make_shared<test::ErrorRecorder>();
  factory.setErrorHandler(errors);
  EXPECT_TRUE(factory.canParse(set.setKey));
  factory.parse(set);
  return errors->reports;
}

TEST(CoreFactories, EverySetRoundTrips) {
  MXFFormatMetadataModelFactory registry;
  EXPECT_EQ(registry.getFactories().size(), 29U);
  MXFMetadataFactoryRegistry targets(
      makeFactories<IdentificationFactory, ContentStorageFactory, EssenceContainerDataFactory, MaterialPackageFactory,
                    StaticTrackFactory, SourceClipFactory, DataDescriptorFactory, TextLocatorFactory,
                    MCALabelSubDescriptorFactory, TakeFactory>());
  test::expectEverySetRoundTrips(registry, targets);
}

TEST(CoreFactories, ReportFromTheDerivedClassUpAndKeepTheDefaults) {
  CDCIPictureDescriptorFactory factory;
  // Byte 7 of a label is its version. Set and property are recognized in spite of the 9: the empty
  // frame layout is reported as invalid, not as missing. The sample rate has 12 bytes where a
  // rational takes 8, and the locators announce 0xFFFFFFFF items without holding one.
  const MXFPrimedSet set{Keys::CDCIPictureDescriptor::setKey.with(7, 9),
                         {{Keys::PictureDescriptor::frameLayout.ul.with(7, 9), {}},
                          {Keys::FileDescriptor::sampleRate.ul, util::Bytes(12)},
                          {Keys::GenericDescriptor::locators.ul, fromHex("FFFFFFFF 00000010")}}};
  EXPECT_THAT(
      reportsOf(factory, set),
      ElementsAre("error: missing CDCIPictureDescriptor.componentDepth",
                  "error: missing CDCIPictureDescriptor.horizontalSubsampling",
                  "error: invalid PictureDescriptor.frameLayout value - assertion failure: successful get()",
                  "error: missing PictureDescriptor.storedWidth", "error: missing PictureDescriptor.storedHeight",
                  "error: missing PictureDescriptor.aspectRatio", "error: missing PictureDescriptor.videoLineMap",
                  "error: invalid FileDescriptor.sampleRate value - assertion failure: valid external length",
                  "error: missing FileDescriptor.essenceContainer",
                  "error: invalid GenericDescriptor.locators value - assertion failure: successful read()",
                  "error: missing MetadataRoot.instanceUID"));

  const auto coded = factory.code(factory.parse(set).first).first.properties;  // the handler is gone by now
  // The ten required properties from the reports, each with its default: two of the CDCI class,
  // five of the picture, two of the file descriptor and the instance UID. The locators are
  // optional, so the unreadable value leaves nothing to code.
  EXPECT_EQ(coded.size(), 10U);
  EXPECT_EQ(coded.at(Keys::PictureDescriptor::frameLayout.ul), fromHex("FF"));
  // A batch of two items of four bytes, both zero.
  EXPECT_EQ(coded.at(Keys::PictureDescriptor::videoLineMap.ul), fromHex("00000002 00000004 00000000 00000000"));
  EXPECT_EQ(brokenCondition([&] { factory.code(PictureDescriptor::create()); }), "object is a CDCIPictureDescriptor");
}

// The constructor's flag moves the descriptor before the tracks, or the essence container data
// before the packages, in the list of children. The properties of the source package are the same
// either way.
TEST(CoreFactories, FlagsReorderOnlyTheChildren) {
  const auto package = SourcePackage::create();
  const auto track = StaticTrack::create();
  const auto descriptor = DataDescriptor::create();
  package->addTrack(track);
  EXPECT_EQ(brokenCondition([&] { SourcePackageFactory().code(package); }), "SourcePackage.descriptor is present");
  package->setDescriptor(descriptor);
  EXPECT_THAT(SourcePackageFactory(false).code(package).second, ElementsAre(track, descriptor));
  EXPECT_THAT(SourcePackageFactory(true).code(package).second, ElementsAre(descriptor, track));
  EXPECT_EQ(SourcePackageFactory(true).code(package).first.properties,
            SourcePackageFactory(false).code(package).first.properties);

  const auto storage = ContentStorage::create();
  const auto data = EssenceContainerData::create();
  storage->addPackage(package);
  storage->addEssenceContainerData(data);
  EXPECT_THAT(ContentStorageFactory(false).code(storage).second, ElementsAre(package, data));
  EXPECT_THAT(ContentStorageFactory(true).code(storage).second, ElementsAre(data, package));
}

TEST(ClientFactories, ServeTheirOwnClassesBesideTheCoreOnes) {
  ClientRegistry registry;
  const auto take = Take::create();
  // Refused although `TakeFactory` is a member: nobody has asked the registry about this type yet.
  // The `canCode` below changes that, and the same object can then be coded.
  EXPECT_EQ(brokenCondition([&] { registry.code(take); }), "can handle metadata type");
  ASSERT_TRUE(registry.canCode(typeid(Take)) && registry.canCode(typeid(Filler)));
  EXPECT_EQ(registry.getSetPrimer(typeid(Take)).at(numberLabel), 0x9000);

  // 65535 is the largest value that a two-byte length can announce. One byte more switches byte 5
  // of the set key from 0x53 to BER lengths, 0x13, and `canParse` has to be asked about that key
  // too.
  for (const auto& [size, coding] : {std::pair{65535U, 0x53}, {65536U, 0x13}}) {
    take->setRemark(std::string(size, 'x'));
    const auto set = registry.code(take).first;
    EXPECT_EQ(set.setKey[5], coding);
    ASSERT_TRUE(registry.canParse(set.setKey));
    EXPECT_EQ(std::dynamic_pointer_cast<Take>(registry.parse(set).first)->getRemark().size(), size);
  }
  // The core factory for `Filler` does not accept BER lengths, so permission given by
  // `TakeFactory` doesn't spread to its neighbours.
  EXPECT_FALSE(registry.canParse(Keys::Filler::setKey.with(5, 0x13)));
  // The empty set lacks other required properties as well, hence `Contains`.
  EXPECT_THAT(reportsOf(registry, {takeKey, {}}), testing::Contains("error: missing Take.number"));
}

TEST(ClientFactories, MayTurnDarkPropertiesIntoReferences) {
  ClientRegistry registry;
  ASSERT_TRUE(registry.canParse(takeKey));
  const auto target = Filler::create();
  const auto [object, references] = registry.parse({takeKey, {{darkLabel, util::encode(target->getInstanceUID())}}});
  // Resolving is left to the caller, who looks up the UID and hands over the object. From then on
  // `code` lists the target among the children, like that of an ordinary reference.
  references.find(target->getInstanceUID())->second->resolve(target);
  EXPECT_THAT(registry.code(object).second, ElementsAre(target));

  // One byte is too short for a 16-byte UID. The dark property is reported after the missing ones,
  // so its report is the last.
  EXPECT_EQ(reportsOf(registry, {takeKey, {{darkLabel, {1}}}}).back(),
            "error: invalid reference dark property (" + toString(darkLabel) +
                ") value - assertion failure: successful read()");
}

TEST(ClientFactories, NullMembersAndObjectsAreRefused) {
  // The constructor accepts the null member; it is refused once `setErrorHandler` or `canParse`
  // gets to it. `code` and `parse` stop for another reason: no factory has been found for the type
  // or the key.
  MXFMetadataFactoryRegistry registry({nullptr});
  EXPECT_EQ(brokenCondition([&] { registry.setErrorHandler(nullptr); }), "metadata factory is present");
  EXPECT_EQ(brokenCondition([&] { registry.canParse(takeKey); }), "metadata factory is present");
  EXPECT_EQ(brokenCondition([&] { registry.code(nullptr); }), "can handle metadata type");
  EXPECT_EQ(brokenCondition([&] { registry.parse({takeKey, {}}); }), "can handle metadata set key");
}

}  // namespace
}  // namespace qorm
