// The sequential reader in every validation mode, and all that can be done with the model that it delivers.

#include "mutators.hpp"
#include "mxf_client.hpp"
#include "support/reading.hpp"
#include "support/unseekable_stream.hpp"

namespace qorm::fuzz {

void run(Input& input) {
  const auto mode = static_cast<QormValidationMode::Enum>(input.choose(5));
  std::shared_ptr<std::istream> stream = test::streamOf(input.content);
  if (input.flip()) stream = std::make_shared<test::UnseekableStream>(input.content, 100);

  const MXFClient client(input);
  const auto reader = createQormReader(stream, mode);
  client.attachTo(*reader);
  attempt([&] { reader->read(); });
  client.useModel();
}

}  // namespace qorm::fuzz

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t limit, unsigned seed) {
  return qorm::fuzz::mutateKLV(data, size, limit, seed);
}
