#pragma once
// The application object: prepares settings access, filters a disc auto-play command
// line, makes sure one instance runs, and runs the main dialog.

#include "app/platform/optical_drives.h"
#include "app/settings/registry_key.h"

#include <QStringList>
#include <memory>

class CSingleInstance;
#include <memory>

class CBrenloDVDApp {
public:
    // `executableName` is the executable's base name; it names the instance lock.
    CBrenloDVDApp(
        QString executableName, QStringList media,
        std::unique_ptr<IOpticalDrives> drives = std::make_unique<CSystemOpticalDrives>());

    // Runs the player and returns false when it has ended, so the process ends.
    bool InitInstance();

    // The process's exit status: non-zero when a later start could not hand its media
    // to the running instance.
    int ExitCode() const { return exitCode_; }

    const CRegistryKey& SettingsKey() const { return settingsKey_; }
    const QStringList& Media() const { return media_; }
    // The window starts minimised, without taking the focus (the launcher asked for it).
    void SetStartMinimized(bool minimized) { startMinimized_ = minimized; }

private:
    QString executableName_;
    QStringList media_;
    std::unique_ptr<IOpticalDrives> drives_;
    CRegistryKey settingsKey_;
    int exitCode_ = 0;
    bool startMinimized_ = false;

    void TellHandOverFailed(const CSingleInstance& instance) const;
};
