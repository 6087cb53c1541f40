#include <iostream>
#include <string>

#include <qorm/qorm.hpp>

// usage: client VERSION
// Succeeds if the library that the loader found is the one installed as VERSION.
int main(int argc, char** argv) {
  const auto version = qorm::getQormToolkitVersion();
  const auto text =
      std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch);
  const std::string installed = argc == 2 ? argv[1] : "";
  std::cout << "Qorm " << text << ", installed as " << installed << '\n';
  return text == installed ? 0 : 1;
}
