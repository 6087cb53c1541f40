// peak_memory FILE fstream|device
//
// Reads the file with validation, and prints the most memory that was resident, in MiB.

#include <cstdio>
#include <string_view>

#include "client.hpp"

int main(int argc, char* argv[]) {
  using namespace qorm::bench;
  if (argc != 3) return 2;
  const auto stream = std::string_view(argv[2]) == nameOf(Stream::device) ? Stream::device : Stream::fstream;
  readAll(argv[1], stream, qorm::QormValidationMode::STANDARD);
  std::printf("%f\n", processFigure("status", "VmHWM:") / 1024);
}
