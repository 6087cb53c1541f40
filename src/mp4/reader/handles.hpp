#pragma once

// The contexts of the box library under shared ownership, and its return codes as exceptions.

#include <cstdint>
#include <memory>
#include <string_view>

#include <qorm/mp4/zr7.h>

#include "mp4/reader/stream_callbacks.hpp"

namespace qorm::zrwrap {

/// Runs the context's finaliser when the last copy goes, and keeps the context that it was made from until then.
using Handle = std::shared_ptr<void>;

using Handle_zr7_com_t = Handle;
using Handle_zr7_play_t = Handle;
using Handle_zr7_meta_t = Handle;
using Handle_zr7_stsd_t = Handle;

// These throw `util::assertion_failure` if the library refuses.
Handle_zr7_com_t openCommon();
/// `stream` must outlive the handle.
Handle_zr7_play_t openPlay(const Handle_zr7_com_t& com, StreamWindow& stream, std::uint32_t& boxStatus);
/// Empty if `container` has no "meta" box. The search of the file for its own ends at a box at its top level whose
/// size cannot hold its header, as the walk of the fragments does.
Handle_zr7_meta_t openMeta(const Handle_zr7_play_t& play, zr7_com_container_type container);
Handle_zr7_stsd_t openSampleDescriptions(const Handle_zr7_play_t& play, std::uint32_t track);

/// @throws util::assertion_failure that names `function`, unless `code` is `ZR7_OK`.
void check(zr7_retcode code, std::string_view function);

/// As `check`, but `ZR7_ERR_NOT_FOUND` gives false.
bool found(zr7_retcode code, std::string_view function);

std::uint32_t countEntries(const Handle_zr7_play_t& play, const Handle_zr7_stsd_t& stsd);

/// A four-character code as the library gives it.
consteval std::uint32_t fourCC(const char (&text)[5]) {
  return static_cast<std::uint32_t>(text[0] << 24 | text[1] << 16 | text[2] << 8 | text[3]);
}

}  // namespace qorm::zrwrap
