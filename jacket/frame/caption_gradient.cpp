/*
 * Computes the gradient as solid strips that join without gaps, then fills them over the full
 * height of the caption area. The strips are first built fading from the left and are mirrored
 * when the lighter colour belongs on the right.
 */
#include "jacket/frame/caption_gradient.h"

#include <QPainter>
#include <algorithm>

#include "jacket/frame/system_metrics.h"

QList<GradientStrip> CaptionGradient(int width, const QColor& captionColour,
                                     const QColor& highlightColour) {
    QList<GradientStrip> strips;
    if (width <= 0)
        return strips;
    const bool captionBlack = captionColour.rgb() == QColor(Qt::black).rgb();
    const QColor end = captionBlack ? highlightColour : QColor(Qt::black);
    const bool captionLighter = HlsLightness(captionColour) >= HlsLightness(end);
    const QColor start = captionLighter ? captionColour : end;
    const QColor other = captionLighter ? end : captionColour;

    // For width 600 the span is 500 and the step 7, so u stops at 504 and leaves a plain rest of
    // 96. Width 1 has span 0 and is all rest; the lower bounds of 1 keep the loop moving and the
    // divisor above zero.
    const int span = width * 5 / 6;
    const int step = std::max(1, span / 64);
    const long long h2 = static_cast<long long>(std::max(span, 1)) * std::max(span, 1);
    // A channel of 200 halfway along a span of 500 loses 200 / 4 and becomes 150.
    auto fade = [&](int channel, int u) {
        return static_cast<int>(channel - static_cast<long long>(u) * u * channel / h2);
    };
    QList<GradientStrip> faded;
    int u = 0;
    for (; u < span; u += step) {
        const int w = std::min(step, width - u);
        const QColor colour(std::max(0, fade(start.red(), u)), std::max(0, fade(start.green(), u)),
                            std::max(0, fade(start.blue(), u)));
        faded.append({u, w, colour});
    }
    const int rest = width - std::min(u, width);
    if (captionLighter) {
        strips = faded;
        if (rest > 0)
            strips.append({width - rest, rest, other});
    } else {
        // The lighter highlight fills the right part and fades towards the left.
        if (rest > 0)
            strips.append({0, rest, other});
        // Going backwards keeps the list ordered from left to right.
        for (auto it = faded.crbegin(); it != faded.crend(); ++it)
            strips.append({width - it->x - it->width, it->width, it->colour});
    }
    return strips;
}

void PaintCaptionGradient(QPainter& painter, const QRect& area, const QColor& captionColour,
                          const QColor& highlightColour) {
    for (const GradientStrip& strip : CaptionGradient(area.width(), captionColour, highlightColour))
        painter.fillRect(QRect(area.left() + strip.x, area.top(), strip.width, area.height()),
                         strip.colour);
}
