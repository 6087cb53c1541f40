#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

#include "support/clips.hpp"
#include "support/expect.hpp"
#include "support/reading.hpp"

namespace qorm::test {
namespace {

using std::ios;
using testing::StartsWith;

std::string failureOf(auto action) { return thrownMessage<ios::failure>(action); }

std::string readFrom(file_device& device, std::streamsize size) {
  std::string bytes(static_cast<std::size_t>(size), 0);
  const auto count = device.read(bytes.data(), size);
  return count == -1 ? "end" : bytes.substr(0, static_cast<std::size_t>(count));
}

class FileDevice : public testing::Test {
 protected:
  const ScratchFile file{"d\u00E9vice.bin", "0123456789"};
  const std::string path = file.path().string();
  file_device device;
};

TEST_F(FileDevice, ReadsWhatTheFileHolds) {
  const auto bytes = readFile(hdClip());
  device.open(hdClip().string(), ios::in, file_device::small_reads | file_device::read_ahead);
  EXPECT_EQ(readFrom(device, 4096), bytes.substr(0, 512));
  device.hints(0, file_device::small_reads);
  EXPECT_TRUE(readFrom(device, std::ssize(bytes)) == bytes.substr(512));
  EXPECT_EQ(readFrom(device, 1), "end");
  EXPECT_EQ(readFrom(device, 0), "");
  device.seek(-3, ios::end);
  device.seek(1, ios::cur);
  EXPECT_EQ(readFrom(device, 9), bytes.substr(bytes.size() - 2));
}

TEST_F(FileDevice, SharesItsStateWithItsCopies) {
  const auto wide = file.path().parent_path().wstring() + L"/";
  const auto name = file.path().filename().string();
  auto wideName = std::wstring(name.begin(), name.end());
  wideName.replace(name.find("\u00E9"), 2, L"\u00E9");
  device.open(wide + wideName, ios::in, file_device::no_caching);
  auto copy = device;
  EXPECT_EQ(readFrom(copy, 2), "01");
  EXPECT_EQ(copy.hints(0x1FD), 0x002);
  copy.hints(0x004, 0x006);
  EXPECT_EQ(device.hints(), 0x103);
  EXPECT_EQ(readFrom(device, 2), "23");
  EXPECT_EQ(device.optimal_buffer_size(), 65536);
  EXPECT_EQ(device.alignment(), 0);

  copy.close();
  EXPECT_FALSE(device.is_open());
  EXPECT_THAT(failureOf([&] { device.alignment(); }), StartsWith("not open"));
  device.close();
}

TEST_F(FileDevice, StaysAsItWasAfterAFailure) {
  device.open(path, ios::in);
  device.seek(4, ios::beg);
  EXPECT_THAT(failureOf([&] { device.open(path, ios::binary); }), StartsWith("bad openmode"));
  EXPECT_THAT(failureOf([&] { device.open(path + "x", ios::in | ios::out); }),
              StartsWith(std::string("bad open: ") + std::strerror(ENOENT)));
  EXPECT_ANY_THROW(device.open(std::wstring(1, wchar_t{0xD800}), ios::out));
  EXPECT_THAT(failureOf([&] { device.open(0, 1, path, ios::out); }), StartsWith("bad partial offset/duration"));
  EXPECT_THAT(failureOf([&] { device.write("x", 1); }), StartsWith("bad write: "));
  EXPECT_THAT(failureOf([&] { device.truncate(); }), StartsWith("bad truncate: "));
  for (const auto offset : {std::streamoff{-5}, std::numeric_limits<std::streamoff>::max()}) {
    errno = ENOENT;
    EXPECT_THAT(failureOf([&] { device.seek(offset, ios::cur); }),
                StartsWith(std::string("bad seek: ") + std::strerror(EINVAL)));
  }
  EXPECT_EQ(readFrom(device, 9), "456789");
}

TEST_F(FileDevice, EndsAWriteOnlyFileWhereItHasWritten) {
  device.open(path, ios::out);
  EXPECT_EQ(readFile(path), "");
  writeFile(path, "0123456789");
  device.write("abcd", 4);
  EXPECT_EQ(device.seek(-1, ios::end), 3);
  device.truncate();
  EXPECT_EQ(device.seek(0, ios::end), 3);
  EXPECT_EQ(readFile(path), "abc");
  EXPECT_THAT(failureOf([&] { readFrom(device, 1); }), StartsWith("bad read: "));
}

TEST_F(FileDevice, NeverTakesAShortWriteForAWholeOne) {
  device.open(path, ios::out);
  rlimit usual{};
  getrlimit(RLIMIT_FSIZE, &usual);
  const rlimit small{3, usual.rlim_max};
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  const auto failure = failureOf([&] { device.write("abcdef", 6); });
  setrlimit(RLIMIT_FSIZE, &usual);
  std::signal(SIGXFSZ, handler);

  EXPECT_THAT(failure, StartsWith(std::string("bad write: ") + std::strerror(EFBIG)));
  EXPECT_EQ(device.write("uvwxyz", 6), 6);
  EXPECT_EQ(readFile(path), "uvwxyz");
}

TEST_F(FileDevice, NeverClosesADescriptorTwice) {
  const auto lowestFree = [&] { return ::open(path.c_str(), O_RDONLY); };
  const auto descriptor = lowestFree();
  ::close(descriptor);
  device.open(path, ios::in);
  auto copy = device;
  ::close(descriptor);
  EXPECT_THAT(failureOf([&] { device.close(); }), StartsWith("bad close: "));
  EXPECT_FALSE(copy.is_open());

  ASSERT_EQ(lowestFree(), descriptor);
  copy = {};
  EXPECT_EQ(::close(descriptor), 0);
}

TEST_F(FileDevice, AsAStreamMixesReadsWritesAndSeeksOfEverySize) {
  std::mt19937 random(1);
  std::string expected(400'000, 0);
  for (auto& byte : expected) byte = static_cast<char>(random());
  writeFile(path, expected);
  const auto stream = openFile(path, ios::in | ios::out);

  std::size_t position = 0;
  for (int step = 0; step < 2000; ++step) {
    const auto size = std::min<std::size_t>(random() % (random() % 2 ? 100 : 90'000), expected.size() - position);
    const auto length = static_cast<std::streamsize>(size);
    std::string bytes(size, static_cast<char>(step));
    switch (random() % 8) {
      case 0: stream->seekg(static_cast<std::streamoff>(position = random() % expected.size())); continue;
      case 1: stream->seekg(length, ios::cur); break;
      case 2: stream->write(expected.replace(position, size, bytes).data() + position, length); break;
      default: stream->read(bytes.data(), length); ASSERT_TRUE(bytes == expected.substr(position, size)) << step;
    }
    position += size;
    ASSERT_TRUE(stream->good());
    if (step % 5 == 0) {
      ASSERT_EQ(stream->tellg(), position);
    }
  }

  stream->seekg(-10'000, ios::end);
  std::string tail(20'000, 0);
  EXPECT_TRUE(stream->read(tail.data(), std::ssize(tail)).eof());
  EXPECT_EQ(stream->gcount(), 10'000);
  EXPECT_TRUE(readFile(path) == expected);
}

}  // namespace
}  // namespace qorm::test
