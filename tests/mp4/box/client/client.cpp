/*
 * Plays the host to the library: its callbacks read from a string, allocate with malloc and share
 * the counters of one Host, which is passed both as the user pointer and as the file. Client opens
 * a file through them, and its attempt function checks a call's outputs and repeats a call that
 * the planned fault has struck. Destroying a client closes the handles, then the play context,
 * then `com`, and checks that no block is left.
 */
#include "client.hpp"

#include <cstdlib>
#include <new>

namespace qorm::test::mp4 {
namespace {

// Raised by the replaced operator new at the end of the file.
std::uint64_t newCalls = 0;

Host& hostOf(void* pointer) { return *static_cast<Host*>(pointer); }

int readFile(void* file, void* buffer, std::uint64_t count, std::uint64_t* countRead) {
  Host& host = hostOf(file);
  // A seek is good for one read only, as the flag is cleared here.
  if (!std::exchange(host.positioned, false)) ADD_FAILURE() << "a read without a seek";
  ++host.reads;
  if (host.strikes(Host::Fault::read)) {
    // Junk in the buffer shows up in the results if the library uses it in spite of the code.
    std::memset(buffer, 0xEE, count);
    return 1;
  }
  if (host.strikes(Host::Fault::throwingRead)) throw Host::ReadError();
  *countRead =
      host.file.copy(static_cast<char*>(buffer), count, std::min<std::uint64_t>(host.position, host.file.size()));
  // The position is capped at the file's size because std::string::copy throws beyond it, so a
  // read past the end succeeds with 0 bytes.
  host.bytesRead += *countRead;
  return 0;
}

int seekFile(void* file, std::int64_t offset, std::uint32_t origin) {
  if (origin != 0 || offset < 0) ADD_FAILURE() << "a seek to " << offset << " from " << origin;
  hostOf(file).position = static_cast<std::uint64_t>(offset);
  hostOf(file).positioned = true;
  return 0;
}

int sizeFile(void* file, std::uint64_t* size) {
  *size = hostOf(file).file.size();
  return 0;
}

void* allocate(void* user, std::uint64_t size) {
  Host& host = hostOf(user);
  ++host.allocations;
  host.largestAllocation = std::max(host.largestAllocation, size);
  // Refused before liveBlocks is raised, so that it counts only blocks that were handed out.
  if (host.strikes(Host::Fault::allocation) || size > 1 << 26) return nullptr;
  ++host.liveBlocks;
  // Filled with 0xEE so that memory read before it is set does not pass for zeros.
  return std::memset(std::malloc(size), 0xEE, size);
}

void release(void* user, void* block) {
  --hostOf(user).liveBlocks;
  std::free(block);
}

void* copy(void*, void* destination, std::uint64_t capacity, const void* source, std::uint64_t count) {
  if (count > capacity) ADD_FAILURE() << "a copy that does not fit";
  return std::memmove(destination, source, count);
}

}  // namespace

std::uint64_t globalAllocations() { return newCalls; }

// Those that the library must never call stay null.
zr7_init Host::callbacks() {
  zr7_init table{};
  table.user = this;
  table.fread = readFile;
  table.fseek = seekFile;
  table.fsize = sizeFile;
  table.malloc = allocate;
  table.free = release;
  table.memcmp = [](void*, const void* a, const void* b, std::uint64_t count) { return std::memcmp(a, b, count); };
  table.memcpy = table.memmove = copy;
  table.memset = [](void*, void* block, int value, std::uint64_t count) { return std::memset(block, value, count); };
  return table;
}

Client::Client(Host fileHost, const zr7_play_init_opt& options) : host(std::move(fileHost)) {
  const zr7_init callbacks = host.callbacks();
  EXPECT_EQ(attempt([&] { return zr7_com_init(&callbacks, &com); }, [&] { return !com; }), ZR7_OK);
  opened =
      attempt([&] { return zr7_play_init(com, &host, &options, &play, &status); }, [&] { return !play && !status; });
}

Client::~Client() {
  closeHandles();
  EXPECT_EQ(zr7_play_fin(play), ZR7_OK);
  EXPECT_THAT(memory(), FieldsAre(_, 0, _, _, 0, _));
  EXPECT_EQ(zr7_com_fin(com), ZR7_OK);
  EXPECT_EQ(host.liveBlocks, 0u);
}

Client& Client::use(std::uint32_t track) {
  EXPECT_EQ(code(zr7_play_use_track, track), ZR7_OK);
  return *this;
}

void Client::closeHandles() {
  // The list is emptied first, so the destructor does not close a handle twice.
  for (const auto& [fin, handle] : std::exchange(handles_, {})) {
    EXPECT_EQ(fin(nullptr, handle) | fin(play, nullptr) | fin(play, handle), ZR7_OK);
  }
}

zr7_com_memory_manager_info Client::memory() const {
  zr7_com_memory_manager_info info{};
  EXPECT_EQ(zr7_com_get_memory_manager_info(com, &info), ZR7_OK);
  return info;
}

zr7_retcode Client::attempt(const std::function<zr7_retcode()>& invoke, const std::function<bool()>& untouched) {
  const Host::Fault fault = host.fault;
  const std::uint64_t allocationsBefore = globalAllocations();
  // Stays as it is when ReadError comes through the library, so a throwing read counts as an I/O
  // failure.
  zr7_retcode result = ZR7_ERR_IO;
  try {
    result = invoke();
  } catch (const Host::ReadError&) {
  }
  if (globalAllocations() != allocationsBefore) ADD_FAILURE() << "the library used operator new";
  if (result != ZR7_OK && !untouched()) ADD_FAILURE() << "an output was written with code " << result;
  // A changed fault means that it struck during this call. It is now none, so the repeat cannot
  // recurse again.
  if (result != ZR7_OK && host.fault != fault) {
    EXPECT_EQ(result, fault == Host::Fault::allocation ? ZR7_ERR_MEMORY : ZR7_ERR_IO);
    return attempt(invoke, untouched);
  }
  // A struck try has returned above, so the transcript equals that of a run without faults.
  if (recording) transcript += u32(result);
  return result;
}

}  // namespace qorm::test::mp4

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++qorm::test::mp4::newCalls;
  return std::malloc(size);
}

void* operator new(std::size_t size) {
  if (void* const block = operator new(size, std::nothrow)) return block;
  throw std::bad_alloc();
}

// Both forms free, to match the malloc in operator new.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
