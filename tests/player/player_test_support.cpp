/*
 * Runs the real player dialog inside the test process and lets a test act on it and wait for the
 * outcome while Qt's events keep flowing. A Panel attaches its message box recorder and its event
 * list before the dialog's start-up, so both also catch what happens during it. FreshSettings()
 * belongs before a Panel is made, because it decides which prompts start-up shows. The two frame
 * readers turn a picture, taken from the renderer or from a screenshot, into the number drawn in
 * its top band.
 */
#include "tests/player/player_test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "app/resume/resume_store.h"
#include "app/settings/settings_store.h"
#include "jacket/controls/skin_button.h"
#include "playback/graph/basic_video.h"
#include "playback/graph/filter_graph.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_environment.h"

namespace player_test {

// The condition is tested before the time, so one that already holds succeeds at once, even with a
// bound of 0. The bound is looked at only between turns and can be overrun by the length of one.
bool PumpUntil(const std::function<bool()>& done, int boundMs) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > boundMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns straight away when nothing is pending; this pause keeps the loop
        // from spinning and still handles events.
        QTest::qWait(10);
    }
    return true;
}

void PumpFor(int ms) {
    QTest::qWait(ms);
}

// Answers are used up in the order they were queued. A test that queues none gets Ok for each box,
// and the request is recorded either way.
MessageAnswer RecordingBoxes::ShowMessage(const MessageBoxRequest& request) {
    shown.push_back(request);
    if (answers.empty())
        return MessageAnswer::Ok;
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

void FreshSettings() {
    test_env::ClearSettings();
    // Where an earlier test left a title or file is kept beside the settings; a fresh
    // start has nothing to continue (a disc opened again would be resumed, not shown).
    QFile::remove(CResumeStore().Path());
    // Written after the clearing, which would otherwise remove them again.
    WriteSettingInt("bDisplayFileTypesWarning", 0);
    WriteSettingInt("bDisplayHWWarning", 0);
}

Panel::Panel(const QStringList& commandLine, const std::function<void(CBrenloDVDDlg&)>& beforeStart)
    : dialog(std::make_unique<CBrenloDVDDlg>(commandLine)) {
    dialog->SetMessageBoxes(&boxes);
    dialog->SetShowSplash(false);
    // The lambda keeps `this`, so the Panel must stay where it was constructed for as long as the
    // dialog lives.
    QObject::connect(dialog.get(), &CBrenloDVDDlg::playerEventHandled, dialog.get(),
                     [this](uint32_t code) { handled.push_back(code); });
    if (beforeStart)
        beforeStart(*dialog);
    dialog->Initialise();
    exposed = QTest::qWaitForWindowExposed(dialog->window());
}

Panel::~Panel() {
    dialog->done(0);
    // The dialog goes first by hand. `handled` is declared after it and would otherwise be
    // destroyed before it, while the dialog could still report events into it.
    dialog.reset();
}

// Only events handled after this call count: with 2 seen already, it waits for the third. One
// handled during the action that caused it, before the call, is missed.
bool Panel::WaitForEvent(uint32_t code, int boundMs) {
    const size_t before = Count(code);
    return PumpUntil([&] { return Count(code) > before; }, boundMs);
}

size_t Panel::Count(uint32_t code) const {
    return size_t(std::count(handled.begin(), handled.end(), code));
}

void Panel::Click(int controlId) {
    CSkinButton* button = dialog->Button(controlId);
    // The middle of the button's face (its shape may leave the corners out).
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

int RendererFrame(CBmdControlUnit& unit) {
    CBasicVideo* video = unit.Graph() ? unit.Graph()->BasicVideo() : nullptr;
    int32_t size = 0;
    // The first call passes no buffer and only asks for the size; the second fills a buffer of
    // that size.
    if (!video || FAILED(video->GetCurrentImage(&size, nullptr)) || size <= 0)
        return -1;
    QByteArray dib(size, '\0');
    if (FAILED(video->GetCurrentImage(&size, reinterpret_cast<uint8_t*>(dib.data()))))
        return -1;
    return media_fixtures::FrameNumberInDib(reinterpret_cast<const uint8_t*>(dib.constData()),
                                            size_t(size));
}

int FrameNumberOnScreen(const QImage& shot, const QRect& picture, int nativeHeight) {
    if (shot.isNull() || nativeHeight < 32 || !shot.rect().contains(picture))
        return -1;
    const int y = picture.top() + 16 * picture.height() / nativeHeight;
    int number = 0;
    for (int block = 0; block < 16; ++block) {
        // The middle of each of 16 equal blocks. For a picture 720 wide at x 0 the samples run
        // from 22 to 697.
        const int x = picture.left() + (2 * block + 1) * picture.width() / 32;
        const int grey = qGray(shot.pixel(x, y));
        if (grey > 40 && grey < 215)
            return -1;  // not a band
        // The leftmost block is the lowest bit, so white blocks 0 and 2 alone give 5. An all-black
        // band gives 0, which a plain black area gives too.
        if (grey >= 215)
            number |= 1 << block;
    }
    return number;
}

}  // namespace player_test
