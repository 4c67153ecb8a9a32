#pragma once
// The busy picture: a borderless window in the middle of the screen that shows one
// bitmap while a medium opens.

#include <QImage>
#include <QWidget>

#include "jacket/bitmap_utils.h"

class CBusyPictureWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPictureId = 356;
    explicit CBusyPictureWnd(QWidget* parent = nullptr, int bitmapId = kPictureId);
    const QImage& Picture() const { return picture_; }
    // Shows the window and draws it at once, before the work starts.
    void ShowNow();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CSharedPalette palette_;
    QImage picture_;
};
