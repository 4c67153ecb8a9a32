#pragma once
// The panel as the desktop's remote control sees it (MPRIS on the session bus): its
// state read from the panel, and every call carried out as the panel's own command.

#include <memory>

#include "app/desktop/mpris_service.h"

class CBrenloDVDDlg;

class CPanelRemote final : public IMediaPlayerRemote {
public:
    explicit CPanelRemote(CBrenloDVDDlg& panel);
    ~CPanelRemote() override;

    // Tells the bus what changed on the panel.
    void PanelChanged();
    void PanelSeeked();

    State CurrentState() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void Next() override;
    void Previous() override;
    void SeekTo(int64_t positionUs) override;
    void SetVolume(double volume) override;
    void OpenUri(const QString& uri) override;
    void Raise() override;
    void Quit() override;

private:
    CBrenloDVDDlg& panel_;
    std::unique_ptr<CMprisService> service_;
};
