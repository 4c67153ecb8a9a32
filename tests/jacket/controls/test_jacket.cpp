/*
 * Draws small bitmaps in known colours, pairs them with text lines that give the rectangles inside
 * them, and writes both out as a jacket that control tests can load. The Builder constructor fills
 * in a default set, a test changes the public fields it cares about, and Load writes whatever the
 * fields hold at that moment. The drawing functions and the line lists have to agree on
 * coordinates by hand, since nothing here compares them. The free helpers at the end of the chain
 * send a double click and count pixels of a colour in what was painted.
 */
#include "tests/jacket/controls/test_jacket.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace test_jacket {

QRgb ButtonColour(int index, int state) {
    // Distinct colours, none of them the key or black.
    const int r = 40 + (index * 37) % 200;
    // Green is 30, 90, 150 or 210 for states 0 to 3, so it differs from the 0 that both black and
    // the key have. Index 1 in state 2 gives 77, 150, 177.
    const int g = 30 + state * 60;
    const int b = 200 - (index * 23) % 150;
    return qRgb(r, g, b) & 0xFFFFFF;
}

QImage ButtonsBitmap(int count, int w, int h, QRgb key) {
    // The extra column and row give the key pixel a place of its own: two buttons of 20 by 10 make
    // a 41 by 41 image.
    QImage image(count * w + 1, 4 * h + 1, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int i = 0; i < count; ++i)
        for (int s = 0; s < 4; ++s)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    image.setPixel(i * w + x, s * h + y, ButtonColour(i, s));
    image.setPixel(image.width() - 1, image.height() - 1, key);
    return image;
}

QImage GlyphBitmap() {
    QImage image(20, 9, QImage::Format_RGB32);
    // Column 19 and row 8 stay uncovered by the glyphs, so the bottom-right pixel keeps the key
    // colour.
    image.fill(kKey);
    QPainter painter(&image);
    // "A" at 0: a 3-wide bar; "B" at 5: full cell; "." at 9: one dot; " " at 11: empty;
    // "N" at 14: two bars.
    painter.fillRect(1, 0, 3, 8, Qt::white);
    painter.fillRect(5, 0, 4, 8, QColor(0xFFFF00));
    painter.fillRect(9, 6, 1, 2, Qt::white);
    painter.fillRect(14, 0, 1, 8, Qt::white);
    painter.fillRect(18, 0, 1, 8, Qt::white);
    return image;
}

// Each left position is the previous one plus the previous width: 0, 5, 9, 11, 14.
QStringList GlyphLines() {
    return {"A\t5, 8\t0, 0", "B\t4, 8\t5, 0", ".\t2, 8\t9, 0", " _space\t3, 8\t11, 0",
            "N\t5, 8\t14, 0"};
}

QImage SliderBitmap(int thumbW, QRgb key) {
    QImage image(61, 25, QImage::Format_RGB32);
    image.fill(key);
    QPainter painter(&image);
    painter.fillRect(0, 0, 60, 8, QColor(0x0000FF));
    painter.fillRect(0, 8, 60, 8, QColor(0x00FF00));
    painter.fillRect(0, 16, thumbW, 8, QColor(0xFF0000));
    painter.end();
    image.setPixel(60, 24, key);
    return image;
}

QImage NonClientBitmap(QRgb key) {
    // The pieces end before x 76 and y 62, so the key pixel at 79, 69 overwrites none of them.
    QImage image(80, 70, QImage::Format_RGB32);
    image.fill(qRgb(90, 90, 90));
    QPainter painter(&image);
    painter.fillRect(0, 0, 50, 3, QColor(0xC00000));  // top edge
    painter.fillRect(0, 3, 50, 3, QColor(0x00C000));  // bottom edge
    painter.fillRect(0, 6, 3, 50, QColor(0x0000C0));  // left edge
    painter.fillRect(3, 6, 3, 50, QColor(0xC0C000));  // right edge
    painter.fillRect(6, 6, 6, 6, QColor(0x00C0C0));   // the four corners
    for (int n = 0; n < 4; ++n)                       // close, minimize, maximize, restore
        for (int s = 0; s < 4; ++s)
            painter.fillRect(12 + n * 16, 6 + s * 14, 16, 14, QColor(ButtonColour(10 + n, s)));
    painter.end();
    image.setPixel(79, 69, key);
    return image;
}

// A caption button's line gives its first state row; the other three rows lie below it in steps of
// 14.
QStringList NonClientLines() {
    return {"111\tLeft_Edge\t3, 50\t0, 6",  "112\tRight_Edge\t3, 50\t3, 6",
            "113\tTop_Edge\t50, 3\t0, 0",   "114\tBottom_Edge\t50, 3\t0, 3",
            "115\tTop_Left\t3, 3\t6, 6",    "116\tTop_Right\t3, 3\t9, 6",
            "117\tBottom_Left\t3, 3\t6, 9", "118\tBottom_Right\t3, 3\t9, 9",
            "119\tClose\t16, 14\t12, 6",    "120\tMinimize\t16, 14\t28, 6",
            "121\tMaximize\t16, 14\t44, 6", "122\tRestore\t16, 14\t60, 6"};
}

void DoubleClick(QWidget* widget, QPoint pos) {
    const QPointF global = widget->mapToGlobal(QPointF(pos));
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        // For a release, the buttons argument is the state after the event, hence NoButton there
        // while the changed button stays the left one.
        QMouseEvent event(type, QPointF(pos), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

int CountColour(const QImage& image, QRgb colour) {
    int count = 0;
    // Alpha is masked off on both sides, so colours from ButtonColour, which carry none, match
    // opaque pixels.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

Builder::Builder() {
    buttons = ButtonsBitmap(2, 20, 10, kKey);
    panel = QImage(200, 60, QImage::Format_RGB32);
    panel.fill(qRgb(20, 60, 80));
    text = GlyphBitmap();
    sliders = SliderBitmap(6, kKey);
    nonClient = NonClientBitmap(kKey);
    fill = QImage(8, 8, QImage::Format_RGB32);
    fill.fill(qRgb(200, 180, 40));
    glyphLines = GlyphLines();
    nonClientLines = NonClientLines();
}

std::unique_ptr<CJacketInfo> Builder::Load() {
    dir_ = std::make_shared<QTemporaryDir>();
    EXPECT_TRUE(dir_->isValid());
    auto save = [&](const QImage& image, const char* name) {
        // A null image leaves no file behind, but the section below still names it.
        if (!image.isNull()) {
            EXPECT_TRUE(image.save(dir_->filePath(name), "BMP")) << name;
        }
    };
    save(buttons, "Buttons.bmp");
    save(panel, "Panel.bmp");
    save(text, "Text.bmp");
    save(sliders, "Sliders.bmp");
    save(nonClient, "Nc.bmp");
    save(fill, "Fill.bmp");

    QStringList lines{"[Brenlo Jacket Info]", "Name: Test Jacket", ""};
    auto section = [&](const char* header, const char* bitmap, const QStringList& body) {
        lines << header << bitmap << body << "";
    };
    section("[Background Panel]", "Panel.bmp", panelLines);
    section("[Button Controls]", "Buttons.bmp", buttonLines);
    // The info controls share the panel's bitmap, so a null panel affects both sections.
    section("[Info Controls]", "Panel.bmp", infoLines);
    section("[Slider Controls]", "Sliders.bmp", sliderLines);
    section("[Non-Client Areas]", "Nc.bmp", nonClientLines);
    section("[Client-Non-Panel Areas]", "Fill.bmp", {});
    section("[Text Characters]", "Text.bmp", glyphLines);
    QFile file(dir_->filePath("Test.bji"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines.join("\r\n").toLatin1() + "\r\n");
    // Closing writes out the buffered text, which must be on disk before LoadJacket opens the same
    // path.
    file.close();

    auto jacket = std::make_unique<CJacketInfo>();
    QString message;
    jacket->SetMessageSink([&message](const QString& text) { message += text; });
    jacket->SetUseSystemMetrics(useSystemMetrics);
    JacketControlInfo hidden;
    hidden.flags = _NEVER_SHOW_CONTROL;
    const QString loaded = jacket->LoadJacket(&hidden, file.fileName(), QString());
    EXPECT_EQ(loaded.toStdString(), file.fileName().toStdString()) << message.toStdString();
    return jacket;
}

}  // namespace test_jacket
