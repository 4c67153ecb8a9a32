/*
 * A frameless widget that draws its own frame from the pieces of a jacket bitmap and handles
 * moving and resizing itself. The caption belongs to the hook in caption_, which sends paint
 * messages back to the widget; event() routes them to the methods that draw into the request's
 * image. Style bits and metrics feed both the contents margins and the hit test, so a change to
 * either has to be followed by RecalcFrame. Mouse presses go to the platform's move or resize
 * first, and the drag members take over only when that fails.
 */
#include "jacket/frame/skin_wnd.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include "jacket/frame/caption_gradient.h"
#include "jacket/frame/system_metrics.h"

namespace {

// Has to match the 18 pixels the caption hook uses without system metrics, or the images drawn
// here and the hook's button squares drift apart.
constexpr int kJacketCaptionSize = 18;
constexpr int kLeftEdge = 111;
constexpr int kRightEdge = 112;
constexpr int kTopEdge = 113;
constexpr int kBottomEdge = 114;
constexpr int kTopLeft = 115;
constexpr int kTopRight = 116;
constexpr int kBottomLeft = 117;
constexpr int kBottomRight = 118;
constexpr int kClose = 119;
constexpr int kMinimize = 120;
constexpr int kMaximize = 121;
constexpr int kRestore = 122;
// Piece ids run without a gap, so an id minus this one is its slot in pieces_: kLeftEdge is slot
// 0, kRestore slot 11.
constexpr int kFirstPiece = 111;

QRect PieceRect(const JacketControlInfo& piece) {
    return QRect(piece.bitmapX, piece.bitmapY, piece.cx, piece.cy);
}

// The empty result doubles as the test for "not a resize hit": callers use the flags as a
// condition, so HTBORDER, the caption and the buttons never start a resize.
Qt::Edges EdgesOf(int hit) {
    switch (hit) {
        case HTLEFT:
            return Qt::LeftEdge;
        case HTRIGHT:
            return Qt::RightEdge;
        case HTTOP:
            return Qt::TopEdge;
        case HTBOTTOM:
            return Qt::BottomEdge;
        case HTTOPLEFT:
            return Qt::TopEdge | Qt::LeftEdge;
        case HTTOPRIGHT:
            return Qt::TopEdge | Qt::RightEdge;
        case HTBOTTOMLEFT:
            return Qt::BottomEdge | Qt::LeftEdge;
        case HTBOTTOMRIGHT:
            return Qt::BottomEdge | Qt::RightEdge;
        default:
            return {};
    }
}

Qt::CursorShape CursorOf(int hit) {
    switch (hit) {
        case HTLEFT:
        case HTRIGHT:
            return Qt::SizeHorCursor;
        case HTTOP:
        case HTBOTTOM:
            return Qt::SizeVerCursor;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
            return Qt::SizeFDiagCursor;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
            return Qt::SizeBDiagCursor;
        default:
            return Qt::ArrowCursor;
    }
}

}  // namespace

CSkinWnd::CSkinWnd(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags | Qt::FramelessWindowHint) {
    // Qt no longer clears the background, so the paint code must cover the area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is held, and the resize cursor would not
    // follow a hovering pointer.
    setMouseTracking(true);
    // A child window has no frame of its own unless its owner gives it one.
    style_ = isWindow() ? WS_OVERLAPPEDWINDOW : 0;
    captionFont_ = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    caption_.useSystemMetrics = useSystemMetrics_ ? 1 : 0;
    caption_.Install(this, RegisterCaptionMessage(WM_SKIN_PAINTCAPTION),
                     RegisterCaptionMessage(WM_SKIN_PAINTBUTTON));
    // Comes last because the margins depend on the style and on the caption's metrics setting,
    // both set above.
    RecalcFrame();
}

CSkinWnd::~CSkinWnd() {
    // Runs in the destructor's body, while the members and the QWidget base still exist.
    caption_.HookWindow(nullptr);
}

const JacketControlInfo& CSkinWnd::Piece(int id) const {
    // One shared empty record serves every id out of range, so the returned reference stays valid.
    static const JacketControlInfo none{};
    const int index = id - kFirstPiece;
    if (index < 0 || index >= static_cast<int>(pieces_.size()))
        return none;
    return pieces_[index];
}

// Takes over a jacket's pieces, metrics choice and bitmaps. A null jacket returns 0 and leaves the
// current look untouched.
int CSkinWnd::ApplyJacket(const CJacketInfo* jacket) {
    if (!jacket)
        return 0;
    for (int i = 0; i < static_cast<int>(pieces_.size()); ++i)
        pieces_[i] = jacket->GetControl(kFirstPiece + i);
    useSystemMetrics_ = jacket->GetUseSystemMetrics() != 0;
    // The hook keeps its own copy of the setting. It must be updated before RecalcFrame, which
    // asks the hook for the caption height and button size.
    caption_.useSystemMetrics = useSystemMetrics_ ? 1 : 0;
    frameBitmap_ = QImage();
    fillPattern_ = QImage();
    CopyBitmap(frameBitmap_, jacket->GetNonClientBitmap());
    CopyBitmap(fillPattern_, jacket->GetFillBitmap());
    // Read afresh each time, so the 11 pixel size set for an earlier jacket does not carry over to
    // one with system metrics.
    captionFont_ = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    if (!useSystemMetrics_)
        captionFont_.setPixelSize(11);
    // The caption buttons of another jacket: both caption caches are drawn anew.
    caption_.Refresh();
    RecalcFrame();
    return 1;
}

int CSkinWnd::GetMetric(int index) const {
    if (useSystemMetrics_)
        return GetSystemMetrics(index);
    // With jacket metrics the edge thickness comes from the left and top pieces alone, and a
    // sizing frame is as thick as a dialog frame. Other indexes still go to the desktop.
    switch (index) {
        case SM_CYCAPTION:
        case SM_CXSIZE:
        case SM_CYSIZE:
            return kJacketCaptionSize;
        case SM_CXFRAME:
        case SM_CXDLGFRAME:
            return Piece(kLeftEdge).cx;
        case SM_CYFRAME:
        case SM_CYDLGFRAME:
            return Piece(kTopEdge).cy;
        default:
            return GetSystemMetrics(index);
    }
}

FrameMetrics CSkinWnd::Metrics() const {
    const bool thick = (style_ & WS_THICKFRAME) != 0;
    FrameMetrics metrics;
    metrics.frameX = GetMetric(thick ? SM_CXFRAME : SM_CXDLGFRAME);
    metrics.frameY = GetMetric(thick ? SM_CYFRAME : SM_CYDLGFRAME);
    metrics.caption = caption_.CaptionHeight();
    metrics.buttonX = caption_.ButtonWidth();
    metrics.buttonY = caption_.ButtonHeight();
    return metrics;
}

void CSkinWnd::SetFrameStyle(std::uint32_t style) {
    const std::uint32_t old = style_;
    style_ = style;
    // sendEvent returns only after delivery, so the event can live on the stack. The new style is
    // stored before it is sent, so a handler that reads style_ does not see the old bits.
    CStyleChangedEvent change(old, style);
    QCoreApplication::sendEvent(this, &change);
    RecalcFrame();
}

void CSkinWnd::RecalcFrame() {
    // The frame is held as contents margins, which keeps a layout's children out of it. An
    // overlapped window with 4 pixel edges and an 18 pixel caption gets 4, 22, 4, 4.
    setContentsMargins(NonClientMargins(style_, Metrics()));
    update();
}

int CSkinWnd::HitTest(QPoint point) const {
    return NonClientHitTest(point, size(), ClientRect(), style_, Metrics());
}

bool CSkinWnd::event(QEvent* event) {
    const int type = event->type();
    if (type == RegisterCaptionMessage(WM_SKIN_PAINTCAPTION)) {
        // The cast rests on the type number alone: whoever sends this message must send a
        // CCaptionPaintEvent.
        auto* paint = static_cast<CCaptionPaintEvent*>(event);
        if (paint->request)
            PaintCaptionContent(paint->active, *paint->request);
        else
            update();  // colours changed: the descendants follow the palette themselves
        return true;
    }
    if (type == RegisterCaptionMessage(WM_SKIN_PAINTBUTTON)) {
        auto* paint = static_cast<CCaptionPaintEvent*>(event);
        if (paint->request)
            PaintCaptionButton(paint->active, *paint->request);
        return true;
    }
    if (type == CSysCommandEvent::EventType()) {
        auto* command = static_cast<CSysCommandEvent*>(event);
        OnSysCommand(command->command);
        command->accept();
        return true;
    }
    return QWidget::event(event);
}

void CSkinWnd::OnSysCommand(int command) {
    ExecuteSysCommand(this, command);
}

void CSkinWnd::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // Maximize and restore swap their images: the caption is drawn again.
        caption_.Refresh();
    }
}

void CSkinWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (style_ & (WS_CAPTION | WS_THICKFRAME))
        PaintFrame(painter);
    // PaintFrame can return with a clip still set, which must not limit the client fill.
    painter.setClipping(false);
    const QRect client = ClientRect();
    // The first background available wins: the class background, then the jacket's fill pattern,
    // then the palette's window colour.
    if (classBackground_) {
        painter.fillRect(client, *classBackground_);
    } else if (!fillPattern_.isNull()) {
        FillRegionWithBitmap(fillPattern_, QRegion(client), painter, false, false, nullptr);
    } else {
        painter.fillRect(client, palette().color(QPalette::Window));
    }
}

void CSkinWnd::PaintFrame(QPainter& painter) {
    const FrameMetrics m = Metrics();
    const int dx = m.frameX;
    const int dy = m.frameY;
    const int w = width();
    const int h = height();
    if (frameBitmap_.isNull()) {
        // The caption is cut out as well as the client, because the hook paints it; filling it
        // here would paint over the hook's bitmap.
        const QRegion frame = QRegion(rect()) - QRegion(ClientRect()) - QRegion(CaptionRect());
        painter.setClipRegion(frame);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.setClipping(false);
        return;
    }
    auto fill = [&](int id, const QRect& band, bool stretchX, bool stretchY) {
        const QRect source = PieceRect(Piece(id));
        // A band is empty when the frame has no thickness or the window is too small for it, a
        // source when the jacket has no such piece. Either way the part is skipped.
        if (band.isEmpty() || source.isEmpty())
            return;
        FillRegionWithBitmap(frameBitmap_, QRegion(band), painter, stretchX, stretchY, &source);
    };
    const QRect top(dx, 0, w - 2 * dx, dy);
    // Edges are stretched only across their thickness, since system metrics can make the frame
    // thicker or thinner than the piece. The corners below are stretched both ways.
    fill(kTopEdge, top, false, true);
    fill(kLeftEdge, QRect(0, dy, dx, h - 2 * dy), true, false);
    fill(kRightEdge, QRect(w - dx, dy, dx, h - 2 * dy), true, false);
    fill(kBottomEdge, QRect(dx, h - dy, w - 2 * dx, dy), false, true);
    painter.setClipRect(rect());
    fill(kTopLeft, QRect(0, 0, dx, dy), true, true);
    fill(kTopRight, QRect(w - dx, 0, dx, dy), true, true);
    fill(kBottomLeft, QRect(0, h - dy, dx, dy), true, true);
    fill(kBottomRight, QRect(w - dx, h - dy, dx, dy), true, true);
}

void CSkinWnd::PaintCaptionContent(bool active, CaptionPaintRequest& request) {
    if (!request.image || request.image->isNull())
        return;
    QImage& image = *request.image;
    const QRect area(0, 0, request.cx, request.cy);
    {
        // The block ends this painter before the next one opens: an image can have only one active
        // painter at a time, and PaintCaptionButton creates its own.
        QPainter painter(&image);
        if (active)
            PaintCaptionGradient(painter, area, GetSysColor(COLOR_ACTIVECAPTION, palette()),
                                 GetSysColor(COLOR_HIGHLIGHT, palette()));
        else
            painter.fillRect(area, GetSysColor(COLOR_INACTIVECAPTION, palette()));
    }

    const int bw = GetMetric(SM_CXSIZE);
    const int bh = GetMetric(SM_CYSIZE);
    const QIcon icon = windowIcon();
    if (!icon.isNull()) {
        QPainter painter(&image);
        const QSize size(std::max(1, bw - 2), std::max(1, bh - 2));
        painter.drawPixmap(QRect(QPoint(2, 1), size), icon.pixmap(size));
    }

    for (int button : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON}) {
        // The copy still points to the same image, so the buttons land in the caption bitmap. They
        // start in their normal look, whatever the request said.
        CaptionPaintRequest one = request;
        one.whole = 0;
        one.button = button;
        one.pressed = false;
        one.hot = false;
        PaintCaptionButton(active, one);
    }

    // Finds where the title must stop. For a caption of 192 and buttons of 18 with both boxes:
    // 174, then 156, then 140, which is where the minimize image begins. The title starts at 20,
    // right of the icon, and gets 120 pixels.
    int right = request.cx - bw;
    if (style_ & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX) ||
        windowFlags().testFlag(Qt::WindowContextHelpButtonHint))
        right -= bw;
    if (style_ & WS_MINIMIZEBOX)
        right -= bw - 2;
    const int left = bw + 2;
    QColor text;
    if (active) {
        text = GetSysColor(COLOR_CAPTIONTEXT, palette());
        // A dark text colour would be hard to read on the active gradient, so it gives way to
        // white; the inactive colour is used as it is.
        if (HlsLightness(text) < 90)
            text = Qt::white;
    } else {
        text = GetSysColor(COLOR_INACTIVECAPTIONTEXT, palette());
    }
    QPainter painter(&image);
    painter.setFont(captionFont_);
    painter.setPen(text);
    const QRect titleRect(left, 0, std::max(0, right - left), request.cy);
    const QString title =
        painter.fontMetrics().elidedText(windowTitle(), Qt::ElideRight, titleRect.width());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
}

void CSkinWnd::PaintCaptionButton(bool, CaptionPaintRequest& request) {
    if (request.button == HTNOWHERE || request.button == HTCAPTION || frameBitmap_.isNull() ||
        !request.image || request.image->isNull())
        return;
    // The state picks a row of images stacked downwards in the jacket bitmap, and pressed wins
    // over hot. A record at y 10 with height 14 has its pressed image at 10 + 2 * 14 = 38.
    int state = request.pressed ? 2 : (request.hot ? 1 : 0);
    int piece = 0;
    switch (request.button) {
        case HTCLOSE:
            piece = kClose;
            break;
        case HTMAXBUTTON:
            piece = isMaximized() ? kRestore : kMaximize;
            // Without a maximize box the fourth image is used, even if the request says hot or
            // pressed.
            if (!(style_ & WS_MAXIMIZEBOX))
                state = 3;
            break;
        case HTMINBUTTON:
            piece = kMinimize;
            break;
        default:
            return;
    }
    const JacketControlInfo& record = Piece(piece);
    if (record.cx <= 0 || record.cy <= 0)
        return;
    const QRect target = CaptionButtonImageRect(request.button, request.cx, GetMetric(SM_CXSIZE),
                                                GetMetric(SM_CYSIZE));
    QImage& image = *request.image;
    // A deep copy taken before the button is drawn; DrawTransparent below needs the caption as it
    // was.
    const QImage previous = image.copy();
    const QImage stateImage =
        frameBitmap_.copy(record.bitmapX, record.bitmapY + state * record.cy, record.cx, record.cy);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, stateImage);
    }
    // The bottom right pixel of the jacket bitmap names the key colour, with its alpha masked off.
    // Black gives 0, which means no transparency.
    const QRgb key =
        frameBitmap_.pixel(frameBitmap_.width() - 1, frameBitmap_.height() - 1) & 0xFFFFFF;
    if (key != 0)
        DrawTransparent(image, previous, key);
}

void CSkinWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int hit = HitTest(event->position().toPoint());
    QWindow* handle = windowHandle();
    if (hit == HTCAPTION && isWindow()) {
        // When the platform takes over the move, dragHit_ stays HTNOWHERE and mouseMoveEvent does
        // no dragging. Otherwise the start point and geometry are recorded for a manual drag.
        if (!handle || !handle->startSystemMove()) {
            dragHit_ = HTCAPTION;
            dragStart_ = event->globalPosition().toPoint();
            dragGeometry_ = geometry();
        }
        event->accept();
        return;
    }
    const Qt::Edges edges = EdgesOf(hit);
    if (edges && isWindow() && !isMaximized()) {
        if (!handle || !handle->startSystemResize(edges)) {
            dragHit_ = hit;
            dragStart_ = event->globalPosition().toPoint();
            dragGeometry_ = geometry();
        }
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CSkinWnd::mouseMoveEvent(QMouseEvent* event) {
    if (dragHit_ != HTNOWHERE && (event->buttons() & Qt::LeftButton)) {
        // Measured from the press in screen coordinates and applied to the geometry of that
        // moment, so rounding does not add up and the moving window does not disturb the result.
        const QPoint delta = event->globalPosition().toPoint() - dragStart_;
        if (dragHit_ == HTCAPTION) {
            move(dragGeometry_.topLeft() + delta);
            return;
        }
        QRect g = dragGeometry_;
        const Qt::Edges edges = EdgesOf(dragHit_);
        // A widget without a size hint reports -1, which expandedTo replaces with the minimum
        // size.
        const QSize least = minimumSizeHint().expandedTo(minimumSize());
        if (edges & Qt::LeftEdge)
            g.setLeft(std::min(g.left() + delta.x(), g.right() - least.width()));
        if (edges & Qt::RightEdge)
            g.setRight(std::max(g.right() + delta.x(), g.left() + least.width()));
        if (edges & Qt::TopEdge)
            g.setTop(std::min(g.top() + delta.y(), g.bottom() - least.height()));
        if (edges & Qt::BottomEdge)
            g.setBottom(std::max(g.bottom() + delta.y(), g.top() + least.height()));
        setGeometry(g);
        return;
    }
    const int hit = HitTest(event->position().toPoint());
    if ((style_ & WS_THICKFRAME) && EdgesOf(hit))
        setCursor(CursorOf(hit));
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void CSkinWnd::mouseReleaseEvent(QMouseEvent* event) {
    // Ends only a manual drag; any other release goes on to QWidget.
    if (event->button() == Qt::LeftButton && dragHit_ != HTNOWHERE) {
        dragHit_ = HTNOWHERE;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void CSkinWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && HitTest(event->position().toPoint()) == HTCAPTION &&
        (style_ & WS_MAXIMIZEBOX)) {
        // The press before the double click may have begun a manual drag, which would otherwise
        // move the window on the next pointer move.
        dragHit_ = HTNOWHERE;
        SendSysCommand(this, isMaximized() ? SC_RESTORE : SC_MAXIMIZE);
        event->accept();
        return;
    }
    // QWidget's default calls mousePressEvent, so a double click on an edge, or on a caption
    // without a maximize box, acts as another press.
    QWidget::mouseDoubleClickEvent(event);
}
