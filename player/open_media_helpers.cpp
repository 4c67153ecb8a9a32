/*
 * Turns dropped or typed text into media names, sorts stream addresses from files, and finds the
 * first drive holding a DVD or Video CD. URLs and text lines both end in AddUrl or are taken as
 * plain file names, and addresses of unsupported schemes are collected as rejected.
 * MapStreamScheme has to run before IsStreamAddress or AbsoluteMediaName, which do not know the
 * player's own scheme.
 */
#include "player/open_media_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "app/platform/optical_drives.h"

namespace {

const QStringList& StreamSchemes() {
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("udp"), QStringLiteral("rtp"),
                                     QStringLiteral("rtsp")};
    return schemes;
}

constexpr char kOwnStreamScheme[] = "rivulet";

void AddUrl(const QUrl& url, DroppedNames* out) {
    if (url.isLocalFile()) {
        out->names << url.toLocalFile();
        return;
    }
    if (StreamSchemes().contains(url.scheme().toLower()))
        out->names << url.toString();
    else
        out->rejected << url.toString();
}

}  // namespace

DroppedNames NamesFromText(const QString& text) {
    DroppedNames out;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return out;
    const QUrl url(trimmed);
    // A one-letter scheme is a drive letter: "C:/film.vob" parses with scheme "c" and must stay a
    // file name.
    if (url.scheme().size() > 1)
        AddUrl(url, &out);
    else
        out.names << trimmed;
    return out;
}

DroppedNames NamesFromMimeData(const QMimeData* data) {
    DroppedNames out;
    if (!data)
        return out;
    // URLs take precedence, and any text in the same data is then ignored, so nothing is listed
    // twice.
    if (data->hasUrls()) {
        for (const QUrl& url : data->urls())
            if (!url.isEmpty())
                AddUrl(url, &out);
        return out;
    }
    if (data->hasText())
        for (const QString& line : data->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // NamesFromText trims each line, which also drops the carriage return of CRLF text;
            // blank lines add nothing.
            const DroppedNames one = NamesFromText(line);
            out.names << one.names;
            out.rejected << one.rejected;
        }
    return out;
}

bool IsStreamAddress(const QString& name) {
    const int colon = name.indexOf(QStringLiteral("://"));
    // An index of 0 would mean an empty scheme.
    return colon > 0 && StreamSchemes().contains(name.left(colon).toLower());
}

QString MapStreamScheme(const QString& address) {
    const QString prefix = QString::fromLatin1(kOwnStreamScheme) + QStringLiteral("://");
    // The prefix is matched in any letter case, and everything after it is kept unchanged.
    if (address.startsWith(prefix, Qt::CaseInsensitive))
        return QStringLiteral("udp://") + address.mid(prefix.size());
    return address;
}

QString AbsoluteMediaName(const QString& name) {
    // An empty name must stay empty, as resolving it would give the current directory.
    if (name.isEmpty() || IsStreamAddress(name) || QDir::isAbsolutePath(name))
        return name;
    return QDir::current().absoluteFilePath(name);
}

QString FindFirstDvdDrive() {
    CSystemOpticalDrives drives;
    // The order of Drives() decides which disc wins; drives without a mount point are passed over.
    for (const OpticalDrive& drive : drives.Drives())
        if (!drive.mountPoint.isEmpty() && IsDvdVolumeRoot(drives, drive.mountPoint))
            return drive.mountPoint;
    return {};
}

QString FindFirstVideoCdDrive() {
    CSystemOpticalDrives drives;
    for (const OpticalDrive& drive : drives.Drives())
        if (!drive.mountPoint.isEmpty() &&
            IsDriveRootWithFolder(drives, drive.mountPoint, QStringLiteral("VCD")))
            return drive.mountPoint;
    return {};
}
