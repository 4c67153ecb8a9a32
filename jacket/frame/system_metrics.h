#pragma once
// The desktop's own sizes and colours of window frames and captions, for windows that
// draw their frame themselves. On X11 the window manager draws real frames, so these
// come from the application's style and palette.

#include <QColor>
#include <QPalette>

// Indexes of the sizes a frame needs.
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CXSIZE = 30;
inline constexpr int SM_CYSIZE = 31;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;

// The size of index in pixels; 0 for an index not listed above.
int GetSystemMetrics(int index);

// Indexes of the caption colours.
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;

// The colour of index in palette: the selection colour for the active caption and the
// highlight, a darker shade of the window colour for the inactive caption.
QColor GetSysColor(int index, const QPalette& palette);

// Lightness on the 0 to 240 scale of hue, lightness and saturation.
int HlsLightness(const QColor& colour);
