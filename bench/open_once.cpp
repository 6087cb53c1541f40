// open_once FILE fstream|device
//
// Opens the file at random and reads its model, and prints the milliseconds that took: the first open of a process,
// which finds nothing of the library's loaded or touched yet.

#include <chrono>
#include <cstdio>

#include "client.hpp"

int main(int argc, char* argv[]) {
  using namespace qorm::bench;
  if (argc != 3) return 2;
  const auto start = std::chrono::steady_clock::now();
  readModel(argv[1], streamNamed(argv[2]));
  std::printf("%f\n", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}
