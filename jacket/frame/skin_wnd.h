#pragma once
// The base of the player's jacketed windows. A jacketed top-level window has no frame
// from the window manager: it draws its four edges and four corners from the jacket's
// non-client pieces (ids 111 to 118) in the margins around its client area, its caption
// through CCustomCaption with a colour gradient, the window icon, the title and the
// three caption buttons (ids 119 to 122), and fills its client area with the jacket's
// fill pattern. Dragging the caption moves the window and dragging an edge resizes it,
// through the window manager where it offers that.
//
// The frame and caption sizes come from the desktop (use-system-metrics) or from the
// jacket. Children go into the client area: the contents margins are the frame.

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

#include "jacket/bitmap_utils.h"
#include "jacket/frame/caption_messages.h"
#include "jacket/frame/custom_caption.h"
#include "jacket/frame/frame_geometry.h"
#include "jacket/jacket_info.h"

class CSkinWnd : public QWidget, public CNonClientWindow {
    Q_OBJECT
public:
    explicit CSkinWnd(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CSkinWnd() override;

    // Takes the frame pieces, the fill pattern and use-system-metrics from the jacket and
    // lays out and repaints the frame. Returns 0 without a jacket, else 1.
    int ApplyJacket(const CJacketInfo* jacket);

    // A frame size: the desktop's with use-system-metrics; else 18 for the caption and
    // its buttons, the Left_Edge width and the Top_Edge height for the frame.
    int GetMetric(int index) const;
    FrameMetrics Metrics() const;
    bool UseSystemMetrics() const { return useSystemMetrics_; }

    // The frame style bits (frame_geometry.h); at first WS_OVERLAPPEDWINDOW for a
    // top-level window and none for a child.
    void SetFrameStyle(std::uint32_t style);
    std::uint32_t FrameStyle() const override { return style_; }
    // The client area in window coordinates.
    QRect ClientRect() const override { return contentsRect(); }
    QRect CaptionRect() const { return caption_.CaptionRect(); }

    // Recalculates the client area from the frame style and sizes, and repaints.
    void RecalcFrame();

    // A class background: painted over the client area in place of the fill pattern.
    void SetClassBackground(const QBrush& brush) {
        classBackground_ = brush;
        update();
    }
    void ClearClassBackground() {
        classBackground_.reset();
        update();
    }

    const CCustomCaption& Caption() const { return caption_; }
    CCustomCaption& Caption() { return caption_; }
    const QFont& CaptionFont() const { return captionFont_; }
    // A copy of a jacket record of a frame piece, 111 to 129.
    const JacketControlInfo& Piece(int id) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    // Carries out a system command of the caption buttons; a window may refuse one by
    // overriding this.
    virtual void OnSysCommand(int command);

private:
    void PaintFrame(QPainter& painter);
    void PaintCaptionContent(bool active, CaptionPaintRequest& request);
    void PaintCaptionButton(bool active, CaptionPaintRequest& request);
    int HitTest(QPoint point) const;

    bool useSystemMetrics_ = true;
    CSharedPalette palette_;
    CCustomCaption caption_;
    QFont captionFont_;
    QImage fillPattern_;
    QImage frameBitmap_;
    std::array<JacketControlInfo, 19> pieces_{};
    std::uint32_t style_ = WS_OVERLAPPEDWINDOW;
    std::optional<QBrush> classBackground_;

    // A move or resize that the window manager could not take over.
    int dragHit_ = HTNOWHERE;
    QPoint dragStart_;
    QRect dragGeometry_;
};
