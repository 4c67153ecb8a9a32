#pragma once
// The splash window: a small modal dialog that shows one picture while the player
// starts and closes after 1.7 seconds or at the first click or key press. With alternate
// set it shows the second picture and stays until the user clicks or presses a key.

#include <QDialog>
#include <QImage>

#include "jacket/bitmap_utils.h"

class CSplashWnd : public QDialog {
    Q_OBJECT

public:
    // Bitmap resources of the two pictures.
    static constexpr int kPictureId = 461;
    static constexpr int kAlternatePictureId = 424;
    // The normal form closes itself after this long.
    static constexpr int kCloseDelayMs = 1700;

    explicit CSplashWnd(QWidget* parent = nullptr);

    // Set by the caller before exec(): show the second picture and keep it up.
    bool alternate = false;

    // Runs the dialog; it always ends with 1.
    int exec() override;

    // Whether the close timer is running (for the owner and for tests).
    bool IsCloseTimerRunning() const { return closeTimer_ != 0; }
    const QImage& Picture() const { return picture_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void OnInitDialog();
    void KillCloseTimer();

    CSharedPalette palette_;
    QImage picture_;
    int closeTimer_ = 0;
};
