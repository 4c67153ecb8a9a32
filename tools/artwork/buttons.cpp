/*
 * Paints the whole button strip: one column per ButtonImages() entry at its bitmapX, the four
 * states stacked downwards in enum order.
 */
#include "artwork.h"
#include "button_icons.h"
#include "look.h"

QImage MakeButtons() {
    using namespace layout;
    QImage strip = look::KeyImage(kButtonsBitmap.width(), kButtonsBitmap.height());
    QPainter p(&strip);
    for (const ButtonImage& b : ButtonImages()) {
        for (int s = 0; s < 4; ++s) {
            p.drawImage(b.bitmapX, s * kButtonHeight, MakeButtonFace(b.symbol, ButtonState(s)));
        }
    }
    return strip;
}
