/*
 * Judges by stat, without opening it, what a local path names.
 */
#include "playback/graph/local_media_path.h"

#include <sys/stat.h>

#include <QFile>

namespace bmd::graph_internal {

HRESULT CheckLocalMediaPath(const QString& path) {
    struct stat entry {};
    // stat follows links, so a link is judged by its target.
    if (path.isEmpty() || stat(QFile::encodeName(path).constData(), &entry) != 0)
        return E_FILE_NOT_FOUND;
    return S_ISREG(entry.st_mode) || S_ISBLK(entry.st_mode) ? S_OK : VFW_E_UNKNOWN_FILE_TYPE;
}

}  // namespace bmd::graph_internal
