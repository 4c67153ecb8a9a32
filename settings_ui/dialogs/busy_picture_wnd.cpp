/*
 * Loads its bitmap once on construction, takes the bitmap's size as its own, and draws it
 * unscaled.
 */
#include "settings_ui/dialogs/busy_picture_wnd.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

CBusyPictureWnd::CBusyPictureWnd(QWidget* parent, int bitmapId)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_ShowWithoutActivating);
    LoadImageBitmap(bitmapId, picture_);
    // Without a picture the window still needs a size, so paintEvent gets a 64 by 32 area to fill
    // with grey.
    resize(picture_.isNull() ? QSize(64, 32) : picture_.size());
}

void CBusyPictureWnd::ShowNow() {
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->geometry().center() - rect().center());
    show();
    // repaint() draws before returning, while update() would wait for the event loop.
    repaint();
}

void CBusyPictureWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (picture_.isNull())
        painter.fillRect(rect(), Qt::gray);
    else
        painter.drawImage(0, 0, picture_);
}
