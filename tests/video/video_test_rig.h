#pragma once
// The player's video windows as the main dialog sets them up, around a real control unit:
// a panel of fixed size in the frame, the separate window, and the owner's event relay
// passing the frame's events on to it.

#include <QKeyEvent>
#include <QWidget>
#include <memory>
#include <vector>

#include "playback/control_unit/control_unit.h"
#include "playback/control_unit/player_event_relay.h"
#include "video/separate_video_wnd.h"
#include "video/video_frame_wnd.h"

namespace video_test {

// A panel that records the keys and drops it is given.
class TestPanel final : public QWidget {
public:
    TestPanel();
    std::vector<int> keys;
    int drops = 0;
    // The frame's drag and drop events, handled as the panel's own.
    void OnFrameDrop(QDropEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

inline constexpr int kPanelWidth = 300;
inline constexpr int kPanelHeight = 60;

class VideoRig {
public:
    VideoRig();
    ~VideoRig();

    // Opens a medium and binds its video to the window of `viewMode`, as the panel does
    // on EV_FILE_OPENED.
    bool OpenAndBind(const QString& path, int32_t viewMode);
    bool Saw(uint32_t code) const;

    CVideoFrameWnd frame;
    TestPanel panel;
    CSeparateVideoWnd separate;
    std::vector<uint32_t> codes;
    std::unique_ptr<CPlayerEventRelay> relay;
    std::unique_ptr<CBmdControlUnit> unit;
};

}  // namespace video_test
