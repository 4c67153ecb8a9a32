/*
 * Wires the windows, a control unit and an event relay together, so that a test can drive the unit
 * and look at the windows' reaction. An event code from the unit goes through the relay to the
 * rig, which records it in `codes` and then hands it to the frame. The steps of construction
 * matter, as each piece is passed on by raw pointer: the unit and the relay must exist before the
 * callbacks that name them are set. Opening a medium reads that same record to learn whether the
 * file was opened.
 */
#include "tests/video/video_test_rig.h"

#include <QMimeData>
#include <QTest>

#include "tests/playback/control_unit/cu_test_support.h"

namespace video_test {

TestPanel::TestPanel() {
    setFixedSize(kPanelWidth, kPanelHeight);
    setAcceptDrops(true);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(200, 180, 40));
    setPalette(colours);
}

void TestPanel::keyPressEvent(QKeyEvent* event) {
    keys.push_back(event->key());
    event->accept();
}

void TestPanel::OnFrameDrop(QDropEvent* event) {
    // QDragEnterEvent derives from QDropEvent, so one slot can take both kinds and the event type
    // decides whether the downcast is valid. Other types are left untouched.
    if (event->type() == QEvent::DragEnter)
        dragEnterEvent(static_cast<QDragEnterEvent*>(event));
    else if (event->type() == QEvent::Drop)
        dropEvent(event);
}

void TestPanel::dragEnterEvent(QDragEnterEvent* event) {
    event->acceptProposedAction();
}

void TestPanel::dropEvent(QDropEvent* event) {
    ++drops;
    event->acceptProposedAction();
}

VideoRig::VideoRig() {
    frame.SetPanel(&panel);
    QObject::connect(&frame, &CVideoFrameWnd::DropEventForPanel, &panel, &TestPanel::OnFrameDrop);
    panel.show();
    frame.SetFrameMode(VIEW_EMBEDDED);
    unit = std::make_unique<CBmdControlUnit>();
    relay = std::make_unique<CPlayerEventRelay>(
        [this](uint32_t code, intptr_t param) {
            codes.push_back(code);
            frame.HandlePlayerEvent(code, param);
        },
        [this] { return unit && !unit->IsRunning(); });
    unit->SetNotifyCallback(&CPlayerEventRelay::Callback, relay.get());
    frame.SetControlUnit(unit.get());
    separate.SetRequestCallback(&CBmdControlUnit::VideoWindowRequest, unit.get());
    separate.SetOwnerWindow(&frame);
    separate.SetNotifyWindow(&panel);
    unit->separateVideoWindow = &separate;
    frame.SetRestoredRect(QRect(40, 40, 400, 200));
    frame.show();
    (void)QTest::qWaitForWindowExposed(&frame);
}

VideoRig::~VideoRig() {
    unit.reset();  // the owner deletes the control unit before its windows
    // The unit was given this relay as its callback context, so the relay must outlive it.
    relay.reset();
}

bool VideoRig::OpenAndBind(const QString& path, int32_t viewMode) {
    // Codes recorded before this call are skipped, so an EV_FILE_OPENED from an earlier medium
    // cannot pass for this one.
    const size_t from = codes.size();
    if (!unit->OpenPath(path))
        return false;
    cu_test::PumpFor(0);
    bool opened = false;
    for (size_t i = from; i < codes.size(); ++i) opened = opened || codes[i] == EV_FILE_OPENED;
    if (!opened)
        return false;
    if (viewMode == VIEW_SEPARATE) {
        frame.SetFrameMode(VIEW_SEPARATE);
        separate.show();
        (void)QTest::qWaitForWindowExposed(&separate);
    }
    unit->SetViewMode(viewMode, 1);
    unit->ShowVideo(true);
    return true;
}

bool VideoRig::Saw(uint32_t code) const {
    for (uint32_t c : codes)
        if (c == code)
            return true;
    return false;
}

}  // namespace video_test
