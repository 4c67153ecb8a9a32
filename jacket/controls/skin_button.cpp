/*
 * Runs a bitmap-faced button on top of QAbstractButton. Pointer, enable and hide events drive the
 * state machine, a change of state repaints at once, and the state picks the row of the image
 * strip that is painted. Single clicks still come from the base class, so the handlers pass events
 * on to it except where they must keep it from acting. Auto-repeat runs beside this on two timers,
 * a delay followed by an interval, with held_ marking the press they belong to.
 */
#include "jacket/controls/skin_button.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "jacket/controls/key_repeat.h"
#include "jacket/controls/widget_shape.h"
#include "jacket/jacket_info.h"

CSkinButton::CSkinButton(QWidget* parent) : QAbstractButton(parent) {
    // Without tracking, moves arrive only while a mouse button is down. Hover moves also retry
    // GoHot when it was refused on entry because another button still held the hot slot.
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
}

CSkinButton::~CSkinButton() = default;

void CSkinButton::ApplyJacketControl(const CJacketInfo* jacket, int id, int controlId,
                                     QWidget* parent) {
    if (parent && controlId != 0) {
        // setParent hides the widget, so it stays invisible until the ShowWindow(true) below.
        setParent(parent);
        controlId_ = controlId;
    }
    const JacketControlInfo* record = jacket ? &jacket->GetControl(id) : nullptr;
    setText(record ? record->Name() : QString());
    flags_ = record ? record->flags : 0;
    if (flags_ & _NEVER_SHOW_CONTROL) {
        // Set before EnableWindow, because enabling or disabling also shows a hidden control
        // unless this flag forbids it.
        neverShow_ = true;
        EnableWindow(false);
        ShowWindow(false);
        return;
    }
    neverShow_ = false;
    ShowWindow(true);
    // A null jacket also ends here, since it gives no record; below this point jacket and record
    // are both non-null. The hide comes after EnableWindow, which could show the button again.
    if (!record || (record->cx == 0 && record->cy == 0)) {
        EnableWindow(false);
        ShowWindow(false);
        return;
    }

    setGeometry(record->appX, record->appY, record->cx, record->cy);
    const QImage& bitmap = jacket->GetButtonsBitmap();
    // The four faces lie below each other, so a 30 x 20 button copies a block of 30 x 80.
    strip_ = bitmap.isNull()
                 ? QImage()
                 : bitmap.copy(record->bitmapX, record->bitmapY, record->cx, 4 * record->cy)
                       .convertToFormat(QImage::Format_RGB32);

    // The key colour is the bitmap's bottom-right pixel; black means no shaping.
    QRgb key = 0;
    if (!bitmap.isNull())
        key = bitmap.pixel(bitmap.width() - 1, bitmap.height() - 1);
    std::optional<QRegion> shape;
    // The mask drops the alpha byte, which would make even black nonzero. Only the normal face,
    // the top quarter of the strip, shapes the button; the other faces are clipped to that
    // outline. Tolerance 0 removes exact matches of the key only.
    if ((key & 0xFFFFFF) != 0)
        shape = CreateRegionFromBitmap(strip_.copy(0, 0, record->cx, record->cy), key, 0);
    ApplyWidgetShape(*this, shape.value_or(QRegion(0, 0, record->cx, record->cy)));
    update();
}

void CSkinButton::ShowWindow(bool show) {
    ShowControl(*this, show, neverShow_, flags_);
}

// When the enabled state really changes, setEnabled runs changeEvent before it returns, and the
// state has already moved by then. GoNormal checks isEnabled() itself, so a button inside a
// disabled parent keeps its disabled face.
void CSkinButton::EnableWindow(bool enable) {
    EnableControl(*this, enable, neverShow_, flags_);
    // An enabled button never keeps the disabled face, even when its window was enabled
    // already and so reported no change; a hot or pressed button stays as it is.
    if (enable && state_.State() == kButtonDisabled)
        GoNormal();
    else if (!enable)
        GoDisabled();
}

CSkinButton::RepeatPhase CSkinButton::GetRepeatPhase() const {
    if (repeatTimer_.isActive())
        return kRepeating;
    if (delayTimer_.isActive())
        return kRepeatWaiting;
    return kRepeatIdle;
}

void CSkinButton::Repaint(bool changed) {
    if (changed)
        repaint();
}

void CSkinButton::GoNormal() {
    Repaint(state_.GoNormal(isEnabled()));
}

void CSkinButton::GoHot() {
    Repaint(state_.GoHot(isEnabled()));
}

void CSkinButton::GoPressed() {
    Repaint(state_.GoPressed(isEnabled()));
}

void CSkinButton::GoDisabled() {
    Repaint(state_.GoDisabled(isEnabled()));
}

QList<QWidget*> CSkinButton::OverlappingEnabledSiblings() const {
    QList<QWidget*> result;
    QWidget* parent = parentWidget();
    if (!parent)
        return result;
    for (QObject* child : parent->children()) {
        auto* sibling = qobject_cast<QWidget*>(child);
        // Windows are skipped because their geometry is in screen coordinates and cannot be
        // compared with this button's.
        if (!sibling || sibling == this || sibling->isWindow())
            continue;
        if (sibling->isEnabled() && sibling->isVisible() &&
            sibling->geometry().intersects(geometry()))
            result.append(sibling);
    }
    return result;
}

void CSkinButton::paintEvent(QPaintEvent*) {
    if (strip_.isNull())
        return;
    QPainter painter(this);
    // An empty mask is how Qt reports that none is set, so the whole rectangle counts.
    QRegion clip = mask().isEmpty() ? QRegion(rect()) : mask();
    if (state_.State() == kButtonDisabled && (flags_ & _BUTTON_OVERLAPPED)) {
        // A disabled button never paints over an enabled button that shares its place.
        for (QWidget* sibling : OverlappingEnabledSiblings()) {
            QRegion shape = sibling->mask().isEmpty() ? QRegion(sibling->rect()) : sibling->mask();
            // The sibling's shape is in its own coordinates: with the sibling at x = 30 and this
            // button at x = 10 it moves right by 20.
            clip -= shape.translated(sibling->pos() - pos());
        }
    }
    painter.setClipRegion(clip);
    // In a strip 80 high each face has 20 rows, so hot (1) starts at row 20 and disabled (3) at
    // row 60.
    const int row = state_.State() * (strip_.height() / 4);
    painter.drawImage(QPoint(0, 0), strip_, QRect(0, row, width(), height()));
}

bool CSkinButton::hitButton(const QPoint& pos) const {
    return mask().isEmpty() ? rect().contains(pos) : mask().contains(pos);
}

// Needed because a pressed button keeps receiving the mouse events after the pointer has left it.
// childAt looks only at children, so a button that is itself a window tests its own shape.
bool CSkinButton::IsUnderPointer(const QPointF& globalPos) const {
    QWidget* top = window();
    if (top == this)
        return hitButton(mapFromGlobal(globalPos).toPoint());
    return top->childAt(top->mapFromGlobal(globalPos).toPoint()) == this;
}

void CSkinButton::OnButtonDown() {
    GoPressed();
    // Dragging off and back within one press comes here again; held_ keeps that from restarting
    // the delay.
    if (autoRepeat_ && !held_) {
        held_ = true;
        const KeyRepeatTiming timing = DesktopKeyRepeat();
        repeatDelayMs_ = timing.delayMs;
        repeatIntervalMs_ = timing.intervalMs;
        delayTimer_.start(repeatDelayMs_, Qt::PreciseTimer, this);
    }
}

// Release, hiding and disabling end the repeat. Dragging off the button does not: it changes the
// face, but the timers run on.
void CSkinButton::StopRepeat() {
    delayTimer_.stop();
    repeatTimer_.stop();
    held_ = false;
}

void CSkinButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractButton::mousePressEvent(event);
        return;
    }
    // The flag can outlive a double click of another mouse button, whose release returns before
    // clearing it. Left set, it would swallow this press's click.
    swallowRelease_ = false;
    OnButtonDown();
    QAbstractButton::mousePressEvent(event);
}

void CSkinButton::mouseMoveEvent(QMouseEvent* event) {
    if (IsUnderPointer(event->globalPosition())) {
        if (ExactlyLeftButton(event)) {
            // Dragging back onto the button with the button held presses it again.
            if (state_.State() != kButtonPressed) {
                OnButtonDown();
                // The return below skips the base class, which ignores a release unless the button
                // is down.
                setDown(true);
            }
            return;
        }
        GoHot();
    } else {
        GoNormal();
    }
    QAbstractButton::mouseMoveEvent(event);
}

void CSkinButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractButton::mouseReleaseEvent(event);
        return;
    }
    StopRepeat();
    // The face changes before the base class emits clicked(), so the owner's handler finds the
    // button already out of the pressed state and the repeat stopped.
    if (IsUnderPointer(event->globalPosition()))
        GoHot();
    else
        GoNormal();
    if (swallowRelease_) {
        // The release that ends a double click produces no second click.
        swallowRelease_ = false;
        // Dragging off and back during the second press may have set the button down, and the base
        // class does not see this release to clear it.
        setDown(false);
        event->accept();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

// Qt delivers the second press of a double click here instead of as a press. The base class is not
// told, and no auto-repeat starts.
void CSkinButton::mouseDoubleClickEvent(QMouseEvent* event) {
    if (ExactlyLeftButton(event))
        GoPressed();
    else
        GoHot();
    swallowRelease_ = true;
    event->accept();
}

void CSkinButton::enterEvent(QEnterEvent* event) {
    // A pointer that arrives with a button held belongs to a drag begun elsewhere and lights
    // nothing up.
    if (QApplication::mouseButtons() == Qt::NoButton)
        GoHot();
    QAbstractButton::enterEvent(event);
}

void CSkinButton::leaveEvent(QEvent* event) {
    if (state_.State() == kButtonHot)
        GoNormal();
    QAbstractButton::leaveEvent(event);
}

void CSkinButton::hideEvent(QHideEvent* event) {
    // A hidden button is under no pointer: it gives up the hot slot, and a held press
    // that will never see its release stops repeating.
    StopRepeat();
    if (state_.State() == kButtonHot)
        GoNormal();
    // GoNormal refuses on a disabled button, so the slot is given up here whatever the state.
    state_.ReleaseHotSlot();
    QAbstractButton::hideEvent(event);
}

void CSkinButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    // A disabled button is transparent for the pointer, so that an enabled button
    // beneath it gets the clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents, !isEnabled());
    if (isEnabled()) {
        GoNormal();
        return;
    }
    // A disabled button never sees the release of a held press: no more repeats.
    StopRepeat();
    GoDisabled();
    if (flags_ & _BUTTON_OVERLAPPED) {
        // paintEvent now leaves the shared area out, so the siblings have to draw it.
        for (QWidget* sibling : OverlappingEnabledSiblings()) sibling->repaint();
    }
}

void CSkinButton::ForwardKey(QKeyEvent* event) {
    if (QWidget* parent = parentWidget()) {
        // The original event ends with this call, so a heap copy is posted, which the event queue
        // then owns and deletes.
        QCoreApplication::postEvent(
            parent,
            new QKeyEvent(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                          event->nativeVirtualKey(), event->nativeModifiers(), event->text(),
                          event->isAutoRepeat(), event->count()));
    }
    // Accepting stops Qt from passing the original on to the parent, which would then get the key
    // twice.
    event->accept();
}

void CSkinButton::keyPressEvent(QKeyEvent* event) {
    ForwardKey(event);
}

void CSkinButton::keyReleaseEvent(QKeyEvent* event) {
    ForwardKey(event);
}

void CSkinButton::timerEvent(QTimerEvent* event) {
    if (event->timerId() == delayTimer_.timerId()) {
        // The end of the delay emits no click itself: with 500 ms and 33 ms the first repeated
        // click comes after about 533 ms.
        delayTimer_.stop();
        if (held_)
            repeatTimer_.start(repeatIntervalMs_, Qt::PreciseTimer, this);
        return;
    }
    if (event->timerId() == repeatTimer_.timerId()) {
        if (held_)
            emit clicked(false);
        return;
    }
    QAbstractButton::timerEvent(event);
}
