#pragma once
// Previews of the artwork as the jacket engine composes it: each panel with its buttons
// in every state at their records' places, sliders, info texts in the bitmap font, the
// window frame with its caption buttons, and the other pictures. Written as PNG files.

#include <QString>

#include "artwork.h"

struct JacketBitmaps {
    QImage buttons, panelAdvanced, panelBasic, sliders, nc, weave;
    QImage captionIcon;  // the small application icon the frame shows in its caption
    TextCharacters text;
};

// One sheet of the icons and small pictures: the application icon at every size, the
// flags and parental badges (also enlarged), the busy and About pictures and the palette.
QImage PictureSheet(const QMap<int, QImage>& appIcons, const QMap<int, QImage>& smallIcons,
                    const QImage& busy, const QImage& aboutPicture, const QImage& aboutEmblem,
                    const QImage& palette);

// Writes the previews into folder; returns false when a file could not be written.
bool WritePreviews(const JacketBitmaps& art, const QMap<QString, QImage>& pictures,
                   const QString& folder);
