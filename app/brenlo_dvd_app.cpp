#include "app/brenlo_dvd_app.h"

#include "app/command_line.h"
#include "app/settings/setting_names.h"
#include "app/settings/settings_location.h"
#include "app/single_instance.h"
#include "player/brenlo_dvd_dlg.h"

CBrenloDVDApp::CBrenloDVDApp(QString executableName, QStringList media,
                             std::unique_ptr<IOpticalDrives> drives)
    : executableName_(std::move(executableName)),
      media_(std::move(media)),
      drives_(std::move(drives)) {}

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
        if (!first && !instance.HandOver(media_))
            first = instance.Claim();
        if (!first)
            return false;
    }

    CBrenloDVDDlg dialog(media_);
    QObject::connect(&instance, &CSingleInstance::handOverReceived, &dialog,
                     &CBrenloDVDDlg::OnPlayerOpen);
    dialog.exec();
    return false;
}
