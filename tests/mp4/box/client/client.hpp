#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <qorm/mp4/zr7.h>

#include "support/mp4_boxes.hpp"

namespace qorm::test::mp4 {

using testing::_;
using testing::ElementsAre;
using testing::FieldsAre;

/// A file in memory and an allocator, both of which keep count and can be made to fail once.
struct Host {
  enum class Fault { none, allocation, read, throwingRead };
  struct ReadError {};

  std::string file;
  Fault fault = Fault::none;
  std::uint64_t callsBeforeFault = 0;

  std::uint64_t position = 0;
  bool positioned = false;
  std::uint64_t reads = 0;
  std::uint64_t bytesRead = 0;
  std::uint64_t allocations = 0;
  std::uint64_t largestAllocation = 0;
  std::uint64_t liveBlocks = 0;

  zr7_init callbacks();

  /// Whether the fault strikes this call, after which it is gone.
  bool strikes(Fault kind) { return fault == kind && callsBeforeFault-- == 0 && (fault = Fault::none, true); }
};

/// How often the program has called the global operator new.
std::uint64_t globalAllocations();

/// An open file. Its calls supply the play context and the outputs, and check what holds for every function: outputs
/// are untouched on failure and have no stale padding on success, and all memory is the host's. A call that the
/// host's fault strikes is made again.
class Client {
 public:
  explicit Client(std::string file, const zr7_play_init_opt& options = {}) : Client(Host{std::move(file)}, options) {}
  Client(Host fileHost, const zr7_play_init_opt& options);
  Client(const Client&) = delete;
  ~Client();

  /// The code of a call, and the tuple of its outputs.
  template <typename... Parameters, typename... Inputs>
  auto call(zr7_retcode (*function)(void*, Parameters...), Inputs... inputs) {
    return callWith(function, std::index_sequence_for<Inputs...>(),
                    std::make_index_sequence<sizeof...(Parameters) - sizeof...(Inputs)>(), inputs...);
  }

  zr7_retcode code(auto function, auto... inputs) { return call(function, inputs...).first; }

  /// The output of a call that must succeed, or the tuple of them.
  auto get(auto function, auto... inputs) {
    const auto [result, outputs] = call(function, inputs...);
    EXPECT_EQ(result, ZR7_OK);
    if constexpr (std::tuple_size_v<decltype(outputs)> == 1) {
      return std::get<0>(outputs);
    } else {
      return outputs;
    }
  }

  /// A handle that is closed with the file. It is null if `init` fails.
  void* open(auto init, zr7_retcode (*fin)(void*, void*), auto... inputs) {
    const auto [result, outputs] = call(init, inputs...);
    if (result != ZR7_OK) return nullptr;
    handles_.emplace_back(fin, std::get<0>(outputs));
    return std::get<0>(outputs);
  }

  /// What a `_body` function makes of a buffer of `size` bytes, which start as '?'.
  std::string body(std::uint32_t size, auto function, auto... inputs) {
    std::string buffer(size, '?');
    std::ignore = code(function, inputs..., size, buffer.data());
    if (recording) transcript += buffer;
    return buffer;
  }

  Client& use(std::uint32_t track);
  void closeHandles();
  zr7_com_memory_manager_info memory() const;

  Host host;
  zr7_retcode opened = ZR7_OK;
  std::uint32_t status = 0;
  void* com = nullptr;
  void* play = nullptr;

  bool recording = false;
  std::string transcript;  ///< Every code and output, while recording.

  /// Makes each call first with each of its pointers null in turn.
  bool tryingNulls = false;

 private:
  static constexpr unsigned char stale = 0xAA;

  template <typename... Parameters, std::size_t... in, std::size_t... out, typename... Inputs>
  auto callWith(zr7_retcode (*function)(void*, Parameters...), std::index_sequence<in...>, std::index_sequence<out...>,
                Inputs... inputs) {
    using Types = std::tuple<Parameters...>;
    std::tuple<std::remove_pointer_t<std::tuple_element_t<sizeof...(in) + out, Types>>...> outputs;
    (std::memset(&std::get<out>(outputs), stale, sizeof std::get<out>(outputs)), ...);
    const std::tuple<void*, Parameters...> arguments(play, static_cast<std::tuple_element_t<in, Types>>(inputs)...,
                                                     &std::get<out>(outputs)...);
    if (tryingNulls) tryNulls(function, arguments, std::make_index_sequence<1 + sizeof...(Parameters)>());

    const zr7_retcode result = attempt([&] { return std::apply(function, arguments); },
                                       [&] { return (isStale(std::get<out>(outputs)) && ...); });
    if (result == ZR7_OK) (inspect(std::get<out>(outputs)), ...);
    return std::pair(result, outputs);
  }

  template <std::size_t... i>
  static void tryNulls(auto function, const auto& arguments, std::index_sequence<i...>) {
    const auto tryNull = [&](auto changed, auto index) {
      auto& argument = std::get<index>(changed);
      if constexpr (std::is_pointer_v<std::remove_reference_t<decltype(argument)>>) {
        if (!std::exchange(argument, nullptr)) return;
        EXPECT_EQ(std::apply(function, changed), ZR7_ERR_ARGUMENT) << "argument " << index.value;
      }
    };
    (tryNull(arguments, std::integral_constant<std::size_t, i>()), ...);
  }

  static bool isStale(const auto& output) {
    const auto* const bytes = reinterpret_cast<const unsigned char*>(&output);
    return std::count(bytes, bytes + sizeof output, stale) == sizeof output;
  }

  template <typename Output>
  void inspect(const Output& output) {
    if constexpr (!std::is_pointer_v<Output>) {
      if (recording) transcript.append(reinterpret_cast<const char*>(&output), sizeof output);
#if __has_builtin(__builtin_clear_padding)
      Output cleared;
      std::memcpy(&cleared, &output, sizeof output);
      __builtin_clear_padding(&cleared);
      if (std::memcmp(&cleared, &output, sizeof output) != 0) ADD_FAILURE() << "padding is not zero";
#endif
    }
  }

  zr7_retcode attempt(const std::function<zr7_retcode()>& invoke, const std::function<bool()>& untouched);

  std::vector<std::pair<zr7_retcode (*)(void*, void*), void*>> handles_;
};

/// The code with which a file opens.
inline zr7_retcode openCode(std::string file) { return Client(std::move(file)).opened; }

/// The code with which the only track of a movie is put in use.
inline zr7_retcode useCode(const Track& track) { return Client(moov(trak(track))).code(zr7_play_use_track, 1); }

/// Options that leave the caches about `bytes`.
inline zr7_play_init_opt cachesOf(std::uint64_t bytes) { return {bytes * 100, 1, 0, 0, 0}; }

inline zr7_play_init_opt wholeFile() { return {0, 0, 1, 0, 0}; }

template <std::size_t size>
std::string textOf(const std::uint8_t (&bytes)[size]) {
  return std::string(bytes, bytes + size);
}

}  // namespace qorm::test::mp4
