// Short elementary streams that between them use most of the syntax that the indexers read.

#include "seeds/seeds.hpp"
#include "support/elementary_streams.hpp"
#include "target.hpp"

namespace qorm::fuzz {
namespace {

const std::string startCode("\0\0\1", 3);

void addStream(Seeds& seeds, int codec, const std::filesystem::path& stream) {
  std::string content;
  for (const auto& picture : test::accessUnits(stream)) {
    if (!content.empty()) content += separator;
    content += textOf(pictureHeaders(picture));
  }
  seeds.add("indexers", content, {codec});
}

}  // namespace

util::Bytes pictureHeaders(const util::Bytes& picture) {
  const auto text = textOf(picture);
  std::string kept;
  for (std::size_t at = text.find(startCode), units = 0; at != text.npos && units < 8; ++units) {
    const auto next = text.find(startCode, at + 1);
    kept += text.substr(at, std::min<std::size_t>(next - at, 80));
    at = next;
  }
  return {kept.begin(), kept.end()};
}

void addPictureSeeds(Seeds& seeds) {
  for (const std::string options : {"-g 4 -bf 2", "-g 3 -bf 0 -flags +ildct+ilme"}) {
    addStream(seeds, 0, test::videoStream("seed.m2v", "32x32", 8, "-c:v mpeg2video " + options));
  }
  for (const auto* parameters : {"keyint=4:bframes=2:b-adapt=0:open-gop=1", "bframes=0:aud=1:cqm=jvt:weightp=2",
                                 "interlaced=1:b-adapt=0:slices=2:nal-hrd=vbr:vbv-maxrate=100:vbv-bufsize=100"}) {
    addStream(seeds, 1, test::avcStream(6, parameters));
  }
  addStream(seeds, 1, test::avcStream(3, "qp=0", "-pix_fmt yuv444p"));
  for (const auto* parameters :
       {"keyint=4:min-keyint=4:bframes=2:b-adapt=0", "temporal-layers=1:scaling-list=default:weightb=1:slices=2:aud=1",
        "hrd=1:vbv-maxrate=100:vbv-bufsize=100:interlace=tff:opt-ref-list-length-pps=1"}) {
    addStream(seeds, 2, test::hevcStream(6, parameters));
  }
  addStream(seeds, 2, test::hevcStream(3, "lossless=1:tskip=1", "-pix_fmt yuv444p12"));

  seeds.addWord("indexers", std::string(separator));
  for (const char unit : std::string("\x00\xB3\xB5\xB8\x01\x65\x67\x68\x09\x40\x42\x44\x26\x2A\x48", 15)) {
    seeds.addWord("indexers", startCode + unit);
  }
}

}  // namespace qorm::fuzz
