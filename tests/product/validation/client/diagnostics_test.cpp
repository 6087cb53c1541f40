/*
 * Reads the project's own sources as text and holds the diagnostic identifiers in them to two
 * rules: each pair of family and number is defined once under `include`, and none is defined under
 * `src`.
 */
#include <filesystem>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "support/media.hpp"

namespace qorm {
namespace {

/// The family and number of each identifier that is defined under `folder`.
std::multiset<std::string> identifiersIn(const std::string& folder) {
  const std::regex definition(R"(MXFDiagnosticFamily::(\w+),\s*(\d+))");
  std::multiset<std::string> identifiers;
  for (const auto& file : std::filesystem::recursive_directory_iterator(QORM_SOURCE_DIR "/" + folder)) {
    const auto text = file.is_regular_file() ? test::readFile(file) : "";
    if (text.find("MXFDiagnosticFamily::") == std::string::npos) continue;
    for (std::sregex_iterator match(text.begin(), text.end(), definition), end; match != end; ++match) {
      identifiers.insert(match->str(1) + ' ' + match->str(2));
    }
  }
  return identifiers;
}

TEST(DiagnosticIds, AreDistinctAndPublic) {
  const auto identifiers = identifiersIn("include");
  // A known identifier must turn up, since a scan that matches nothing would let the loop below
  // pass without testing anything.
  EXPECT_TRUE(identifiers.contains("validation 23"));
  for (const auto& identifier : identifiers) EXPECT_EQ(identifiers.count(identifier), 1U) << identifier;
  EXPECT_EQ(identifiersIn("src"), std::multiset<std::string>{});
}

}  // namespace
}  // namespace qorm
