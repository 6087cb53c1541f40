// The parser of non-real-time XML metadata, and the coder on the record that it gives.

#include "nrt/client/xml_text.hpp"
#include "target.hpp"

namespace qorm::fuzz {

void run(Input& input) {
  NonRealTimeMetadata record;
  // A codec name that ends in "@" is out of range.
  const auto parse = [&](auto events) { return attempt<std::out_of_range>(events); };
  if (!parse([&] { record = test::fromXML(input.content, input.flip() ? 7 : 1 << 20); })) return;

  record.cbg ^= input.flip();
  record.proxy ^= input.flip();
  record.decimalBitRate = input.flip();
  record.rztaCodecVariant = input.choose(32);
  if (input.flip()) record.ltcChanges.clear();
  std::string text;
  if (attempt([&] { text = test::toXML(record); })) parse([&] { test::fromXML(text); });
}

}  // namespace qorm::fuzz
