/*
 * Finds and sets the desktop's default application by reading and editing mimeapps.list text. An
 * extension is first turned into MIME types, and each type is then looked up through an ordered
 * list of files, where the first file naming a default decides. Lookups read the files afresh on
 * each call, so nothing is cached between them. Changes go only to the mimeapps.list in the user's
 * configuration folder, as a chain of text edits in memory followed by one write.
 */
#include "app/desktop/file_associations.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString kDefaultSection = QStringLiteral("[Default Applications]");

bool IsSectionHeader(const QString& trimmed) {
    return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'));
}

// The key of a "key=value" line, or "" for anything else.
QString KeyOf(const QString& line) {
    // An "=" at index 0 has no key before it, so it counts as no entry, as does a missing one
    // (-1).
    const int equals = line.indexOf(QLatin1Char('='));
    if (equals <= 0 || line.trimmed().startsWith(QLatin1Char('#')))
        return {};
    return line.left(equals).trimmed();
}

QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList EnvPaths(const char* name, const QString& fallback) {
    QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        value = fallback;
    QStringList paths;
    for (const QString& path : value.split(QLatin1Char(':'), Qt::SkipEmptyParts)) paths << path;
    return paths;
}

// A value that is unset or not an absolute path gives way to the fallback, so a relative folder is
// never searched or written to.
QString EnvPath(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    return value.startsWith(QLatin1Char('/')) ? value : fallback;
}

}  // namespace

QStringList PlayerFileExtensions() {
    return {QStringLiteral(".mpg"), QStringLiteral(".vob"), QStringLiteral(".mpeg"),
            QStringLiteral(".mpe"), QStringLiteral(".vbs"), QStringLiteral(".mpv"),
            QStringLiteral(".mpa"), QStringLiteral(".mp2"), QStringLiteral(".mp3")};
}

// Looks the type up by name pattern with a made-up name such as "file.mpg", so no such file has to
// exist. Types outside video/ and audio/ are dropped; an empty result makes IsAssociated answer
// false and Associate skip the extension.
QStringList PlayerMimeTypesForExtension(const QString& extension) {
    static const QMimeDatabase database;
    const QString name = QStringLiteral("file") + extension;
    QStringList types;
    for (const QMimeType& type : database.mimeTypesForFileName(name)) {
        const QString typeName = type.name();
        if (typeName.startsWith(QStringLiteral("video/")) ||
            typeName.startsWith(QStringLiteral("audio/")))
            types << typeName;
    }
    return types;
}

namespace mimeapps {

QStringList DefaultsIn(const QString& text, const QString& mimeType) {
    bool inSection = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (IsSectionHeader(trimmed)) {
            inSection = trimmed == kDefaultSection;
            continue;
        }
        // The first matching key in the section decides, even when its value is empty; DefaultFor
        // then sees an empty list and goes on to the next file.
        if (inSection && KeyOf(line) == mimeType) {
            const QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
            return value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        }
    }
    return {};
}

QString WithDefault(const QString& text, const QString& mimeType, const QString& desktopId) {
    QStringList lines = text.isEmpty() ? QStringList{} : text.split(QLatin1Char('\n'));
    // Text ending in a newline splits into one empty extra element: "a\n" gives {"a", ""}. It is
    // dropped because each return below adds the final newline again, and repeated edits would
    // otherwise pile up blank lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    int sectionStart = -1;
    // One past the section's last line. With the section header at 0, an entry at 1 and another
    // header at 2, the section runs from 0 to 2; without a later header it runs to the end of the
    // text.
    int sectionEnd = lines.size();
    for (int i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (!IsSectionHeader(trimmed))
            continue;
        if (sectionStart >= 0) {
            sectionEnd = i;
            break;
        }
        if (trimmed == kDefaultSection)
            sectionStart = i;
    }
    // A new section goes at the end, set off by one blank line unless the text is empty or already
    // ends in a blank one.
    if (sectionStart < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << kDefaultSection;
        sectionStart = lines.size() - 1;
        sectionEnd = lines.size();
    }
    for (int i = sectionStart + 1; i < sectionEnd; ++i) {
        if (KeyOf(lines[i]) != mimeType)
            continue;
        QStringList ids = lines[i]
                              .mid(lines[i].indexOf(QLatin1Char('=')) + 1)
                              .trimmed()
                              .split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // Removing before prepending keeps the id from appearing twice: for b.desktop,
        // "a.desktop;b.desktop;" becomes "b.desktop;a.desktop;". The other ids keep their order as
        // later choices.
        ids.removeAll(desktopId);
        ids.prepend(desktopId);
        lines[i] = mimeType + QLatin1Char('=') + ids.join(QLatin1Char(';')) + QLatin1Char(';');
        return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    // After the section's last entry, before any blank lines that end it.
    int insertAt = sectionEnd;
    while (insertAt > sectionStart + 1 && lines[insertAt - 1].trimmed().isEmpty()) --insertAt;
    // With the header at 0, an entry at 1, a blank line at 2 and the next header at 3, sectionEnd
    // is 3 and the new line goes in at 2.
    lines.insert(insertAt, mimeType + QLatin1Char('=') + desktopId + QLatin1Char(';'));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace mimeapps

CXdgFileAssociations::CXdgFileAssociations(QString desktopId) : desktopId_(std::move(desktopId)) {}

// The order is the precedence DefaultFor relies on: configuration folders before data folders, the
// user's before the system's, and within each folder the desktop-specific files before the plain
// one. XDG_CURRENT_DESKTOP set to "Abc:Def" puts abc-mimeapps.list first, then def-mimeapps.list,
// then mimeapps.list.
QStringList CXdgFileAssociations::MimeAppsFiles() {
    const QString home = QDir::homePath();
    const QString configHome = EnvPath("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    const QString dataHome = EnvPath("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    QStringList desktops;
    for (const QString& desktop :
         qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops << desktop.toLower();

    QStringList files;
    const auto addFolder = [&](const QString& folder) {
        for (const QString& desktop : desktops)
            files << folder + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list");
        files << folder + QStringLiteral("/mimeapps.list");
    };
    addFolder(configHome);
    for (const QString& dir : EnvPaths("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")))
        addFolder(dir);
    addFolder(dataHome + QStringLiteral("/applications"));
    for (const QString& dir :
         EnvPaths("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        addFolder(dir + QStringLiteral("/applications"));
    return files;
}

QString CXdgFileAssociations::DefaultFor(const QString& mimeType) const {
    for (const QString& path : MimeAppsFiles()) {
        const QStringList ids = mimeapps::DefaultsIn(ReadText(path), mimeType);
        if (!ids.isEmpty())
            return ids.first();
    }
    return {};
}

bool CXdgFileAssociations::CanAssociate() {
    const QString home = QDir::homePath();
    QStringList folders{EnvPath("XDG_DATA_HOME", home + QStringLiteral("/.local/share"))};
    folders << EnvPaths("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (const QString& folder : folders)
        if (QFileInfo(folder + QStringLiteral("/applications/") + desktopId_).isFile())
            return true;
    return false;
}

bool CXdgFileAssociations::IsAssociated(const QString& extension) {
    const QStringList types = PlayerMimeTypesForExtension(extension);
    if (types.isEmpty())
        return false;
    // Every type of the extension must resolve to the player; one type with another default, or
    // with none (""), makes the answer false.
    for (const QString& type : types)
        if (DefaultFor(type).compare(desktopId_, Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

bool CXdgFileAssociations::Associate(const QStringList& extensions) {
    const QString configHome =
        EnvPath("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
    const QString path = configHome + QStringLiteral("/mimeapps.list");
    QFile existing(path);
    QString text;
    if (existing.exists()) {
        // A file the player cannot read is left alone rather than replaced.
        if (!existing.open(QIODevice::ReadOnly))
            return false;
        text = QString::fromUtf8(existing.readAll());
        existing.close();
    }
    // Each edit works on the result of the one before. Extensions that share a type are harmless,
    // since WithDefault gives the same text when the id is already first.
    for (const QString& extension : extensions)
        for (const QString& type : PlayerMimeTypesForExtension(extension))
            text = mimeapps::WithDefault(text, type, desktopId_);
    if (!QDir().mkpath(configHome))
        return false;
    // QSaveFile writes to a temporary file and replaces the real one only in commit(), so a failed
    // write leaves the old defaults in place. A write error also makes commit() return false,
    // which is why write() is not checked itself.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(text.toUtf8());
    return out.commit();
}
