#pragma once
// The window system the player asks Qt for. Shaped, frameless windows that move
// themselves need X11: under a Wayland session the player runs on XWayland unless the
// user chose a platform with QT_QPA_PLATFORM.

#include <QByteArray>

struct DisplayEnvironment {
    QByteArray qtPlatform;      // QT_QPA_PLATFORM
    QByteArray waylandDisplay;  // WAYLAND_DISPLAY
    QByteArray sessionType;     // XDG_SESSION_TYPE
    QByteArray x11Display;      // DISPLAY
};

// The platform to set before the application object is made, or "" to leave Qt's choice.
QByteArray ChooseQtPlatform(const DisplayEnvironment& environment);

// Reads the environment, and sets QT_QPA_PLATFORM when ChooseQtPlatform asks for one;
// also asks Qt for whole-number scale factors so jacket bitmaps stay crisp on high-DPI
// screens. Call before the QApplication exists.
void PrepareDisplayPlatform();
