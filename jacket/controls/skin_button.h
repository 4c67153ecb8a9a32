#pragma once
// The jacket's push button: its face is one of four images cut from the jacket's button
// bitmap (normal, hot, pressed, disabled, stacked in that order), its shape follows the
// opaque pixels of its normal image, it lights up under the pointer and it can repeat
// its click while held, in the desktop's key-repeat rhythm.
//
// Clicks reach the owner as the clicked() signal; each repeat of a held auto-repeat
// button is a clicked() as well, so the owner cannot tell them apart. Keys pressed while
// the button has the focus go to its parent.

#include <QAbstractButton>
#include <QBasicTimer>
#include <QImage>
#include <cstdint>

#include "jacket/controls/button_state.h"
#include "jacket/controls/skin_control.h"

class CJacketInfo;

class CSkinButton : public QAbstractButton, public CSkinControl {
    Q_OBJECT
public:
    explicit CSkinButton(QWidget* parent = nullptr);
    ~CSkinButton() override;

    // Takes size, place, images, shape and flags from the jacket record `id`. With a
    // parent and a nonzero controlId the button first becomes that parent's child with
    // that control id.
    void ApplyJacketControl(const CJacketInfo* jacket, int id, int controlId = 0,
                            QWidget* parent = nullptr);

    // Repeating clicks while the button is held.
    void SetAutoRepeat(bool on) { autoRepeat_ = on; }
    bool AutoRepeat() const { return autoRepeat_; }

    // Shows or hides the button; it stays hidden while its record says never show or the
    // display mode hides it.
    void ShowWindow(bool show);
    // Enables or disables the button; this also shows a hidden button again unless never
    // show or the display mode forbids it.
    void EnableWindow(bool enable);

    int ControlId() const { return controlId_; }
    void SetControlId(int id) { controlId_ = id; }

    ButtonVisualState VisualState() const { return state_.State(); }
    std::uint32_t Flags() const { return flags_; }
    bool NeverShow() const { return neverShow_; }
    // The four state images stacked vertically; null before a jacket was applied.
    const QImage& ImageStrip() const { return strip_; }

    // Where a held auto-repeat press stands: waiting for the first repeat, or repeating.
    enum RepeatPhase { kRepeatIdle, kRepeatWaiting, kRepeating };
    RepeatPhase GetRepeatPhase() const;
    int RepeatDelayMs() const { return repeatDelayMs_; }
    int RepeatIntervalMs() const { return repeatIntervalMs_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // State changes repaint at once when they change the state.
    void GoNormal();
    void GoHot();
    void GoPressed();
    void GoDisabled();
    void Repaint(bool changed);

    // The press of the left button: pressed, and the start of a held auto-repeat press.
    void OnButtonDown();
    void StopRepeat();
    // True when the topmost widget at the global point is this button.
    bool IsUnderPointer(const QPointF& globalPos) const;
    // Siblings that are enabled, visible and overlap this button.
    QList<QWidget*> OverlappingEnabledSiblings() const;
    void ForwardKey(QKeyEvent* event);

    std::uint32_t flags_ = 0;
    bool autoRepeat_ = false;
    CButtonStateMachine state_;
    bool held_ = false;
    QImage strip_;
    bool neverShow_ = false;
    int controlId_ = 0;
    bool swallowRelease_ = false;

    QBasicTimer delayTimer_;
    QBasicTimer repeatTimer_;
    int repeatDelayMs_ = 0;
    int repeatIntervalMs_ = 0;
};
