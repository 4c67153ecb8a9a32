#pragma once
// Which local paths a source reads: a regular file or a block device (an optical drive).
// A named pipe, a socket or a character device would make the source's open() wait or
// read for good, and a folder holds no stream.

#include "playback/graph/result_codes.h"

#include <QString>

namespace bmd::graph_internal {

// S_OK for a readable kind of path, E_FILE_NOT_FOUND when nothing is there (a dangling
// link included), VFW_E_UNKNOWN_FILE_TYPE for anything else.
HRESULT CheckLocalMediaPath(const QString& path);

}  // namespace bmd::graph_internal
