/*
 * Computes where a trackbar's channel and thumb lie and converts between positions and pixels,
 * without touching a widget. ThumbWidth sets the margins of ChannelRect, and ThumbRect and
 * PositionAt both measure along that channel, so drawing and dragging agree. The free functions
 * reconcile a thumb image of another size with the computed thumb and mirror positions for
 * vertical sliders.
 */
#include "jacket/controls/trackbar.h"

#include <algorithm>

// Setting the lowest bit makes the width odd, so the thumb has an exact centre pixel: a length of
// 20 gives 10 | 1 = 11. Very small thumbs stay 3 wide.
int TrackbarGeometry::ThumbWidth() const {
    return std::max(3, (thumbLength / 2) | 1);
}

QRect TrackbarGeometry::ChannelRect() const {
    // The channel leaves room for half a thumb at either end, so the thumb's centre
    // covers the whole of it, and lies across the middle of the thumb.
    const int edge = ThumbWidth() / 2 + 1;
    const int along = vertical ? client.height() : client.width();
    const int across = std::min(thumbLength, vertical ? client.width() : client.height());
    // At most 4 pixels thick. For a client of 200 by 20 and a thumb length of 20, the channel
    // starts at 6, is 188 long and lies at offset 8.
    const int thickness = std::min(4, std::max(1, across));
    const int start = edge;
    const int length = std::max(1, along - 2 * edge);
    const int offset = (across - thickness) / 2;
    if (vertical)
        return QRect(offset, start, thickness, length);
    return QRect(start, offset, length, thickness);
}

QRect TrackbarGeometry::ThumbRect(int rawPos) const {
    const QRect channel = ChannelRect();
    const int span = maximum - minimum;
    const int along = vertical ? channel.height() - 1 : channel.width() - 1;
    // The bounds are put in order because std::clamp requires the lower one first.
    const int clamped = std::clamp(rawPos, std::min(minimum, maximum), std::max(minimum, maximum));
    // Rounded to the nearest pixel, as PositionAt rounds back.
    const int offset =
        span > 0 ? static_cast<int>((static_cast<long long>(clamped - minimum) * along + span / 2) /
                                    span)
                 : 0;
    // In the 200 pixel example with range 0 to 100, position 50 gives offset 94, so the thumb's
    // centre is at 100 and its left edge at 95.
    const int tw = ThumbWidth();
    const int across = std::min(thumbLength, vertical ? client.width() : client.height());
    if (vertical)
        return QRect(0, channel.top() + offset - tw / 2, std::max(1, across), tw);
    return QRect(channel.left() + offset - tw / 2, 0, tw, std::max(1, across));
}

int TrackbarGeometry::PositionAt(QPoint point) const {
    const QRect channel = ChannelRect();
    const int span = maximum - minimum;
    const int along = vertical ? channel.height() - 1 : channel.width() - 1;
    // An empty range or a one-pixel channel has one answer, and leaving here also avoids a
    // division by zero.
    if (span <= 0 || along <= 0)
        return minimum;
    const int d = vertical ? point.y() - channel.top() : point.x() - channel.left();
    // Half the divisor is added to round, in 64 bits so that the product does not overflow. Pixel
    // 100 in the example gives (94 * 100 + 93) / 187 = 50. Points beyond the channel are clamped
    // to the ends.
    const long long scaled = (static_cast<long long>(d) * span + along / 2) / along;
    return static_cast<int>(std::clamp<long long>(minimum + scaled, minimum, maximum));
}

// Centres the image on the thumb along the travel and places it at 0 across. A 15 pixel image on
// an 11 pixel thumb at 95 starts at 93.
QRect DrawnThumbRect(const TrackbarLayout& layout, QSize thumbImage, bool vertical) {
    const QRect& thumb = layout.thumb;
    if (vertical) {
        const int top = thumb.top() + (thumb.height() - thumbImage.height()) / 2;
        return QRect(0, top, thumbImage.width(), thumbImage.height());
    }
    const int left = thumb.left() + (thumb.width() - thumbImage.width()) / 2;
    return QRect(left, 0, thumbImage.width(), thumbImage.height());
}

// Moves a press so that testing it against the trackbar's thumb gives the result the user expects
// from the drawn image.
QPoint CorrectPressPoint(QPoint press, const TrackbarLayout& layout, QSize thumbImage,
                         bool vertical, QSize client) {
    const QRect& thumb = layout.thumb;
    if (!vertical) {
        // The drawn thumb is the image's size centred in the trackbar's thumb both ways.
        const QRect drawn(thumb.left() + (thumb.width() - thumbImage.width()) / 2,
                          thumb.top() + (thumb.height() - thumbImage.height()) / 2,
                          thumbImage.width(), thumbImage.height());
        QPoint p = press;
        if (thumb.contains(press) && !drawn.contains(press)) {
            // Beside the drawn thumb: just outside the trackbar's thumb, on that side.
            if (press.x() < drawn.left())
                p.setX(thumb.left() - 1);
            else if (press.x() > drawn.right())
                p.setX(thumb.right() + 1);
            if (press.y() < drawn.top())
                p.setY(thumb.top() - 1);
            else if (press.y() > drawn.bottom())
                p.setY(thumb.bottom() + 1);
        } else if (drawn.contains(press) && !thumb.contains(press)) {
            // Pulls a press on an overhanging image into the thumb, so it still grabs: with the
            // thumb at 95 to 105, a press at 93 becomes 95.
            p.setX(std::clamp(press.x(), thumb.left(), thumb.right()));
            p.setY(std::clamp(press.y(), thumb.top(), thumb.bottom()));
        }
        return p;
    }

    // Vertical: the drawn thumb is the trackbar's thumb with the image's height.
    QRect channel = layout.channel;
    // Makes the channel upright if it is wider than it is high.
    if (channel.width() > channel.height())
        channel = QRect(channel.left(), channel.top(), channel.height(), channel.width());
    const QRect drawn(thumb.left(), thumb.top() + (thumb.height() - thumbImage.height()) / 2,
                      thumb.width(), thumbImage.height());
    if (drawn.contains(press))
        return drawn.center();
    if (thumb.contains(press))
        return QPoint(channel.right() + 1, thumb.center().y());
    // Beside the channel only x changes, so paging still goes by the height of the press.
    if (QRect(QPoint(0, 0), client).contains(press) && !channel.contains(press))
        return QPoint(channel.right() - 1, press.y());
    return press;
}

// Its own inverse, so SetPos and GetPos share it: in the range 10 to 50, 20 becomes 40 and 40
// becomes 20. It does not clamp.
int MirrorVerticalPosition(int pos, int minimum, int maximum) {
    return minimum + maximum - pos;
}
