// The panel's start-up choices on the real dialog: the user's font for the info controls,
// and the second splash picture for the name that asks for it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "jacket/controls/log_font.h"
#include "jacket/controls/skin_static.h"
#include "jacket/splash_wnd.h"
#include "player/command_ids.h"
#include "tests/player/player_test_support.h"

using namespace player_test;

namespace {

class PlayerStartup : public ::testing::Test {
protected:
    void SetUp() override {
        FreshSettings();
        GlyphsAgain();
    }
    void TearDown() override { GlyphsAgain(); }
    // The info controls' font is the whole process's: back to the jacket's glyphs.
    static void GlyphsAgain() {
        CSkinStatic field;
        field.SetTextFont(nullptr, nullptr, nullptr, kTextFontProcessFont);
    }
};

TEST_F(PlayerStartup, theInfoControlsTakeTheUsersFontWhenItIsChosen) {
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPixelSize(13);
    chosen.setBold(true);
    ASSERT_TRUE(WriteFontSetting(settings::kSystemFont.name, chosen));
    WriteSettingInt(settings::kUseSystemFont.name, 1);
    Panel panel;
    CSkinStatic* time = panel.Dialog().Field(IDC_TIME_TEXT);
    ASSERT_NE(time, nullptr);
    EXPECT_FALSE(time->DrawsWithGlyphs());
    const QFont& used = CSkinStatic::GetProcessFont().systemFont;
    EXPECT_EQ(used.family(), chosen.family());
    EXPECT_EQ(used.pixelSize(), 13);
    EXPECT_TRUE(used.bold());
}

TEST_F(PlayerStartup, theJacketsGlyphsStayWithoutTheChoiceOrWithADamagedFontRecord) {
    const QFont chosen(QStringLiteral("DejaVu Serif"));
    ASSERT_TRUE(WriteFontSetting(settings::kSystemFont.name, chosen));
    struct Case {
        const char* what;
        int useSystemFont;
        QByteArray record;  // empty: the record written above
    } cases[] = {
        {"font not chosen", 0, {}},
        {"record too short", 1, QByteArray(12, 'x')},
        {"record too long", 1, QByteArray(kLogFontSize + 4, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlyphsAgain();
        WriteSettingInt(settings::kUseSystemFont.name, c.useSystemFont);
        if (!c.record.isEmpty())
            WriteSettingBinary(settings::kSystemFont.name, c.record.constData(),
                               int(c.record.size()));
        Panel panel;
        CSkinStatic* time = panel.Dialog().Field(IDC_TIME_TEXT);
        ASSERT_NE(time, nullptr);
        EXPECT_TRUE(time->DrawsWithGlyphs());
        EXPECT_TRUE(panel.boxes.shown.empty());
    }
}

// Opens `name` and tells whether a splash window came up on the way, closing it by a
// click as the user does; `alternate` receives its form.
bool SplashWhileOpening(Panel& panel, const QString& name, bool* alternate) {
    bool seen = false;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* splash = qobject_cast<CSplashWnd*>(QApplication::activeModalWidget());
        if (!splash || !splash->isVisible())
            return;
        seen = true;
        *alternate = splash->alternate;
        QTest::mouseClick(splash, Qt::LeftButton);
    });
    look.start();
    panel.Dialog().OpenMedia(name);
    look.stop();
    return seen;
}

TEST_F(PlayerStartup, aNameWithTheSecretPhraseShowsTheSecondSplashFirst) {
    struct Case {
        QString name;
        bool splash;
    } cases[] = {
        {QStringLiteral("/tmp/no such folder/BrenloDVD is Humongous.mpg"), true},
        {QStringLiteral("xBrenloDVD is Humongous"), true},
        // Only after the first character, and with the exact letters.
        {QStringLiteral("BrenloDVD is Humongous.mpg"), false},
        {QStringLiteral("/tmp/no such folder/brenlodvd is humongous.mpg"), false},
        {QStringLiteral("/tmp/no such folder/plain.mpg"), false},
    };
    Panel panel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        bool alternate = false;
        EXPECT_EQ(SplashWhileOpening(panel, c.name, &alternate), c.splash);
        if (c.splash) {
            EXPECT_TRUE(alternate);
        }
        // The name itself is then opened as any other: none of these exists.
        EXPECT_EQ(panel.Dialog().MediaMode(), MEDIA_NONE);
    }
}

}  // namespace
