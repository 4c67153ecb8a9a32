// The control panels: brushed graphite with one recessed deck that holds the buttons and
// the position slider, and, on the advanced panel, a display module for the info
// controls. The panel bitmap is one pixel wider and higher than the panel; that last
// column and row are key-coloured. Wherever the two panels share a control (every
// button place and the position slider), their pixels are the same, because the slider
// bitmap carries a copy of the panel under the slider.

#include <QFont>
#include <QPainter>
#include <functional>

#include "artwork.h"
#include "look.h"
#include "pixel_font.h"

namespace {

using look::Mix;

QColor Metal(int x, int y, int height) {
    const QColor base = Mix(look::kPanelTop, look::kPanelBottom, y / double(height - 1));
    return look::Lift(base, look::BrushedNoise(x, y) * 4.0);
}

// The deck: the recess under the buttons, made of three button groups over one strip
// that holds the Menu button and the position slider.
bool InDeck(int x, int y) {
    if (y >= 64 && y <= 85 && x >= 1 && x <= 293)
        return true;
    if (y < 1 || y > 64)
        return false;
    return (x >= 1 && x <= 79) || (x >= 88 && x <= 206) || (x >= 215 && x <= 293);
}

void PaintRecess(QImage& img, const std::function<bool(int, int)>& inside, const QColor& fill,
                 int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool in = inside(x, y);
            const bool up = y > 0 && inside(x, y - 1);
            const bool left = x > 0 && inside(x - 1, y);
            if (in) {
                QColor c = fill;
                if (!up)
                    c = look::kPlateShadow;
                else if (!left)
                    c = Mix(fill, look::kPlateShadow, 0.6);
                img.setPixel(x, y, c.rgb());
            } else if (up || left) {
                const QColor m(img.pixel(x, y));
                img.setPixel(x, y, Mix(m, look::kPlateLip, up ? 0.55 : 0.35).rgb());
            }
        }
    }
}

void PaintMetal(QImage& img, int width, int height) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) img.setPixel(x, y, Metal(x, y, height).rgb());
}

// Rim: lit from above and from the left.
void PaintRim(QImage& img, int width, int height) {
    for (int x = 0; x < width; ++x) {
        img.setPixel(x, 0, Mix(QColor(img.pixel(x, 0)), look::kBevelLight, 0.6).rgb());
        img.setPixel(x, height - 1, look::kBevelDark.rgb());
        img.setPixel(x, height - 2,
                     Mix(QColor(img.pixel(x, height - 2)), look::kBevelDark, 0.3).rgb());
    }
    for (int y = 1; y < height - 1; ++y) {
        img.setPixel(0, y, Mix(QColor(img.pixel(0, y)), look::kBevelLight, 0.35).rgb());
        img.setPixel(width - 1, y, look::kBevelDark.rgb());
    }
}

// A small display well with a glass-dark face.
void PaintLcd(QImage& img, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const bool edge = x == r.left() || x == r.right() || y == r.top() || y == r.bottom();
            QColor c;
            if (edge) {
                c = QColor(0x04, 0x06, 0x07);
            } else {
                // A faint reflection in the upper part of the glass.
                const double t = (y - r.top()) / double(r.height());
                c = look::Lift(look::kLcd, t < 0.35 ? 3 : 0);
            }
            img.setPixel(x, y, c.rgb());
        }
    }
    // The lit lip below and to the right of the well.
    for (int x = r.left(); x <= r.right() + 1; ++x) {
        if (r.bottom() + 1 < img.height())
            img.setPixel(x, r.bottom() + 1,
                         Mix(QColor(img.pixel(x, r.bottom() + 1)), look::kPlateLip, 0.5).rgb());
    }
    for (int y = r.top(); y <= r.bottom(); ++y)
        img.setPixel(r.right() + 1, y,
                     Mix(QColor(img.pixel(r.right() + 1, y)), look::kPlateLip, 0.3).rgb());
}

void PaintAdvancedDisplay(QImage& img, int height) {
    // The seam between the deck module and the display module.
    for (int y = 0; y < height; ++y) {
        img.setPixel(294, y, look::kBevelDark.rgb());
        img.setPixel(295, y, Mix(QColor(img.pixel(295, y)), look::kBevelLight, 0.3).rgb());
    }
    const QRect lcd(QPoint(296, 2), QPoint(514, 85));
    PaintLcd(img, lcd);
    // Quiet furniture in the places no info control covers.
    for (int x = 299; x <= 511; ++x) img.setPixel(x, 22, look::kLcdGrid.rgb());
    pixelfont::Draw(img, QPoint(479, 25), "SPEED", look::kLcdDim);
    // A small disc emblem in the free corner.
    QPainter p(&img);
    look::Smooth(p);
    p.setPen(QPen(look::kLcdDim, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(503.5, 64.5), 7, 7);
    p.drawEllipse(QPointF(503.5, 64.5), 2, 2);
    p.setPen(QPen(Mix(look::kLcd, look::kLcdDim, 0.5), 1.0));
    p.drawArc(QRectF(498.5, 59.5, 10, 10), 30 * 16, 80 * 16);
    p.end();
    pixelfont::Draw(img, QPoint(498, 76), "DVD", look::kLcdDim);
}

}  // namespace

QImage MakePanel(const layout::Jacket& jacket) {
    const int w = jacket.panel.width(), h = jacket.panel.height();
    QImage img = look::KeyImage(w + 1, h + 1);
    PaintMetal(img, w, h);
    PaintRecess(img, InDeck, look::kPlate, w, h);
    PaintRim(img, w, h);
    if (jacket.infos.size() > 1) {
        PaintAdvancedDisplay(img, h);
    } else {
        // The basic jacket's one info control, the timer, in a well above its buttons
        // that fits its eight or nine characters, and the disc emblem beside it.
        PaintLcd(img, QRect(QPoint(218, 4), QPoint(280, 21)));
        QPainter p(&img);
        look::Smooth(p);
        p.setPen(QPen(look::kPlateLip, 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(287.5, 12.5), 4.5, 4.5);
        p.drawEllipse(QPointF(287.5, 12.5), 1.2, 1.2);
    }
    return img;
}
