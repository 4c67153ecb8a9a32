#pragma once
// The control unit set up as the player sets it up: a native video window, the owner's
// notification relay, and the open-then-bind-then-play order of the main window.

#include <QWidget>
#include <memory>
#include <vector>

#include "playback/control_unit/control_unit.h"
#include "playback/control_unit/player_event_relay.h"
#include "playback/control_unit/video_window_port.h"

class COurPlayer : public IVideoWindowPort {
public:
    explicit COurPlayer(bool ownFilters);
    ~COurPlayer() override;

    // OpenPath, then the video window binding; false when the open failed.
    bool Open(const QString& path);
    // Runs the event loop until `code` arrives or the bound passes.
    bool WaitFor(uint32_t code, int boundMs);
    void Pump();
    CBmdControlUnit& Unit() { return *unit_; }

    intptr_t WindowCommand(int32_t, intptr_t, intptr_t) override { return 0; }
    bool IsWindow() const override { return true; }
    uintptr_t NativeWindowId() override { return uintptr_t(window_.winId()); }
    void SetNativeRect(const VideoRect&) override {}
    void ShowWindow(bool show) override { window_.setVisible(show); }
    void EnableWindow(bool enable) override { window_.setEnabled(enable); }
    void SetCaption(const QString& caption) override { window_.setWindowTitle(caption); }

private:
    QWidget window_;
    std::vector<uint32_t> codes_;
    std::unique_ptr<CPlayerEventRelay> relay_;
    std::unique_ptr<CBmdControlUnit> unit_;
    bool ownFilters_;
};
