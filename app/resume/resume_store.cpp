/*
 * Keeps the resume points as one JSON document, newest first. No list is held in memory: Lookup
 * reads the file each time, while Remember and Forget load the list, change it and write it back
 * whole. Entries that Load rejects are therefore gone from the file after the next write. Keys
 * carry a "file:" or "dvd:" prefix, which keeps the two kinds of media apart and is checked on
 * loading.
 */
#include "app/resume/resume_store.h"

#include "app/settings/settings_location.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace {

const QString kFormat = QStringLiteral("brenlodvd-resume-1");

}  // namespace

QString ResumeKeyForFile(const QString& absolutePath) {
    return QStringLiteral("file:") + QDir::cleanPath(absolutePath);
}

QString ResumeKeyForDvd(const QByteArray& discId) {
    return QStringLiteral("dvd:") + QString::fromLatin1(discId.toHex());
}

QString FormatResumeTime(int64_t positionMs) {
    // Negative positions count as zero and fractions of a second are cut off. 2537000 ms is 2537
    // s, giving 0 hours, 42 minutes and 17 seconds: "0:42:17".
    const int64_t seconds = std::max<int64_t>(positionMs, 0) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

CResumeStore::CResumeStore()
    : CResumeStore(QFileInfo(SettingsFileForKey(QString::fromLatin1(kSettingsKeyPath)))
                       .dir()
                       .filePath(QStringLiteral("BrenloDVD Player.resume.json"))) {}

CResumeStore::CResumeStore(QString path) : path_(std::move(path)) {}

std::vector<ResumePoint> CResumeStore::Load() const {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A resume file is small; anything larger is not ours.
    if (file.size() > 1 << 20)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QJsonObject root = document.object();
    // Text that is not valid JSON gives an empty object, so it fails this check too.
    if (root.value(QStringLiteral("format")).toString() != kFormat)
        return {};
    std::vector<ResumePoint> points;
    for (const QJsonValue& value : root.value(QStringLiteral("media")).toArray()) {
        const QJsonObject entry = value.toObject();
        ResumePoint point;
        point.key = entry.value(QStringLiteral("key")).toString();
        // A missing or non-numeric position becomes -1 and is rejected below. A missing title or
        // chapter reads as 0, which is accepted because Save leaves zeros out.
        point.positionMs =
            static_cast<int64_t>(entry.value(QStringLiteral("positionMs")).toDouble(-1));
        point.title = entry.value(QStringLiteral("title")).toInt();
        point.chapter = entry.value(QStringLiteral("chapter")).toInt();
        const bool known = point.key.startsWith(QStringLiteral("file:")) ||
                           point.key.startsWith(QStringLiteral("dvd:"));
        if (known && point.positionMs >= 0 && point.title >= 0 && point.chapter >= 0)
            points.push_back(point);
        // Only accepted entries count towards the limit.
        if (static_cast<int>(points.size()) == kMaxEntries)
            break;
    }
    return points;
}

bool CResumeStore::Save(const std::vector<ResumePoint>& points) const {
    QJsonArray media;
    for (const ResumePoint& point : points) {
        QJsonObject entry{{QStringLiteral("key"), point.key},
                          {QStringLiteral("positionMs"), static_cast<double>(point.positionMs)}};
        if (point.title > 0)
            entry.insert(QStringLiteral("title"), point.title);
        if (point.chapter > 0)
            entry.insert(QStringLiteral("chapter"), point.chapter);
        media.append(entry);
    }
    const QJsonObject root{{QStringLiteral("format"), kFormat}, {QStringLiteral("media"), media}};
    // QSaveFile does not create folders, so the path has to exist before it is opened.
    QDir().mkpath(QFileInfo(path_).path());
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    // The data goes to a temporary file that replaces the old one only here, so a failed write
    // leaves the previous list intact.
    return file.commit();
}

std::optional<ResumePoint> CResumeStore::Lookup(const QString& key) const {
    for (const ResumePoint& point : Load())
        if (point.key == key)
            return point;
    return std::nullopt;
}

void CResumeStore::Remember(const ResumePoint& point) {
    if (point.positionMs < kMinimumPositionMs) {
        Forget(point.key);
        return;
    }
    std::vector<ResumePoint> points = Load();
    // Removing the old entry first keeps each key unique and moves the medium to the front. With
    // 50 entries stored, a known key leaves 50, while a new one makes 51 and the last is dropped.
    std::erase_if(points, [&](const ResumePoint& p) { return p.key == point.key; });
    points.insert(points.begin(), point);
    if (static_cast<int>(points.size()) > kMaxEntries)
        points.resize(kMaxEntries);
    Save(points);
}

void CResumeStore::Forget(const QString& key) {
    std::vector<ResumePoint> points = Load();
    const auto removed = std::erase_if(points, [&](const ResumePoint& p) { return p.key == key; });
    // An unknown key causes no write.
    if (removed > 0)
        Save(points);
}
