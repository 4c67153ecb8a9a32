/*
 * Points the process's XDG folders at a fresh temporary directory and finds the settings file
 * through them. SettingsFile reads the environment at each call, so SetUpIsolatedFolders has to
 * run before it or ClearSettings is used; otherwise the user's own settings could be removed. The
 * source and build paths are compiled in.
 */
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace test_env {

namespace {
QTemporaryDir* folders = nullptr;
}

void SetUpIsolatedFolders() {
    folders = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/bmd-test-XXXXXX"));
    const QString root = folders->path();
    QDir(root).mkpath(QStringLiteral("config"));
    QDir(root).mkpath(QStringLiteral("runtime"));
    // The XDG rules want the runtime folder open to its owner alone, mode 0700.
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toLocal8Bit());
}

QString SourceDir() {
    return QStringLiteral(BMD_SOURCE_DIR);
}
QString BinaryDir() {
    return QStringLiteral(BMD_BINARY_DIR);
}
QString PlayerExecutable() {
    return BinaryDir() + QStringLiteral("/bin/brenlodvd");
}

QString SettingsFile() {
    return qEnvironmentVariable("XDG_CONFIG_HOME") +
           QStringLiteral("/Brenlo Technology Corp./BrenloDVD Player.ini");
}

void ClearSettings() {
    QFile::remove(SettingsFile());
    QFile::remove(SettingsFile() + QStringLiteral(".damaged"));
}

}  // namespace test_env
