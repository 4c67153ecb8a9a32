// Renders a jacketed window with a built-in jacket's frame and a control panel of its
// buttons, sliders and text fields, and writes it to skin_showcase_<jacket>.png in the
// build folder (or into the folder BMD_SKIN_SHOWCASE names).

#include <gtest/gtest.h>
#include <QPainter>
#include <QTest>

#include "jacket/controls/skin_button.h"
#include "jacket/controls/skin_slider.h"
#include "jacket/controls/skin_static.h"
#include "jacket/frame/skin_wnd.h"
#include "tests/jacket/controls/test_jacket.h"
#include "tests/support/test_environment.h"

namespace {

// The control panel: the jacket's background panel bitmap with the controls on it.
struct PanelWidget : QWidget {
    explicit PanelWidget(const CJacketInfo& jacket, QWidget* parent)
        : QWidget(parent), panel(jacket.GetBackgroundPanelBitmap()) {
        const JacketControlInfo& size = jacket.GetControl(0);
        setFixedSize(size.cx > 0 ? size.cx : panel.width(), size.cy > 0 ? size.cy : panel.height());
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, panel);
    }
    QImage panel;
};

void RenderShowcase(const char* resource, const char* fileName) {
    CJacketInfo jacket;
    QString message;
    jacket.SetMessageSink([&message](const QString& text) { message += text; });
    JacketControlInfo hidden;
    hidden.flags = _NEVER_SHOW_CONTROL;
    const QString loaded = jacket.LoadJacket(&hidden, QString(), resource);
    ASSERT_EQ(loaded.toStdString(), resource) << message.toStdString();

    CSkinWnd window;
    window.setWindowTitle("BrenloDVD Player");
    window.ApplyJacket(&jacket);
    auto* panel = new PanelWidget(jacket, &window);
    const QRect client = window.ClientRect();
    panel->move(client.topLeft());
    window.resize(panel->width() + window.width() - client.width(),
                  panel->height() + window.height() - client.height() + 40);

    std::vector<CSkinButton*> buttons;
    for (int id = 1; id <= 27; ++id) {
        auto* button = new CSkinButton(panel);
        button->ApplyJacketControl(&jacket, id);
        buttons.push_back(button);
    }
    // Playing a DVD: Pause shows over Play, DVD buttons enabled, Menu disabled.
    for (CSkinButton* button : buttons) button->EnableWindow(true);
    buttons[0]->EnableWindow(false);   // Play
    buttons[5]->EnableWindow(false);   // SlowForward lies under SeekBack
    buttons[6]->EnableWindow(false);   // FastForward under SeekForward
    buttons[7]->EnableWindow(false);   // Rewind
    buttons[23]->EnableWindow(false);  // Menu
    buttons[1]->raise();

    const std::pair<int, const char*> texts[] = {{61, "01:23:45"},
                                                 {62, "["},
                                                 {63, "AUDIO: ENGLISH AC3 5.1 SURROUND"},
                                                 {64, "NO SUBTITLES"},
                                                 {65, "_"},
                                                 {66, "TITLE:1"},
                                                 {67, "CHAPTER:12"},
                                                 {68, "ANGLE:1"},
                                                 {69, "1.0X"},
                                                 {70, "PARENTAL:8"},
                                                 {71, "ELAPSED"},
                                                 {72, "`"},
                                                 {73, "-"}};
    for (const auto& [id, text] : texts) {
        auto* field = new CSkinStatic(panel);
        field->ApplyJacketControl(&jacket, id);
        field->SetText(text);
    }
    for (int id = 91; id <= 93; ++id) {
        auto* slider = new CSkinSlider(panel);
        slider->ApplyJacketControl(&jacket, id);
        slider->EnableWindow(true);
        slider->SetRange(0, 100);
        slider->SetPos(id == 91 ? 35 : id == 92 ? 50 : 80);
    }

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    (void)QTest::qWaitFor([&] { return window.isActiveWindow(); }, 2000);
    const QImage shot = window.grab().toImage();
    const QString folder = qEnvironmentVariableIsSet("BMD_SKIN_SHOWCASE")
                               ? qEnvironmentVariable("BMD_SKIN_SHOWCASE")
                               : test_env::BinaryDir();
    const QString path = folder + "/" + fileName;
    EXPECT_TRUE(shot.save(path, "PNG")) << path.toStdString();

    // Without the desktop's sizes the built-in jackets have 3-pixel frames and an
    // 18-pixel caption.
    EXPECT_EQ(window.ClientRect(), window.rect().adjusted(3, 21, -3, -3));
    // The frame's corner is the jacket's Top_Left piece, stretched.
    const JacketControlInfo& corner = jacket.GetControl(115);
    const QImage& nc = jacket.GetNonClientBitmap();
    EXPECT_EQ(shot.pixel(0, 0) & 0xFFFFFF, nc.pixel(corner.bitmapX, corner.bitmapY) & 0xFFFFFF);
    // The client area below the panel is the fill pattern.
    const QImage& fill = jacket.GetFillBitmap();
    const QPoint below(client.left(), client.top() + panel->height() + 1);
    const int fx = (below.x() - client.left()) % fill.width();
    const int fy = (below.y() - client.top()) % fill.height();
    EXPECT_EQ(shot.pixel(below) & 0xFFFFFF, fill.pixel(fx, fy) & 0xFFFFFF);
}

}  // namespace

TEST(SkinShowcase, aWindowWithTheAdvancedJacketsFrameAndControls) {
    RenderShowcase(kAdvancedJacketResource, "skin_showcase_advanced.png");
}

TEST(SkinShowcase, aWindowWithTheBasicJacketsFrameAndControls) {
    RenderShowcase(kBasicJacketResource, "skin_showcase_basic.png");
}
