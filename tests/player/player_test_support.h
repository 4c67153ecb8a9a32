#pragma once
// The real panel as the player starts it, for the window tests: settings without the
// start-up prompts, message boxes recorded instead of shown, and waits that keep the
// event loop running.

#include <QImage>
#include <QRect>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "playback/control_unit/message_box.h"
#include "player/brenlo_dvd_dlg.h"

namespace player_test {

inline constexpr int kWaitMs = 20000;

bool PumpUntil(const std::function<bool()>& done, int boundMs = kWaitMs);
void PumpFor(int ms);

class RecordingBoxes final : public IMessageBoxes {
public:
    MessageAnswer ShowMessage(const MessageBoxRequest& request) override;
    std::vector<MessageBoxRequest> shown;
    std::deque<MessageAnswer> answers;
};

// Settings of a fresh user who has dismissed the start-up prompts.
void FreshSettings();

struct Panel {
    // `beforeStart` sets the dialog up before its start-up runs.
    explicit Panel(const QStringList& commandLine = {},
                   const std::function<void(CBrenloDVDDlg&)>& beforeStart = {});
    ~Panel();
    CBrenloDVDDlg& Dialog() { return *dialog; }
    CBmdControlUnit* Unit() { return dialog->ControlUnit(); }
    QWidget* Frame() { return dialog->Frame()->Window(); }
    // Waits until the panel has handled `code` (counted from now or from `mark`).
    bool WaitForEvent(uint32_t code, int boundMs = kWaitMs);
    size_t Count(uint32_t code) const;
    // Clicks a panel button with the mouse.
    void Click(int controlId);

    RecordingBoxes boxes;
    std::unique_ptr<CBrenloDVDDlg> dialog;
    std::vector<uint32_t> handled;
    bool exposed = false;
};

// The frame number the renderer shows now, -1 without a picture.
int RendererFrame(CBmdControlUnit& unit);
// The frame number of a picture at `picture` in a shot of the screen (its band along
// the top), -1 when there is none there.
int FrameNumberOnScreen(const QImage& shot, const QRect& picture, int nativeHeight);

}  // namespace player_test
