// Beside the C interface, for the MP4 reader alone: its model reads a file up to a box at the top level that cannot be
// framed, where the C interface refuses the file.
#pragma once

#include <qorm/mp4/zr7/meta.h>

namespace qorm::zr7 {

/// As zr7_play_init_meta, except that the search of the top level for the file's own "meta" box ends at a box whose
/// size cannot hold its header, as the model's walk of the fragments ends there, rather than refusing the file with
/// ZR7_ERR_FORMAT.
zr7_retcode openMetaBeforeUnframedBox(void* play, zr7_com_container_type container, void** meta);

}  // namespace qorm::zr7
