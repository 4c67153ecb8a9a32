/*
 * Puts the frame window, its embedded video and the separate video window behind the one interface
 * the panel works with. Plain calls pass to one window, while the panel, the control unit and the
 * jacket go to both. An event filter on the frame catches close, drag and drop, and a signal
 * brings disc arrivals; these reach the outside through handlers, and an unset handler is skipped.
 */
#include "player/video_frame_adapter.h"

#include <QDropEvent>
#include <QEvent>
#include <QMimeData>

#include "playback/control_unit/control_unit.h"
#include "video/separate_video_wnd.h"
#include "video/video_frame_wnd.h"

CVideoPlayerFrame::CVideoPlayerFrame()
    : frame_(std::make_unique<CVideoFrameWnd>()), separate_(std::make_unique<CSeparateVideoWnd>()) {
    separate_->SetOwnerWindow(frame_.get());
    frame_->installEventFilter(this);
    connect(frame_.get(), &CVideoFrameWnd::PlayerOpenRequested, this, [this](const QString& root) {
        if (onDisc_)
            onDisc_(root);
    });
}

// Qt deletes a widget's children with it, so a panel still parented to the frame would be
// destroyed along with frame_.
CVideoPlayerFrame::~CVideoPlayerFrame() {
    // The panel is the dialog's; it leaves the frame before the frame goes.
    if (QWidget* panel = frame_->Panel())
        panel->setParent(nullptr);
    frame_->SetControlUnit(nullptr);
}

QWidget* CVideoPlayerFrame::Window() {
    return frame_.get();
}

void CVideoPlayerFrame::AdoptPanel(QWidget* panel) {
    frame_->SetPanel(panel);
    separate_->SetNotifyWindow(panel);
}

void CVideoPlayerFrame::SetControlUnit(CBmdControlUnit* unit) {
    frame_->SetControlUnit(unit);
    // Without a unit the callback is cleared too, so the separate window keeps no pointer to the
    // old one. The unit receives a plain pointer to the separate window; separate_ stays its
    // owner.
    separate_->SetRequestCallback(unit ? &CBmdControlUnit::VideoWindowRequest : nullptr, unit);
    if (unit)
        unit->separateVideoWindow = separate_.get();
}

void CVideoPlayerFrame::SetFrameMode(int viewMode) {
    frame_->SetFrameMode(viewMode);
}

void CVideoPlayerFrame::SetTitle(const QString& title) {
    frame_->setWindowTitle(title);
}

void CVideoPlayerFrame::FitToContent(QSize videoSize) {
    frame_->FitToContent(videoSize);
}

QSize CVideoPlayerFrame::GetVideoAreaSize() {
    return frame_->GetVideoAreaSize();
}

void CVideoPlayerFrame::PlacePanel() {
    frame_->PlacePanel();
}

void CVideoPlayerFrame::MaximizeForVideo() {
    frame_->MaximizeForVideo();
}

void CVideoPlayerFrame::ResizeForVideo(QSize videoSize) {
    frame_->ResizeForVideo(videoSize);
}

void CVideoPlayerFrame::RefreshSize() {
    frame_->RefreshSize();
}

void CVideoPlayerFrame::ApplyJacketToFrame(const CJacketInfo* jacket) {
    frame_->ApplyJacketToFrame(jacket);
    separate_->ApplyJacket(jacket);
}

QRect CVideoPlayerFrame::NormalRect() {
    return frame_->RestoredRect();
}

void CVideoPlayerFrame::SetNormalRect(const QRect& rect) {
    frame_->SetRestoredRect(rect);
}

void CVideoPlayerFrame::SetVideoAlwaysOnTop(bool onTop) {
    separate_->SetAlwaysOnTop(onTop);
}

IVideoWindowPort* CVideoPlayerFrame::EmbeddedVideo() {
    return &frame_->EmbeddedVideo();
}

IVideoWindowPort* CVideoPlayerFrame::SeparateVideo() {
    return separate_.get();
}

bool CVideoPlayerFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched != frame_.get())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
        // Ignoring the event keeps the frame open, and returning true keeps it from the frame's
        // own close handling.
        case QEvent::Close:
            // The player ends through the panel, which saves its place first.
            event->ignore();
            if (onClose_)
                onClose_();
            return true;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Taken here: the frame would pass the drag to the panel, whose parent it is,
            // and a drag the panel leaves would come back to the frame without end.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            // Anything without URLs or text is refused, but the event still counts as handled.
            if (drag->mimeData()->hasUrls() || drag->mimeData()->hasText())
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // The mime data belongs to the drag, so the handler has to use it before it returns.
            drop->acceptProposedAction();
            if (onDrop_)
                onDrop_(drop->mimeData());
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
    }
}
