#pragma once
// The jacket's slider: a trackbar that keeps its behaviour, range, position and scroll
// notifications, painted from three images of the jacket's slider bitmap: the channel,
// the same channel "filled" for the part before the thumb, and the thumb.
//
// The parent receives every trackbar notification as scrolled(code, position), codes
// TB_LINEUP to TB_ENDTRACK (trackbar.h), after the position has changed. A vertical slider
// is mirrored: its top is its maximum, as SetPos and GetPos see it; value() is the raw
// trackbar position with the minimum at the top.

#include <QAbstractSlider>
#include <QBasicTimer>
#include <QImage>
#include <cstdint>

#include "jacket/controls/skin_control.h"
#include "jacket/controls/trackbar.h"

class CJacketInfo;

class CSkinSlider : public QAbstractSlider, public CSkinControl {
    Q_OBJECT
public:
    explicit CSkinSlider(QWidget* parent = nullptr);
    ~CSkinSlider() override;

    // Takes size, place, orientation, images, shape and flags from the jacket record
    // `id`. False only without a jacket or with a record of zero size.
    bool ApplyJacketControl(const CJacketInfo* jacket, int id, int controlId = 0,
                            QWidget* parent = nullptr);

    void SetPos(int pos);
    int GetPos() const;
    void SetRange(int minimum, int maximum);
    int GetRangeMin() const { return minimum(); }
    int GetRangeMax() const { return maximum(); }
    // A page is a fifth of the range until a page size is set.
    void SetPageSize(int size);
    int GetPageSize() const { return pageStep(); }
    void SetLineSize(int size) { setSingleStep(size); }
    int GetLineSize() const { return singleStep(); }

    void ShowWindow(bool show);
    void EnableWindow(bool enable);

    int ControlId() const { return controlId_; }
    void SetControlId(int id) { controlId_ = id; }
    bool IsVertical() const { return vertical_; }
    std::uint32_t Flags() const { return flags_; }
    bool NeverShow() const { return neverShow_; }
    QRgb KeyColour() const { return keyColour_; }

    // The trackbar's own layout at the current position, and where the thumb image is
    // drawn.
    TrackbarLayout Layout() const;
    QRect DrawnThumb() const;
    // The slider as it paints itself now.
    QImage Render() const;

signals:
    void scrolled(int code, int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    TrackbarGeometry Geometry() const;
    void MoveRaw(int rawPos, int code);
    void PageTowards(QPoint point);
    void Notify(int code);

    QImage channel_;
    QImage filled_;
    QImage thumb_;
    std::uint32_t flags_ = 0;
    QRgb keyColour_ = 0;
    bool neverShow_ = false;
    bool vertical_ = false;
    int thumbLength_ = 0;
    int controlId_ = 0;
    bool autoPage_ = true;

    enum class Track { kNone, kThumb, kPage };
    Track track_ = Track::kNone;
    QPoint pagePoint_;
    QBasicTimer pageTimer_;
};
