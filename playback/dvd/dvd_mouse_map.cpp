/*
 * Finds the rectangle the picture covers in the window and scales the point from it to picture
 * pixels.
 */
#include "playback/dvd/dvd_mouse_map.h"

namespace dvd {

std::optional<PicturePoint> MapWindowPointToPicture(const PictureGeometry& g, int x, int y) {
    if (g.windowWidth <= 0 || g.windowHeight <= 0 || g.pictureWidth <= 0 || g.pictureHeight <= 0)
        return std::nullopt;
    // The shown rectangle inside the window.
    double shownW = g.windowWidth;
    double shownH = g.windowHeight;
    // A 1000 x 500 window with a 4:3 picture shows 666.7 x 500 with bars of 166.7, so x = 500 maps
    // to 360 of 720 and x = 100 gives nothing.
    if (g.keepAspect && g.aspectX > 0 && g.aspectY > 0) {
        const double aspect = static_cast<double>(g.aspectX) / g.aspectY;
        if (shownW / shownH > aspect)
            shownW = shownH * aspect;
        else
            shownH = shownW / aspect;
    }
    const double left = (g.windowWidth - shownW) / 2.0;
    const double top = (g.windowHeight - shownH) / 2.0;
    const double rx = (x + 0.5 - left) / shownW;
    const double ry = (y + 0.5 - top) / shownH;
    if (rx < 0.0 || rx >= 1.0 || ry < 0.0 || ry >= 1.0)
        return std::nullopt;
    return PicturePoint{static_cast<int>(rx * g.pictureWidth),
                        static_cast<int>(ry * g.pictureHeight)};
}

}  // namespace dvd
