#include "tests/playback/control_unit/cu_test_support.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include "playback/control_unit/player_events.h"
#include "playback/graph/filter_graph.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_environment.h"

namespace cu_test {

// The condition is tested before each round and once more at the end, so one that already holds
// returns without pumping, and one met in the last round still counts. It may run many times and
// should have no side effects. The bound is checked only between rounds, so a slow handler can
// overrun it.
bool PumpUntil(const std::function<bool()>& done, int boundMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < boundMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

void PumpFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QString MediaFile(const char* name) {
    return media_fixtures::Dir() + QLatin1Char('/') + QString::fromLatin1(name);
}

MessageAnswer RecordingMessageBoxes::ShowMessage(const MessageBoxRequest& request) {
    // Recorded before the answer is chosen, so boxes without a scripted answer are listed too.
    shown.push_back(request);
    if (answers.empty())
        return MessageAnswer::Ok;
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::vector<int> RecordingMessageBoxes::Ids() const {
    std::vector<int> ids;
    for (const auto& m : shown) ids.push_back(m.stringId);
    return ids;
}

TestVideoWindow::TestVideoWindow(const QString& name, bool topLevel)
    : widget_(std::make_unique<QWidget>()) {
    widget_->setObjectName(name);
    widget_->setAttribute(Qt::WA_NativeWindow);
    // Keeps the parent frame from being turned native as well when this widget is embedded in it.
    widget_->setAttribute(Qt::WA_DontCreateNativeAncestors);
    widget_->setAutoFillBackground(true);
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, Qt::darkBlue);
    widget_->setPalette(palette);
    widget_->resize(720, 480);
    // Affects the title only; the embedding itself is done by the rig, which sets the parent.
    if (topLevel)
        widget_->setWindowTitle(name);
}

intptr_t TestVideoWindow::WindowCommand(int32_t command, intptr_t a, intptr_t b) {
    commands.push_back({command, a, b});
    // For this command the first argument is an address to fill in; the others are merely recorded
    // and answered with 0.
    if (command == WINDOW_CMD_GET_WINDOWED_RECT && a)
        *reinterpret_cast<VideoPosition*>(a) = {0, 0, widget_->width(), widget_->height()};
    return 0;
}

uintptr_t TestVideoWindow::NativeWindowId() {
    return uintptr_t(widget_->winId());
}

void TestVideoWindow::ShowWindow(bool show) {
    widget_->setVisible(show);
}

void TestVideoWindow::EnableWindow(bool enable) {
    enableCalls.push_back(enable);
    widget_->setEnabled(enable);
}

void TestVideoWindow::SetCaption(const QString& caption) {
    widget_->setWindowTitle(caption);
}

// Reads the pixels on the display, so the window must be visible and uncovered. Without a screen
// the result is a null image, which FrameNumberOf reports as -1.
QImage TestVideoWindow::Grab() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(widget_->winId()).toImage() : QImage();
}

ControlUnitRig::ControlUnitRig() {
    mainFrame.resize(760, 520);
    // The frame is declared before the window in the rig, so the widget is destroyed first and
    // detaches itself; the frame never deletes it a second time.
    mainWindow.Widget()->setParent(&mainFrame);
    mainWindow.Widget()->move(20, 20);
    unit = std::make_unique<CBmdControlUnit>();
    relay = std::make_unique<CPlayerEventRelay>(
        [this](uint32_t code, intptr_t param) {
            RaisedEvent e{code, param, {}};
            // Text and sizes are copied during delivery, because the memory behind the parameter
            // need not last until a test looks at the event.
            if (code == EV_STATUS_TEXT && param)
                e.text = QString::fromLocal8Bit(reinterpret_cast<const char*>(param));
            const PlayerEventInfo* info = FindPlayerEvent(code);
            if (info && info->payload == PlayerEventPayload::VideoSize && param) {
                e.size[0] = reinterpret_cast<const int32_t*>(param)[0];
                e.size[1] = reinterpret_cast<const int32_t*>(param)[1];
            }
            events.push_back(e);
        },
        [this] { return unit && !unit->IsRunning(); });
    // Set only once the relay exists, since the callback uses it without a check.
    unit->SetNotifyCallback(&ControlUnitRig::Callback, this);
    unit->SetMessageBoxes(&boxes);
    unit->mainVideoWindow = &mainWindow;
    unit->separateVideoWindow = &separateWindow;
    mainFrame.show();
}

ControlUnitRig::~ControlUnitRig() {
    // The pointer is already null while the unit's destructor runs, which is why the relay's
    // second function tests it first.
    unit.reset();  // stops the event thread while the relay still exists
    relay.reset();
}

void ControlUnitRig::Callback(uint32_t code, intptr_t param, void* context) {
    auto* rig = static_cast<ControlUnitRig*>(context);
    if (rig->beforeDelivery)
        rig->beforeDelivery(code);
    rig->relay->Deliver(code, param);
}

// An event already recorded at or after the start index ends the wait at once. To wait for a new
// one, pass the size of the list taken before the action.
bool ControlUnitRig::WaitForEvent(uint32_t code, size_t from, int boundMs) {
    return PumpUntil(
        [&] {
            for (size_t i = from; i < events.size(); ++i)
                if (events[i].code == code)
                    return true;
            return false;
        },
        boundMs);
}

size_t ControlUnitRig::Count(uint32_t code) const {
    size_t n = 0;
    for (const auto& e : events) n += e.code == code;
    return n;
}

// Positions match those in events only as long as no status text came earlier.
std::vector<uint32_t> ControlUnitRig::Codes() const {
    std::vector<uint32_t> codes;
    for (const auto& e : events)
        if (e.code != EV_STATUS_TEXT)
            codes.push_back(e.code);
    return codes;
}

std::vector<QString> ControlUnitRig::StatusTexts() const {
    std::vector<QString> texts;
    for (const auto& e : events)
        if (e.code == EV_STATUS_TEXT)
            texts.push_back(e.text);
    return texts;
}

bool ControlUnitRig::OpenAndWait(const QString& path, bool ownFilters) {
    unit->useOwnFilters = ownFilters;
    // Leaves out events of a medium opened before, which would otherwise pass for this one's.
    const size_t from = events.size();
    if (!unit->OpenPath(path))
        return false;
    PumpFor(0);
    for (size_t i = from; i < events.size(); ++i)
        if (events[i].code == EV_FILE_OPENED || events[i].code == EV_NO_VIDEO)
            return true;
    return false;
}

void ControlUnitRig::Bind() {
    unit->SetViewMode(VIEW_EMBEDDED, 1);
    QWidget* window = mainWindow.Widget();
    unit->SetVideoWindowPosition({0, 0, window->width(), window->height()});
    unit->ShowVideo(true);
}

int RendererFrame(CBmdControlUnit& unit) {
    CBasicVideo* video = unit.Graph() ? unit.Graph()->BasicVideo() : nullptr;
    int32_t size = 0;
    // The first call has no buffer and only asks for the size; the second fills a buffer of that
    // size.
    if (!video || FAILED(video->GetCurrentImage(&size, nullptr)) || size <= 0)
        return -1;
    QByteArray dib(size, '\0');
    if (FAILED(video->GetCurrentImage(&size, reinterpret_cast<uint8_t*>(dib.data()))))
        return -1;
    return media_fixtures::FrameNumberInDib(reinterpret_cast<const uint8_t*>(dib.constData()),
                                            size_t(size));
}

std::string DescribeGraph(CBmdControlUnit& unit) {
    if (!unit.Graph())
        return "no graph";
    // A value of -1 in the message means that the query did not fill it in.
    double seconds = -1;
    unit.Graph()->MediaPosition()->get_CurrentPosition(&seconds);
    OAFilterState state = -1;
    const HRESULT hr = unit.Graph()->MediaControl()->GetState(0, &state);
    return "position " + std::to_string(seconds) + ", state " + std::to_string(state) + " (" +
           std::to_string(hr) + "), running " + std::to_string(unit.IsRunning());
}

namespace {

// Reads the band from a row-accessor: luma of pixel x in the band's middle row.
template <typename Luma>
int ReadBand(int width, Luma luma) {
    if (width < 16)
        return -1;
    int number = 0;
    for (int k = 0; k < 16; ++k) {
        // The centre of block k, away from blurred edges: at width 720, block 0 is read at x = 22
        // and block 15 at x = 697.
        const int x = (2 * k + 1) * width / 32;
        const int value = luma(x);
        // White sets the block's bit, so white blocks 0, 3 and 4 give 1 + 8 + 16 = 25. One
        // mid-grey block rejects the whole reading.
        if (value > 170)
            number |= 1 << k;
        else if (value > 85)
            return -1;  // neither black nor white: no band here
    }
    return number;
}

}  // namespace

int FrameNumberOf(const QImage& picture, int nativeHeight) {
    if (picture.isNull() || nativeHeight < 32)
        return -1;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    // Scales native row 16 to the picture: for 288 native rows shown 480 high, 16 * 480 / 288
    // gives row 26.
    const int y = 16 * rgb.height() / nativeHeight;  // the middle of the band
    return ReadBand(rgb.width(), [&](int x) { return qGray(rgb.pixel(x, y)); });
}

}  // namespace cu_test
