// Runs with QT_SCALE_FACTOR=2: a screen of device pixel ratio 2.
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "jacket/controls/skin_button.h"
#include "tests/jacket/controls/test_jacket.h"

using namespace test_jacket;

namespace {

constexpr QRgb kDark = 0x203040;
constexpr QRgb kLight = 0xE0D0A0;

// One 20 x 10 button in a checker of single pixels, its left quarter transparent in
// every state: a scaled picture that blends neighbours, or a mask that is not scaled
// with it, shows at once.
QImage CheckerButton() {
    QImage image(21, 41, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, x < 5 ? kKey : (((x + y) % 2) ? kDark : kLight));
    image.setPixel(20, 40, kKey);
    return image;
}

}  // namespace

TEST(HighDpi, jacketPixelsBecomeWholeBlocksAndTheShapeScalesWithThem) {
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
    Builder builder;
    builder.buttons = CheckerButton();
    builder.buttonLines = {"1\tPlay\t20, 10\t0, 0\t10, 10\t0"};
    auto jacket = builder.Load();
    QWidget panel;
    panel.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x00FF00));
    panel.setPalette(palette);
    panel.resize(60, 40);
    auto* button = new CSkinButton(&panel);
    button->ApplyJacketControl(jacket.get(), 1);
    button->EnableWindow(true);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QTest::mouseMove(panel.windowHandle(), QPoint(59, 39));
    QTest::qWait(50);

    // The panel as drawn for the screen, in device pixels. (Not read back from the X
    // server: other tests' windows on the same display may lie over this one.)
    const QImage shown = panel.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(120, 80));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            const QRgb expected =
                x < 5 ? 0xFF00FF00 : (0xFF000000 | (((x + y) % 2) ? kDark : kLight));
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    ASSERT_EQ(shown.pixel(2 * (10 + x) + dx, 2 * (10 + y) + dy) | 0xFF000000,
                              expected)
                        << "jacket pixel " << x << "," << y << " device +" << dx << "," << dy;
        }
    }

    // A click on the transparent quarter is not the button's; one on its picture is.
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::mouseClick(panel.windowHandle(), Qt::LeftButton, {}, QPoint(10 + 2, 15));
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(panel.windowHandle(), Qt::LeftButton, {}, QPoint(10 + 12, 15));
    EXPECT_EQ(clicked.count(), 1);
}
