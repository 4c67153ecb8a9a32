#pragma once
// Maps a point of the video window to the picture's own coordinates (the frame the
// disc's button areas are given in), through the renderer's scaling and
// letter-boxing: the picture is shown as large as fits, centred, at its display
// aspect ratio.

#include <optional>

namespace dvd {

struct PictureGeometry {
    int windowWidth = 0;  // video window's client size
    int windowHeight = 0;
    int pictureWidth = 0;  // decoded frame, e.g. 720 x 480
    int pictureHeight = 0;
    int aspectX = 4;  // display aspect of the picture, 4:3 or 16:9
    int aspectY = 3;
    bool keepAspect = true;  // false: the picture fills the whole window
};

struct PicturePoint {
    int x = 0;
    int y = 0;
};

// The picture point under window point (x, y); nothing when the point lies on the
// bars beside or above the picture, or the geometry is empty.
std::optional<PicturePoint> MapWindowPointToPicture(const PictureGeometry& geometry, int x, int y);

}  // namespace dvd
