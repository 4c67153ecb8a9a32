// The settings sheet's host: which pages an opening shows, OK / Cancel / Apply, and
// where the window opens.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include "app/settings/settings_store.h"
#include "settings_ui/sheet/debug_page.h"
#include "settings_ui/sheet/general_page.h"
#include "settings_ui/sheet/property_sheet.h"
#include "settings_ui/sheet/sheet_page.h"
#include "tests/settings_ui/sheet/sheet_test_support.h"
#include "tests/support/test_environment.h"

namespace {

// Opens, reopens and closes the sheet and checks its pages, its buttons and its place on the
// screen. Some tests go through a small panel whose button passes on the Ctrl key and the DVD
// state, and others call Create directly. The page list belongs to one opening: a further press
// can change it while the sheet is open, and closing empties it. The window position is stored on
// closing and read again by the next Create.
QStringList Titles(const CBmdPropertySheet& sheet) {
    QStringList titles;
    for (CSheetPage* page : sheet.Pages()) titles << page->Title();
    return titles;
}

// A stand-in for the player's panel: a Properties button that opens the sheet the way
// the main window does, reading the Ctrl key at the click.
struct PlayerPanel : QWidget {
    PlayerPanel() {
        auto* layout = new QVBoxLayout(this);
        properties = new QPushButton(QStringLiteral("Properties"), this);
        layout->addWidget(properties);
        connect(properties, &QPushButton::clicked, this, [this] {
            // Both values are read at the moment of the click, so a test can change dvdPlaying
            // between two presses.
            sheet.OnPropertiesCommand(QGuiApplication::keyboardModifiers() & Qt::ControlModifier,
                                      dvdPlaying);
        });
        sheet.SetFocusWindow(this);
        show();
        // EXPECT is used because ASSERT returns from the function, which is not allowed in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    }
    // The modifiers travel with the simulated mouse event, which is how keyboardModifiers comes to
    // report Ctrl inside the click handler.
    void Press(Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(properties, Qt::LeftButton, modifiers, properties->rect().center());
    }
    QPushButton* properties = nullptr;
    bool dvdPlaying = false;
    CBmdPropertySheet sheet;
};

class SheetHost : public ::testing::Test {
protected:
    void SetUp() override { test_env::ClearSettings(); }
};

}  // namespace

TEST_F(SheetHost, ctrlAddsTheDebugPageAndAPressWithoutCtrlTakesItAwayWhileTheSheetStaysOpen) {
    PlayerPanel panel;
    panel.Press();
    ASSERT_TRUE(panel.sheet.IsOpen());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel.sheet));
    const QStringList plain{"General Playback Settings", "User Interface",
                            "Preferred DVD Settings"};
    EXPECT_EQ(Titles(panel.sheet), plain);
    EXPECT_EQ(panel.sheet.Tabs()->currentWidget(), panel.sheet.GeneralPage());

    // The sheet is still open from the first press, so this adds the page to the existing window
    // as its fourth tab, index 3.
    panel.Press(Qt::ControlModifier);
    EXPECT_EQ(Titles(panel.sheet), plain + QStringList{"DVD Debug"});
    EXPECT_TRUE(panel.sheet.isVisible());

    // The debug page as the current page, then taken away: the sheet goes on.
    panel.sheet.Tabs()->setCurrentIndex(3);
    // Takes away the very page that is current. Another tab must take its place, as a tab widget
    // without a current page would return null below.
    panel.Press();
    EXPECT_EQ(Titles(panel.sheet), plain);
    EXPECT_TRUE(panel.sheet.IsOpen());
    EXPECT_NE(panel.sheet.Tabs()->currentWidget(), nullptr);

    // A DVD that plays shows its current settings in place of the preferred ones.
    panel.dvdPlaying = true;
    // The third page is exchanged while the sheet stays open, and the number of pages does not
    // change.
    panel.Press();
    EXPECT_EQ(Titles(panel.sheet),
              (QStringList{"General Playback Settings", "User Interface", "Current DVD Settings"}));
    sheettest::Click(panel.sheet.CancelButton());
    EXPECT_FALSE(panel.sheet.IsOpen());
    EXPECT_FALSE(panel.sheet.isVisible());
    EXPECT_TRUE(Titles(panel.sheet).isEmpty());

    // The next Properties press makes the window again.
    panel.dvdPlaying = false;
    panel.Press();
    EXPECT_TRUE(panel.sheet.IsOpen());
    EXPECT_EQ(Titles(panel.sheet), plain);
    sheettest::Click(panel.sheet.OkButton());
}

TEST_F(SheetHost, statusTextsReachTheDebugPageOnlyWhileItIsShown) {
    PlayerPanel panel;
    panel.Press();
    const QString early = QStringLiteral("before the debug page");
    // Returns 1 although no debug page exists yet; the text is accepted and dropped.
    EXPECT_EQ(panel.sheet.OnPlayerStatus(&early), 1);
    panel.Press(Qt::ControlModifier);
    panel.sheet.Tabs()->setCurrentWidget(panel.sheet.DebugPage());
    const QString later = QStringLiteral("while it is shown");
    EXPECT_EQ(panel.sheet.OnPlayerStatus(&later), 1);
    EXPECT_EQ(panel.sheet.OnPlayerStatus(nullptr), 1) << "a refresh without a disc does nothing";
    QStringList texts;
    for (int i = 0; i < panel.sheet.DebugPage()->statusMessages->count(); ++i)
        texts << panel.sheet.DebugPage()->statusMessages->item(i)->text();
    // Only the later text is there: the early one was not kept for the page, and the null status
    // added no line.
    EXPECT_EQ(texts, QStringList{later});
    EXPECT_EQ(panel.sheet.DebugPage()->domain->text(), QStringLiteral("-"));
    panel.sheet.reject();
}

TEST_F(SheetHost, aSecondPressBringsTheOpenSheetToTheFront) {
    PlayerPanel panel;
    panel.Press();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel.sheet));
    // Other tests' windows may share the X server and take the focus at any time: what
    // counts is that the sheet got it after the press.
    bool sheetActivated = false;
    // The sheet also gets the focus when it first opens. Its activation counts only after the
    // panel has had the focus, which ties it to the second press.
    bool panelActivated = false;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &panel.sheet,
                     [&](QWindow* window) {
                         // The signal passes null when no window of the program has the focus, and
                         // windowHandle may be null too; the first test keeps two nulls from
                         // counting as a match.
                         if (window && window == panel.windowHandle())
                             panelActivated = true;
                         if (window && window == panel.sheet.windowHandle() && panelActivated)
                             sheetActivated = true;
                     });
    panel.activateWindow();
    // The panel must really have come to the front first, or the second press would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panelActivated; }, 30000));
    panel.Press();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheetActivated; }, 30000));
    panel.sheet.reject();
}

TEST_F(SheetHost, theSheetOpensWhereItWasClosedPulledBackInsideTheWorkArea) {
    CBmdPropertySheet sheet;
    sheet.Create();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    sheet.move(120, 90);
    // The window system moves windows asynchronously, so the position is polled until it arrives
    // instead of being read once.
    QTRY_COMPARE(sheet.frameGeometry().topLeft(), QPoint(120, 90));
    const QSize size = sheet.frameGeometry().size();
    sheettest::Click(sheet.OkButton());
    // The fallback cannot equal the expected rectangle, so a value that was never stored fails the
    // comparison.
    const SettingRect stored = ReadSettingRect("oPropSheetPositionRect", {-1, -1, 0, 0});
    // The right and bottom edges are stored as left plus width and top plus height: a frame 600
    // wide at 120 gives 720.
    EXPECT_EQ(stored, (SettingRect{120, 90, 120 + size.width(), 90 + size.height()}));

    // The same object is opened again after closing, and it has to read the stored place anew.
    sheet.Create();
    QTRY_COMPARE(sheet.frameGeometry().topLeft(), QPoint(120, 90));
    sheet.reject();

    // Closed far beyond the bottom right: its corner comes back to the work area's.
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    WriteSettingRect("oPropSheetPositionRect",
                     {work.right() + 500, work.bottom() + 400, work.right() + 500 + size.width(),
                      work.bottom() + 400 + size.height()});
    sheet.Create();
    // Written with width and height because QRect::right() is one less than left plus width. A
    // work area 1920 wide at 0 has right() 1919, and a sheet 600 wide must open at 1320.
    QTRY_COMPARE(sheet.frameGeometry().topLeft(),
                 QPoint(work.left() + work.width() - size.width(),
                        work.top() + work.height() - size.height()));
    sheet.reject();

    // Beyond the top left: moved right and down into the work area.
    WriteSettingRect("oPropSheetPositionRect",
                     {-3000, -2000, -3000 + size.width(), -2000 + size.height()});
    sheet.Create();
    // A sheet off the top left is moved to the area's own corner, which need not be 0, 0 when a
    // panel takes up a screen edge.
    QTRY_COMPARE(sheet.frameGeometry().topLeft(), work.topLeft());
    sheet.reject();
}

TEST_F(SheetHost, applyRunsTheShownPagesAndKeepsTheSheetOpen) {
    CBmdPropertySheet sheet;
    sheet.Create();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_FALSE(sheet.ApplyButton()->isEnabled());
    // One changed box is enough to enable Apply, and applying disables it again until the next
    // change.
    sheettest::Click(sheet.GeneralPage()->autoRepeat);
    EXPECT_TRUE(sheet.ApplyButton()->isEnabled());
    sheettest::Click(sheet.ApplyButton());
    EXPECT_TRUE(sheet.IsOpen());
    EXPECT_FALSE(sheet.ApplyButton()->isEnabled());
    EXPECT_EQ(ReadSettingInt("bAutoRepeat", 0), 1);
    // Only the changed value is stored. The window position is missing because the sheet has not
    // been closed.
    EXPECT_EQ(sheettest::StoredNames(), QStringList{"bAutoRepeat"});
    sheettest::Screenshot(&sheet, QStringLiteral("general_page"));
    sheet.reject();
}
