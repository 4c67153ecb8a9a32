/*
 * Keeps a bottom panel and the video area above it fitted together in one top-level window,
 * through sizing, maximising, restoring and jacket changes. A new size reaches resizeEvent and
 * then LayOut, which places the panel and hands the remaining area to the embedded window. Two
 * flags steer this path: ownResize_ marks sizes the frame set itself, and sizing_ tells the next
 * layout that the video adopts the area. restoredRect_ holds the normal placement while the frame
 * is maximised or minimised. SetPanel has to come before any layout or fitting, which return early
 * without a panel.
 */
#include "video/video_frame_wnd.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>

#include "app/platform/optical_drives.h"
#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "app/version.h"
#include "jacket/frame/caption_messages.h"
#include "jacket/frame/system_metrics.h"
#include "playback/control_unit/control_unit.h"
#include "video/disc_watcher.h"
#include "video/video_geometry.h"

namespace {

// nVideoBackgroundColor is a 0x00BBGGRR colour value.
QColor ColourFromSetting(int32_t value) {
    // The low byte is red: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

}  // namespace

CVideoFrameWnd::CVideoFrameWnd(QWidget* parent) : CSkinWnd(parent, Qt::Window) {
    setWindowTitle(GetProductName());
    setAcceptDrops(true);
    setGeometry(100, 100, 100, 100);
    restoredRect_ = geometry();
    embedded_ = std::make_unique<CEmbeddedVideoWnd>(this);
    embedded_->SetClassBackground(ColourFromSetting(ReadSettingInt(
        settings::kVideoBackgroundColor.name, settings::kVideoBackgroundColor.defaultInt)));
    embedded_->SetCaption(GetProductName());
    embedded_->SetOwnerWindow(this);
    embedded_->setGeometry(QRect());
    embedded_->SetAlwaysOnTop(ReadSettingInt(settings::kVideoAlwaysOnTop.name,
                                             settings::kVideoAlwaysOnTop.defaultInt) != 0);
}

CVideoFrameWnd::~CVideoFrameWnd() {
    // The control unit goes first (its owner deletes it before the windows).
    discWatcher_.reset();
    embedded_.reset();
}

void CVideoFrameWnd::SetPanel(QWidget* panel) {
    panel_ = panel;
    if (!panel)
        return;
    // Changing the parent hides a widget in Qt, so a panel that was visible has to be shown again
    // by the caller.
    if (panel->parentWidget() != this)
        panel->setParent(this, Qt::Widget);
    embedded_->SetNotifyWindow(panel);
    UpdateLimits();
    LayOut();
}

void CVideoFrameWnd::SetControlUnit(CBmdControlUnit* controlUnit) {
    // The previous unit is dereferenced here, so it must still be alive. Its pointer is cleared
    // only if it still names this embedded window, which leaves a link to another window alone.
    if (controlUnit_ && controlUnit_ != controlUnit &&
        controlUnit_->mainVideoWindow == embedded_.get())
        controlUnit_->mainVideoWindow = nullptr;
    controlUnit_ = controlUnit;
    embedded_->SetRequestCallback(controlUnit ? &CBmdControlUnit::VideoWindowRequest : nullptr,
                                  controlUnit);
    if (controlUnit)
        controlUnit->mainVideoWindow = embedded_.get();
}

// ---- Geometry

QRect CVideoFrameWnd::WorkArea() const {
    // No screen is found when the frame's centre lies outside all of them; the widget's own screen
    // is used then, and a fixed rectangle if there is none either.
    QScreen* screen = QGuiApplication::screenAt(geometry().center());
    if (!screen)
        screen = this->screen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The skin's frame is drawn inside the widget, so size() includes it. Sums of panel and video
// sizes need this added before they go to setGeometry.
QSize CVideoFrameWnd::NonClientSize() const {
    return size() - ClientRect().size();
}

bool CVideoFrameWnd::IsFrameMaximized() const {
    return maximized_;
}

void CVideoFrameWnd::SetGeometryQuietly(const QRect& rect) {
    // A size the frame chose itself is no user sizing.
    const bool was = ownResize_;
    // A visible widget gets its resizeEvent inside setGeometry, so the flag is up when the handler
    // reads it. The old value is put back afterwards, so a nested call does not end an outer one's
    // protection.
    ownResize_ = true;
    setGeometry(rect);
    ownResize_ = was;
}

void CVideoFrameWnd::SetFrameMode(int32_t viewMode) {
    viewMode_ = viewMode;
    if (viewMode == VIEW_EMBEDDED) {
        SetFrameStyle(FrameStyle() | WS_THICKFRAME | WS_MAXIMIZEBOX);
        UpdateLimits();
    } else if (viewMode == VIEW_SEPARATE) {
        SetFrameStyle(FrameStyle() & ~(WS_THICKFRAME | WS_MAXIMIZEBOX));
        UpdateLimits();
        // QSize() is -1 by -1, which FitFrameRect raises to 0 by 0, leaving the panel alone. It
        // still counts as a given size, so FitToContent does not ask ContentVideoSize.
        FitToContent(QSize());
    }
}

QSize CVideoFrameWnd::GetVideoAreaSize() const {
    const QSize client = ClientRect().size();
    return {client.width(), std::max(0, client.height() - (panel_ ? panel_->height() : 0))};
}

QSize CVideoFrameWnd::ContentVideoSize() const {
    // The empty results here are also -1 by -1. PlacePanel relies on that: a panel narrower than
    // the client is then wide enough for the content, and the frame is refitted around it.
    if (viewMode_ != VIEW_EMBEDDED)
        return {};
    const VideoPosition windowed = embedded_->WindowedRect();
    if (embedded_->isHidden() || windowed.height == 0 ||
        embedded_->SavedState() == VIDEO_SIZE_FULL_SCREEN)
        return {};
    return {windowed.width, windowed.height};
}

void CVideoFrameWnd::FitToContent(std::optional<QSize> videoSize) {
    if (!panel_)
        return;
    const QSize video = videoSize ? *videoSize : ContentVideoSize();
    // Computed before maximized_ is cleared: RestoredRect then still returns the stored placement
    // and not the maximised geometry.
    const QRect rect = video_geometry::FitFrameRect(video, panel_->size(), NonClientSize(),
                                                    RestoredRect(), WorkArea());
    if (maximized_) {
        maximized_ = false;
        setWindowState(windowState() & ~Qt::WindowMaximized);
        // A picture in full screen keeps its states. Otherwise a given size makes the video
        // windowed at once, while a fit without one saves the windowed state and leaves the
        // current one unset.
        if (embedded_->CurrentState() != VIDEO_SIZE_FULL_SCREEN) {
            if (videoSize) {
                embedded_->SetCurrentState(VIDEO_SIZE_WINDOWED);
            } else {
                embedded_->SetSavedState(VIDEO_SIZE_WINDOWED);
                embedded_->SetCurrentState(VIDEO_SIZE_UNSET);
            }
        }
    }
    // Stored after the window state change, because resize or move events from that change may
    // have written another geometry here. A minimised frame only remembers the rectangle.
    restoredRect_ = rect;
    if (!isMinimized())
        SetGeometryQuietly(rect);
}

int CVideoFrameWnd::PlacePanel() {
    if (!panel_)
        return 0;
    const QRect client = ClientRect();
    // Decides between centring and refitting. With a client 800 wide and a panel of 600, a
    // windowed video of 800 keeps the frame and puts the panel at x = 100; a video of 500 no
    // longer needs the width, so the frame is refitted. A panel wider than the client also forces
    // a refit. When maximised, a narrower panel is simply centred.
    const int wanted = maximized_ ? client.width() : ContentVideoSize().width();
    const int pw = panel_->width();
    int x = 0;
    bool refit = false;
    if (pw < client.width()) {
        if (pw >= wanted)
            refit = true;
        else
            x = (client.width() - pw) / 2;
    } else if (pw != client.width()) {
        refit = true;
    }
    if (refit) {
        FitToContent();
        UpdateLimits();  // after the fit: the new limits would resize the frame themselves
        return 1;
    }
    UpdateLimits();
    panel_->move(client.left() + x, client.top() + client.height() - panel_->height());
    return 0;
}

void CVideoFrameWnd::MaximizeForVideo() {
    // Must precede the command: once maximized_ is set, RefreshSize does nothing.
    RefreshSize();
    SendSysCommand(this, SC_MAXIMIZE);
}

void CVideoFrameWnd::ResizeForVideo(QSize videoSize) {
    if (!panel_)
        return;
    const QSize nonClient = NonClientSize();
    QRect rect = RestoredRect();
    const int clientWidth = rect.width() - nonClient.width();
    // The width only grows, while the height is set exactly. With 16 by 40 of frame, a panel 120
    // high and a restored width of 816, a 640 by 360 video keeps 816 and gets height 520; a video
    // 1000 wide gets 1016. A maximised or minimised frame keeps its present size and only the
    // stored placement changes.
    if (videoSize.width() > clientWidth)
        rect.setWidth(videoSize.width() + nonClient.width());
    rect.setHeight(panel_->height() + videoSize.height() + nonClient.height());
    restoredRect_ = rect;
    if (!maximized_ && !isMinimized())
        SetGeometryQuietly(rect);
}

void CVideoFrameWnd::RefreshSize() {
    if (viewMode_ != VIEW_EMBEDDED || isMinimized() || maximized_)
        return;
    LayOut();
}

void CVideoFrameWnd::ApplyJacketToFrame(const CJacketInfo* jacket) {
    embedded_->ApplyJacket(jacket);
    ApplyJacket(jacket);
    // A jacket can change the frame's margins, and with them NonClientSize and ClientRect, so the
    // limits and the layout are worked out again afterwards.
    UpdateLimits();
    LayOut();
}

QRect CVideoFrameWnd::RestoredRect() const {
    // While maximised or minimised, geometry() does not describe the normal placement, so the
    // stored rectangle is the answer.
    return maximized_ || isMinimized() ? restoredRect_ : geometry();
}

void CVideoFrameWnd::SetRestoredRect(const QRect& rect) {
    restoredRect_ = rect;
    if (!maximized_ && !isMinimized())
        SetGeometryQuietly(rect);
}

void CVideoFrameWnd::UpdateLimits() {
    const QRect work = WorkArea();
    setMaximumSize(work.size().expandedTo(QSize(1, 1)));
    if (!panel_)
        return;
    // The picture floor: the native size where video cannot shrink.
    QSize floor;
    // Without this case the floor stays unset and MinTrackSize counts it as 0 by 0, so the user
    // may shrink the frame down to the panel.
    if (viewMode_ == VIEW_EMBEDDED && controlUnit_ && !controlUnit_->CanShrinkVideo()) {
        VideoRect native;
        controlUnit_->GetVideoRect(&native);
        floor = QSize(native.Width(), native.Height());
    }
    // The frame this window draws around its client area: the margins of its style.
    const QSize least = video_geometry::MinTrackSize(panel_->size(), floor, QSize(0, 0), 0);
    // Border and caption went in as 0 because NonClientSize adds them here, once. A 600 by 120
    // panel under a 720 by 480 floor needs 720 by 600, or 736 by 640 with 16 by 40 of frame. The
    // work area caps it so that the minimum cannot exceed the maximum set above.
    setMinimumSize((least + NonClientSize()).boundedTo(work.size()));
}

// ---- Layout

void CVideoFrameWnd::LayOutNow() {
    LayOut();
}

void CVideoFrameWnd::LayOut() {
    if (!panel_)
        return;
    const QRect client = ClientRect();
    const QPoint place =
        client.topLeft() + video_geometry::PanelPosition(client.size(), panel_->size());
    // The order keeps the two children from overlapping between the steps. When the panel moves
    // up, the video area shrinks out of its way first; when it moves down, the panel makes room
    // before the video grows.
    if (place.y() < panel_->y()) {
        LayOutVideoArea();
        panel_->move(place);
    } else {
        panel_->move(place);
        LayOutVideoArea();
    }
}

void CVideoFrameWnd::LayOutVideoArea() {
    if (isMinimized())
        return;
    const QRect area = video_geometry::VideoArea(ClientRect().size(), panel_->height());
    if (viewMode_ == VIEW_EMBEDDED)
        embedded_->SetArea(area.size(), sizing_);
    // The flag serves one layout only, so code that wants the video to adopt the area sets it
    // before each one. A minimised frame returns earlier and keeps it pending.
    sizing_ = false;
    update();
}

void CVideoFrameWnd::resizeEvent(QResizeEvent* event) {
    CSkinWnd::resizeEvent(event);
    // A size the frame did not choose itself is the user's: the video adopts the area.
    if (!ownResize_ && panel_ && viewMode_ == VIEW_EMBEDDED)
        sizing_ = true;
    // Relies on maximized_ being set before the frame is enlarged; otherwise the maximised size
    // would replace the normal placement.
    if (!maximized_ && !isMinimized())
        restoredRect_ = geometry();
    LayOut();
}

void CVideoFrameWnd::moveEvent(QMoveEvent* event) {
    CSkinWnd::moveEvent(event);
    if (!maximized_ && !isMinimized())
        restoredRect_ = geometry();
}

void CVideoFrameWnd::showEvent(QShowEvent* event) {
    CSkinWnd::showEvent(event);
    // Repeated shows are harmless, as StartDiscWatch returns when a watcher already exists.
    StartDiscWatch();
}

// ---- System commands and keys

void CVideoFrameWnd::OnSysCommand(int command) {
    switch (command) {
        case SC_MAXIMIZE: {
            if (viewMode_ != VIEW_EMBEDDED || maximized_)
                return;
            // Used up by the layout that RefreshSize runs, which is why the flag is raised again
            // further down.
            sizing_ = true;
            RefreshSize();
            embedded_->Dock();
            embedded_->SetCurrentState(VIDEO_SIZE_FULL_WINDOW);
            embedded_->SetSavedState(VIDEO_SIZE_FULL_WINDOW);
            // The normal placement is taken before maximized_ goes up and the size changes. From
            // then on resizeEvent and moveEvent leave it alone, so a later restore can return to
            // it.
            restoredRect_ = geometry();
            maximized_ = true;
            setWindowState(windowState() | Qt::WindowMaximized);
            // SetGeometryQuietly keeps resizeEvent from raising this flag, so it is raised by hand
            // for the video to fill the maximised area.
            sizing_ = true;
            SetGeometryQuietly(WorkArea());
            // The same size again still lays out the maximised area.
            sizing_ = true;
            LayOut();
            return;
        }
        case SC_RESTORE:
            if (isMinimized()) {
                showNormal();
                // SC_MAXIMIZE saves the full-window state, so a frame minimised from there comes
                // back without a refit, which would end the maximised state.
                if (embedded_->CurrentState() != VIDEO_SIZE_FULL_SCREEN &&
                    embedded_->SavedState() != VIDEO_SIZE_FULL_WINDOW)
                    FitToContent();
                return;
            }
            sizing_ = true;
            // FitToContent resets the video states only for a maximised frame, so they are set
            // here for the other case too. In full screen just the frame goes back to its stored
            // rectangle, and the picture's states stay as they are.
            if (embedded_->CurrentState() != VIDEO_SIZE_FULL_SCREEN) {
                FitToContent();
                embedded_->SetSavedState(VIDEO_SIZE_WINDOWED);
                embedded_->SetCurrentState(VIDEO_SIZE_UNSET);
            } else if (maximized_) {
                maximized_ = false;
                setWindowState(windowState() & ~Qt::WindowMaximized);
                SetGeometryQuietly(restoredRect_);
            }
            return;
        default:
            CSkinWnd::OnSysCommand(command);
    }
}

void CVideoFrameWnd::ShowSystemMenu() {
    QMenu menu(this);
    QAction* restore = menu.addAction(QStringLiteral("&Restore"));
    QAction* minimize = menu.addAction(QStringLiteral("Mi&nimize"));
    QAction* maximize = menu.addAction(QStringLiteral("Ma&ximize"));
    menu.addSeparator();
    QAction* close = menu.addAction(QStringLiteral("&Close"));
    restore->setEnabled(maximized_ || isMinimized());
    maximize->setEnabled(!maximized_ && (FrameStyle() & WS_MAXIMIZEBOX));
    systemMenuOpen_ = true;
    // exec blocks until the menu closes and returns null when it is dismissed, which matches none
    // of the actions below.
    QAction* chosen = menu.exec(mapToGlobal(CaptionRect().bottomLeft()));
    systemMenuOpen_ = false;
    if (chosen == restore)
        SendSysCommand(this, SC_RESTORE);
    else if (chosen == minimize)
        SendSysCommand(this, SC_MINIMIZE);
    else if (chosen == maximize)
        SendSysCommand(this, SC_MAXIMIZE);
    else if (chosen == close)
        SendSysCommand(this, SC_CLOSE);
}

void CVideoFrameWnd::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & Qt::AltModifier) {
        // Alt+Space opens this window's menu; Alt with a letter the panel's.
        if (event->key() == Qt::Key_Space) {
            event->accept();
            ShowSystemMenu();
            return;
        }
        if (panel_) {
            // sendEvent returns after the panel has handled the copy, so its verdict can be
            // carried over to the original. With a panel set, no other Alt key reaches the base
            // class.
            QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(),
                           event->isAutoRepeat(), static_cast<ushort>(event->count()));
            QCoreApplication::sendEvent(panel_, &copy);
            event->setAccepted(copy.isAccepted());
            return;
        }
    }
    CSkinWnd::keyPressEvent(event);
}

void CVideoFrameWnd::contextMenuEvent(QContextMenuEvent* event) {
    const QRect client = ClientRect();
    // A position left of or above the client area is treated like a keyboard request; one on the
    // right or bottom border goes to the base class.
    if (event->reason() == QContextMenuEvent::Keyboard || event->pos().x() < client.left() ||
        event->pos().y() < client.top()) {
        // A keyboard request: the video window's menu at its top-left corner.
        QContextMenuEvent forwarded(QContextMenuEvent::Keyboard, QPoint(-1, -1),
                                    embedded_->mapToGlobal(QPoint(-1, -1)));
        QCoreApplication::sendEvent(embedded_.get(), &forwarded);
        event->accept();
        return;
    }
    CSkinWnd::contextMenuEvent(event);
}

// ---- Drops go to the panel

void CVideoFrameWnd::ForwardToPanel(QDropEvent* event) {
    // Qt routes a drop to the widget that took the drag, so the panel gets the event
    // through its connection to this signal, unchanged; without one it is refused.
    event->ignore();
    // The event lives only as long as this handler, so a queued slot would get a dangling pointer.
    // A slot that accepts it overrides the refusal above.
    emit DropEventForPanel(event);
}

void CVideoFrameWnd::dragEnterEvent(QDragEnterEvent* event) {
    ForwardToPanel(event);
}

void CVideoFrameWnd::dragMoveEvent(QDragMoveEvent* event) {
    ForwardToPanel(event);
}

void CVideoFrameWnd::dropEvent(QDropEvent* event) {
    ForwardToPanel(event);
}

// ---- Discs arriving and leaving

void CVideoFrameWnd::SetOpticalDrives(const IOpticalDrives* drives) {
    // The caller keeps ownership, and the object must outlive its use here. Null goes back to the
    // system's drives. The old watcher is dropped so that the new one is built on the new choice.
    drives_ = drives;
    discWatcher_.reset();
    StartDiscWatch();
}

const IOpticalDrives& CVideoFrameWnd::Drives() {
    if (drives_)
        return *drives_;
    if (!systemDrives_)
        systemDrives_ = std::make_unique<CSystemOpticalDrives>();
    return *systemDrives_;
}

void CVideoFrameWnd::StartDiscWatch() {
    // A second watcher would report each disc change twice.
    if (discWatcher_)
        return;
    discWatcher_ = std::make_unique<CDiscWatcher>(Drives());
    connect(discWatcher_.get(), &CDiscWatcher::DiscArrived, this, &CVideoFrameWnd::OnDiscArrived);
    connect(discWatcher_.get(), &CDiscWatcher::DiscRemoved, this, &CVideoFrameWnd::OnDiscRemoved);
}

void CVideoFrameWnd::OnDiscArrived(const QString& mountPoint) {
    // Only with nothing open, and only when the user asked for it.
    if (controlUnit_ && controlUnit_->Graph())
        return;
    // Read at each arrival, so a changed setting applies to the next disc.
    if (ReadSettingInt(settings::kAutoPlayDvd.name, settings::kAutoPlayDvd.defaultInt) == 0)
        return;
    if (IsDvdVolumeRoot(Drives(), mountPoint))
        emit PlayerOpenRequested(mountPoint);
}

void CVideoFrameWnd::OnDiscRemoved(const QString& mountPoint) {
    if (!controlUnit_ || !controlUnit_->Graph())
        return;
    const QString medium = controlUnit_->MediaName();
    // The closing slash keeps similar names apart: for /media/dvd, a medium at /media/dvd2/film
    // does not start with /media/dvd/ and stays open.
    const QString root = mountPoint.endsWith(QLatin1Char('/')) ? mountPoint : mountPoint + '/';
    // A medium without a name (a disc the navigator found itself) counts as on the disc.
    const bool concerned = medium.isEmpty() || medium == mountPoint || medium.startsWith(root);
    if (!concerned)
        return;
    // The disc is gone already: stop whatever reads it, then close it.
    controlUnit_->Stop();
    controlUnit_->Close(true);
    // Sent last, so listeners find the medium already closed.
    emit MediumRemoved();
}
