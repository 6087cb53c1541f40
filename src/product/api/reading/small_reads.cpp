#include "product/api/reading/small_reads.hpp"

#include <qorm/product/api/file_device.hpp>

#include "util/cleanup.hpp"

namespace qorm {

void withSmallReads(std::istream* stream, const std::function<void()>& scan) {
  auto* partialStream = dynamic_cast<boost::iostreams::stream<tolvar::kex_source>*>(stream);
  if (!partialStream) return scan();

  // A closed stream has no device to ask, and fails as a closed device does.
  auto device = partialStream->is_open() ? **partialStream : tolvar::kex_source();
  device.hints(file_device::small_reads, file_device::small_reads);
  util::with_cleanup(scan, [&] { device.hints(0, file_device::small_reads); });
}

}  // namespace qorm
