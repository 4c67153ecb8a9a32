/*
 * Draws and operates the caption of a hooked window by filtering the window's events in
 * WindowProc. The window paints the caption into a cached image when asked by a paint message, and
 * paint events copy that image to the screen. Hovering and pressing repaint one button in the
 * cache and then schedule an update. The handlers share currentButton_, the button shown hot or
 * pressed, and capturing_, which is set from a press on a button until the left button's release.
 * They return -1 for an event they leave to Default().
 */
#include "jacket/frame/custom_caption.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "jacket/frame/frame_geometry.h"
#include "jacket/frame/system_metrics.h"

namespace {
constexpr int kJacketCaptionSize = 18;
}  // namespace

CCustomCaption::~CCustomCaption() {
    HookWindow(nullptr);
}

bool CCustomCaption::Install(QWidget* window, int paintCaptionMessage, int paintButtonMessage) {
    paintCaptionMessage_ = paintCaptionMessage;
    paintButtonMessage_ = paintButtonMessage;
    // Remembered because right presses on the caption are swallowed for dialogs alone.
    hookedIsDialog_ = qobject_cast<QDialog*>(window) != nullptr;
    currentButton_ = -1;
    if (window) {
        // Without tracking, Qt sends move events only while a mouse button is down, and no caption
        // button could turn hot.
        window->setMouseTracking(true);
        active_ = window->isActiveWindow();
    }
    return HookWindow(window);
}

CNonClientWindow* CCustomCaption::Frame() const {
    // Gives null when nothing is hooked or when the window does not implement the interface;
    // HasCaption() turns both into "no caption".
    return dynamic_cast<CNonClientWindow*>(HookedWindow());
}

bool CCustomCaption::HasCaption() const {
    const CNonClientWindow* frame = Frame();
    // Compares against the whole mask, so a style that has just some of its bits does not count as
    // a caption.
    return frame && (frame->FrameStyle() & WS_CAPTION) == WS_CAPTION;
}

int CCustomCaption::CaptionHeight() const {
    return useSystemMetrics ? GetSystemMetrics(SM_CYCAPTION) : kJacketCaptionSize;
}

int CCustomCaption::ButtonWidth() const {
    return useSystemMetrics ? GetSystemMetrics(SM_CXSIZE) : kJacketCaptionSize;
}

int CCustomCaption::ButtonHeight() const {
    return useSystemMetrics ? GetSystemMetrics(SM_CYSIZE) : kJacketCaptionSize;
}

QRect CCustomCaption::CaptionRect() const {
    const CNonClientWindow* frame = Frame();
    if (!HasCaption())
        return QRect();
    return ::CaptionRect(HookedWindow()->size(), frame->ClientRect(), CaptionHeight());
}

int CCustomCaption::ButtonHitTest(QPoint globalPoint) const {
    if (!HasCaption())
        return HTNOWHERE;
    const QPoint point = HookedWindow()->mapFromGlobal(globalPoint);
    return CaptionButtonHitTest(point, CaptionRect(), Frame()->FrameStyle(), ButtonWidth(),
                                ButtonHeight());
}

bool CCustomCaption::WindowProc(QEvent* event) {
    switch (event->type()) {
        case QEvent::WindowTitleChange:
            Default();
            OnSetText();
            return true;
        case QEvent::PaletteChange:
        case QEvent::StyleChange: {
            Default();
            // An invalid size matches no caption, so the next PaintCaption() drops both caches and
            // has the caption painted anew.
            cachedSize_ = QSize();
            // The null request tells the window to refresh what depends on the colours, before the
            // update below leads to a repaint.
            CCaptionPaintEvent colours(paintCaptionMessage_, active_, nullptr);
            if (paintCaptionMessage_)
                QCoreApplication::sendEvent(HookedWindow(), &colours);
            HookedWindow()->update(CaptionRect());
            return true;
        }
        case QEvent::Paint:
            if (OnNcPaint(static_cast<QPaintEvent*>(event)) == -1)
                return Default();
            return true;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            return OnNcActivate(event->type() == QEvent::WindowActivate) != 0;
        case QEvent::MouseMove: {
            // While a button is held down, leaving it shows it normal for good: releasing
            // it then sends nothing, even back on the button.
            const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            if (!capturing_) {
                OnNcHitTest(global);
            } else if (currentButton_ != -1 && ButtonHitTest(global) != currentButton_) {
                PaintButton(currentButton_, false, false);
                Blit();
                currentButton_ = -1;
            }
            return Default();
        }
        case QEvent::Leave:
            // The pointer left the window: no button stays hot.
            if (!capturing_ && currentButton_ != -1)
                OnNcHitTest(QPoint(-100000, -100000));
            return Default();
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Other mouse buttons give -1 and so go to Default().
            const int result = mouse->button() == Qt::LeftButton    ? OnNcLButtonDown(mouse)
                               : mouse->button() == Qt::RightButton ? OnNcRButtonDown(mouse)
                                                                    : -1;
            return result == -1 ? Default() : true;
        }
        case QEvent::MouseButtonDblClick: {
            // A double click on a caption button is two presses of the button, not a
            // double click on the caption.
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton &&
                ButtonHitTest(mouse->globalPosition().toPoint()) != HTNOWHERE) {
                OnNcLButtonDown(mouse);
                return true;
            }
            return Default();
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && OnLButtonUp(mouse) != -1)
                return true;
            return Default();
        }
        default:
            break;
    }
    if (event->type() == CStyleChangedEvent::EventType()) {
        auto* change = static_cast<CStyleChangedEvent*>(event);
        // The exclusive or leaves the bits that changed. A maximize box that comes or goes alters
        // the row of buttons, so both cached images are out of date.
        if ((change->oldStyle ^ change->newStyle) & WS_MAXIMIZEBOX) {
            DropCaches();
            cachedSize_ = CaptionRect().size();
        }
    }
    return Default();
}

void CCustomCaption::DropCaches() {
    activeCache_ = QImage();
    inactiveCache_ = QImage();
}

void CCustomCaption::Refresh() {
    DropCaches();
    cachedSize_ = QSize();
    Blit();
}

// Has the window paint the whole caption only when the cache for the current state is empty;
// otherwise the stored image is drawn as it is. It must run inside a paint event, because it opens
// a painter on the window.
void CCustomCaption::PaintCaption() {
    QWidget* window = HookedWindow();
    if (!window || window->isMinimized() || !HasCaption())
        return;
    const QRect caption = CaptionRect();
    if (caption.size() != cachedSize_) {
        DropCaches();
        cachedSize_ = caption.size();
    }
    if (caption.isEmpty())
        return;
    QImage& cache = CurrentCache();
    if (cache.isNull()) {
        cache = QImage(caption.size(), QImage::Format_RGB32);
        // Black is what shows if no paint message is set or the window leaves parts unpainted.
        cache.fill(Qt::black);
        CaptionPaintRequest request;
        request.whole = 1;
        request.cx = caption.width();
        request.cy = caption.height();
        request.image = &cache;
        request.button = -1;
        CCaptionPaintEvent paint(paintCaptionMessage_, active_, &request);
        if (paintCaptionMessage_)
            QCoreApplication::sendEvent(window, &paint);
    }
    QPainter painter(window);
    painter.drawImage(caption.topLeft(), cache);
}

// Changes the cached image, not the screen, so callers follow it with Blit(). Before the first
// paint there is no cache and nothing happens; the button then appears with the whole caption.
void CCustomCaption::PaintButton(int button, bool pressed, bool hot) {
    QImage& cache = CurrentCache();
    if (!paintButtonMessage_ || cache.isNull())
        return;
    CaptionPaintRequest request;
    request.whole = 0;
    request.cx = cache.width();
    request.cy = cache.height();
    request.image = &cache;
    request.button = button;
    request.pressed = pressed;
    request.hot = hot;
    CCaptionPaintEvent paint(paintButtonMessage_, active_, &request);
    QCoreApplication::sendEvent(HookedWindow(), &paint);
}

void CCustomCaption::Blit() {
    // Only schedules a repaint; the paint event that follows reaches PaintCaption() through
    // OnNcPaint().
    if (QWidget* window = HookedWindow())
        window->update(CaptionRect());
}

int CCustomCaption::OnNcPaint(QPaintEvent* event) {
    const QRect caption = CaptionRect();
    if (!event->region().intersects(caption))
        return -1;
    // The window draws first, so that the caption ends up on top.
    Default();
    PaintCaption();
    return 0;
}

int CCustomCaption::OnNcActivate(bool active) {
    Default();
    active_ = active;
    if (HasCaption())
        Blit();
    return 1;
}

int CCustomCaption::OnSetText() {
    // The title is part of the cached image, so a new text makes it stale.
    cachedSize_ = QSize();
    Blit();
    return 0;
}

// Keeps at most one button hot: the old one is drawn normal before the new one is lit. Staying on
// the same button repaints nothing, and a point far outside, as sent on Leave, just clears the hot
// one.
int CCustomCaption::OnNcHitTest(QPoint globalPoint) {
    if (!HasCaption() || CurrentCache().isNull())
        return -1;
    int hit = ButtonHitTest(globalPoint);
    if (hit != HTCLOSE && hit != HTMAXBUTTON && hit != HTMINBUTTON)
        hit = -1;
    if (currentButton_ != -1 && currentButton_ != hit) {
        PaintButton(currentButton_, false, false);
        Blit();
        currentButton_ = -1;
    }
    if (hit == -1)
        return -1;
    if (currentButton_ != hit) {
        currentButton_ = hit;
        PaintButton(hit, false, true);
        Blit();
    }
    return hit;
}

int CCustomCaption::OnNcLButtonDown(QMouseEvent* event) {
    if (!paintButtonMessage_ || !HasCaption())
        return -1;
    const int hit = ButtonHitTest(event->globalPosition().toPoint());
    if (hit == HTCLOSE || hit == HTMAXBUTTON || hit == HTMINBUTTON) {
        PaintButton(hit, true, false);
        currentButton_ = hit;
        // From here until the release, moves can only cancel the press; they no longer light
        // buttons.
        capturing_ = true;
        Blit();
        return 0;
    }
    // The square of a button the window lacks: the press is swallowed.
    if (hit == HTCAPTION)
        return 0;
    return -1;
}

int CCustomCaption::OnNcRButtonDown(QMouseEvent* event) {
    if (hookedIsDialog_ && HasCaption() &&
        CaptionRect().contains(HookedWindow()->mapFromGlobal(event->globalPosition().toPoint())))
        return 0;
    return -1;
}

// Carries out the command if the release is on the button that is still pressed. Any other release
// after a press is consumed without effect.
int CCustomCaption::OnLButtonUp(QMouseEvent* event) {
    if (!capturing_)
        return -1;
    capturing_ = false;
    const int hit = ButtonHitTest(event->globalPosition().toPoint());
    const int pressed = currentButton_;
    if (pressed != -1) {
        PaintButton(pressed, false, false);
        Blit();
    }
    // The press is fully over before a command is sent, since the window's handlers run before
    // SendSysCommand() returns.
    currentButton_ = -1;
    if (pressed == -1 || hit != pressed)
        return 0;
    QWidget* window = HookedWindow();
    // Frame() cannot be null here: hit equals a real button, which ButtonHitTest() reports only
    // for a window with a caption.
    const std::uint32_t style = Frame()->FrameStyle();
    // The maximize button works as a toggle and needs its style bit; minimize and close are sent
    // without a style check.
    if (pressed == HTMINBUTTON)
        SendSysCommand(window, SC_MINIMIZE);
    else if (pressed == HTMAXBUTTON && (style & WS_MAXIMIZEBOX))
        SendSysCommand(window, window->isMaximized() ? SC_RESTORE : SC_MAXIMIZE);
    else if (pressed == HTCLOSE)
        SendSysCommand(window, SC_CLOSE);
    return 0;
}
