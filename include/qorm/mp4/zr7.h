/// The C interface of the MP4 box library: a read-only view of ISO base media files.
///
/// Call zr7_com_init, then zr7_play_init for a file, then the getters. Close every handle with its `fin` function,
/// then call zr7_play_fin and zr7_com_fin. A context and all that is made from it belong to one thread at a time.
///
/// Unless a function says otherwise:
/// - Tracks, entries, samples and other indexes count from 1. A track is named by its position in the movie, not by
///   its track ID. A four-character code has its first character in the most significant byte.
/// - A null pointer or an index of 0 is ZR7_ERR_ARGUMENT; an absent box or an index past the end of its list is
///   ZR7_ERR_NOT_FOUND; a track that must be in use (see zr7_play_use_track) and is not is ZR7_ERR_STATE.
/// - Outputs are written only on success. A record is then zero-filled before its fields are set.
/// - A `_body` function zero-fills the caller's buffer and copies the data to its start. Empty data is
///   ZR7_ERR_NOT_FOUND, and data larger than the buffer is ZR7_ERR_ARGUMENT.
/// - A `fin` function accepts null pointers and always succeeds.
#pragma once

#include <qorm/mp4/zr7/common.h>
#include <qorm/mp4/zr7/descriptions.h>
#include <qorm/mp4/zr7/headers.h>
#include <qorm/mp4/zr7/maker.h>
#include <qorm/mp4/zr7/meta.h>
#include <qorm/mp4/zr7/object_descriptors.h>
#include <qorm/mp4/zr7/play.h>
#include <qorm/mp4/zr7/references.h>
#include <qorm/mp4/zr7/sample_groups.h>
#include <qorm/mp4/zr7/samples.h>
