#include <iostream>
#include <string>

#include <qorm/qorm.hpp>

int main() {
  const auto version = qorm::getQormToolkitVersion();
  const auto text =
      std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch);
  std::cout << "Qorm " << text << ", installed as " << PACKAGE_VERSION << '\n';
  return text == PACKAGE_VERSION ? 0 : 1;
}
