// The bitmap font of the info controls: light ice-blue capitals, digits and punctuation
// for the dark display, and the status icons the player writes as single characters.
// The cells (character, size, place in the bitmap) are those of the built-in jacket's
// "[Text Characters]" lines; each glyph is drawn into its cell with one blank column on
// its right. An info control draws its text image from its own top row, so the letters
// sit in the lower-middle rows of their cells and look centred in a 14-pixel control.
// Anti-aliased edges are blended over the display colour; everything else is key
// colour, so the display shows through.

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>

#include "artwork.h"
#include "button_icons.h"
#include "look.h"
#include "pixel_font.h"

namespace {

constexpr int kBaseline = 10;  // capitals take rows 3 to 9

QFont GlyphFont(int stretch) {
    QFont font(look::FontFamily(true));
    font.setPixelSize(9);
    font.setBold(true);
    font.setStretch(stretch);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// The columns and rows of a mask with any coverage.
QRect InkBounds(const QImage& mask) {
    QRect ink;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (qAlpha(mask.pixel(x, y)) > 8)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Coverage of one character in a cell of the given size: horizontally centred in the
// cell less its blank column, narrowed when it would not fit, and drawn as an outline
// squeezed into the cell where it reaches above or below it.
QImage CharacterMask(QChar ch, QSize cell) {
    const int room = std::max(1, cell.width() - 1);
    constexpr int kMargin = 8;
    for (int stretch = 100; stretch >= 60; stretch -= 5) {
        QImage probe(cell.width() + 2 * kMargin, cell.height() + 2 * kMargin,
                     QImage::Format_ARGB32_Premultiplied);
        probe.fill(Qt::transparent);
        {
            QPainter p(&probe);
            p.setFont(GlyphFont(stretch));
            p.setPen(Qt::white);
            p.drawText(QPoint(kMargin, kMargin + kBaseline), QString(ch));
        }
        const QRect ink = InkBounds(probe);
        if (ink.isEmpty())
            return QImage(cell, QImage::Format_ARGB32_Premultiplied);
        if (ink.width() > room && stretch > 60)
            continue;
        const QRect target(kMargin + (room - ink.width()) / 2, kMargin, ink.width(), cell.height());
        if (ink.top() >= kMargin && ink.bottom() < kMargin + cell.height()) {
            QImage mask(cell, QImage::Format_ARGB32_Premultiplied);
            mask.fill(Qt::transparent);
            QPainter p(&mask);
            p.drawImage(QPoint(target.left() - kMargin - (ink.left() - kMargin), 0), probe,
                        QRect(kMargin, kMargin, cell.width() + kMargin, cell.height()));
            return mask;
        }
        // Taller than the cell (brackets, descenders): squeeze the outline in.
        QPainterPath path;
        path.addText(0, 0, GlyphFont(stretch), QString(ch));
        const QRectF b = path.boundingRect();
        // Keep the glyph's top where the font puts it; squeeze only what hangs below.
        const double top = std::max(0, ink.top() - kMargin), bottom = cell.height() - 0.2;
        QTransform t;
        t.translate((room - b.width() * std::min(1.0, room / b.width())) / 2, top);
        t.scale(std::min(1.0, room / b.width()), (bottom - top) / b.height());
        t.translate(-b.left(), -b.top());
        QImage mask(cell, QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(t.map(path));
        return mask;
    }
    return QImage(cell, QImage::Format_ARGB32_Premultiplied);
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
QImage IconMask(QChar ch, QSize cell) {
    QImage mask(cell, QImage::Format_ARGB32_Premultiplied);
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
QImage Badge(const QString& label, bool on, QSize cell) {
    const int width = cell.width();
    QImage img(cell, QImage::Format_RGB32);
    img.fill(look::kKey);
    const QColor ink = on ? look::kLcdText : look::kLcdDim;
    const int w = width - 1;  // one blank column on the right
    const int top = 1, bottom = std::min(9, cell.height() - 1);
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
    QImage text(cell, QImage::Format_RGB32);
    text.fill(look::kKey);
    pixelfont::Draw(text, QPoint((w - tw) / 2, top + 2), label, on ? look::kLcd : look::kLcdDim);
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < width; ++x)
            if (text.pixel(x, y) != look::kKey)
                img.setPixel(x, y, text.pixel(x, y));
    return img;
}

QImage SpeakerGlyph(bool named, QSize cell) {
    QImage mask(cell, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, true);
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

// The finished picture of one cell.
QImage CellImage(char c, QSize cell) {
    switch (c) {
        case '[':
        case ']':
        case '{':
        case '}':
            return GlyphFromMask(IconMask(c, cell), look::kLcdText, true);
        case '!':
            return GlyphFromMask(IconMask(c, cell), look::kLcdDim, false);
        case '+':
            return Badge("SUB", true, cell);
        case '_':
            return Badge("SUB", false, cell);
        case '-':
            return SpeakerGlyph(true, cell);
        case '=':
            return SpeakerGlyph(false, cell);
        case '~':
            return Badge("CC", true, cell);
        case '`':
            return Badge("CC", false, cell);
        case ' ': {
            QImage blank(cell, QImage::Format_RGB32);
            blank.fill(look::kKey);
            return blank;
        }
        default:
            return GlyphFromMask(CharacterMask(QChar(c), cell), look::kLcdText, true);
    }
}

}  // namespace

QList<Glyph> ReadGlyphCells(const QString& jacketText, QString* error) {
    QFile f(jacketText);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = "cannot open " + jacketText;
        return {};
    }
    const QList<QByteArray> lines = f.readAll().split('\n');
    QList<Glyph> cells;
    bool inSection = false, nameRead = false;
    static const QRegularExpression numbers(R"(^\S+\s+(-?\d+),\s*(-?\d+)\s+(-?\d+),\s*(-?\d+))");
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!inSection) {
            inSection = line.contains("[Text Characters]");
            continue;
        }
        if (!nameRead) {
            nameRead = true;
            continue;
        }
        if (line.startsWith('['))
            break;
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        const bool escaped = line.startsWith('\\') && line.size() > 1;
        const char c = escaped ? line[1] : line[0];
        // A line that starts with a blank has the blank as its character and its word
        // after the blank.
        const QString rest = QString::fromLatin1(c == ' ' && !escaped ? line.mid(1) : line);
        const auto m = numbers.match(rest);
        if (!m.hasMatch())
            continue;
        Glyph g;
        g.character = c;
        g.rect = QRect(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(1).toInt(),
                       m.captured(2).toInt());
        const QString word =
            rest.section(QRegularExpression("\\s+"), 0, 0, QString::SectionSkipEmpty);
        const int underscore = word.indexOf('_', escaped ? 2 : 1);
        if (underscore >= 0)
            g.label = word.mid(underscore + 1);
        cells.append(g);
    }
    if (cells.isEmpty() && error)
        *error = "no glyph lines in " + jacketText;
    return cells;
}

TextCharacters MakeTextCharacters(const QList<Glyph>& cells) {
    QRect all;
    for (const Glyph& g : cells) all |= g.rect;
    TextCharacters out;
    out.glyphs = cells;
    // One spare column and row keep the bottom-right pixel for the key colour.
    out.bitmap = look::KeyImage(all.right() + 2, all.bottom() + 2);
    QPainter p(&out.bitmap);
    for (const Glyph& g : cells)
        p.drawImage(g.rect.topLeft(), CellImage(g.character, g.rect.size()));
    return out;
}
