/*
 * Builds the panel's menu from a PanelMenuState, given directly or read from the settings, and
 * checks its texts, order, command numbers, greying and recent-file entries. The tests look
 * entries up in two ways: Texts and Popup go by position, FindCommand by command number. The
 * settings are shared by the tests, so the fixture clears them around each one, and a test writes
 * what it needs before it builds the menu. The tests of CPanelMenu cover loading once, opening at
 * a point and the CommandChosen signal.
 */
#include "player/menus/panel_menu.h"
#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "player/menus/command_ids.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Separators become "-", so one list comparison also pins where they stand.
QStringList Texts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* a : menu.actions())
        texts.append(a->isSeparator() ? QString("-") : a->text());
    return texts;
}

// The index counts separators too. An entry that opens no pop-up gives null, so callers must name
// a position that has one.
QMenu* Popup(const QMenu& menu, int index) {
    return menu.actions().at(index)->menu();
}

class PanelMenu : public ::testing::Test {
protected:
    void SetUp() override { test_env::ClearSettings(); }
    void TearDown() override { test_env::ClearSettings(); }
};

TEST_F(PanelMenu, hasItsPopupsInOrderWithTheDvdPopupAtPositionTwo) {
    const auto menu = BuildPanelMenu({});
    // The enabling tests below reach the DVD pop-up by its position 2, so a new entry in front of
    // it breaks them too.
    EXPECT_EQ(Texts(*menu), (QStringList{"&File", "&View", "&DVD", "&Help", "-", "E&xit\tALT+F4"}));
    EXPECT_EQ(Texts(*Popup(*menu, 0)), (QStringList{"&Open File...\tCTRL+F3", "Play &DVD\tCTRL+D",
                                                    "Play Video&CD\tCTRL+C", "&Close"}));
    EXPECT_EQ(Texts(*Popup(*menu, 1)),
              (QStringList{"&Zoom", "&Toggle View Mode\tCTRL+W", "Toggle &Jacket\tCTRL+J",
                           "&Properties/Settings...\tALT+ENTER"}));
    EXPECT_EQ(Texts(*Popup(*Popup(*menu, 1), 0)),
              (QStringList{"Zoom &50%\tCTRL+5", "Zoom &100%\tCTRL+1", "Zoom &200%\tCTRL+2", "-",
                           "Zoom Full &Window\tCTRL+3", "Zoom Full &Screen\tCTRL+4"}));
    EXPECT_EQ(Texts(*Popup(*menu, 2)),
              (QStringList{"&Root Menu\tCTRL+R", "&Title Menu", "&Audio Menu", "&Subpicture"}));
    EXPECT_EQ(Texts(*Popup(*menu, 3)),
              (QStringList{"&Help Topics\tF1", "&Brenlo on the Web", "&About BrenloDVD Player"}));
    EXPECT_EQ(Texts(*Popup(*Popup(*menu, 3), 1)), (QStringList{"&Home Page", "&DVD Support"}));
}

TEST_F(PanelMenu, everyEntryCarriesItsCommand) {
    // The stream entry is absent by default and has to be switched on here. The 22 numbers then
    // match the 22 command entries: 5 under File, 8 under View with its Zoom pop-up, 4 under DVD,
    // 4 under Help, and Exit.
    const auto menu = BuildPanelMenu({.openStream = true});
    const int commands[] = {32770, 32817, 32803, 32795, 32772, 32790, 32791, 32792,
                            32793, 32794, 32777, 32799, 32773, 32782, 32784, 32786,
                            32816, 32789, 32774, 32775, 16,    32771};
    for (int command : commands) {
        const QAction* action = FindCommand(*menu, command);
        ASSERT_NE(action, nullptr) << command;
        EXPECT_EQ(CommandOf(action), command);
        // The hints are text only: the keys that work are the accelerator table's.
        EXPECT_TRUE(action->shortcut().isEmpty());
    }
    EXPECT_EQ(CommandOf(menu->actions().at(0)), 0);  // a pop-up has no command
}

TEST_F(PanelMenu, openStreamIsOfferedOnlyWithTheStreamSetting) {
    EXPECT_EQ(FindCommand(*BuildPanelMenu(PanelMenuStateFromSettings()), cmd::kOpenStream),
              nullptr);
    WriteSettingInt(settings::kEnableRivulet.name, 1);
    // The menu is kept in a variable because stream points at one of its actions.
    const auto menu = BuildPanelMenu(PanelMenuStateFromSettings());
    const QAction* stream = FindCommand(*menu, cmd::kOpenStream);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->text(), "Open S&tream\tCTRL+T");
    // The cast only fits the element type of the action list. Position 3 is the one Close has when
    // the stream entry is missing.
    EXPECT_EQ(Popup(*menu, 0)->actions().indexOf(const_cast<QAction*>(stream)), 3);
}

TEST_F(PanelMenu, theMenuIsLoadedOnceWithTheStreamSettingOfThatMoment) {
    QWidget owner;
    CPanelMenu panelMenu(&owner);
    EXPECT_FALSE(panelMenu.IsLoaded());
    panelMenu.Load();
    // The setting changes between the two calls: if the second Load built the menu again, the
    // stream entry would appear.
    WriteSettingInt(settings::kEnableRivulet.name, 1);
    panelMenu.Load();
    EXPECT_EQ(FindCommand(*panelMenu.Menu(), cmd::kOpenStream), nullptr);
}

TEST_F(PanelMenu, recentFilesFollowTheFilePopupWhenTheListIsShown) {
    // Slot 3 stays empty. The list ends at the first empty slot, so the file in slot 4 is not
    // listed.
    WriteSettingString(settings::kRecentFile1.name, "/media/one & two.mpg");
    WriteSettingString(settings::kRecentFile2.name, "/media/b.mpg");
    WriteSettingString(settings::kRecentFile4.name, "/media/after-a-gap.mpg");
    // Without bDisplayRecentFileList the menu lists none of them.
    EXPECT_TRUE(RecentFileMenuEntries().isEmpty());
    WriteSettingInt(settings::kDisplayRecentFileList.name, 1);
    EXPECT_EQ(RecentFileMenuEntries(), (QStringList{"/media/one & two.mpg", "/media/b.mpg"}));

    const auto menu = BuildPanelMenu(PanelMenuStateFromSettings());
    // Skips the four fixed File entries. The ampersand in the path is doubled so that the menu
    // shows it; the single one before the digit makes the digit the access key.
    EXPECT_EQ(Texts(*Popup(*menu, 0)).mid(4),
              (QStringList{"-", "&1 /media/one && two.mpg", "&2 /media/b.mpg"}));
    EXPECT_EQ(CommandOf(FindCommand(*menu, 33793)), 33793);

    // Rebuilding replaces the entries; an empty list leaves no separator behind.
    SetRecentFileEntries(*menu, {"/x.mpg"});
    EXPECT_EQ(Texts(*Popup(*menu, 0)).mid(4), (QStringList{"-", "&1 /x.mpg"}));
    SetRecentFileEntries(*menu, {});
    EXPECT_EQ(Texts(*Popup(*menu, 0)).size(), 4);
}

TEST_F(PanelMenu, enablingGreysEntriesAndTheDvdPopupAsAWhole) {
    const auto menu = BuildPanelMenu({});
    PanelMenuState state;
    state.dvdEnabled = false;
    // Zoom 200% lies two levels down, under View and Zoom, so the enabling has to reach nested
    // pop-ups.
    state.disabledCommands = {cmd::kClose, cmd::kZoom200};
    ApplyMenuEnabling(*menu, state);
    EXPECT_FALSE(menu->actions().at(2)->isEnabled());
    EXPECT_FALSE(FindCommand(*menu, cmd::kClose)->isEnabled());
    EXPECT_FALSE(FindCommand(*menu, cmd::kZoom200)->isEnabled());
    EXPECT_TRUE(FindCommand(*menu, cmd::kOpenFile)->isEnabled());

    // The same menu gets a default state: each call must switch entries on as well as off, or
    // greyed ones would stay grey.
    ApplyMenuEnabling(*menu, {});
    EXPECT_TRUE(menu->actions().at(2)->isEnabled());
    EXPECT_TRUE(FindCommand(*menu, cmd::kClose)->isEnabled());
}

TEST_F(PanelMenu, opensAtTheMenuButtonsCentreAndReportsTheChosenCommand) {
    QWidget panel;
    panel.resize(300, 120);
    auto* button = new QPushButton("Menu", &panel);
    button->setGeometry(40, 30, 60, 20);
    panel.show();
    // The global position depends on where the window stands, so the panel must be on the screen
    // before it is computed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    CPanelMenu panelMenu(&panel);
    QSignalSpy chosen(&panelMenu, &CPanelMenu::CommandChosen);
    const QPoint position = PanelMenuPosition(*button);
    // For a 60 by 20 button the integer centre is (59 / 2, 19 / 2), which is (29, 9).
    EXPECT_EQ(position, button->mapToGlobal(QPoint(29, 9)));
    // No Load comes first: Popup loads the menu itself. The false shows up below as the greyed DVD
    // pop-up.
    panelMenu.Popup(position, {cmd::kClose}, false);
    QMenu* menu = panelMenu.Menu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    EXPECT_EQ(QApplication::activePopupWidget(), menu);
    EXPECT_EQ(menu->pos(), position);
    EXPECT_FALSE(menu->actions().at(2)->isEnabled());

    // Triggering the action in code leaves the pop-up open, hence the close at the end.
    FindCommand(*menu, cmd::kToggleJacket)->trigger();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), cmd::kToggleJacket);
    menu->close();
}

}  // namespace
