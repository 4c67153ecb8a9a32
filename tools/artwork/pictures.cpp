// The pictures outside the jackets: the splash (461), its humongous alternate (424), the
// busy picture (356) and the two About box pictures (502, 507).

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "artwork.h"
#include "disc.h"
#include "look.h"

namespace {

// Sizes are in pixels, not points, so the text does not grow or shrink with the screen's
// resolution.
QFont Font(int pixelSize, QFont::Weight weight, bool condensed = false) {
    QFont f(look::FontFamily(condensed));
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}

// A dark graphite backdrop with a soft light behind `glow`, brushed, with a thin frame.
QImage Backdrop(QSize size, QPointF glow, double glowRadius) {
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QColor base = look::Mix(QColor(0x23, 0x27, 0x2C), QColor(0x10, 0x12, 0x15),
                                          y / double(size.height()));
            img.setPixel(x, y, look::Lift(base, look::BrushedNoise(x, y) * 2.5).rgb());
        }
    QPainter p(&img);
    look::Smooth(p);
    QRadialGradient g(glow, glowRadius);
    // One colour fading from alpha 70 to 0. Beyond glowRadius the gradient continues with its last
    // stop, so the rest of the backdrop stays as it was.
    QColor a = look::kAccent;
    a.setAlpha(70);
    g.setColorAt(0, a);
    a.setAlpha(0);
    g.setColorAt(1, a);
    p.fillRect(img.rect(), g);
    // Without antialiasing each frame line fills exactly one row or column of pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(look::kBevelLight);
    p.drawLine(0, 0, size.width() - 1, 0);
    p.drawLine(0, 0, 0, size.height() - 1);
    // Drawn after the light lines, the dark ones take the shared corners at the top right and
    // bottom left.
    p.setPen(look::kBevelDark);
    p.drawLine(size.width() - 1, 0, size.width() - 1, size.height() - 1);
    p.drawLine(0, size.height() - 1, size.width() - 1, size.height() - 1);
    return img;
}

// The largest pixel size up to maxSize at which text fits into width.
int FitSize(const QString& text, QFont::Weight weight, bool condensed, double width, int maxSize) {
    int size = maxSize;
    // Tries one size at a time downwards and stops at 6 even when the text is still too wide. A
    // maxSize that fits comes back unchanged.
    while (size > 6 && QFontMetricsF(Font(size, weight, condensed)).horizontalAdvance(text) > width)
        --size;
    return size;
}

// `at` is the left end of the baseline. The painter keeps the bold font and the accent pen
// afterwards, so callers set their own before drawing more text.
void Wordmark(QPainter& p, QPointF at, int size) {
    // "Brenlo" bold white, "DVD" in the accent, as one word.
    const QFont bold = Font(size, QFont::Bold);
    p.setFont(bold);
    const QFontMetricsF fm(bold);
    p.setPen(QColor(0xF2, 0xF5, 0xF8));
    p.drawText(at, "Brenlo");
    p.setPen(look::kAccent);
    p.drawText(at + QPointF(fm.horizontalAdvance("Brenlo"), 0), "DVD");
}

}  // namespace

QImage MakeSplash() {
    QImage img = Backdrop(QSize(352, 239), QPointF(100, 112), 150);
    QPainter p(&img);
    look::Smooth(p);
    // The disc, rising out of the left of the picture, with the play mark on its hub.
    QRadialGradient shadow(QPointF(104, 122), 88);
    // Full strength up to 0.8 of the radius, about 70 pixels, then a fade to nothing at 88. The
    // centre lies 12 pixels right of and 6 below the point given to DrawDisc, so the shadow falls
    // to the lower right.
    shadow.setColorAt(0.8, QColor(0, 0, 0, 120));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(QPointF(104, 122), 88, 88);
    DrawDisc(p, QPointF(92, 116), 74);
    DrawPlayMark(p, QPointF(92, 116), 25);
    // Name and line, fitted into the right part of the picture.
    const double left = 180, width = 352 - 14 - left;
    // width is 352 - 14 - 180 = 158, which leaves a margin of 14 pixels at the right.
    Wordmark(p, QPointF(left, 104), FitSize("BrenloDVD", QFont::Bold, false, width, 30));
    p.setFont(Font(20, QFont::Light));
    p.setPen(QColor(0xC8, 0xD0, 0xD8));
    p.drawText(QPointF(left + 1, 130), "Player");
    p.setPen(QPen(look::kAccentDeep, 1));
    // At 142.5 a line one pixel thick covers row 142 exactly; at a whole number antialiasing would
    // spread it over two rows.
    p.drawLine(QPointF(left + 1, 142.5), QPointF(left + width, 142.5));
    const QString tagline = QString::fromUtf8("DVD \u00b7 VideoCD \u00b7 Media files");
    p.setFont(Font(FitSize(tagline, QFont::Normal, false, width, 11), QFont::Normal));
    p.setPen(QColor(0x9A, 0xA3, 0xAD));
    p.drawText(QPointF(left + 1, 158), tagline);
    p.setFont(Font(9, QFont::Normal));
    p.setPen(QColor(0x6A, 0x73, 0x7D));
    p.drawText(QRectF(0, 214, 340, 16), Qt::AlignRight | Qt::AlignVCenter,
               "Brenlo Technology Corp.");
    return img;
}

QImage MakeHumongousSplash() {
    QImage img = Backdrop(QSize(400, 300), QPointF(200, 150), 220);
    QPainter p(&img);
    look::Smooth(p);
    // A disc far too big for its picture.
    DrawDisc(p, QPointF(200, 168), 190);
    DrawPlayMark(p, QPointF(200, 168), 46);
    // The word, huge, with a dark outline so it reads over the disc.
    const QString text = "HUMONGOUS";
    QFont big = Font(FitSize(text, QFont::Black, true, 372, 64), QFont::Black, true);
    QPainterPath word;
    const double w = QFontMetricsF(big).horizontalAdvance(text);
    word.addText(QPointF((400 - w) / 2, 92), big, text);
    // The pen is centred on the letters' edge, so 3 of its 6 pixels lie inside them. The fill has
    // to come second to cover that part and restore the full letter shapes.
    p.setPen(QPen(QColor(0x08, 0x0A, 0x0C), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(word);
    QLinearGradient fill(0, 40, 0, 95);
    fill.setColorAt(0, look::kAccentPale);
    fill.setColorAt(1, look::kAccent);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(word);
    // The caption strip along the bottom.
    p.fillRect(QRectF(0, 250, 400, 50), QColor(0x0A, 0x0C, 0x0E, 215));
    Wordmark(p, QPointF(18, 276), 16);
    p.setFont(Font(16, QFont::Light));
    p.setPen(QColor(0xE0, 0xE6, 0xEC));
    // Measured with the font Wordmark uses at size 16, plus a gap of 6 pixels; the two sizes must
    // change together.
    p.drawText(
        QPointF(18 + QFontMetricsF(Font(16, QFont::Bold)).horizontalAdvance("BrenloDVD") + 6, 276),
        "is Humongous");
    p.setFont(Font(9, QFont::Normal));
    p.setPen(QColor(0x80, 0x89, 0x93));
    p.drawText(QPointF(18, 291), "Click or press any key to continue");
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(look::kBevelDark);
    // The brush still holds the gradient of the word, and drawRect would fill the whole picture
    // with it.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(0, 0, 399, 299));
    return img;
}

QImage MakeBusyPicture() {
    QImage img = Backdrop(QSize(200, 56), QPointF(30, 28), 60);
    QPainter p(&img);
    look::Smooth(p);
    DrawDisc(p, QPointF(30, 28), 19);
    // Motion arcs: the disc is spinning up.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        QColor c = look::kAccent;
        c.setAlpha(220 - i * 60);
        p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
        // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. The arcs
        // share the centre (30, 28); each next one lies 3 pixels further out, starts 8 degrees
        // later and is fainter, with alpha 220, 160 and 100.
        p.drawArc(QRectF(30 - 24 - i * 3, 28 - 24 - i * 3, 48 + i * 6, 48 + i * 6),
                  (20 + i * 8) * 16, 50 * 16);
    }
    p.setFont(Font(14, QFont::Bold));
    p.setPen(QColor(0xEE, 0xF2, 0xF5));
    p.drawText(QPointF(64, 27), "Please wait");
    p.setFont(Font(10, QFont::Normal));
    p.setPen(QColor(0x9A, 0xA3, 0xAD));
    p.drawText(QPointF(64, 42), QString::fromUtf8("Opening\u2026"));
    return img;
}

QImage MakeAboutPicture() {
    QImage img = Backdrop(QSize(122, 101), QPointF(61, 42), 60);
    QPainter p(&img);
    look::Smooth(p);
    DrawDisc(p, QPointF(61, 42), 32);
    DrawPlayMark(p, QPointF(61, 42), 14);
    QFont f = Font(13, QFont::Bold);
    const QFontMetricsF fm(f);
    const double w = fm.horizontalAdvance("BrenloDVD");
    // f equals the font Wordmark sets, so w is the width of the word and half of what remains goes
    // to its left.
    Wordmark(p, QPointF((122 - w) / 2, 92), 13);
    return img;
}

QImage MakeAboutEmblem() {
    // The maker's mark: a B in a rounded shield over the company's name.
    QImage img = Backdrop(QSize(74, 83), QPointF(37, 34), 40);
    QPainter p(&img);
    look::Smooth(p);
    QPainterPath shield;
    // The outline is mirrored about x = 37: a point at x has its partner at 74 - x, as 64 and 10
    // do. A change on one side needs the same on the other.
    shield.moveTo(37, 6);
    shield.cubicTo(52, 10, 60, 10, 64, 9);
    shield.cubicTo(65, 34, 58, 50, 37, 62);
    shield.cubicTo(16, 50, 9, 34, 10, 9);
    shield.cubicTo(14, 10, 22, 10, 37, 6);
    QLinearGradient g(0, 6, 0, 62);
    g.setColorAt(0, QColor(0x46, 0x4C, 0x55));
    g.setColorAt(1, QColor(0x22, 0x25, 0x2A));
    p.setPen(QPen(look::kAccentDeep, 2));
    p.setBrush(g);
    p.drawPath(shield);
    QFont f = Font(30, QFont::Bold);
    p.setFont(f);
    p.setPen(look::kAccent);
    p.drawText(QRectF(10, 8, 54, 46), Qt::AlignCenter, "B");
    p.setFont(Font(10, QFont::Bold, true));
    p.setPen(QColor(0xE4, 0xE8, 0xEC));
    p.drawText(QRectF(0, 63, 74, 12), Qt::AlignCenter, "BRENLO");
    p.setFont(Font(7, QFont::Normal, true));
    p.setPen(QColor(0x8A, 0x93, 0x9D));
    // This box ends at 74 + 9 = 83, the bottom edge of the picture, so there is no room for a
    // taller line.
    p.drawText(QRectF(0, 74, 74, 9), Qt::AlignCenter, "TECHNOLOGY CORP.");
    return img;
}
