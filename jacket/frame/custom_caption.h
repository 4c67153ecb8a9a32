#pragma once
// A hook that takes over a window's caption: it paints the caption from a bitmap cache
// (one for the active and one for the inactive window), asks the window itself to paint
// the caption's content and its buttons through two messages, tracks the minimize,
// maximize/restore and close buttons under the pointer and sends the system command
// when a button is pressed and released on it. Pointer moves and the pointer leaving the
// window end a button's hot or pressed look; no timer polls the pointer.
//
// The hooked window tells its frame style and client area through CNonClientWindow; a
// window without it, or without WS_CAPTION, keeps its own handling.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "jacket/bitmap_utils.h"
#include "jacket/frame/caption_messages.h"
#include "jacket/frame/wnd_subclasser2.h"

class QMouseEvent;
class QPaintEvent;

class CCustomCaption : public CWndSubclasser2 {
public:
    CCustomCaption() = default;
    ~CCustomCaption() override;

    // Records both messages and hooks the window.
    bool Install(QWidget* window, int paintCaptionMessage, int paintButtonMessage);

    // When 0, the caption height and the button size are 18 pixels; else the desktop's.
    int useSystemMetrics = 0;

    int CaptionHeight() const;
    int ButtonWidth() const;
    int ButtonHeight() const;
    // The caption in window coordinates; empty for a window without WS_CAPTION.
    QRect CaptionRect() const;
    // The caption button at a screen point: HTCLOSE, HTMAXBUTTON, HTMINBUTTON, HTCAPTION for
    // the square of a button the window lacks, else HTNOWHERE.
    int ButtonHitTest(QPoint globalPoint) const;

    // The button shown hot or pressed, -1 for none.
    int CurrentButton() const { return currentButton_; }
    bool IsActive() const { return active_; }
    const QImage& Cache(bool active) const { return active ? activeCache_ : inactiveCache_; }

    // Drops both caches and paints the caption again.
    void Refresh();

protected:
    bool WindowProc(QEvent* event) override;

    // Each returns -1 for default processing, any other value when handled.
    virtual int OnNcPaint(QPaintEvent* event);
    virtual int OnNcActivate(bool active);
    virtual int OnNcLButtonDown(QMouseEvent* event);
    virtual int OnNcRButtonDown(QMouseEvent* event);
    virtual int OnLButtonUp(QMouseEvent* event);
    virtual int OnNcHitTest(QPoint globalPoint);
    virtual int OnSetText();

private:
    CNonClientWindow* Frame() const;
    bool HasCaption() const;
    // Paints the cached caption of the current state, building the cache first if needed.
    void PaintCaption();
    QImage& CurrentCache() { return active_ ? activeCache_ : inactiveCache_; }
    void PaintButton(int button, bool pressed, bool hot);
    void Blit();
    void DropCaches();

    QImage inactiveCache_;
    QImage activeCache_;
    QSize cachedSize_;
    bool active_ = false;
    int paintCaptionMessage_ = 0;
    int paintButtonMessage_ = 0;
    bool hookedIsDialog_ = false;
    int currentButton_ = -1;
    bool capturing_ = false;
    CSharedPalette palette_;
};
