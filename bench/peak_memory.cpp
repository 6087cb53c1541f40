// peak_memory FILE fstream|device
//
// Reads the file with validation, and prints the most memory that was resident, in MiB.

#include <cstdio>

#include "client.hpp"

int main(int argc, char* argv[]) {
  using namespace qorm::bench;
  if (argc != 3) return 2;
  readAll(argv[1], streamNamed(argv[2]), qorm::QormValidationMode::STANDARD);
  std::printf("%f\n", processFigure("status", "VmHWM:") / 1024);
}
