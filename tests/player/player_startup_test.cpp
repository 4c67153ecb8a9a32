// The panel's start-up choices on the real dialog: the user's font for the info controls,
// the second splash picture for the name that asks for it, the web pages' menu entry,
// and a minimised start.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "jacket/controls/log_font.h"
#include "jacket/controls/skin_static.h"
#include "jacket/splash_wnd.h"
#include "player/command_ids.h"
#include "player/url_handler.h"
#include "tests/player/player_test_support.h"

using namespace player_test;

namespace {

// Two kinds of state outlast a single test here, the stored settings and the info controls' font,
// and both are put back before every test. A Panel runs its start-up in its constructor, so a test
// has to write its settings before it makes one.
class PlayerStartup : public ::testing::Test {
protected:
    void SetUp() override {
        FreshSettings();
        GlyphsAgain();
    }
    // The font is reset on the way out too, because tests outside this fixture may run later in
    // the same process and do not reset it themselves.
    void TearDown() override { GlyphsAgain(); }
    // The info controls' font is the whole process's: back to the jacket's glyphs.
    static void GlyphsAgain() {
        // The field is a throwaway: with kTextFontProcessFont the call acts on the shared font,
        // and the null arguments leave no user font in it.
        CSkinStatic field;
        field.SetTextFont(nullptr, nullptr, nullptr, kTextFontProcessFont);
    }
};

TEST_F(PlayerStartup, theInfoControlsTakeTheUsersFontWhenItIsChosen) {
    // QFont::family() returns the name that was asked for, not the font that was matched, so the
    // comparison below tests the stored record and does not depend on what the machine has
    // installed.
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

// A valid record is stored first, so the first case shows that the switch alone keeps the glyphs.
// The other two turn the switch on and spoil the record by its length, once below and once above
// kLogFontSize.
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
    // The order of the cases matters: settings are not cleared between turns, so the case that
    // needs the valid record has to come before those that overwrite it.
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
        // A damaged record is passed over silently, without a message to the user.
        EXPECT_TRUE(panel.boxes.shown.empty());
    }
}

// Opens `name` and tells whether a splash window came up on the way, closing it by a
// click as the user does; `alternate` receives its form.
bool SplashWhileOpening(Panel& panel, const QString& name, bool* alternate) {
    // The timer runs only between start() and stop(), so it can fire only while OpenMedia itself
    // processes events. That is how the click reaches a splash that is up before OpenMedia has
    // returned. `alternate` is written only when a splash was seen, so the caller must give it a
    // starting value.
    bool seen = false;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* splash = qobject_cast<CSplashWnd*>(QApplication::activeModalWidget());
        // The cast gives null both when no modal widget is up and when it is some other dialog. A
        // splash that is not visible yet is left for the next tick, 20 ms later.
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

// The position of the phrase decides: found at index 1, as in the name with a leading x, it brings
// the splash; at index 0 it does not.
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
    // One panel serves all the cases. A message box raised by a failed open is recorded and
    // answered at once, so the loop never waits for a user.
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

// A desktop's folders with a web browser registered for http, or none.
struct DesktopFolders {
    // Builds a small desktop under a temporary folder and describes it in `env`, without touching
    // the process's own environment. HOME lies inside that folder as well, so a lookup that falls
    // back to it does not reach the real user's files.
    explicit DesktopFolders(bool withBrowser) {
        const QString data = root.path() + QStringLiteral("/data");
        QDir().mkpath(data + QStringLiteral("/applications"));
        env.insert(QStringLiteral("HOME"), root.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), root.path() + QStringLiteral("/etc"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.path() + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_DATA_DIRS"), data);
        // Another scheme's handler is there either way.
        Write(data + QStringLiteral("/applications/mail.desktop"), "[Desktop Entry]\n");
        // The cache maps a scheme to a list of desktop file names, each ended by a semicolon. The
        // browser's line is added only together with its desktop file, since a name without the
        // file does not count as a handler.
        QByteArray cache = "[MIME Cache]\nx-scheme-handler/mailto=mail.desktop;\n";
        if (withBrowser) {
            Write(data + QStringLiteral("/applications/web.desktop"), "[Desktop Entry]\n");
            cache += "x-scheme-handler/http=web.desktop;\n";
        }
        Write(data + QStringLiteral("/applications/mimeinfo.cache"), cache);
    }
    // QFile does not create folders, so the parent must exist already; otherwise nothing is
    // written and no error is reported.
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    // Puts the system folders into this process's environment for the panel's start (the
    // user's configuration folder stays: the settings live there, and it holds no list).
    void Apply() const {
        for (const char* name : kSystemFolders)
            qputenv(name, env.value(QString::fromLatin1(name)).toLocal8Bit());
        // BROWSER alone counts as a handler, so one inherited from the developer's shell would
        // make the case without a browser fail.
        qunsetenv("BROWSER");
    }
    // Apply() and the restoring loop in the home page test both walk this list, so a name added
    // here is set and put back alike.
    static constexpr const char* kSystemFolders[] = {"XDG_CONFIG_DIRS", "XDG_DATA_HOME",
                                                     "XDG_DATA_DIRS"};
    // The folder is deleted with this object, so the paths in `env` are good only as long as it
    // lives.
    QTemporaryDir root;
    QProcessEnvironment env;
};

TEST(UrlHandler, aBrowserIsFoundWhereTheDesktopNamesOne) {
    struct Case {
        const char* what;
        const char* file;  // under XDG_DATA_DIRS/applications or XDG_CONFIG_HOME
        QByteArray text;
        bool desktopFileThere;
        bool found;
    } cases[] = {
        {"the cache names it", "data/applications/mimeinfo.cache",
         "[MIME Cache]\nx-scheme-handler/http=b.desktop;\n", true, true},
        {"the user's default", "config/mimeapps.list",
         "[Default Applications]\nx-scheme-handler/http=b.desktop\n", true, true},
        {"named, but its desktop file is gone", "config/mimeapps.list",
         "[Default Applications]\nx-scheme-handler/http=b.desktop\n", false, false},
        {"only removed", "config/mimeapps.list",
         "[Removed Associations]\nx-scheme-handler/http=b.desktop;\n", true, false},
        {"another scheme", "config/mimeapps.list",
         "[Default Applications]\nx-scheme-handler/https=b.desktop\n", true, false},
        {"a name that climbs out", "config/mimeapps.list",
         "[Default Applications]\nx-scheme-handler/http=../b.desktop\n", true, false},
        {"an empty entry", "config/mimeapps.list",
         "[Default Applications]\nx-scheme-handler/http=;\n", true, false},
        {"binary rubbish", "config/mimeapps.list", QByteArray(5000, '\xff'), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from new folders without a browser and writes a single list into them.
        // For the cache case this replaces the file the constructor wrote, as opening with
        // WriteOnly truncates it.
        DesktopFolders folders(false);
        QDir().mkpath(folders.root.path() + QStringLiteral("/config"));
        DesktopFolders::Write(folders.root.path() + QLatin1Char('/') + QLatin1String(c.file),
                              c.text);
        // The desktop file is made apart from the list that names it, so a case can have the entry
        // without the file behind it.
        if (c.desktopFileThere)
            DesktopFolders::Write(
                folders.root.path() + QStringLiteral("/data/applications/b.desktop"),
                "[Desktop Entry]\n");
        EXPECT_EQ(HasUrlHandler(QStringLiteral("http"), folders.env), c.found);
    }
    // BROWSER names a program for every address.
    DesktopFolders none(false);
    // Checked before BROWSER is set, so that the change to true below can come only from that
    // variable.
    EXPECT_FALSE(HasUrlHandler(QStringLiteral("http"), none.env));
    none.env.insert(QStringLiteral("BROWSER"), QStringLiteral("lynx"));
    EXPECT_TRUE(HasUrlHandler(QStringLiteral("http"), none.env));
}

// Unlike HasUrlHandler, the panel is given no environment, so this test has to change the
// process's own and put it back afterwards.
TEST_F(PlayerStartup, theHomePageEntryIsGreyWithoutABrowser) {
    const QProcessEnvironment saved = QProcessEnvironment::systemEnvironment();
    for (const bool browser : {false, true}) {
        SCOPED_TRACE(browser);
        // Declared before the panel, so the folders are still there until the panel is gone.
        DesktopFolders folders(browser);
        folders.Apply();
        Panel panel;
        // This is an EXPECT on purpose of flow: an ASSERT would leave the function here and skip
        // the restoring below.
        EXPECT_EQ(panel.Dialog().IsMenuCommandEnabled(ID_HOME_PAGE), browser);
    }
    // A variable that was not set before is removed again rather than set to an empty text, which
    // is a different state.
    for (const char* name : DesktopFolders::kSystemFolders) {
        if (saved.contains(QString::fromLatin1(name)))
            qputenv(name, saved.value(QString::fromLatin1(name)).toLocal8Bit());
        else
            qunsetenv(name);
    }
    // Apply() only ever removes BROWSER, so there is nothing to undo when it was not set.
    if (saved.contains(QStringLiteral("BROWSER")))
        qputenv("BROWSER", saved.value(QStringLiteral("BROWSER")).toLocal8Bit());
}

TEST_F(PlayerStartup, aMinimisedStartLeavesTheWindowMinimised) {
    for (const bool minimized : {true, false}) {
        SCOPED_TRACE(minimized);
        // The hook runs after the dialog is constructed and before Initialise(), so the choice is
        // in place when start-up runs.
        Panel panel({}, [&](CBrenloDVDDlg& dialog) { dialog.SetStartMinimized(minimized); });
        QWidget* frame = panel.Frame();
        EXPECT_EQ(frame->isMinimized(), minimized);
        // Qt counts a minimised window as visible, so this tells it apart from one that was hidden
        // or never shown.
        EXPECT_TRUE(frame->isVisible());
        // The panel itself is there to come back to.
        if (minimized) {
            frame->showNormal();
            EXPECT_TRUE(PumpUntil([&] { return !frame->isMinimized(); }));
        }
    }
}

}  // namespace
