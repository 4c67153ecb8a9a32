// The slider bitmap: for each slider its channel and, directly below, the same channel
// filled, and the thumbs. A channel is a copy of the panel under the slider with a
// groove engraved in it, so a slider window looks like part of the panel; the thumbs
// are shaped by the key colour.

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "artwork.h"
#include "look.h"

namespace {

using look::Mix;

QImage PanelPiece(const QImage& panel, const QRect& r) {
    // The advanced panel ends before the slider's last columns only on the basic panel,
    // which the dialog clips there anyway.
    return panel.copy(r);
}

void Groove(QImage& img, int x0, int x1, int top, int height, bool filled) {
    for (int x = x0; x <= x1; ++x) {
        for (int k = 0; k < height; ++k) {
            const int y = top + k;
            QColor c;
            if (filled) {
                const double t = height > 1 ? k / double(height - 1) : 0.5;
                c = Mix(look::kAccentPale, look::kAccentDeep, t);
            } else {
                c = k == 0 ? QColor(0x05, 0x06, 0x07) : QColor(0x0B, 0x0D, 0x0F);
            }
            img.setPixel(x, y, c.rgb());
        }
        // Lit lip under the groove; a glow around it when filled.
        const QColor below(img.pixel(x, top + height));
        img.setPixel(
            x, top + height,
            Mix(below, filled ? look::kAccent : look::kPlateLip, filled ? 0.35 : 0.45).rgb());
        if (filled) {
            const QColor above(img.pixel(x, top - 1));
            img.setPixel(x, top - 1, Mix(above, look::kAccent, 0.25).rgb());
        }
    }
    // Rounded ends.
    for (int x : {x0, x1}) {
        img.setPixel(x, top, Mix(QColor(img.pixel(x, top)), look::kPlate, 0.6).rgb());
        img.setPixel(x, top + height - 1,
                     Mix(QColor(img.pixel(x, top + height - 1)), look::kPlate, 0.6).rgb());
    }
}

QImage PositionChannel(const QImage& panel, bool filled) {
    QImage img = PanelPiece(panel, QRect(40, 67, 258, 18));
    // Scale ticks, every tenth of the way.
    for (int i = 0; i <= 10; ++i) {
        const int x = 6 + qRound(i * (245.0 / 10.0));
        const int len = (i % 5 == 0) ? 3 : 2;
        for (int k = 0; k < len; ++k)
            img.setPixel(x, 13 + k, Mix(look::kPlate, look::kPlateLip, 0.7).rgb());
    }
    Groove(img, 5, 252, 7, 4, filled);
    return img;
}

QImage BalanceChannel(const QImage& panel, bool filled) {
    QImage img = PanelPiece(panel, QRect(216, 4, 79, 8));
    Groove(img, 7, 71, 3, 2, filled);
    // The centre mark.
    for (int y : {0, 1, 6, 7}) img.setPixel(39, y, Mix(look::kPlate, look::kPlateLip, 0.8).rgb());
    return img;
}

QImage VolumeChannel(const QImage& panel, bool filled) {
    QImage img = PanelPiece(panel, QRect(216, 12, 79, 8));
    // A wedge that grows to the right: louder.
    const int x0 = 3, x1 = 75, bottom = 6;
    for (int x = x0; x <= x1; ++x) {
        const double t = (x - x0) / double(x1 - x0);
        const int h = 1 + qRound(t * 4.0);
        for (int k = 0; k < h; ++k) {
            const int y = bottom - k;
            QColor c = filled ? Mix(look::kAccentDeep, look::kAccentPale, k / 4.0 * 0.8 + t * 0.2)
                              : (k == h - 1 ? QColor(0x05, 0x06, 0x07) : QColor(0x0B, 0x0D, 0x0F));
            img.setPixel(x, y, c.rgb());
        }
        img.setPixel(x, bottom + 1,
                     Mix(QColor(img.pixel(x, bottom + 1)), filled ? look::kAccent : look::kPlateLip,
                         filled ? 0.3 : 0.4)
                         .rgb());
    }
    return img;
}

QImage Knob(QSize size, bool round) {
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    look::Smooth(p);
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    if (round) {
        QRadialGradient g(r.center() - QPointF(1, 1.2), r.width() * 0.7);
        g.setColorAt(0, Mix(look::kFaceShine, Qt::white, 0.25));
        g.setColorAt(1, look::kFaceBottom);
        p.setPen(QPen(look::kFaceEdge, 1.0));
        p.setBrush(g);
        p.drawEllipse(r);
        p.setPen(Qt::NoPen);
        p.setBrush(look::kAccent);
        p.drawEllipse(r.center(), 1.1, 1.1);
    } else {
        QLinearGradient g(0, 0, size.width(), 0);
        g.setColorAt(0, look::kFaceShine);
        g.setColorAt(0.45, look::kFaceTop);
        g.setColorAt(1, look::kFaceBottom);
        p.setPen(QPen(look::kFaceEdge, 1.0));
        p.setBrush(g);
        p.drawRoundedRect(r, 3, 3);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(look::kAccent);
        p.drawLine(size.width() / 2, 4, size.width() / 2, size.height() - 5);
        p.setPen(Mix(look::kAccentDeep, look::kFaceTop, 0.4));
        p.drawLine(size.width() / 2 - 1, 5, size.width() / 2 - 1, size.height() - 6);
        p.drawLine(size.width() / 2 + 1, 5, size.width() / 2 + 1, size.height() - 6);
    }
    p.end();
    return look::FlattenOnKey(layer, look::kPlate);
}

}  // namespace

QImage MakeSliders(const QImage& advancedPanel) {
    QImage img = look::KeyImage(262, 73);
    QPainter p(&img);
    p.drawImage(3, 0, PositionChannel(advancedPanel, false));
    p.drawImage(3, 18, PositionChannel(advancedPanel, true));
    p.drawImage(1, 40, BalanceChannel(advancedPanel, false));
    p.drawImage(1, 48, BalanceChannel(advancedPanel, true));
    p.drawImage(1, 56, VolumeChannel(advancedPanel, false));
    p.drawImage(1, 64, VolumeChannel(advancedPanel, true));
    p.drawImage(83, 41, Knob(QSize(11, 18), false));
    p.drawImage(83, 62, Knob(QSize(8, 8), true));
    return img;
}
