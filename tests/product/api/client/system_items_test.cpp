/*
 * Takes system items, package metadata and essence marks through their writing and reading sides.
 * Proxy timecodes travel through a whole file, while the system parser is called directly and must
 * be asked with wantsSystem before it gets a pack, as that call picks the handler. The package
 * functions are compared with literal items and bytes, and then get repeated, foreign and
 * malformed input.
 */
#include "files.hpp"

namespace qorm::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr auto systemPackKey = "06.0E.2B.34.02.05.01.01.0D.01.03.01.04.01.01.00"_ul;
constexpr auto proxyKey = "06.0E.2B.34.02.53.01.01.0D.01.03.01.14.02.01.00"_ul;
const std::string markKey = "060E2B34010101050301020A02000000";
const std::string wideMarkKey = "060E2B34010101050301020A02010000";

struct ProxyRecorder : MXFKMProxySystemHandler {
  void proxyMetadata(std::uint32_t, const std::vector<std::uint64_t>& given) override { timecodes = given; }

  std::vector<std::uint64_t> timecodes;
};

TEST(ProxyItems, TravelFromWriterToReaderWithAndWithoutValidation) {
  auto file = essenceFile({});
  file.content = [](QormWriter& writer) { writer.getKMProxySystemHandler()->proxyMetadata(2, {7, 8}); };
  for (const auto mode : {QormValidationMode::NONE, QormValidationMode::STANDARD}) {
    Recording found;
    ProxyRecorder proxy;
    const auto reader = found.attachTo(createQormReader(streamOf(file.bytes()), mode));
    reader->setErrorHandler(std::make_shared<ErrorRecorder>());
    reader->setKMProxySystemHandler(unowned(proxy));
    reader->read();
    EXPECT_THAT(proxy.timecodes, ElementsAre(7, 8));
    // The proxy handler alone gets the item; the recorder of other system events stays empty.
    EXPECT_THAT(found.system.events, IsEmpty());
  }
}

TEST(SystemParser, ChoosesTheKindByTheKey) {
  SDTICPRecorder sdticp;
  ProxyRecorder proxy;
  ErrorRecorder errors;
  QormSystemParser parser;
  const auto sendPack = [&] { parser.systemFixedLengthPack(systemPackKey, util::Bytes(57)); };
  parser.setKMProxySystemHandler(proxy);
  EXPECT_FALSE(parser.wantsSystem(systemPackKey));
  EXPECT_EQ(brokenCondition(sendPack), "current handler is present");

  parser.setErrorHandler(errors);
  parser.setSDTICPSystemHandler(sdticp);
  EXPECT_TRUE(parser.wantsSystem(proxyKey));
  // An empty set is reported to the error handler, not thrown.
  parser.systemLocalSet(proxyKey, {});
  EXPECT_FALSE(errors.reports.empty());
  errors.reports.clear();
  EXPECT_FALSE(parser.wantsSystem(proxyKey.with(13, 0x03)));
  EXPECT_THAT(errors.reports, ElementsAre(HasSubstr("SDTI")));

  EXPECT_TRUE(parser.wantsSystem(systemPackKey));
  // Replacing the handler that is not current keeps the choice made by wantsSystem. Setting the
  // current one again, even to the same object, drops it.
  parser.setKMProxySystemHandler(proxy);
  sendPack();
  EXPECT_THAT(sdticp.events, ElementsAre("system"));
  parser.setSDTICPSystemHandler(sdticp);
  EXPECT_EQ(brokenCondition(sendPack), "current handler is present");
}

TEST(PackageMetadata, HoldsAUMIDAndKLV) {
  const UMID basic(util::Bytes(32, 1));
  const UMID extended(util::Bytes(64, 2));
  EXPECT_EQ(createQormPackageMetadata(basic, {}), (MXFGCLocalItems{{0x83, basic.bytes}}));
  EXPECT_EQ(createQormPackageMetadata(extended, {9}), (MXFGCLocalItems{{0x83, extended.bytes}, {0x88, {9}}}));

  // The last item of a tag wins, and the foreign tag 1 is skipped.
  EXPECT_EQ(parseQormPackageMetadata({{0x88, {1}}, {0x83, basic.bytes}, {0x83, extended.bytes}, {0x88, {2}}, {1, {3}}}),
            std::pair(extended, util::Bytes{2}));
  EXPECT_EQ(parseQormPackageMetadata({}), std::pair(UMID::zero(), util::Bytes()));
  EXPECT_EQ(brokenCondition([] { parseQormPackageMetadata({{0x83, util::Bytes(16)}}); }), "valid UMID size");
}

TEST(EssenceMarks, AreOneTriplet) {
  EXPECT_THAT(createQormPackageKLVMetadata(""), IsEmpty());
  EXPECT_EQ(createQormPackageKLVMetadata("abc"), fromHex(markKey + "03 616263"));
  // Text that the narrow form cannot hold goes out as UTF-16: U+1F600 becomes the pair D83D DE00,
  // hence 4 bytes.
  EXPECT_EQ(createQormPackageKLVMetadata(L"\U0001F600"), fromHex(wideMarkKey + "04 D83DDE00"));
  // 'D' is 0x44, so each character adds two 4s. A length up to 127 fits one byte; 128 takes the
  // byte 83 and three more.
  EXPECT_EQ(createQormPackageKLVMetadata(std::string(127, 'D')), fromHex(markKey + "7F" + std::string(254, '4')));
  EXPECT_EQ(createQormPackageKLVMetadata(std::string(128, 'D')), fromHex(markKey + "83000080" + std::string(256, '4')));

  const auto parse = [](const std::string& hex) { return parseQormPackageKLVMetadata(fromHex(hex)); };
  const auto otherItem = "060E2B34010101050301020A03000000 01 61";
  EXPECT_EQ(parse(""), L"");
  EXPECT_EQ(parse(otherItem), L"");
  EXPECT_EQ(parse(wideMarkKey + "04 D83DDE00"), L"\U0001F600");
  // The later mark wins although its key differs. Its byte E9 stands for U+00E9, and the foreign
  // item after it is skipped.
  EXPECT_EQ(parse(wideMarkKey + "02 0061" + markKey + "01 E9" + otherItem), L"\u00E9");
  EXPECT_EQ(brokenCondition([&] { parse(wideMarkKey + "01 00"); }), "correct size of UTF-16 string");
  EXPECT_THAT(thrownMessage<klvutil::parse_error>([&] { parse(markKey + "88 7FFFFFFFFFFFFFF0 61"); }),
              HasSubstr("unsuccessful read()"));
}

}  // namespace
}  // namespace qorm::test
