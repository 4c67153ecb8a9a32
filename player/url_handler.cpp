/*
 * Answers whether a URL scheme has an application by reading environment variables and files,
 * without launching anything. A non-blank BROWSER settles it at once; otherwise the environment
 * yields the folders, the folders yield the association lists, and the desktop ids found there are
 * looked up as files. The first id whose file exists ends the search, so the order of lists and
 * folders affects only how soon a match is found.
 */
#include "player/url_handler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// A colon-separated folder list of the environment, or its default when unset or empty.
QStringList Folders(const QProcessEnvironment& env, const char* name, const QString& fallback) {
    QString value = env.value(QString::fromLatin1(name));
    if (value.isEmpty())
        value = fallback;
    // Relative entries are dropped, not resolved: "share:/opt/share" leaves just /opt/share. The
    // fallback replaces an empty value only, so a value with nothing but relative entries gives an
    // empty list.
    QStringList folders;
    for (const QString& folder : value.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders << folder;
    return folders;
}

// An unset, empty or relative value gives the fallback, which may itself be empty; callers test
// for that before building paths on the result.
QString OneFolder(const QProcessEnvironment& env, const char* name, const QString& fallback) {
    const QString value = env.value(QString::fromLatin1(name));
    return QDir::isAbsolutePath(value) ? value : fallback;
}

// The desktop files a list names for `key` ("x-scheme-handler/http"), outside its
// [Removed Associations] group.
QStringList NamedApplications(const QString& listFile, const QString& key) {
    QFile file(listFile);
    // A list that is absent or unreadable simply names nothing, so callers can pass paths without
    // checking them first.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList named;
    // Follows the latest group header; entries before the first header count as not removed.
    bool removed = false;
    // A list is a few kilobytes; a damaged or huge file is read no further than this.
    constexpr qint64 kMaxLine = 64 * 1024;
    for (int lines = 0; !file.atEnd() && lines < 100000; ++lines) {
        const QString line = QString::fromUtf8(file.readLine(kMaxLine)).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            removed = line == QLatin1String("[Removed Associations]");
            continue;
        }
        // Drops lines without "=" (-1) and with an empty key (0). For the key
        // "x-scheme-handler/http", the line "x-scheme-handler/http=a.desktop;b.desktop;" adds
        // a.desktop and b.desktop.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (removed || equals <= 0 || line.left(equals).trimmed() != key)
            continue;
        for (const QString& id : line.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!id.trimmed().isEmpty())
                named << id.trimmed();
    }
    return named;
}

}  // namespace

bool HasUrlHandler(const QString& scheme, const QProcessEnvironment& environment) {
    if (!environment.value(QStringLiteral("BROWSER")).trimmed().isEmpty())
        return true;
    // With HOME empty too, the per-user folders stay empty and are skipped below, which keeps
    // paths like "/applications" out of the search.
    const QString home = environment.value(QStringLiteral("HOME"));
    const QString configHome =
        OneFolder(environment, "XDG_CONFIG_HOME",
                  home.isEmpty() ? QString() : home + QStringLiteral("/.config"));
    const QString dataHome =
        OneFolder(environment, "XDG_DATA_HOME",
                  home.isEmpty() ? QString() : home + QStringLiteral("/.local/share"));
    QStringList applicationFolders;
    if (!dataHome.isEmpty())
        applicationFolders << dataHome + QStringLiteral("/applications");
    for (const QString& folder :
         Folders(environment, "XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        applicationFolders << folder + QStringLiteral("/applications");

    QStringList lists;
    if (!configHome.isEmpty())
        lists << configHome + QStringLiteral("/mimeapps.list");
    for (const QString& folder :
         Folders(environment, "XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")))
        lists << folder + QStringLiteral("/mimeapps.list");
    for (const QString& folder : applicationFolders)
        lists << folder + QStringLiteral("/mimeapps.list")
              << folder + QStringLiteral("/defaults.list")
              << folder + QStringLiteral("/mimeinfo.cache");

    const QString key = QStringLiteral("x-scheme-handler/") + scheme;
    for (const QString& list : lists)
        for (const QString& id : NamedApplications(list, key)) {
            // A desktop id never climbs out of the applications folder.
            if (id.contains(QLatin1String("..")) || id.startsWith(QLatin1Char('/')))
                continue;
            // The desktop file may lie in another folder than the list naming it, as with lists in
            // the configuration folders, so each applications folder is tried. An id left behind
            // by an uninstalled program matches no file and does not count.
            for (const QString& folder : applicationFolders)
                if (QFileInfo(folder + QLatin1Char('/') + id).isFile())
                    return true;
        }
    return false;
}
