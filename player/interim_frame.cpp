/*
 * Lays out a frame with video above a panel, and keeps the picture fitted inside each video
 * window. The embedded window does not resize or show itself: it calls onZoom and onShow, and the
 * frame answers through SizeForVideo and Layout. A changed frame size comes back through
 * resizeEvent to PlacePanel, which sets the video's geometry, and the video's own resizeEvent then
 * refits the picture. The separate window is top-level and handles its size and visibility alone.
 */
#include "player/interim_frame.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScreen>

#include "playback/control_unit/player_events.h"
#include "player/video_commands.h"

namespace {

// The picture's place in an area, centred, keeping its aspect ratio.
VideoPosition Fitted(QSize area, const VideoRect& native) {
    // Without a picture size there is no ratio to keep, so the whole area is used.
    if (native.IsEmpty() || area.isEmpty())
        return {0, 0, area.width(), area.height()};
    // A 320 x 240 picture in a 640 x 360 area scales to 480 x 360 and sits at left 80, top 0.
    QSize picture(native.Width(), native.Height());
    picture.scale(area, Qt::KeepAspectRatio);
    return {(area.width() - picture.width()) / 2, (area.height() - picture.height()) / 2,
            picture.width(), picture.height()};
}

}  // namespace

CInterimVideoWindow::CInterimVideoWindow(QWidget* parent, int viewMode)
    : QWidget(parent), viewMode_(viewMode) {
    setAttribute(Qt::WA_NativeWindow);
    // Without this, making the embedded window native would make its parent widgets native as
    // well.
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    setPalette(colours);
    setAcceptDrops(true);
    setMinimumSize(64, 48);
    // Asking for the id forces the native window into being now, before the widget is first shown.
    winId();
}

QSize CInterimVideoWindow::WantedSize() const {
    if (native_.IsEmpty())
        return {};
    return QSize(int(native_.Width() * zoom_), int(native_.Height() * zoom_));
}

void CInterimVideoWindow::FitPicture() {
    // The entry is empty until SetRequestEntry is called, and resize events can come earlier.
    if (!request_)
        return;
    video_protocol::RequestWindowPosition(request_, Fitted(size(), native_), viewMode_);
}

intptr_t CInterimVideoWindow::WindowCommand(int32_t command, intptr_t, intptr_t) {
    double zoom = zoom_;
    switch (command) {
        case WINDOW_CMD_SHOW_FOR_PLAYBACK:
            zoom = 1.0;
            break;
        case WINDOW_CMD_ZOOM_50:
            zoom = 0.5;
            break;
        case WINDOW_CMD_ZOOM_100:
            zoom = 1.0;
            break;
        case WINDOW_CMD_ZOOM_200:
            zoom = 2.0;
            break;
        case WINDOW_CMD_RAISE:
            window()->raise();
            return 0;
        default:
            // A command not listed here leaves the zoom and the window size alone and only refits
            // the picture.
            FitPicture();
            return 0;
    }
    zoom_ = zoom;
    if (isWindow())
        resize(WantedSize());
    else if (onZoom)
        onZoom(WantedSize());
    // Needed even after a resize: if the size did not change, no resizeEvent comes to fit the
    // picture.
    FitPicture();
    return 0;
}

void CInterimVideoWindow::ShowWindow(bool show) {
    if (!isWindow() && onShow) {
        onShow(show);
        return;
    }
    setVisible(show);
}

void CInterimVideoWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitPicture();
}

void CInterimVideoWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CInterimVideoWindow::dropEvent(QDropEvent* event) {
    if (onDrop)
        onDrop(event->mimeData());
    event->acceptProposedAction();
}

CInterimFrame::CInterimFrame() : QWidget(nullptr) {
    setAcceptDrops(true);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    setPalette(colours);
    // The frame owns the embedded window as its Qt child; the separate one has no parent, so a
    // unique_ptr holds it.
    video_ = new CInterimVideoWindow(this, VIEW_EMBEDDED);
    video_->hide();
    video_->onZoom = [this](QSize size) { SizeForVideo(size); };
    video_->onShow = [this](bool show) {
        videoOn_ = show;
        Layout();
    };
    separate_ = std::make_unique<CInterimVideoWindow>(nullptr, VIEW_SEPARATE);
    separate_->resize(320, 240);
}

CInterimFrame::~CInterimFrame() = default;

void CInterimFrame::AdoptPanel(QWidget* panel) {
    panel_ = panel;
    panel->setParent(this, Qt::Widget);
    PlacePanel();
    // setParent hides a widget, so the panel has to be shown again.
    panel->show();
}

void CInterimFrame::SetFrameMode(int viewMode) {
    mode_ = viewMode;
    Layout();
}

void CInterimFrame::Layout() {
    video_->setVisible(VideoShown());
    // Before a picture size is known WantedSize is empty, and the frame keeps its size and only
    // rearranges its contents.
    if (VideoShown() && !video_->WantedSize().isEmpty())
        SizeForVideo(video_->WantedSize());
    else
        PlacePanel();
}

void CInterimFrame::FitToContent(const VideoRect& rect) {
    if (mode_ == VIEW_EMBEDDED && !rect.IsEmpty())
        SizeForVideo(QSize(rect.Width(), rect.Height()));
}

QSize CInterimFrame::GetVideoAreaSize() {
    return VideoShown() ? video_->size() : video_->WantedSize();
}

void CInterimFrame::SizeForVideo(QSize video) {
    if (!panel_ || !VideoShown())
        return;
    if (QScreen* where = screen()) {
        // The panel's height is set aside first. With 1920 x 1080 available and a panel 100 high,
        // the limit is 1920 x 980, and a 3840 x 2160 video shrinks to 1742 x 980.
        const QSize most = where->availableGeometry().size() - QSize(0, panel_->height());
        if (video.width() > most.width() || video.height() > most.height())
            video.scale(most, Qt::KeepAspectRatio);
    }
    const int width = std::max(video.width(), panel_->width());
    // PlacePanel fixes the frame to the panel's size while no video shows. QWIDGETSIZE_MAX lifts
    // that limit, which would otherwise hold back the resize below.
    setFixedSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setMinimumSize(panel_->width(), panel_->height());
    resize(width, video.height() + panel_->height());
}

void CInterimFrame::ResizeForVideo(const QRect& rect) {
    if (!rect.isEmpty())
        SizeForVideo(rect.size());
}

void CInterimFrame::PlacePanel() {
    if (!panel_)
        return;
    const QSize panelSize = panel_->size();
    if (!VideoShown()) {
        setFixedSize(panelSize);
        panel_->move(0, 0);
        return;
    }
    // In a 640 x 580 frame with a 400 x 100 panel, the video gets 640 x 480 and the panel goes to
    // (120, 480). The lower bound of 0 covers a frame shorter than the panel.
    const int videoHeight = std::max(0, height() - panelSize.height());
    video_->setGeometry(0, 0, width(), videoHeight);
    panel_->move((width() - panelSize.width()) / 2, videoHeight);
}

void CInterimFrame::SetRequestEntry(RequestEntry entry) {
    video_->SetRequestEntry(entry);
    // The move comes last because the embedded window still needs its copy.
    separate_->SetRequestEntry(std::move(entry));
}

void CInterimFrame::SetDropHandler(std::function<void(const QMimeData*)> handler) {
    onDrop_ = handler;
    video_->onDrop = handler;
    separate_->onDrop = std::move(handler);
}

void CInterimFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlacePanel();
}

void CInterimFrame::closeEvent(QCloseEvent* event) {
    // The close is refused here, so the frame stays open and the handler decides what happens.
    event->ignore();
    if (onClose_)
        onClose_();
}

void CInterimFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() || event->mimeData()->hasText())
        event->acceptProposedAction();
}

void CInterimFrame::dropEvent(QDropEvent* event) {
    if (onDrop_)
        onDrop_(event->mimeData());
    event->acceptProposedAction();
}
