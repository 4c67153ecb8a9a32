#include "app/platform/display_platform.h"

#include <QGuiApplication>

QByteArray ChooseQtPlatform(const DisplayEnvironment& environment) {
    if (!environment.qtPlatform.isEmpty())
        return {};
    const bool wayland = !environment.waylandDisplay.isEmpty() ||
                         environment.sessionType.compare("wayland", Qt::CaseInsensitive) == 0;
    if (wayland && !environment.x11Display.isEmpty())
        return QByteArrayLiteral("xcb");
    return {};
}

void PrepareDisplayPlatform() {
    const DisplayEnvironment environment{qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"),
                                         qgetenv("XDG_SESSION_TYPE"), qgetenv("DISPLAY")};
    const QByteArray platform = ChooseQtPlatform(environment);
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    // Jacket bitmaps are pixel art: a scale of 2 draws each pixel as a 2x2 block, while
    // 1.5 would smear them.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
}
