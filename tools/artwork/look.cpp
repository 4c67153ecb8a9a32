/*
 * Colour and pixel arithmetic for the artwork, with no stored state: the same arguments give the
 * same result on every run. Pixel positions are hashed into numbers, which are blended along a row
 * into streaks, and a painter adds that noise to a base colour through Lift. Drawings with alpha
 * pass through FlattenOnKey, where Mix turns partial cover into solid colour and the key marks
 * what is empty.
 */
#include "look.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace look {

double Hash01(int x, int y, int salt) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
                 static_cast<uint32_t>(salt) * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    // The low 24 bits over 2^24 stay below 1: the largest result is 16777215/16777216.
    return (h & 0xFFFFFF) / double(0x1000000);
}

namespace {
double Smoothstep(double t) {
    return t * t * (3 - 2 * t);
}

double ValueNoise1D(double x, int row, int salt) {
    // floor rounds negative x down too, unlike a plain cast, which keeps f in [0, 1).
    const int i = static_cast<int>(std::floor(x));
    const double f = x - i;
    return Hash01(i, row, salt) * (1 - Smoothstep(f)) + Hash01(i + 1, row, salt) * Smoothstep(f);
}
}  // namespace

double BrushedNoise(int x, int y) {
    // Long streaks, shorter streaks and a little grain; rows differ, as brushing does.
    const double a = ValueNoise1D(x / 37.0, y, 1);
    const double b = ValueNoise1D(x / 9.0, y, 2);
    const double c = Hash01(x, y, 3);
    // The weights add up to 1, so the result lies between -1 and 1.
    return (a * 0.55 + b * 0.30 + c * 0.15) * 2 - 1;
}

QColor Mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor(qRound(a.red() + (b.red() - a.red()) * t),
                  qRound(a.green() + (b.green() - a.green()) * t),
                  qRound(a.blue() + (b.blue() - a.blue()) * t));
}

QColor Lift(const QColor& c, double delta) {
    auto ch = [delta](int v) { return std::clamp(qRound(v + delta), 0, 255); };
    return QColor(ch(c.red()), ch(c.green()), ch(c.blue()));
}

QImage FlattenOnKey(const QImage& argb, const QColor& behind) {
    const QImage src = argb.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            const QRgb p = src.pixel(x, y);
            const int a = qAlpha(p);
            // Only alpha 0 gives the key. Alpha 1 is already blended over `behind`, so soft edges
            // take no tint from the key colour.
            if (a == 0) {
                out.setPixel(x, y, kKey);
                continue;
            }
            const double t = a / 255.0;
            QColor c(qRed(p), qGreen(p), qBlue(p));
            out.setPixel(x, y, Mix(behind, c, t).rgb());
        }
    }
    return out;
}

QImage KeyImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kKey);
    return image;
}

void Smooth(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QString FontFamily(bool condensed) {
    return condensed ? QStringLiteral("DejaVu Sans Condensed") : QStringLiteral("DejaVu Sans");
}

}  // namespace look
