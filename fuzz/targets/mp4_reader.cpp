// The MP4 reader, and all that can be done with the model that it delivers.

#include <boost/numeric/conversion/cast.hpp>

#include <qorm/mp4/reader/random_reader.hpp>

#include "mutators.hpp"
#include "mxf_client.hpp"
#include "support/reading.hpp"

namespace qorm::fuzz {

void run(Input& input) {
  const MXFClient client(input);
  const auto reader = createQormMP4RandomReader(test::streamOf(input.content));
  client.attachTo(*reader);
  const auto read = [](auto operation) {
    return attempt<std::invalid_argument, boost::numeric::positive_overflow>(operation);
  };
  if (!read([&] { reader->readStructure(); })) return;
  read([&] { reader->readMetadata(QormRandomReader::automaticPartition); });
  read([&] { reader->readIndex(0, false); });
  const auto first = input.number();
  read([&] { reader->readEditUnits(0, first, input.number()); });
  read([&] { reader->readAllEditUnits(0); });
  if (input.flip()) client.useModel();
}

}  // namespace qorm::fuzz

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t limit, unsigned seed) {
  return qorm::fuzz::mutateBoxes(data, size, limit, seed);
}
