#include "app/settings/settings_file.h"

#include "app/platform/file_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QSettings>
#include <utility>

namespace settings_file {

QVariant Read(const QString& file, const QString& name) {
    if (file.isEmpty() || !QFileInfo::exists(file))
        return {};
    QSettings store(file, QSettings::IniFormat);
    if (store.status() != QSettings::NoError)
        return {};
    return store.value(name);
}

namespace {

using Values = QList<std::pair<QString, QVariant>>;

// Writes the values into the file and reports how that went. A file that is already
// damaged is left as it is (FormatError): a write would rewrite it and lose what is in
// it.
QSettings::Status WriteOnce(const QString& file, const Values& values) {
    QSettings store(file, QSettings::IniFormat);
    if (store.status() != QSettings::NoError)
        return store.status();
    for (const auto& [name, value] : values) store.setValue(name, value);
    store.sync();
    return store.status();
}

// Every value of a damaged file that still parses.
Values Readable(const QString& file) {
    QSettings store(file, QSettings::IniFormat);
    Values values;
    for (const QString& name : store.allKeys()) values.append({name, store.value(name)});
    return values;
}

}  // namespace

bool Write(const QString& file, const QString& name, const QVariant& value) {
    if (file.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(file).absolutePath());
    // QSettings merges what other processes wrote meanwhile, but two processes that
    // create the file at the same moment can still lose one's value: writers take
    // turns.
    CFileLock writers(file + QLatin1String(".writers"));
    if (!writers.Lock())
        return false;
    // The file as it stands: QSettings may already have rewritten a damaged file by the
    // time it reports the damage.
    QByteArray before;
    if (QFile original(file); original.open(QIODevice::ReadOnly))
        before = original.readAll();
    QSettings::Status status = WriteOnce(file, {{name, value}});
    if (status == QSettings::FormatError) {
        // Keep the damaged file for the user to look at, and start a fresh one that
        // holds every value that could still be read from it, and this one.
        Values values = Readable(file);
        values.append({name, value});
        QSaveFile aside(file + QLatin1String(".damaged"));
        if (aside.open(QIODevice::WriteOnly)) {
            aside.write(before);
            aside.commit();
        }
        QFile::remove(file);
        status = WriteOnce(file, values);
    }
    return status == QSettings::NoError;
}

}  // namespace settings_file
