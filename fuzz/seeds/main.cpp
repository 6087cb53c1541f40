// make_seeds FOLDER: writes FOLDER/<target>/ and the dictionary FOLDER/<target>.dict for each target.

#include <fstream>
#include <iomanip>
#include <iostream>

#include "seeds/seeds.hpp"
#include "support/media.hpp"
#include "target.hpp"

namespace qorm::fuzz {

void Seeds::add(const std::string& target, const std::string& content, const std::vector<int>& choices) {
  std::string input;
  for (const int choice : choices) input += static_cast<char>(choice);
  input.resize(Input::choiceBytes);
  std::filesystem::create_directories(root_ / target);
  test::writeFile(root_ / target / std::to_string(++count_), input + content);
}

void Seeds::addWord(const std::string& target, const std::string& word) {
  constexpr std::size_t longestWord = 64;
  if (word.empty() || word.size() > longestWord || !words_.emplace(target, word).second) return;
  std::ofstream dictionary(root_ / (target + ".dict"), std::ios::app);
  dictionary << '"' << std::hex << std::setfill('0');
  for (const char byte : word) dictionary << "\\x" << std::setw(2) << int{static_cast<std::uint8_t>(byte)};
  dictionary << "\"\n";
}

}  // namespace qorm::fuzz

int main(int argc, char** argv) {
  using namespace qorm::fuzz;
  if (argc != 2) {
    std::cerr << "usage: make_seeds FOLDER\n";
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  Seeds seeds(argv[1]);
  for (const auto add : {addMXFSeeds, addPackageMetadataSeeds, addPictureSeeds, addXMLSeeds, addMP4Seeds}) add(seeds);
}
