/*
 * Turns mouse, wheel, keyboard and timer input into raw trackbar positions and paints the result
 * from the jacket's images. The input handlers move through MoveRaw, which clamps and stores the
 * position and reports it through Notify; painting goes through Render, which asks the trackbar
 * geometry where the thumb lies. The inherited value holds the raw position, and SetPos, GetPos
 * and Notify mirror it for a vertical slider. track_ carries a mouse gesture from press to
 * release, with pageTimer_ repeating the paging in between. Until ApplyJacketControl has loaded
 * the images, nothing is painted.
 */
#include "jacket/controls/skin_slider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "jacket/controls/widget_shape.h"
#include "jacket/jacket_info.h"

namespace {
// The trackbar pages again every so often while the button stays down on the channel.
constexpr int kFirstPageDelayMs = 400;
constexpr int kPageRepeatMs = 100;
}  // namespace

CSkinSlider::CSkinSlider(QWidget* parent) : QAbstractSlider(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setRange(0, 100);
    // Keeps the page at a fifth of the range, at least 1, until SetPageSize clears autoPage_.
    connect(this, &QAbstractSlider::rangeChanged, this, [this] {
        if (autoPage_)
            setPageStep(std::max(1, (maximum() - minimum()) / 5));
    });
    // The range was set before the handler was connected, so the first page size is worked out
    // here: (100 - 0) / 5 = 20.
    setPageStep(std::max(1, (maximum() - minimum()) / 5));
}

CSkinSlider::~CSkinSlider() = default;

// Without a jacket, record stays null and flags_ becomes 0, which leads to the disabled and hidden
// exit below. The parent and control id change together, and only when both are given.
bool CSkinSlider::ApplyJacketControl(const CJacketInfo* jacket, int id, int controlId,
                                     QWidget* parent) {
    if (parent && controlId != 0) {
        setParent(parent);
        controlId_ = controlId;
    }
    const JacketControlInfo* record = jacket ? &jacket->GetControl(id) : nullptr;
    flags_ = record ? record->flags : 0;
    if (flags_ & _NEVER_SHOW_CONTROL) {
        // Set before the two calls below, because both pass neverShow_ on. This exit comes before
        // the geometry and images are touched, so they keep their earlier values.
        neverShow_ = true;
        EnableWindow(false);
        ShowWindow(false);
        return true;
    }
    neverShow_ = false;
    ShowWindow(true);
    vertical_ = (flags_ & _ORIENT_VERTICALLY) != 0;
    setOrientation(vertical_ ? Qt::Vertical : Qt::Horizontal);
    // A record counts as empty only when both sizes are zero.
    if (!record || (record->cx == 0 && record->cy == 0)) {
        EnableWindow(false);
        ShowWindow(false);
        return false;
    }

    setGeometry(record->appX, record->appY, record->cx, record->cy);
    // The thumb's length is measured across the direction of travel: a horizontal record of 200 by
    // 20 gives 20.
    thumbLength_ = vertical_ ? record->cx : record->cy;

    const QImage& bitmap = jacket->GetSlidersBitmap();
    // Images and key colour are cleared first, so a jacket without a slider bitmap does not keep
    // those of the previous one.
    channel_ = filled_ = thumb_ = QImage();
    keyColour_ = 0;
    if (!bitmap.isNull()) {
        const QRect channelRect(record->bitmapX, record->bitmapY, record->cx, record->cy);
        // The filled channel lies directly beside the plain one in the bitmap, one record width to
        // the right for a vertical slider and one record height below for a horizontal one.
        const QRect filledRect = vertical_ ? channelRect.translated(record->cx, 0)
                                           : channelRect.translated(0, record->cy);
        channel_ = bitmap.copy(channelRect).convertToFormat(QImage::Format_RGB32);
        filled_ = bitmap.copy(filledRect).convertToFormat(QImage::Format_RGB32);
        thumb_ = bitmap.copy(record->thumbX, record->thumbY, record->thumbCx, record->thumbCy)
                     .convertToFormat(QImage::Format_RGB32);
        // The bottom right pixel of the whole bitmap names the transparent colour. The mask drops
        // the alpha byte, and a result of 0 means that no colour is keyed out.
        keyColour_ = bitmap.pixel(bitmap.width() - 1, bitmap.height() - 1) & 0xFFFFFF;
    }

    std::optional<QRegion> shape;
    if (!channel_.isNull() && (!jacket->GetBackgroundPanelBitmap().isNull() || keyColour_ != 0))
        shape = CreateRegionFromBitmap(channel_, keyColour_, 0);
    // With no region from the bitmap, the full rectangle is passed instead.
    ApplyWidgetShape(*this, shape.value_or(QRegion(0, 0, record->cx, record->cy)));
    update();
    return true;
}

void CSkinSlider::SetPos(int pos) {
    // On a vertical slider with range 0 to 100, SetPos(30) stores the raw value 70. Mirroring uses
    // the current range, so set the range before the position.
    setValue(vertical_ ? MirrorVerticalPosition(pos, minimum(), maximum()) : pos);
    update();
}

int CSkinSlider::GetPos() const {
    return vertical_ ? MirrorVerticalPosition(value(), minimum(), maximum()) : value();
}

void CSkinSlider::SetRange(int min, int max) {
    setRange(min, max);
    update();
}

void CSkinSlider::SetPageSize(int size) {
    // Nothing sets autoPage_ again, so later range changes leave this page size alone.
    autoPage_ = false;
    setPageStep(std::max(1, size));
}

void CSkinSlider::ShowWindow(bool show) {
    ShowControl(*this, show, neverShow_, flags_);
}

void CSkinSlider::EnableWindow(bool enable) {
    EnableControl(*this, enable, neverShow_, flags_);
}

TrackbarGeometry CSkinSlider::Geometry() const {
    TrackbarGeometry geometry;
    geometry.client = size();
    geometry.vertical = vertical_;
    // Before a jacket has supplied a thumb length, the widget's own extent across the travel
    // stands in for it.
    geometry.thumbLength = thumbLength_ > 0 ? thumbLength_ : (vertical_ ? width() : height());
    geometry.minimum = minimum();
    geometry.maximum = maximum();
    return geometry;
}

TrackbarLayout CSkinSlider::Layout() const {
    return Geometry().Layout(value());
}

QRect CSkinSlider::DrawnThumb() const {
    return DrawnThumbRect(Layout(), thumb_.size(), vertical_);
}

// Composes the slider in an image of the widget's size: the channel, then the filled part up to
// the thumb, then the thumb. A disabled slider has no thumb, so its filled part runs on to where
// the thumb's centre would be. The result is null unless all three images are present.
QImage CSkinSlider::Render() const {
    if (channel_.isNull() || filled_.isNull() || thumb_.isNull())
        return QImage();
    QImage image = channel_.copy();
    image = image.copy(0, 0, width(), height());
    QPainter painter(&image);
    const QRect drawn = DrawnThumb();
    // Both cases mean that the raw value is at its minimum, with the thumb at the top or left and
    // nothing before it to fill. The mirrored GetPos is then at its maximum on a vertical slider.
    const bool atStart = vertical_ ? GetPos() == maximum() : GetPos() == minimum();
    if (!atStart) {
        QRect before;
        if (vertical_) {
            const int end = isEnabled() ? drawn.top() : drawn.center().y();
            before = QRect(0, 0, width(), end);
        } else {
            const int end = isEnabled() ? drawn.left() : drawn.center().x();
            before = QRect(0, 0, end, height());
        }
        painter.setClipRect(before);
        painter.drawImage(0, 0, filled_);
        painter.setClipping(false);
    }
    if (isEnabled()) {
        // A separate QImage, so that blending in the key colour leaves thumb_ intact for the next
        // paint.
        QImage thumb = thumb_;
        if (keyColour_ != 0) {
            // Key-coloured thumb pixels let the channel or the filled part show through.
            DrawTransparent(thumb, image.copy(drawn), keyColour_);
        }
        painter.setClipRect(drawn);
        painter.drawImage(drawn.topLeft(), thumb);
    }
    return image;
}

void CSkinSlider::paintEvent(QPaintEvent*) {
    const QImage image = Render();
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void CSkinSlider::Notify(int code) {
    emit scrolled(code, GetPos());
}

// Notifies even when clamping leaves the position where it was, so a key press at the end of the
// range still reaches the listener. The code follows the raw direction: on a vertical slider with
// range 0 to 100, a line up from raw 70 to 69 reports position 31 with TB_LINEUP.
void CSkinSlider::MoveRaw(int rawPos, int code) {
    setValue(std::clamp(rawPos, minimum(), maximum()));
    update();
    Notify(code);
}

// Moves one page towards the point, comparing along the travel only. The thumb is laid out anew on
// each call because the previous page moved it; a point level with it moves and reports nothing.
void CSkinSlider::PageTowards(QPoint point) {
    const QRect thumb = Layout().thumb;
    const int at = vertical_ ? point.y() : point.x();
    const int start = vertical_ ? thumb.top() : thumb.left();
    const int end = vertical_ ? thumb.bottom() : thumb.right();
    if (at < start)
        MoveRaw(value() - pageStep(), TB_PAGEUP);
    else if (at > end)
        MoveRaw(value() + pageStep(), TB_PAGEDOWN);
}

void CSkinSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const TrackbarLayout layout = Layout();
    // The thumb image may differ in size from the trackbar's thumb, so the press is first
    // translated to what the user sees. The hit test below then works on the trackbar's own
    // rectangle.
    const QPoint point = thumb_.isNull() ? event->position().toPoint()
                                         : CorrectPressPoint(event->position().toPoint(), layout,
                                                             thumb_.size(), vertical_, size());
    if (layout.thumb.contains(point)) {
        // Grabbing the thumb does not move it; the position changes with the first mouse move.
        track_ = Track::kThumb;
        setSliderDown(true);
        return;
    }
    track_ = Track::kPage;
    pagePoint_ = point;
    PageTowards(point);
    pageTimer_.start(kFirstPageDelayMs, this);
}

void CSkinSlider::mouseMoveEvent(QMouseEvent* event) {
    if (track_ == Track::kThumb) {
        const int raw = Geometry().PositionAt(event->position().toPoint());
        // Several pixels can map to one position, so repeats are not reported.
        if (raw != value())
            MoveRaw(raw, TB_THUMBTRACK);
    } else if (track_ == Track::kPage) {
        // The next timer tick pages towards the pointer's latest place.
        pagePoint_ = event->position().toPoint();
    }
}

void CSkinSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || track_ == Track::kNone)
        return;
    // A thumb drag ends with TB_THUMBPOSITION followed by TB_ENDTRACK, paging with TB_ENDTRACK
    // alone. track_ is reset before that last signal, so a listener finds the gesture finished.
    pageTimer_.stop();
    if (track_ == Track::kThumb) {
        setSliderDown(false);
        Notify(TB_THUMBPOSITION);
    }
    track_ = Track::kNone;
    Notify(TB_ENDTRACK);
}

void CSkinSlider::timerEvent(QTimerEvent* event) {
    // Timers other than pageTimer_ belong to the base class.
    if (event->timerId() != pageTimer_.timerId()) {
        QAbstractSlider::timerEvent(event);
        return;
    }
    // Restarting replaces the longer first delay with the short repeat interval, so pages come at
    // 0, 400, 500 and 600 ms.
    pageTimer_.start(kPageRepeatMs, this);
    if (track_ == Track::kPage)
        PageTowards(pagePoint_);
}

void CSkinSlider::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            MoveRaw(value() - singleStep(), TB_LINEUP);
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            MoveRaw(value() + singleStep(), TB_LINEDOWN);
            break;
        case Qt::Key_PageUp:
            MoveRaw(value() - pageStep(), TB_PAGEUP);
            break;
        case Qt::Key_PageDown:
            MoveRaw(value() + pageStep(), TB_PAGEDOWN);
            break;
        // Home goes to the raw minimum, which a vertical slider reports as its maximum.
        case Qt::Key_Home:
            MoveRaw(minimum(), TB_TOP);
            break;
        case Qt::Key_End:
            MoveRaw(maximum(), TB_BOTTOM);
            break;
        default:
            event->ignore();
            return;
    }
    event->accept();
}

void CSkinSlider::keyReleaseEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            // Auto-repeat can deliver releases while the key is still held; the gesture ends with
            // the real one.
            if (!event->isAutoRepeat())
                Notify(TB_ENDTRACK);
            event->accept();
            return;
        default:
            event->ignore();
    }
}

void CSkinSlider::wheelEvent(QWheelEvent* event) {
    // One notch is 120 units. Integer division turns 240 into two steps and anything below 120
    // into none, in which case the event is left to the parent.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) {
        event->ignore();
        return;
    }
    // The wheel turned away from the user moves the thumb towards the maximum as the
    // user sees it: right, or up on a mirrored vertical slider.
    const int direction = vertical_ ? -1 : 1;
    // Each step is reported separately, and one TB_ENDTRACK closes the whole turn.
    for (int i = 0; i < std::abs(steps); ++i) {
        const bool increase = (steps > 0) == (direction > 0);
        MoveRaw(value() + (increase ? singleStep() : -singleStep()),
                increase ? TB_LINEDOWN : TB_LINEUP);
    }
    Notify(TB_ENDTRACK);
    event->accept();
}
