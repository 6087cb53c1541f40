// The package metadata of a system item: its UMID, essence marks and acquisition sets, parsed and coded again.

#include <qorm/acquisition/coding.hpp>

#include "mutators.hpp"
#include "support/error_recorder.hpp"
#include "target.hpp"

namespace qorm::fuzz {
namespace {

void useEssenceMark(const MXFGCLocalItems& items) {
  const auto [umid, klv] = parseQormPackageMetadata(items);
  createQormPackageMetadata(umid, createQormPackageKLVMetadata(parseQormPackageKLVMetadata(klv)));
}

void useAcquisitionSets(const MXFGCLocalItems& items, const std::shared_ptr<ErrorHandler>& errors) {
  const auto parser = createMXFAcquisitionMetadataModelParser();
  const auto coder = createMXFAcquisitionMetadataModelCoder();
  parser->setErrorHandler(errors);
  coder->setErrorHandler(errors);
  AcquisitionMetadataObjects objects;
  MXFGCLocalItems coded;
  if (!attempt([&] { coded = coder->code(objects = parser->parse(items)); })) return;
  require(parser->parse(coded).size() == objects.size(), "what was coded can be parsed");
}

}  // namespace

void run(Input& input) {
  const auto errors = input.flip() ? nullptr : std::make_shared<test::ErrorRecorder>();
  MXFGCLocalItems items;
  for (const auto piece : split(input.content)) {
    items.emplace_back(klvMetadataTag ^ input.choose(16), util::Bytes(piece.begin(), piece.end()));
  }
  attempt([&] { useEssenceMark(items); });
  useAcquisitionSets(items, errors);
}

}  // namespace qorm::fuzz

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t limit, unsigned seed) {
  return qorm::fuzz::mutateKLV(data, size, limit, seed);
}
