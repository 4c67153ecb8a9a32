/*
 * Shows one picture in a frameless modal dialog and ends on a click, a key press or a timer.
 * exec() prepares the picture, size, place and timer before entering Qt's modal loop, and the
 * event handlers leave that loop through done(). They share closeTimer_, where 0 means no timer is
 * running.
 */
#include "jacket/splash_wnd.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

namespace {

// The dialog's own size when its picture is missing: 223 x 119 dialog units.
constexpr QSize kTemplateSize(335, 194);

}  // namespace

CSplashWnd::CSplashWnd(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    // Qt does not clear the background with these attributes, so paintEvent has to cover the whole
    // window itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setModal(true);
}

int CSplashWnd::exec() {
    OnInitDialog();
    QDialog::exec();
    KillCloseTimer();
    return 1;
}

void CSplashWnd::OnInitDialog() {
    setWindowTitle(QStringLiteral("Splash"));
    // Emptied first, so a load that stores nothing leaves a null image, which selects the fallback
    // size here and the black fill in paintEvent.
    picture_ = QImage();
    LoadImageBitmap(alternate ? kAlternatePictureId : kPictureId, picture_);
    const QSize size = picture_.isNull() ? kTemplateSize : picture_.size();
    setFixedSize(size);
    // Centred over the owner, or on the screen without one.
    const QRect area = parentWidget() && parentWidget()->isVisible()
                           ? parentWidget()->frameGeometry()
                           : (screen() ? screen()->availableGeometry() : QRect(QPoint(), size));
    // On a 1920 x 1080 area at the origin the centre is (959, 539), so a 335 x 194 window goes to
    // (792, 442).
    move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    KillCloseTimer();
    if (!alternate)
        closeTimer_ = startTimer(kCloseDelayMs);
}

void CSplashWnd::KillCloseTimer() {
    if (closeTimer_ != 0) {
        killTimer(closeTimer_);
        closeTimer_ = 0;
    }
}

void CSplashWnd::mousePressEvent(QMouseEvent* event) {
    KillCloseTimer();
    event->accept();
    done(1);
}

void CSplashWnd::keyPressEvent(QKeyEvent* event) {
    KillCloseTimer();
    event->accept();
    done(1);
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const AppPalette* previous = SelectAppPalette(&painter, CSharedPalette::GetPalette(), true);
    if (picture_.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(QPoint(0, 0), picture_);
    SelectAppPalette(&painter, previous, true);
}

void CSplashWnd::timerEvent(QTimerEvent* event) {
    if (event->timerId() != closeTimer_) {
        QDialog::timerEvent(event);
        return;
    }
    KillCloseTimer();
    if (isVisible())
        done(1);
}
