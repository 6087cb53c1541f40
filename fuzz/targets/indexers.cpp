// The MPEG-2, AVC and HEVC indexers, and the probes that the driver takes of a picture.

#include "mxf/body/container/handler_bases.hpp"
#include "product/driver/bitstream/probes.hpp"
#include "product/driver/indexers/long_gop_indexers.hpp"
#include "product/metadata/essence_labels.hpp"
#include "target.hpp"

namespace qorm::fuzz {
namespace {

struct Body : DullMXFGCStructureHandler, UniformEssenceHandler, Locator {
  bool wantsEssence(const KLVKey&, std::uint64_t, std::uint8_t*&) override { return true; }
  void berLengthForm(std::uint8_t) override {}
  void essenceElement(const KLVKey&, util::ByteSpan value) override { position += std::ssize(value); }
  const std::streampos& getPosition() const override { return position; }

  std::streampos position = 0;
};

template <class Indexer>
void index(Input& input, auto probe) {
  Body body;
  MXFIndexTableSegment segment;
  Indexer indexer(body, body, body, segment, input.flip());
  const auto flushInterval = input.choose(256);
  std::size_t indexed = 0;
  bool refused = false;

  for (const auto piece : split(input.content)) {
    const util::Bytes picture(piece.begin(), piece.end());  // so that the sanitizer knows where it ends
    attempt([&] { probe(picture.data(), picture.data() + picture.size()); });
    refused |= !attempt([&] {
      indexer.startEditUnit();
      indexer.startElement();
      indexer.pictureElement(MXFEssenceLabels::MPEGPictureElementKey, picture.data(), picture.size());
      indexer.endElement();
      indexer.endEditUnit();
      if (++indexed == flushInterval) indexer.flush();
    });
  }
  refused |= !attempt([&] { indexer.flush(); });
  require(refused || segment.indexEntryArray.size() == indexed, "each picture has one entry");
}

}  // namespace

void run(Input& input) {
  switch (input.choose(3)) {
    case 0: return index<MXFMPEGIndexer>(input, parseMPEG2PictureInfo);
    case 1: return index<MXFAVCIndexer>(input, isAVCIntraAccessUnit);
    default: return index<MXFHEVCIndexer>(input, isHEVCIRAPAccessUnit);
  }
}

}  // namespace qorm::fuzz
