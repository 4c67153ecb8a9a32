/*
 * Builds the About box's strings and converts dialog units to pixels. Of measures a font once, and
 * ToPixels then scales each rectangle with the two base values it stored.
 */
#include "player/about/about_texts.h"

#include "res/string_table.h"

#include <cmath>

namespace {

constexpr int IDS_VERSION = 32805;

}  // namespace

QString AboutVersionLine(const QString& fileVersion, bool full) {
    QString version = fileVersion;
    if (!full) {
        // A version without a dot has no last part to drop and gives an empty version, so the line
        // is then the loaded word and a space.
        const int dot = version.lastIndexOf(QLatin1Char('.'));
        version = dot < 0 ? QString() : version.left(dot);
    }
    return LoadString(IDS_VERSION) + QLatin1Char(' ') + version;
}

QString AboutCaption(const QString& productName) {
    return QStringLiteral("About %1").arg(productName);
}

QString AboutLicenceText() {
    return QStringLiteral(
        "This program is licensed to you for your own use. It is provided as is, without "
        "warranty of any kind. DVD-Video, VideoCD and the media formats it plays are the "
        "work of their owners; play only media you have the right to play.");
}

DialogUnits DialogUnits::Of(const QFontMetrics& metrics) {
    // The average width of the Latin letters, as the platform's dialog units take it.
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    DialogUnits units;
    units.baseX = (metrics.horizontalAdvance(letters) / 26.0 + 1) / 2.0;
    units.baseY = metrics.height();
    return units;
}

// The four values are rounded separately, halves away from zero. With bases 6 and 13, (7, 7, 184,
// 69) becomes (11, 11, 276, 112). A right edge can therefore land a pixel off: 95 and 93 across
// give 143 + 140 = 283, while 188 converted at once gives 282.
QRect DialogUnits::ToPixels(int x, int y, int width, int height) const {
    const auto across = [this](int du) { return static_cast<int>(std::lround(du * baseX / 4)); };
    const auto down = [this](int du) { return static_cast<int>(std::lround(du * baseY / 8)); };
    return QRect(across(x), down(y), across(width), down(height));
}
