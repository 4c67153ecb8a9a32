#pragma once
// The trackbar that a skinned slider keeps: its range, position, line and page sizes, the
// layout of its channel and thumb, and the notification codes it sends its parent. The
// layout is pure arithmetic so that tests can check it without a window.

#include <QPoint>
#include <QRect>
#include <QSize>

// Notification codes of a trackbar's scroll messages.
inline constexpr int TB_LINEUP = 0;
inline constexpr int TB_LINEDOWN = 1;
inline constexpr int TB_PAGEUP = 2;
inline constexpr int TB_PAGEDOWN = 3;
inline constexpr int TB_THUMBPOSITION = 4;
inline constexpr int TB_THUMBTRACK = 5;
inline constexpr int TB_TOP = 6;
inline constexpr int TB_BOTTOM = 7;
inline constexpr int TB_ENDTRACK = 8;

struct TrackbarLayout {
    QRect channel;  // the groove the thumb travels along
    QRect thumb;    // the trackbar's own thumb rectangle, which it hit-tests
};

// The trackbar with a fixed thumb length (its size across the channel) in a client area
// of `client`. Raw positions: the minimum is at the left (horizontal) or the top (vertical).
struct TrackbarGeometry {
    QSize client;
    bool vertical = false;
    int thumbLength = 0;
    int minimum = 0;
    int maximum = 100;

    // The thumb's size along the channel: half the thumb length, at least 3, odd.
    int ThumbWidth() const;
    QRect ChannelRect() const;
    QRect ThumbRect(int rawPos) const;
    TrackbarLayout Layout(int rawPos) const { return {ChannelRect(), ThumbRect(rawPos)}; }
    // The raw position whose thumb centre lies nearest to the point, within the range.
    int PositionAt(QPoint point) const;
};

// Where a skinned slider draws its thumb image (thumbImage is its size), given the
// trackbar's thumb rectangle.
QRect DrawnThumbRect(const TrackbarLayout& layout, QSize thumbImage, bool vertical);

// Moves a press point so that the trackbar, which hit-tests its own thumb rectangle,
// agrees with the thumb the user sees: a press on the drawn thumb grabs the thumb, a
// press beside it pages.
QPoint CorrectPressPoint(QPoint press, const TrackbarLayout& layout, QSize thumbImage,
                         bool vertical, QSize client);

// The position shown for a raw trackbar position and back: a vertical slider is mirrored
// so that its top is its maximum. The mirror is min + max - pos for every range, so that
// a range with a positive minimum maps onto itself too.
int MirrorVerticalPosition(int pos, int minimum, int maximum);
