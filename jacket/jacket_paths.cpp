#include "jacket/jacket_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

namespace {

bool IsDrivePath(const QString& name) {
    return name.size() >= 2 && name[1] == ':' && name[0].isLetter();
}

// path as it stands when it exists; else the same path with each component matched
// without regard to case; else path unchanged.
QString MatchIgnoringCase(const QString& path) {
    if (QFileInfo::exists(path))
        return path;
    const QStringList parts = path.split('/', Qt::SkipEmptyParts);
    QString current = path.startsWith('/') ? QStringLiteral("/") : QStringLiteral(".");
    for (const QString& part : parts) {
        const QString direct = QDir(current).filePath(part);
        if (QFileInfo::exists(direct)) {
            current = direct;
            continue;
        }
        const QStringList entries =
            QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const QString& entry) {
            return entry.compare(part, Qt::CaseInsensitive) == 0;
        });
        if (it == entries.end())
            return path;
        current = QDir(current).filePath(*it);
    }
    return current;
}

// A name from a jacket text: UTF-8 when it is valid UTF-8 (a jacket written here), else
// the single-byte text of the platform jackets were first written for.
QString DecodeName(const QByteArray& name) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(name);
    return utf8.hasError() ? QString::fromLatin1(name) : text;
}

}  // namespace

QString JacketFilePath(const QString& path) {
    QString result = path;
    result.replace('\\', '/');
    return result;
}

QString BareBitmapName(const QString& name) {
    const qsizetype cut = std::max(name.lastIndexOf('\\'), name.lastIndexOf('/'));
    return name.mid(cut + 1);
}

QString ResolveJacketBitmapPath(const QString& jacketFolder, const QByteArray& name) {
    QString relative = JacketFilePath(DecodeName(name));
    if (IsDrivePath(relative))
        relative = BareBitmapName(relative);
    if (relative.isEmpty())
        return QString();
    const QString path =
        QDir::isAbsolutePath(relative) ? relative : QDir(jacketFolder).filePath(relative);
    return MatchIgnoringCase(QDir::cleanPath(path));
}

QString JacketResourcePath(const QString& name) {
    return QStringLiteral(":/jackets/") + name;
}
