/*
 * Turns an errno value into one English sentence for the user. Codes with a related cause share a
 * pattern whose %1 becomes the path, and the rest get a general sentence with the system's own
 * description.
 */
#include "playback/control_unit/file_error_text.h"

#include <cerrno>
#include <cstring>

QString FileErrorText(const QString& path, int errorNumber) {
    const char* pattern = nullptr;
    switch (errorNumber) {
        case EACCES:
        case EPERM:
        case EROFS:
            pattern = "Access to %1 was denied.";
            break;
        case ENOENT:
        case ENOTDIR:
            pattern = "%1 was not found.";
            break;
        case ENOSPC:
        case EDQUOT:
            pattern = "There was not enough space on the disk to write %1.";
            break;
        case EISDIR:
            pattern = "%1 is a folder, not a file.";
            break;
        case ENAMETOOLONG:
            pattern = "%1 contains an invalid path.";
            break;
        case EMFILE:
        case ENFILE:
            pattern = "Too many files are open to open %1.";
            break;
        case EIO:
            pattern = "A hardware I/O error was reported while accessing %1.";
            break;
        default:
            // Passing both texts to one arg() call fills them in a single pass, so a "%2" inside
            // the path is not taken for a placeholder.
            return QStringLiteral("An unexpected error occurred while accessing %1: %2.")
                .arg(path, QString::fromLocal8Bit(std::strerror(errorNumber)));
    }
    return QString::fromLatin1(pattern).arg(path);
}
