/*
 * Wraps the contexts of the C library in owning handles and turns its return codes into assertion
 * failures. The handles form a chain: a play context holds its common context, and the meta and
 * sample description contexts hold their play context, so a parent outlives what was opened from
 * it.
 */
#include "mp4/reader/handles.hpp"

#include <string>

#include <qorm/util/assertion.hpp>

#include "mp4/box/api/meta.hpp"

namespace qorm::zrwrap {
namespace {

struct HandleDeleter {
  void operator()(void* context) const {
    // A tolerated failure may leave no context, and then there is nothing to finalise.
    if (context) finaliser(parent.get(), context);
  }

  // Released only after the finaliser has run, which may need the parent.
  Handle parent;
  zr7_retcode (*finaliser)(void* parent, void* context);
};

/// Owns what `initialiser` hands out, also if it fails with a code other than `tolerated`.
template <class Initialiser>
Handle initialise(Initialiser initialiser, const HandleDeleter& deleter, zr7_retcode tolerated = ZR7_OK) {
  void* context = nullptr;
  const auto code = initialiser(&context);
  // Takes ownership before the code is checked, so that a context handed out by a failed call is
  // finalised when the check throws.
  Handle handle(context, deleter);
  if (code != tolerated) check(code, "initialise");
  return handle;
}

}  // namespace

Handle_zr7_com_t openCommon() {
  return initialise([](void** com) { return zr7_com_init(&streamCallbacks, com); },
                    {nullptr, [](void*, void* com) { return zr7_com_fin(com); }});
}

// The handle keeps `com` alive but not `stream`, of which only the address is passed on.
Handle_zr7_play_t openPlay(const Handle_zr7_com_t& com, StreamWindow& stream, std::uint32_t& boxStatus) {
  const zr7_play_init_opt options{};
  return initialise([&](void** play) { return zr7_play_init(com.get(), &stream, &options, play, &boxStatus); },
                    {com, [](void*, void* play) { return zr7_play_fin(play); }});
}

Handle_zr7_meta_t openMeta(const Handle_zr7_play_t& play, zr7_com_container_type container) {
  // The model reads a file up to a box at its top level that cannot be framed.
  return initialise([&](void** meta) { return zr7::openMetaBeforeUnframedBox(play.get(), container, meta); },
                    {play, zr7_play_fin_meta}, ZR7_ERR_NOT_FOUND);
}

Handle_zr7_stsd_t openSampleDescriptions(const Handle_zr7_play_t& play, std::uint32_t track) {
  return initialise([&](void** stsd) { return zr7_play_init_stsd(play.get(), track, stsd); },
                    {play, zr7_play_fin_stsd});
}

void check(zr7_retcode code, std::string_view function) {
  if (code != ZR7_OK) util::fail_assertion(std::string(function) + " succeeded");
}

// Only ZR7_ERR_NOT_FOUND gives false; any other failure ends in `check`.
bool found(zr7_retcode code, std::string_view function) {
  if (code == ZR7_ERR_NOT_FOUND) return false;
  check(code, function);
  return true;
}

std::uint32_t countEntries(const Handle_zr7_play_t& play, const Handle_zr7_stsd_t& stsd) {
  std::uint32_t count = 0;
  check(zr7_play_get_stsd_entry_num(play.get(), stsd.get(), &count), "zr7_play_get_stsd_entry_num");
  return count;
}

}  // namespace qorm::zrwrap
