// What every function of the C interface does on the way in and out.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include <qorm/mp4/zr7.h>

#include "mp4/box/play/context.hpp"

namespace qorm::zr7 {

/// Whether no pointer is null and no index is 0.
template <class... Arguments>
bool given(Arguments... arguments) {
  return (static_cast<bool>(arguments) && ...);
}

inline PlayContext& contextOf(void* play) { return *static_cast<PlayContext*>(play); }
inline const FileSource& fileOf(void* play) { return contextOf(play).file; }
inline CommonContext& comOf(void* play) { return fileOf(play).com(); }
inline const zr7_top_hdgrp& topOf(void* play) { return contextOf(play).top; }
inline const zr7_moov_hdgrp& movieOf(void* play) { return topOf(play).movie; }

/// The boxes of a track in use.
inline Result<const zr7_trak_smplgrp*> boxesOf(void* play, std::uint32_t track) {
  return ZR7_TRY(contextOf(play).inUse(track))->boxes.get();
}

/// Hands out a record byte for byte. Its padding is zero only if it was filled in place in zero-filled memory.
template <class Record>
zr7_retcode writeStored(const CommonContext& com, Record* output, const Record& record) {
  zr7_l_memcpy(com, output, sizeof(Record), &record, sizeof(Record));
  return ZR7_OK;
}

/// Hands out a number, or a record that has no padding.
template <class Value>
zr7_retcode writeOutput(void* play, Value* output, const std::type_identity_t<Value>& value) {
  static_assert(std::has_unique_object_representations_v<Value>, "a record with padding goes through Output");
  return writeStored(comOf(play), output, value);
}

/// A zero-filled record to set field by field. The client's own is untouched until commit().
template <class Record>
class Output {
 public:
  Output(void* play, Record* output) : com_(comOf(play)), output_(output) {
    zr7_l_memset(com_, &record_, 0, sizeof record_);
  }

  Record& operator*() { return record_; }
  Record* operator->() { return &record_; }
  zr7_retcode commit() const { return writeStored(com_, output_, record_); }

 private:
  const CommonContext& com_;
  Record* output_;
  Record record_;
};

/// Hands out the record that `read` fills from a box that may be absent.
template <class Record>
zr7_retcode readBox(void* play, zr7_location box, Status (*read)(const Source&, zr7_location, Record&), Record* info) {
  if (!box) return ZR7_ERR_NOT_FOUND;
  Output out(play, info);
  ZR7_TRY(read(fileOf(play), box, *out));
  return out.commit();
}

inline Status checkBodySize(std::uint64_t size, std::uint32_t bufferSize) {
  if (size == 0) return ZR7_ERR_NOT_FOUND;
  return size <= bufferSize ? ZR7_OK : ZR7_ERR_ARGUMENT;
}

inline zr7_retcode writeBody(void* play, const Bytes& data, std::uint32_t bufferSize, void* buffer) {
  ZR7_TRY(checkBodySize(data.size(), bufferSize));
  zr7_l_memset(comOf(play), buffer, 0, bufferSize);
  zr7_l_memcpy(comOf(play), buffer, bufferSize, data.data(), data.size());
  return ZR7_OK;
}

inline zr7_retcode writeLocation(void* play, const zr7_box_record& box, zr7_play_box_location* location) {
  if (!box) return ZR7_ERR_NOT_FOUND;
  return writeOutput(play, location, {box.box.offset, box.box.size, box.payload.offset, box.payload.size});
}

inline zr7_retcode writeHandler(void* play, const std::optional<zr7_l_hdlr_info>& hdlr, zr7_play_hdlr_info* info) {
  if (!hdlr) return ZR7_ERR_NOT_FOUND;
  Output out(play, info);
  out->handler_type = hdlr->type;
  out->name_offset = hdlr->name.offset;
  out->name_size = hdlr->name.size;
  return out.commit();
}

/// Moves what was read into a block of its own, and gives that to the client as a handle.
template <class Handle>
zr7_retcode openHandle(void* play, Handle contents, void** handle) {
  *handle = ZR7_TRY(makePooled<Handle>(comOf(play), std::move(contents))).release();
  return ZR7_OK;
}

template <class Handle>
const Handle& contentsOf(void* handle) {
  return *static_cast<const Handle*>(handle);
}

template <class Handle>
zr7_retcode closeHandle(void* play, void* handle) {
  if (given(play, handle)) PoolDeleter{&comOf(play)}(static_cast<Handle*>(handle));
  return ZR7_OK;
}

/// For a handle that is one list.
template <class List>
zr7_retcode countEntries(void* play, void* handle, std::uint32_t* count) {
  if (!given(play, handle, count)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, count, contentsOf<List>(handle).size());
}

/// A handle that remembers its track.
template <class List>
struct TrackHandle {
  std::uint32_t track;
  List entries;

  std::uint32_t size() const { return entries.size(); }
};

}  // namespace qorm::zr7
