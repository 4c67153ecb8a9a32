#pragma once
// What the control unit's tests put around it: recorded message boxes with scripted
// answers, two real native video windows, the owner's notification relay recording every
// code, and waits that keep the user-interface thread's event loop running.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "playback/control_unit/control_unit.h"
#include "playback/control_unit/message_box.h"
#include "playback/control_unit/player_event_relay.h"
#include "playback/control_unit/video_window_port.h"

namespace cu_test {

// Generous bounds: the tests wait for events, never on how long something takes.
inline constexpr int kWaitMs = 20000;

// Runs the event loop until `done` holds or the bound passes.
bool PumpUntil(const std::function<bool()>& done, int boundMs = kWaitMs);
// Runs the event loop for a while (to let stray events arrive).
void PumpFor(int ms);

// The generated test media, by file name.
QString MediaFile(const char* name);

class RecordingMessageBoxes final : public IMessageBoxes {
public:
    MessageAnswer ShowMessage(const MessageBoxRequest& request) override;
    std::vector<MessageBoxRequest> shown;
    std::deque<MessageAnswer> answers;  // answered in turn; OK when none is left
    std::vector<int> Ids() const;
};

struct WindowCommandCall {
    int32_t command;
    intptr_t a;
    intptr_t b;
};

// A video window: a plain native widget.
class TestVideoWindow final : public IVideoWindowPort {
public:
    explicit TestVideoWindow(const QString& name, bool topLevel = true);
    intptr_t WindowCommand(int32_t command, intptr_t a, intptr_t b) override;
    bool IsWindow() const override { return true; }
    uintptr_t NativeWindowId() override;
    void SetNativeRect(const VideoRect& rect) override { nativeRect = rect; }
    void ShowWindow(bool show) override;
    void EnableWindow(bool enable) override;
    void SetCaption(const QString& caption) override;

    QWidget* Widget() { return widget_.get(); }
    // What is on screen in the window now (the renderer's picture when it draws there).
    QImage Grab();

    std::vector<WindowCommandCall> commands;
    VideoRect nativeRect;
    std::vector<bool> enableCalls;

private:
    std::unique_ptr<QWidget> widget_;
};

struct RaisedEvent {
    uint32_t code;
    intptr_t param;
    QString text;          // EV_STATUS_TEXT
    int32_t size[2] = {};  // EV_FILE_OPENED, EV_DVD_OPENED, EV_VCD_OPENED
};

// A control unit as the main window sets it up: callback, message boxes, two windows.
class ControlUnitRig {
public:
    ControlUnitRig();
    ~ControlUnitRig();

    CBmdControlUnit& Unit() { return *unit; }
    // Waits until `code` arrives (after `from`, an index into events).
    bool WaitForEvent(uint32_t code, size_t from = 0, int boundMs = kWaitMs);
    size_t Count(uint32_t code) const;
    std::vector<uint32_t> Codes() const;  // without status texts
    std::vector<QString> StatusTexts() const;
    bool OpenAndWait(const QString& path, bool ownFilters);
    // Binds the video to the main video window and lets it fill the window, as the video
    // window does when it fits the picture.
    void Bind();

    std::vector<RaisedEvent> events;
    RecordingMessageBoxes boxes;
    QWidget mainFrame;  // holds the main video window; goes after it
    TestVideoWindow mainWindow{"main video window", false};
    TestVideoWindow separateWindow{"separate video window"};
    std::unique_ptr<CBmdControlUnit> unit;
    std::unique_ptr<CPlayerEventRelay> relay;
    // Called on the raising thread before the relay delivers a code.
    std::function<void(uint32_t code)> beforeDelivery;

private:
    static void Callback(uint32_t code, intptr_t param, void* context);
};

// The frame number of the picture the renderer shows now (its current image), -1 when
// it has none. Unlike a grab of the window, other windows on the display cannot hide it.
int RendererFrame(CBmdControlUnit& unit);

// Where the graph stands, for a failure message: position, state and running flag.
std::string DescribeGraph(CBmdControlUnit& unit);

// The frame number a test picture carries in its band of 16 blocks along the top
// (bit k = block k from the left, white = 1, 32 rows high at the native size); -1 when
// the band cannot be read. `picture` may be scaled from a native height.
int FrameNumberOf(const QImage& picture, int nativeHeight);

}  // namespace cu_test
