#include "app/brenlo_dvd_app.h"

#include "app/command_line.h"
#include "app/media_warmup.h"
#include "app/settings/setting_names.h"
#include "app/settings/settings_location.h"
#include "app/single_instance.h"
#include "player/brenlo_dvd_dlg.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

CBrenloDVDApp::CBrenloDVDApp(QString executableName, QStringList media,
                             std::unique_ptr<IOpticalDrives> drives)
    : executableName_(std::move(executableName)),
      media_(std::move(media)),
      drives_(std::move(drives)) {}

// A later start that could not hand its files to the running instance: the user is told
// on standard error, and in a message box when there is a display to show it on.
void CBrenloDVDApp::TellHandOverFailed(const CSingleInstance& instance) const {
    QStringList quoted;
    for (const QString& medium : media_) quoted << QLatin1Char('"') + medium + QLatin1Char('"');
    const QString what =
        quoted.isEmpty() ? QStringLiteral("this start") : quoted.join(QStringLiteral(", "));
    const QString text =
        QStringLiteral("%1 could not be handed to the BrenloDVD Player already running. %2")
            .arg(what, instance.FailureText());
    std::fprintf(stderr, "%s: %s\n", qPrintable(executableName_), qPrintable(text));
    const QString platform = QGuiApplication::platformName();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) &&
        platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        QMessageBox::critical(nullptr, QStringLiteral("BrenloDVD Player"), text);
}

bool CBrenloDVDApp::InitInstance() {
    settingsKey_.SetRoot(HKEY_CURRENT_USER);
    settingsKey_.SetPath(QString::fromLatin1(kSettingsKeyPath));

    // The info controls' window class and the shared palette are set up by the jacket
    // engine when its controls are made; true-colour displays need no palette.

    const bool autoPlayDvd =
        settingsKey_.ReadInt(settings::kAutoPlayDvd.name, settings::kAutoPlayDvd.defaultInt) != 0;
    media_ = FilterDiscAutoPlay(media_, autoPlayDvd, *drives_);

    CSingleInstance instance(executableName_);
    const bool multiInstance = settingsKey_.ReadInt(settings::kAllowMultiInstance.name,
                                                    settings::kAllowMultiInstance.defaultInt) != 0;
    if (!multiInstance) {
        bool first = instance.Claim();
        // A first instance that ends while we hand over leaves the lock to us.
        if (!first && instance.LastFailure() == CSingleInstance::Failure::kNone &&
            !instance.HandOver(media_) && instance.LastFailure() == CSingleInstance::Failure::kNone)
            first = instance.Claim();
        if (!first) {
            if (instance.LastFailure() != CSingleInstance::Failure::kNone) {
                TellHandOverFailed(instance);
                exitCode_ = 1;
            }
            return false;
        }
        // Later starts cannot reach this one; they say so themselves.
        if (instance.LastFailure() != CSingleInstance::Failure::kNone)
            std::fprintf(stderr, "%s: %s\n", qPrintable(executableName_),
                         qPrintable(instance.FailureText()));
    }

    // This instance plays: the media framework loads while the splash shows.
    CMediaWarmUp warmUp;
    warmUp.StartAfterFirstPaint();
    CBrenloDVDDlg dialog(media_);
    dialog.SetStartMinimized(startMinimized_);
    QObject::connect(&instance, &CSingleInstance::handOverReceived, &dialog,
                     &CBrenloDVDDlg::OnPlayerOpen);
    dialog.exec();
    return false;
}
