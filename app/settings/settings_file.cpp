#include "app/settings/settings_file.h"

#include "app/platform/file_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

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

QSettings::Status WriteOnce(const QString& file, const QString& name, const QVariant& value) {
    QSettings store(file, QSettings::IniFormat);
    if (store.status() != QSettings::NoError)
        return store.status();
    store.setValue(name, value);
    store.sync();
    return store.status();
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
    QSettings::Status status = WriteOnce(file, name, value);
    if (status == QSettings::FormatError) {
        // Keep the damaged file for the user to look at, and start a fresh one.
        const QString aside = file + QLatin1String(".damaged");
        QFile::remove(aside);
        if (!QFile::rename(file, aside))
            QFile::remove(file);
        status = WriteOnce(file, name, value);
    }
    return status == QSettings::NoError;
}

}  // namespace settings_file
