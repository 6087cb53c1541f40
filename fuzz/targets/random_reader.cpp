// The random reader and the partial reader.

#include <qorm/product/api/partial_reader.hpp>

#include "mutators.hpp"
#include "mxf_client.hpp"
#include "support/reading.hpp"

namespace qorm::fuzz {
namespace {

/// What a client knows of a file is no more to be trusted than the file.
void teach(QormRandomReader& reader, const std::string& file) {
  const auto teacher = createQormReader(test::streamOf(file), QormValidationMode::NONE);
  teacher->setStructureHandler(test::unowned(reader.getInitializingStructureHandler()));
  teacher->setIndexHandler(test::unowned(reader.getInitializingIndexHandler()));
  teacher->read();
}

void readAtRandom(Input& input, const MXFClient& client) {
  const auto mode = static_cast<QormValidationMode::Enum>(input.choose(5));
  const auto reader = createQormRandomReader(test::streamOf(input.content), mode);
  client.attachTo(*reader);
  const auto opening = input.choose(3);
  if (opening == 1) attempt([&] { reader->initialize(true); });
  if (opening == 2) attempt([&] { teach(*reader, input.content); });
  attempt([&] { reader->readStructure(); });
  attempt([&] { reader->readMetadata(QormRandomReader::automaticPartition + input.choose(6)); });
  attempt([&] { reader->readIndex(input.choose(3), true); });
  attempt([&] { reader->readIndex(0, false); });

  const auto bodySID = input.choose(4);
  const auto first = input.number();
  attempt([&] { reader->readEditUnits(bodySID, first, input.number()); });
  attempt([&] { reader->readEditUnit(bodySID, input.number()); });
  attempt([&] { reader->readAllEditUnits(bodySID); });
}

void readPieces(Input& input, const MXFClient& client) {
  const auto reader = createQormPartialReader(test::streamOf(input.content));
  client.attachTo(*reader);
  test::StructureRecorder structure;
  reader->setStructureHandler(test::unowned(structure));

  std::uint64_t runIn = 0;
  attempt([&] { runIn = reader->readRunIn(); });
  attempt([&] { reader->readRandomIndex(); });
  const auto readAt = [&](std::uint64_t offset) { reader->readPartition(static_cast<std::streamoff>(runIn + offset)); };
  readAt(0);
  if (!structure.partitions.empty()) readAt(structure.partitions.front().pack.footerPartition);
  const auto entries = structure.randomIndexEntries;
  if (const auto chosen = input.choose(8); chosen < entries.size()) readAt(entries[chosen].byteOffset);
  readAt(static_cast<std::uint64_t>(input.number()));
}

}  // namespace

void run(Input& input) {
  const bool partial = input.choose(4) == 3;
  const MXFClient client(input);
  partial ? readPieces(input, client) : readAtRandom(input, client);
}

}  // namespace qorm::fuzz

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t limit, unsigned seed) {
  return qorm::fuzz::mutateKLV(data, size, limit, seed);
}
