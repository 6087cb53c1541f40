/*
 * Tests file_device, file_source and file_sink on a small scratch file, first by direct calls and
 * then under a boost::iostreams stream. Failures are recognised by the start of the ios::failure
 * message, which names the step and often the system's reason. Some tests change the file size
 * limit or signal handlers of the whole process and must put them back before they end. The later
 * tests compare a stream with a string that undergoes the same changes.
 */
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "support/clips.hpp"
#include "support/expect.hpp"
#include "support/reading.hpp"

namespace qorm::test {
namespace {

using std::ios;
using testing::StartsWith;

std::string failureOf(auto action) { return thrownMessage<ios::failure>(action); }

// Makes one read call, so a short read stays visible. The end of the file gives "end" while an
// empty read gives an empty string, which keeps the two apart.
std::string readFrom(file_device& device, std::streamsize size) {
  std::string bytes(static_cast<std::size_t>(size), 0);
  const auto count = device.read(bytes.data(), size);
  return count == -1 ? "end" : bytes.substr(0, static_cast<std::size_t>(count));
}

// The order of the members matters: path is made from file, and device is destroyed first, before
// the scratch file. The accented letter in the name makes each opening by path use a name beyond
// ASCII.
class FileDevice : public testing::Test {
 protected:
  const ScratchFile file{"d\u00E9vice.bin", "0123456789"};
  const std::string path = file.path().string();
  file_device device;
};

TEST_F(FileDevice, ReadsWhatTheFileHolds) {
  const auto bytes = readFile(hdClip());
  device.open(hdClip().string(), ios::in, file_device::small_reads | file_device::read_ahead);
  // With small_reads a request for 4096 bytes brings only 512.
  EXPECT_EQ(readFrom(device, 4096), bytes.substr(0, 512));
  // The second argument selects the hints to change and the first gives their new value, so this
  // switches small_reads off. The next read then brings all the rest at once.
  device.hints(0, file_device::small_reads);
  EXPECT_TRUE(readFrom(device, std::ssize(bytes)) == bytes.substr(512));
  EXPECT_EQ(readFrom(device, 1), "end");
  // At the end of the file, a request for nothing is still an empty read and not the end.
  EXPECT_EQ(readFrom(device, 0), "");
  device.seek(-3, ios::end);
  device.seek(1, ios::cur);
  // Three back from the end and one forward leaves two bytes, however many are requested.
  EXPECT_EQ(readFrom(device, 9), bytes.substr(bytes.size() - 2));
}

TEST_F(FileDevice, SharesItsStateWithItsCopies) {
  const auto wide = file.path().parent_path().wstring() + L"/";
  const auto name = file.path().filename().string();
  auto wideName = std::wstring(name.begin(), name.end());
  // The name is UTF-8, where the letter takes two bytes. Widening byte by byte made two characters
  // of it, which become the single one here.
  wideName.replace(name.find("\u00E9"), 2, L"\u00E9");
  device.open(wide + wideName, ios::in, file_device::no_caching);
  auto copy = device;
  EXPECT_EQ(readFrom(copy, 2), "01");
  EXPECT_EQ(copy.hints(0x1FD), 0x002);
  copy.hints(0x004, 0x006);
  EXPECT_EQ(device.hints(), 0x103);
  // The position is shared too: the copy has read two bytes, so this read goes on from there.
  EXPECT_EQ(readFrom(device, 2), "23");
  EXPECT_EQ(device.optimal_buffer_size(), 65536);
  EXPECT_EQ(device.alignment(), 0);

  copy.close();
  EXPECT_FALSE(device.is_open());
  EXPECT_THAT(failureOf([&] { device.alignment(); }), StartsWith("not open"));
  // A second close is allowed, unlike the other call on a closed device above.
  device.close();
}

// After each refused call the device must still have its first file open at position 4, which the
// last read shows.
TEST_F(FileDevice, StaysAsItWasAfterAFailure) {
  device.open(path, ios::in);
  device.seek(4, ios::beg);
  EXPECT_THAT(failureOf([&] { device.open(path, ios::binary); }), StartsWith("bad openmode"));
  EXPECT_THAT(failureOf([&] { device.open(path + "x", ios::in | ios::out); }),
              StartsWith(std::string("bad open: ") + std::strerror(ENOENT)));
  // A lone surrogate has no valid conversion to a file name.
  EXPECT_ANY_THROW(device.open(std::wstring(1, wchar_t{0xD800}), ios::out));
  // Opening with ios::out alone empties a file, and this is the file being read. The refusal must
  // therefore come before the opening, or the last read would find nothing.
  EXPECT_THAT(failureOf([&] { device.open(0, 1, path, ios::out); }), StartsWith("bad partial offset/duration"));
  EXPECT_THAT(failureOf([&] { device.write("x", 1); }), StartsWith("bad write: "));
  EXPECT_THAT(failureOf([&] { device.truncate(); }), StartsWith("bad truncate: "));
  // From position 4, the first offset leads to -1 and the second overflows the sum.
  for (const auto offset : {std::streamoff{-5}, std::numeric_limits<std::streamoff>::max()}) {
    // Sets a different error first, so that EINVAL in the message cannot be a leftover.
    errno = ENOENT;
    EXPECT_THAT(failureOf([&] { device.seek(offset, ios::cur); }),
                StartsWith(std::string("bad seek: ") + std::strerror(EINVAL)));
  }
  EXPECT_EQ(readFrom(device, 9), "456789");
}

// A damaged offset may lead there. On a file system whose files can be that large, the read finds the end all the same.
TEST_F(FileDevice, FindsTheEndWhereNoFileCanReach) {
  device.open(path, ios::in | ios::out);
  device.seek(std::streamoff{1} << 62, ios::beg);
  EXPECT_EQ(readFrom(device, 1), "end");
  // The message is matched only by its first word, as the reason may differ between file systems.
  EXPECT_THAT(failureOf([&] { device.write("x", 1); }), StartsWith("bad "));
  // The file has not grown and the device still works: two of its ten bytes are left from here.
  device.seek(8, ios::beg);
  EXPECT_EQ(readFrom(device, 9), "89");
}

TEST_F(FileDevice, RefusesToOpenADirectoryInAnyMode) {
  const auto folder = file.path().parent_path().string();
  const auto isADirectory = std::string("bad open: ") + std::strerror(EISDIR);
  // The system itself lets a directory be opened for reading, so the device has to look for one in
  // that mode as well.
  for (const auto mode : {ios::in, ios::out, ios::in | ios::out}) {
    file_source source;
    EXPECT_THAT(failureOf([&] { source.open(folder, mode); }), StartsWith(isADirectory)) << mode;
    EXPECT_FALSE(source.is_open());
    file_sink sink;
    EXPECT_THAT(failureOf([&] { sink.open(0, 1, folder, mode); }), StartsWith(isADirectory)) << mode;
  }
  device.open(path, ios::in);
  // A refused directory leaves the file opened before in place, still at its start.
  EXPECT_THAT(failureOf([&] { device.open(folder, ios::in); }), StartsWith(isADirectory));
  EXPECT_EQ(readFrom(device, 3), "012");
}

TEST_F(FileDevice, EndsAWriteOnlyFileWhereItHasWritten) {
  device.open(path, ios::out);
  EXPECT_EQ(readFile(path), "");
  // Makes the file longer behind the device's back, so that its length differs from what the
  // device has written.
  writeFile(path, "0123456789");
  device.write("abcd", 4);
  // The end is taken at the 4 bytes written and not at the 10 in the file, so one back is 3. The
  // truncation then cuts at that position.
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
  // Only the soft limit is lowered. The hard limit stays, since raising it again could need
  // privileges.
  const rlimit small{3, usual.rlim_max};
  // Crossing the limit raises SIGXFSZ, which would end the process. When it is ignored, the write
  // fails with EFBIG instead.
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  // Three of the six bytes fit, so the system may report a partial success first. The device must
  // go on to the failure and throw.
  const auto failure = failureOf([&] { device.write("abcdef", 6); });
  setrlimit(RLIMIT_FSIZE, &usual);
  std::signal(SIGXFSZ, handler);

  EXPECT_THAT(failure, StartsWith(std::string("bad write: ") + std::strerror(EFBIG)));
  // The failed write must leave the position at 0. Had it moved by the three bytes that fitted,
  // the file would read abcuvwxyz.
  EXPECT_EQ(device.write("uvwxyz", 6), 6);
  EXPECT_EQ(readFile(path), "uvwxyz");
}

TEST_F(FileDevice, AsAStreamNeverTriesAFailedWriteAgain) {
  using Stream = boost::iostreams::stream<file_device>;
  // The short text fits in the stream's buffer, and the long one is larger than it.
  const std::string few(6, 'n'), many(200'000, 'n');
  // Each way in which a stream hands its bytes to the device. Each gives whether the stream saw the failure.
  const std::pair<const char*, std::function<bool(Stream&)>> ways[] = {
      {"flushed from the buffer", [&](Stream& stream) { return stream.write(few.data(), 6).flush().bad(); }},
      {"past an empty buffer", [&](Stream& stream) { return stream.write(many.data(), std::ssize(many)).bad(); }},
      {"past a buffer that holds some",
       [&](Stream& stream) { return stream.put('n').write(many.data(), std::ssize(many)).bad(); }},
      {"a byte at a time",
       [&](Stream& stream) {
         for (const auto byte : many) {
           if (!stream.put(byte)) break;
         }
         return stream.bad();
       }},
      {"before a read",
       [&](Stream& stream) {
         // These bytes wait in the buffer, and the read that follows must first write them out,
         // which fails.
         stream.write(few.data(), 6);
         return stream.get() == EOF && stream.bad();
       }},
      {"strictly synchronised",
       [&](Stream& stream) {
         stream.write(few.data(), 6);
         return !stream.strict_sync();
       }},
  };
  rlimit usual{};
  getrlimit(RLIMIT_FSIZE, &usual);
  const rlimit small{3, usual.rlim_max};
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  for (const auto& [way, fails] : ways) {
    // The general buffer too, which a buffer size selects.
    for (const std::streamsize bufferSize : {-1, 4096}) {
      const auto context = std::string(way) + ", buffer size " + std::to_string(bufferSize);
      // Each case gets a new file, so bytes left by one way cannot hide a fault in another.
      const ScratchFile limited("limited.bin", "0123456789");
      device.open(limited.path().string(), ios::in | ios::out);
      {
        // The stream lives in its own block so that its destructor, which may flush, runs before
        // the device is closed and with the usual limit back in place.
        Stream stream(device, bufferSize);
        setrlimit(RLIMIT_FSIZE, &small);
        // Cleared first and saved right after the attempt, so the value can only come from the
        // attempt itself.
        errno = 0;
        const bool failed = fails(stream);
        const auto error = errno;
        setrlimit(RLIMIT_FSIZE, &usual);
        EXPECT_TRUE(failed) << context;
        EXPECT_EQ(error, EFBIG) << context;  // the stream keeps no reason of its own
        // With the limit lifted and the error cleared, any bytes still held would now reach the
        // file.
        stream.clear();
        stream.seekp(0);
        stream.flush();
      }
      device.close();
      // Three bytes fitted under the limit and the digits from 3 on are untouched. A repeated
      // write would have replaced more of them.
      EXPECT_EQ(readFile(limited.path()), "nnn3456789") << context;
    }
  }
  std::signal(SIGXFSZ, handler);
}

TEST_F(FileDevice, NeverClosesADescriptorTwice) {
  // The system hands out the lowest free descriptor, so opening and closing once tells which
  // number the device will get.
  const auto lowestFree = [&] { return ::open(path.c_str(), O_RDONLY); };
  const auto descriptor = lowestFree();
  ::close(descriptor);
  device.open(path, ios::in);
  auto copy = device;
  ::close(descriptor);
  // The descriptor was closed behind the device's back, so closing fails, yet device and copy must
  // both count as closed afterwards.
  EXPECT_THAT(failureOf([&] { device.close(); }), StartsWith("bad close: "));
  EXPECT_FALSE(copy.is_open());

  // The number now belongs to this new opening. Dropping the copy must not close it, which the
  // successful close below proves.
  ASSERT_EQ(lowestFree(), descriptor);
  copy = {};
  EXPECT_EQ(::close(descriptor), 0);
}

/// Lets `read` have a source over a FIFO while another thread writes `bytes` into it, as another program would.
template <class Read>
void readThroughFIFO(const std::string& bytes, Read read) {
  const ScratchFile fifo("pipe.fifo");
  ASSERT_EQ(::mkfifo(fifo.path().c_str(), 0600), 0);
  const auto handler = std::signal(SIGPIPE, SIG_IGN);  // A reader that gives up must end the writer, not the test.
  {
    // Opening a FIFO waits for the other end, so the writer needs its own thread. The source is
    // declared after it and destroyed before it: a writer still blocked then gets an error and
    // ends, and the thread can be joined.
    const std::jthread writer([&] { std::ofstream(fifo.path(), std::ios::binary) << bytes; });
    file_source source;
    source.open(fifo.path().string(), ios::in);
    read(source);
  }
  std::signal(SIGPIPE, handler);
}

TEST_F(FileDevice, ReadsAPipeOnlyFrontToBackAndAsMuchAsAFileByName) {
  readThroughFIFO("0123456789", [](file_source& source) {
    // Even a seek that goes nowhere fails on a pipe, and the bytes must still be readable
    // afterwards.
    EXPECT_THAT(failureOf([&] { source.seek(0, ios::cur); }),
                StartsWith(std::string("bad seek: ") + std::strerror(ESPIPE)));
    EXPECT_EQ(readFrom(source, 4), "0123");
  });

  // Without handlers for the essence, the reader skips it.
  for (const bool everything : {false, true}) {
    SCOPED_TRACE(everything);
    const auto readAll = [&](std::shared_ptr<std::istream> stream) {
      Recording found;
      const auto reader = createQormReader(std::move(stream), QormValidationMode::NONE);
      if (everything) {
        found.attachTo(reader);
      } else {
        reader->setStructureHandler(unowned(found.structure));
      }
      reader->read();
      return found;
    };
    // The same reading from a named file, with the same handlers, gives the events that the pipe
    // must produce.
    const auto expected = readAll(openFile<file_source>(hdClip()));
    readThroughFIFO(readFile(hdClip()), [&](const file_source& source) {
      Recording found;
      EXPECT_NO_THROW(found = readAll(std::make_shared<boost::iostreams::stream<file_source>>(source)));
      EXPECT_EQ(found.structure.events, expected.structure.events);
      EXPECT_EQ(found.body.events, expected.body.events);
      // Compared outside the macro so that a mismatch does not print whole pictures.
      EXPECT_TRUE(found.body.values("picture") == expected.body.values("picture"));
    });
  }
}

std::string randomBytes(std::mt19937& random, std::size_t size) {
  std::string bytes(size, 0);
  for (auto& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

/// Does the same at random to a stream over `path` and to a string with a position.
template <class Device, class Allocator>
void compareWithString(const std::string& path, int hints) {
  // The fixed seed repeats the same steps in each run, so the step number in a failure message is
  // enough to find it again.
  std::mt19937 random(1);
  auto expected = randomBytes(random, 300'000);
  writeFile(path, expected);
  Device device;
  device.open(path, ios::in | ios::out, hints);
  boost::iostreams::stream<Device, std::char_traits<char>, Allocator> stream(device);

  std::size_t position = 0;
  // How many bytes may be put back at this step. Only a read grants any, at most four, as the
  // buffer promises no more.
  std::size_t canPutBack = 0;
  for (int step = 0; step < 4000; ++step) {
    SCOPED_TRACE(step);
    // Mixes tiny sizes, sizes on both sides of 8192 and sizes beyond the buffer.
    const std::size_t sizes[]{random() % 6, random() % 100, 8190 + random() % 5, random() % 150'000};
    const auto size = sizes[random() % std::size(sizes)];
    const auto length = static_cast<std::streamsize>(size);
    const auto back = std::min(size, position);
    // The allowance is taken away at each step, and only a peek or a read gives it back, since any
    // other step may discard the buffer.
    const auto afterRead = std::exchange(canPutBack, 0);
    switch (random() % 14) {
      case 0: stream.seekg(static_cast<std::streamoff>(position = random() % expected.size())); break;
      case 1:
        stream.seekg(-static_cast<std::streamoff>(back), ios::cur);
        position -= back;
        break;
      case 2:
        stream.seekg(-length, ios::end);
        // Cannot go below zero: the text has at least 300,000 bytes and a size stays under
        // 150,000.
        position = expected.size() - size;
        break;
      case 3:
        if (size > expected.size() - position) break;
        stream.seekg(length, ios::cur);
        position += size;
        break;
      case 4:
        // A source has no flush, so for it this step does nothing.
        if constexpr (requires { stream.flush(); }) {
          const auto bytes = randomBytes(random, size);
          stream.write(bytes.data(), length);
          // Near the end, replace removes fewer bytes than it inserts, so the string grows just as
          // the file does.
          expected.replace(position, size, bytes);
          position += size;
        }
        break;
      case 5:
        stream.close();
        stream.open(device);
        stream.seekg(static_cast<std::streamoff>(position));
        break;
      case 6: ASSERT_EQ(stream.tellg(), position); break;
      case 7:
        // The cast matters for bytes above 127, which peek gives as positive numbers.
        ASSERT_EQ(stream.peek(), position < expected.size() ? static_cast<unsigned char>(expected[position]) : EOF);
        canPutBack = afterRead;
        break;
      case 8:
      case 9:
        for (std::size_t i = 0; i < afterRead; ++i) {
          // The position moves first, so that it names the byte being returned: putback has to be
          // given that same byte.
          --position;
          i % 2 ? stream.unget() : stream.putback(expected[position]);
        }
        break;
      default:
        std::string bytes(size, 0);
        bytes.resize(static_cast<std::size_t>(stream.read(bytes.data(), length).gcount()));
        // At the end of the text substr gives fewer bytes, just as the read does.
        ASSERT_TRUE(bytes == expected.substr(position, size));
        ASSERT_EQ(stream.fail(), bytes.size() < size);
        // A short read sets the fail and end bits, which is expected here. Only the bad bit is
        // kept, so the check after the switch still finds a real error.
        stream.clear(stream.rdstate() & ios::badbit);
        position += bytes.size();
        // Bytes from reads in a row add up: two after an allowance of one make three.
        canPutBack = std::min<std::size_t>(afterRead + bytes.size(), 4);
    }
    ASSERT_FALSE(stream.fail());
    // A peek at the end leaves the end bit set, which would make the next read fail.
    stream.clear();
  }
  stream.close();
  EXPECT_TRUE(readFile(path) == expected);
}

TEST_F(FileDevice, AsAStreamDoesWhatItWouldWithTheGeneralBuffer) {
  // Runs the general buffer through the same steps first, which shows that the string is a fair
  // model of it.
  compareWithString<file_device, detail::general_allocator<char>>(path, 0);
  for (const int hints : {0, +file_device::small_reads}) {
    compareWithString<file_device, std::allocator<char>>(path, hints);
    compareWithString<file_source, std::allocator<char>>(path, hints);
  }
}

TEST_F(FileDevice, AsAStreamWritesValuesOfAnySizeInTheirPlaces) {
  std::mt19937 random(1);
  device.open(path, ios::out);
  boost::iostreams::stream<file_sink> stream(file_sink{device});
  std::string expected;
  // The sizes lie around multiples of 65,536. The first four add up to 458,751, one byte short of
  // seven times that, so the next value starts just before such a boundary.
  for (const std::size_t size : {300'000U, 20U, 131'072U, 27'659U, 65'536U, 65'537U, 131'072U, 1'000'000U, 1U}) {
    const auto bytes = randomBytes(random, size);
    stream << bytes;
    expected += bytes;
    if (size > 500'000) {
      // Asked only after the largest value, so that the other writes follow each other without a
      // question in between.
      EXPECT_EQ(stream.tellp(), expected.size());
    }
  }
  stream.close();
  EXPECT_TRUE(readFile(path) == expected);
}

TEST_F(FileDevice, AsAStreamTellsFiltersOfItsEndAndKeepsToTheSizesGiven) {
  std::string bytes(10'000, 0);
  // The file has ten bytes, and both requests ask for more, one with a small size and one with a
  // large one.
  for (const std::streamsize size : {100, 10'000}) {
    const auto stream = openFile<file_source>(path);
    EXPECT_EQ(stream->read(bytes.data(), size).gcount(), 10);
    EXPECT_TRUE(dynamic_cast<boost::iostreams::stream_buffer<file_source>&>(*stream->rdbuf()).true_eof());
  }

  device.open(path, ios::in);
  boost::iostreams::stream<file_device> stream(device, 2, 8);
  stream.read(bytes.data(), 8);
  // With a buffer of two bytes, the device must stand exactly where the stream has read to, with
  // nothing fetched in advance.
  EXPECT_EQ(device.seek(0, ios::cur), 8);
  stream.peek();
  // The peek has made the buffer fetch new bytes, yet the eight before them must still be there,
  // back to the first digit.
  for (int i = 0; i < 8; ++i) stream.unget();
  EXPECT_EQ(stream.get(), '0');
}

}  // namespace
}  // namespace qorm::test
