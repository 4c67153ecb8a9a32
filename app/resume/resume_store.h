#pragma once
// Where each medium was left: the last 50 files and DVD volumes closed before their end,
// in a file of their own beside the settings ("BrenloDVD Player.resume.json"). A file is
// known by its absolute path, a DVD volume by its disc id; a volume also keeps the
// title and chapter. A damaged or foreign file reads as empty and is replaced at the
// next write.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

struct ResumePoint {
    QString key;  // "file:<absolute path>" or "dvd:<disc id in hex>"
    int64_t positionMs = 0;
    int title = 0;  // DVD volumes only
    int chapter = 0;
    friend bool operator==(const ResumePoint&, const ResumePoint&) = default;
};

QString ResumeKeyForFile(const QString& absolutePath);
QString ResumeKeyForDvd(const QByteArray& discId);

class CResumeStore {
public:
    static constexpr int kMaxEntries = 50;
    // Positions this close to the start are not worth offering.
    static constexpr int64_t kMinimumPositionMs = 1000;
    // Nor are those this close to the end: the medium was as good as finished.
    static constexpr int64_t kEndMarginMs = 500;

    // The default file lives in the settings' folder.
    CResumeStore();
    explicit CResumeStore(QString path);

    std::optional<ResumePoint> Lookup(const QString& key) const;
    // Remembers the point, newest first; the oldest beyond 50 is dropped. A point near
    // the start forgets the medium instead.
    void Remember(const ResumePoint& point);
    void Forget(const QString& key);
    std::vector<ResumePoint> All() const { return Load(); }
    QString Path() const { return path_; }

private:
    std::vector<ResumePoint> Load() const;
    bool Save(const std::vector<ResumePoint>& points) const;
    QString path_;
};

// "0:42:17" for the prompt "Continue from 0:42:17?".
QString FormatResumeTime(int64_t positionMs);
