/*
 * Works out frame sizes from the Qt application's style and caption colours from a given palette.
 * Nothing is cached, so each call follows the style or palette of that moment.
 */
#include "jacket/frame/system_metrics.h"

#include <QApplication>
#include <QStyle>
#include <algorithm>

int GetSystemMetrics(int index) {
    QStyle* style = QApplication::style();
    // Without a style the fallbacks are 19 and 4. The floor of 12 keeps the caption buttons, one
    // pixel smaller, at 11 or more.
    const int caption = style ? std::max(12, style->pixelMetric(QStyle::PM_TitleBarHeight)) : 19;
    const int frame =
        style ? std::max(2, style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth)) : 4;
    switch (index) {
        case SM_CYCAPTION:
            return caption;
        case SM_CXSIZE:
        case SM_CYSIZE:
            return caption - 1;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return frame;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return std::max(1, frame - 1);
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        default:
            return 0;
    }
}

QColor GetSysColor(int index, const QPalette& palette) {
    switch (index) {
        case COLOR_ACTIVECAPTION:
        case COLOR_HIGHLIGHT:
            return palette.color(QPalette::Active, QPalette::Highlight);
        case COLOR_CAPTIONTEXT:
            return palette.color(QPalette::Active, QPalette::HighlightedText);
        case COLOR_INACTIVECAPTION:
            return palette.color(QPalette::Inactive, QPalette::Window).darker(140);
        case COLOR_INACTIVECAPTIONTEXT:
            return palette.color(QPalette::Inactive, QPalette::Window).lighter(115);
        default:
            return palette.color(QPalette::Window);
    }
}

int HlsLightness(const QColor& colour) {
    // Multiplying first keeps the integer division from losing the value: 128 gives 30720 / 255 =
    // 120, while 128 / 255 would give 0.
    return colour.toHsl().lightness() * 240 / 255;
}
