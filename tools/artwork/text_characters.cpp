// The bitmap font of the info controls: light ice-blue capitals, digits and punctuation
// for the dark display, and the status icons the player writes as single characters.
// Text glyphs are as high as the info controls (14 pixels) with the letters in the middle
// rows, since a control draws its text image from its top row; the playback-state icons
// are 10 pixels high like their control. Every glyph carries one blank column on its
// right; the
// anti-aliased edges are blended over the display colour, and everything else is key
// colour so the display shows through.

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "artwork.h"
#include "button_icons.h"
#include "look.h"
#include "pixel_font.h"

namespace {

constexpr int kHeight = 14;
constexpr int kIconHeight = 10;
constexpr int kBaseline = 10;

QFont GlyphFont() {
    QFont font(look::FontFamily(false));
    font.setPixelSize(10);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Coverage of one character, cell wide, drawn at x offset.
QImage CharacterMask(QChar ch, int cellWidth, int xOffset) {
    QImage mask(cellWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter p(&mask);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(GlyphFont());
    p.setPen(Qt::white);
    p.drawText(QPoint(xOffset, kBaseline), QString(ch));
    return mask;
}

// A finished glyph: ink blended over the display by coverage, with a faint glow, the
// rest key colour.
QImage GlyphFromMask(const QImage& mask, const QColor& ink, bool glow) {
    const QImage cover = mask.convertToFormat(QImage::Format_ARGB32);
    const QImage halo = glow ? BlurMask(mask, 1).convertToFormat(QImage::Format_ARGB32) : QImage();
    QImage out(mask.size(), QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            const double a = qAlpha(cover.pixel(x, y)) / 255.0;
            const double g = glow ? qAlpha(halo.pixel(x, y)) / 255.0 * 0.22 : 0.0;
            if (a <= 0.0 && g < 0.02) {
                out.setPixel(x, y, look::kKey);
                continue;
            }
            QColor c = look::Mix(look::kLcd, ink, g);
            c = look::Mix(c, ink, a);
            out.setPixel(x, y, c.rgb());
        }
    }
    return out;
}

struct Painted {
    QImage image;
    QString label;
};

// The status icons, drawn on the pixel grid.
QImage IconMask(QChar ch, int width) {
    QImage mask(width, kIconHeight, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter p(&mask);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    switch (ch.toLatin1()) {
        case '[':  // playing
            p.setRenderHint(QPainter::Antialiasing, true);
            p.drawPolygon(QPolygonF({{1, 0.5}, {1, 9.5}, {8.6, 5}}));
            break;
        case ']':  // paused or ready
            p.fillRect(QRect(1, 1, 3, 8), Qt::white);
            p.fillRect(QRect(5, 1, 3, 8), Qt::white);
            break;
        case '{':  // stopped
            p.fillRect(QRect(1, 1, 7, 8), Qt::white);
            break;
        case '}':  // in a DVD menu
            for (int row : {1, 4, 7}) {
                p.fillRect(QRect(0, row, 2, 2), Qt::white);
                p.fillRect(QRect(3, row, 5, 2), Qt::white);
            }
            break;
        case '!':  // nothing open: an empty tray
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::white, 1.0));
            p.drawEllipse(QPointF(4.5, 5), 3.4, 3.4);
            break;
        default:
            break;
    }
    return mask;
}

// A badge: filled (on) with the label cut out, or outlined (off) with the label drawn.
QImage Badge(const QString& label, bool on, int width) {
    QImage img(width, kHeight, QImage::Format_RGB32);
    img.fill(look::kKey);
    const QColor ink = on ? look::kLcdText : look::kLcdDim;
    const int w = width - 1;  // one blank column on the right
    constexpr int top = 3, bottom = 11;
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool corner = (y == top || y == bottom) && (x == 0 || x == w - 1);
            if (corner)
                continue;
            const bool border = y == top || y == bottom || x == 0 || x == w - 1;
            if (on || border)
                img.setPixel(x, y, ink.rgb());
        }
    }
    const int tw = pixelfont::Width(label);
    QImage text(width, kHeight, QImage::Format_RGB32);
    text.fill(look::kKey);
    pixelfont::Draw(text, QPoint((w - tw) / 2, top + 2), label, on ? look::kLcd : look::kLcdDim);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < width; ++x)
            if (text.pixel(x, y) != look::kKey)
                img.setPixel(x, y, text.pixel(x, y));
    return img;
}

QImage SpeakerGlyph(bool named) {
    QImage mask(18, kHeight, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(0, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({{1, 3.5}, {4, 3.5}, {8, 0.5}, {8, 9.5}, {4, 6.5}, {1, 6.5}}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 1.3, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 2; ++i) {
        const double r = 3.2 + 2.8 * i;
        p.drawArc(QRectF(8 - r, 5 - r, 2 * r, 2 * r), -55 * 16, 110 * 16);
    }
    p.end();
    return GlyphFromMask(mask, named ? look::kLcdText : look::kLcdDim, named);
}

}  // namespace

TextCharacters MakeTextCharacters() {
    const QFontMetrics fm(GlyphFont());
    QList<std::pair<Glyph, QImage>> cells;
    auto add = [&](char c, const QString& label, const QImage& img) {
        cells.append({Glyph{c, label, QRect(0, 0, img.width(), img.height())}, img});
    };
    // Digits share one width so a running time never shifts.
    int digitWidth = 0;
    for (char c = '0'; c <= '9'; ++c)
        digitWidth = std::max(digitWidth, fm.horizontalAdvance(QChar(c)));
    for (char c = '0'; c <= '9'; ++c) {
        const int off = (digitWidth - fm.horizontalAdvance(QChar(c))) / 2;
        add(c, {},
            GlyphFromMask(CharacterMask(QChar(c), digitWidth + 1, off), look::kLcdText, true));
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
        const int adv = fm.horizontalAdvance(QChar(c));
        add(c, {}, GlyphFromMask(CharacterMask(QChar(c), adv + 1, 0), look::kLcdText, true));
    }
    for (char c : QByteArray(":.,()/'&?#*%;")) {
        const int adv = fm.horizontalAdvance(QChar(c));
        add(c, {}, GlyphFromMask(CharacterMask(QChar(c), adv + 1, 0), look::kLcdText, true));
    }
    add('[', "play", GlyphFromMask(IconMask('[', 9), look::kLcdText, true));
    add(']', "pause", GlyphFromMask(IconMask(']', 9), look::kLcdText, true));
    add('{', "stop", GlyphFromMask(IconMask('{', 9), look::kLcdText, true));
    add('}', "menu", GlyphFromMask(IconMask('}', 9), look::kLcdText, true));
    add('!', "empty", GlyphFromMask(IconMask('!', 9), look::kLcdDim, false));
    add('+', "Subtitle_on", Badge("SUB", true, 18));
    add('_', "Subtitle_off", Badge("SUB", false, 18));
    add('-', "Audio_on", SpeakerGlyph(true));
    add('=', "Audio_off", SpeakerGlyph(false));
    add('~', "Captions_on", Badge("CC", true, 14));
    add('`', "Captions_off", Badge("CC", false, 14));
    {
        QImage blank(fm.horizontalAdvance(' ') + 1, kHeight, QImage::Format_RGB32);
        blank.fill(look::kKey);
        add(' ', "space", blank);
    }

    // Pack the cells into rows of at most 256 pixels, each row as high as a text glyph.
    constexpr int kRowWidth = 256;
    int x = 0, y = 0;
    for (auto& [g, img] : cells) {
        if (x + img.width() > kRowWidth) {
            x = 0;
            y += kHeight;
        }
        g.rect.moveTo(x, y);
        x += img.width();
    }
    TextCharacters out;
    out.bitmap = look::KeyImage(kRowWidth + 1, y + kHeight + 1);
    QPainter p(&out.bitmap);
    for (const auto& [g, img] : cells) {
        p.drawImage(g.rect.topLeft(), img);
        out.glyphs.append(g);
    }
    return out;
}

QString GlyphLines(const TextCharacters& text) {
    QString lines;
    for (const Glyph& g : text.glyphs) {
        QString head;
        if (g.character == ';' || g.character == '[' || g.character == '\\')
            head = "\\";
        head += QChar(g.character);
        if (!g.label.isEmpty())
            head += "_" + g.label;
        lines += QString("%1\t%2, %3\t%4, %5\r\n")
                     .arg(head)
                     .arg(g.rect.width())
                     .arg(g.rect.height())
                     .arg(g.rect.x())
                     .arg(g.rect.y());
    }
    return lines;
}
