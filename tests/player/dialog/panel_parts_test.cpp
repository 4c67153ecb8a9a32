/*
 * Drives the player's panel as a real window, with typed keys, mouse clicks and dispatched
 * commands, and checks what reaches the command handlers, the settings, the sound server and the
 * screen. The fixture prepares the environment and the settings before it builds the dialog, then
 * puts recorders in place of message boxes and, where a test asks for it, of command handlers.
 * Tests that open a modal box close it from a timer, because the dispatching call does not return
 * before the box is gone. Results that arrive through the sound server or the window system are
 * waited for, not read at once.
 */
#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "jacket/controls/skin_button.h"
#include "jacket/controls/skin_slider.h"
#include "player/brenlo_dvd_dlg.h"
#include "player/command_ids.h"
#include "player/menus/panel_menu.h"
#include "player/volume/volume_program.h"
#include "tests/player/volume/pulse_server.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace {

// Message boxes that only record what they were asked to show.
class RecordedBoxes : public IMessageBoxes {
public:
    // Answers Ok at once without opening a window, so no modal loop can hold up a test; the
    // requests stay in `shown` in the order they came.
    MessageAnswer ShowMessage(const MessageBoxRequest& request) override {
        shown.push_back(request);
        return MessageAnswer::Ok;
    }
    std::vector<MessageBoxRequest> shown;
};

// Owns one initialised, visible panel per test. PULSE_SERVER and the settings are shared by the
// whole process, so TearDown resets both for the next test.
class PanelParts : public ::testing::Test {
protected:
    void SetUp() override {
        // A sound server of the test's own, so that the panel's mixer disturbs no other test.
        if (PrivateSoundServer::Installed() && sound_.Start())
            qputenv("PULSE_SERVER", sound_.Address().toLocal8Bit());
        else
            qputenv("PULSE_SERVER", "unix:/nonexistent/bmd-no-sound-server");
        // Clearing comes before the two writes, which it would otherwise wipe, and both come
        // before the dialog is built, so it starts out with these values.
        test_env::ClearSettings();
        WriteSettingInt(settings::kDisplayFileTypesWarning.name, 0);
        WriteSettingInt(settings::kDisplayHWWarning.name, 0);
        dialog_ = std::make_unique<CBrenloDVDDlg>(QStringList{});
        // Must precede Initialise, so that a box raised while the panel starts up is recorded too.
        dialog_->SetMessageBoxes(&boxes_);
        dialog_->SetShowSplash(false);
        ASSERT_TRUE(dialog_->Initialise());
        // The tests map widget positions to the screen and grab pictures of it, which needs the
        // window to be really showing.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_->window()));
    }
    void TearDown() override {
        // The dialog goes first, while the sound server and the recorder it points to still exist,
        // and before the settings are cleared, so nothing it writes on closing is left for the
        // next test.
        dialog_.reset();
        test_env::ClearSettings();
        qunsetenv("PULSE_SERVER");
    }

    // Replaces a command's owner with one that records the command.
    void Record(int command) {
        // The handler captures the fixture, which is fine because TearDown destroys the dialog
        // before the fixture's own members go.
        dialog_->SetCommandHandler(command, [this, command] { ran_.append(command); });
    }

    // Sends a press and a release straight to the widget, whatever has the keyboard focus; without
    // `to` they go to the panel itself.
    void Type(int key, Qt::KeyboardModifiers modifiers, QWidget* to = nullptr) {
        QTest::sendKeyEvent(QTest::Click, to ? to : dialog_.get(), Qt::Key(key), QString(),
                            modifiers);
    }

    PrivateSoundServer sound_;
    RecordedBoxes boxes_;
    // Declared after the server and the recorder, so that it is also destroyed before them if
    // TearDown has not already reset it.
    std::unique_ptr<CBrenloDVDDlg> dialog_;
    QList<int> ran_;
};

TEST_F(PanelParts, acceleratorsReachTheirCommandsThroughThePanelsDispatch) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        // Different keys may end in one command: Ctrl+L and Ctrl+O both arrive as
        // IDC_SUBTITLE_TRACK.
        int command;  // as the dispatch hands it to its owner
    } cases[] = {
        {Qt::Key_A, Qt::ControlModifier, IDC_AUDIO_TRACK},
        {Qt::Key_L, Qt::ControlModifier, IDC_SUBTITLE_TRACK},
        {Qt::Key_O, Qt::ControlModifier, IDC_SUBTITLE_TRACK},
        {Qt::Key_M, Qt::ControlModifier, IDC_DVD_ROOT_MENU},
        {Qt::Key_U, Qt::ControlModifier, IDC_DVD_RESUME},
        {Qt::Key_V, Qt::ControlModifier, IDC_VOLUME},
        {Qt::Key_H, Qt::ControlModifier, IDC_HELP},
        {Qt::Key_E, Qt::ControlModifier, IDC_EJECT},
        {Qt::Key_J, Qt::ControlModifier, IDC_TOGGLE_JACKET},
        {Qt::Key_Up, Qt::NoModifier, IDC_DVD_UP},
        {Qt::Key_Down, Qt::NoModifier, IDC_DVD_DOWN},
        {Qt::Key_Left, Qt::NoModifier, IDC_DVD_LEFT},
        {Qt::Key_Right, Qt::NoModifier, IDC_DVD_RIGHT},
        {Qt::Key_Return, Qt::NoModifier, IDC_DVD_SELECT},
        {Qt::Key_Enter, Qt::KeypadModifier, IDC_DVD_SELECT},
        {Qt::Key_Return, Qt::ControlModifier, IDC_DVD_SELECT},
    };
    // The whole table is recorded before the first key is typed, so no key can run its real
    // command, such as ejecting a disc.
    for (const Case& c : cases) Record(c.command);
    // Keys typed on a panel control and on the panel itself.
    QWidget* targets[] = {dialog_.get(), dialog_->Slider(IDC_VOLUME_SLIDER)};
    for (QWidget* target : targets) {
        for (const Case& c : cases) {
            // Emptied for each key, so the comparison with a list of one also catches a key that
            // is dispatched twice or that runs a second command.
            ran_.clear();
            Type(c.key, c.modifiers, target);
            EXPECT_EQ(ran_, QList<int>{c.command})
                << QKeySequence(QKeyCombination(c.modifiers, Qt::Key(c.key)))
                       .toString()
                       .toStdString();
        }
    }
}

TEST_F(PanelParts, escapeKeepsThePanelOpen) {
    Type(Qt::Key_Escape, Qt::NoModifier);
    Type(Qt::Key_Escape, Qt::NoModifier, dialog_->Button(IDC_PLAY));
    // Lets the event loop run, so that a close that was merely posted would take effect before the
    // checks.
    QTest::qWait(50);
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_TRUE(dialog_->window()->isVisible());
}

// BMD_PANEL_SCREENSHOTS=folder keeps pictures of the whole screen to look at.
void Screenshot(const QString& name) {
    const QString folder = qEnvironmentVariable("BMD_PANEL_SCREENSHOTS");
    // Without the variable the function returns before the 200 ms wait, so ordinary runs lose no
    // time.
    if (folder.isEmpty())
        return;
    QTest::qWait(200);
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/" + name);
}

// The panel menu when it is open.
QMenu* OpenMenu() {
    // Polls, since the menu may open only after the triggering event has returned. A popup that is
    // not a QMenu casts to null and the wait goes on; on a timeout the result is null, which
    // callers must check before using it.
    QMenu* menu = nullptr;
    const bool open = QTest::qWaitFor([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr;
    });
    return open ? menu : nullptr;
}

TEST_F(PanelParts, altAloneOpensThePanelMenuAtTheMenuButton) {
    Type(Qt::Key_Alt, Qt::NoModifier);
    QMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().at(0)->text(), "&File");
    EXPECT_EQ(menu->actions().at(2)->text(), "&DVD");
    EXPECT_FALSE(menu->actions().at(2)->isEnabled());  // no disc open
    CSkinButton* button = dialog_->Button(IDC_MENU);
    // The menu's top left corner sits on the centre of the button, in screen coordinates.
    EXPECT_EQ(menu->pos(), button->mapToGlobal(button->rect().center()));
    Screenshot("panel-menu.png");
    // Escape closes the menu; the panel stays.
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_TRUE(dialog_->window()->isVisible());
}

TEST_F(PanelParts, theMenuButtonOpensTheMenuAndAnEntryRunsItsCommand) {
    Record(IDC_TOGGLE_JACKET);
    QTest::mouseClick(dialog_->Button(IDC_MENU), Qt::LeftButton);
    QMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    // Closed has no entry to close while nothing is open.
    EXPECT_FALSE(FindCommand(*menu, ID_CLOSE)->isEnabled());
    EXPECT_EQ(FindCommand(*menu, ID_OPEN_STREAM), nullptr);
    // The entry carries the ID_ command, but the handler is recorded under the IDC_ one, so this
    // also covers the translation between the two.
    FindCommand(*menu, ID_TOGGLE_JACKET)->trigger();
    EXPECT_EQ(ran_, QList<int>{IDC_TOGGLE_JACKET});
    menu->close();
}

bool SoundControlsEnabled(const CBrenloDVDDlg& dialog) {
    return dialog.Slider(IDC_VOLUME_SLIDER)->isEnabled() &&
           dialog.Slider(IDC_BALANCE_SLIDER)->isEnabled() && dialog.Button(IDC_VOLUME)->isEnabled();
}

// Not the negation of SoundControlsEnabled: with only some of the three controls enabled both
// functions return false, so a wait on either ends only when all three have changed.
bool SoundControlsDisabled(const CBrenloDVDDlg& dialog) {
    return !dialog.Slider(IDC_VOLUME_SLIDER)->isEnabled() &&
           !dialog.Slider(IDC_BALANCE_SLIDER)->isEnabled() &&
           !dialog.Button(IDC_VOLUME)->isEnabled();
}

TEST_F(PanelParts, theSoundSlidersFollowChangesMadeElsewhere) {
    if (!PrivateSoundServer::Installed())
        GTEST_SKIP() << "no sound server program installed";
    CSkinSlider* volume = dialog_->Slider(IDC_VOLUME_SLIDER);
    CSkinSlider* balance = dialog_->Slider(IDC_BALANCE_SLIDER);
    EXPECT_TRUE(SoundControlsEnabled(*dialog_));
    EXPECT_EQ(volume->GetRangeMin(), 100);
    EXPECT_EQ(volume->GetRangeMax(), 65535);
    EXPECT_EQ(balance->GetRangeMin(), -10000);

    bool ok = false;
    // The volume slider shows the louder channel, 60000. The left channel at half the right one
    // puts the balance at 5000, on the positive side of a range that starts at -10000.
    sound_.Pactl({"set-sink-volume", "@DEFAULT_SINK@", "30000", "60000"}, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(QTest::qWaitFor([&] { return volume->GetPos() == 60000; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return balance->GetPos() == 5000; }));
}

TEST_F(PanelParts, aClickOnTheVolumeSliderSetsTheServersVolumeKeepingTheBalance) {
    if (!PrivateSoundServer::Installed())
        GTEST_SKIP() << "no sound server program installed";
    CSkinSlider* volume = dialog_->Slider(IDC_VOLUME_SLIDER);
    bool ok = false;
    sound_.Pactl({"set-sink-volume", "@DEFAULT_SINK@", "10000", "20000"}, &ok);
    ASSERT_TRUE(ok);
    // The slider has to take over the server's values before the click; otherwise their late
    // arrival would pass for the effect of the click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return volume->GetPos() == 20000; }));
    // A click beside the thumb pages towards the click, on whichever end the thumb is not.
    const QRect r = volume->rect();
    // One pixel inside the edge, so that the click still lands on the slider.
    const QPoint far = volume->IsVertical() ? QPoint(r.center().x(), r.top() + 1)
                                            : QPoint(r.right() - 1, r.center().y());
    QTest::mouseClick(volume, Qt::LeftButton, {}, far);
    // How far a click pages is not assumed: any new position will do, and the expected channel
    // volumes are worked out from it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return volume->GetPos() != 20000; }));
    const unsigned position = static_cast<unsigned>(volume->GetPos());
    // The left channel started at half the right one and must stay so, rounded to the nearest
    // whole number: position 40001 gives 20000.5 + 0.5, so 20001 on the left and 40001 on the
    // right.
    const QList<unsigned> wanted{static_cast<unsigned>(position * 0.5 + 0.5), position};
    EXPECT_TRUE(QTest::qWaitFor([&] { return sound_.SinkVolumes() == wanted; }))
        << "slider at " << position;
}

TEST_F(PanelParts, theSoundControlsGreyWhileTheServerIsAwayAndComeBackWithIt) {
    if (!PrivateSoundServer::Installed())
        GTEST_SKIP() << "no sound server program installed";
    ASSERT_TRUE(SoundControlsEnabled(*dialog_));
    sound_.Stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return SoundControlsDisabled(*dialog_); }));
    // PULSE_SERVER is not set again, so the panel has to find the restarted server at the address
    // it was given in SetUp.
    ASSERT_TRUE(sound_.Start());
    // Twice the usual wait of qWaitFor, to leave time for reconnecting.
    EXPECT_TRUE(QTest::qWaitFor([&] { return SoundControlsEnabled(*dialog_); }, 10000));
}

// Does without the fixture, whose SetUp would start a sound server wherever one is installed, and
// repeats the rest of its preparation in the same order.
TEST(PanelPartsNoServer, withoutASoundServerTheSoundControlsAreGrey) {
    qputenv("PULSE_SERVER", "unix:/nonexistent/bmd-no-sound-server");
    test_env::ClearSettings();
    WriteSettingInt(settings::kDisplayFileTypesWarning.name, 0);
    WriteSettingInt(settings::kDisplayHWWarning.name, 0);
    RecordedBoxes boxes;
    CBrenloDVDDlg dialog({});
    dialog.SetMessageBoxes(&boxes);
    dialog.SetShowSplash(false);
    ASSERT_TRUE(dialog.Initialise());
    EXPECT_TRUE(SoundControlsDisabled(dialog));
    qunsetenv("PULSE_SERVER");
}

TEST_F(PanelParts, theVolumeButtonNamesTheProgramsItTriedWhenNoneIsInstalled) {
    if (!FindVolumeProgram().isEmpty())
        GTEST_SKIP() << "a volume program is installed; the test would start it";
    QString shown;
    QTimer closer;
    closer.setInterval(20);
    // DispatchCommand blocks in the message box's own event loop, where this timer keeps ticking.
    // It reads the text before accepting the box; if no box ever opens, `shown` stays empty and
    // the check fails.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    closer.start();
    dialog_->DispatchCommand(IDC_VOLUME);
    closer.stop();
    EXPECT_TRUE(shown.contains("pavucontrol")) << shown.toStdString();
}

TEST_F(PanelParts, theAboutCommandShowsTheAboutBoxOverThePanel) {
    QString caption;
    QWidget* parent = nullptr;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // Title and parent are noted while the box is open, because it may no longer exist
            // once DispatchCommand returns.
            caption = box->windowTitle();
            parent = box->parentWidget();
            Screenshot("about.png");
            box->accept();
        }
    });
    closer.start();
    dialog_->DispatchCommand(ID_ABOUT);
    closer.stop();
    EXPECT_EQ(caption, "About BrenloDVD Player");
    EXPECT_EQ(parent, dialog_.get());
}

TEST_F(PanelParts, toggleJacketTwiceReturnsToTheSamePanel) {
    const QSize advanced = dialog_->size();
    const QPoint place = dialog_->pos();
    QWidget* frame = dialog_->window();
    // The background bitmap is one pixel larger than the panel each way: a 500x300 panel goes with
    // a 501x301 bitmap.
    EXPECT_EQ(advanced + QSize(1, 1), dialog_->Jacket().GetBackgroundPanelBitmap().size());

    Type(Qt::Key_J, Qt::ControlModifier);
    const QSize basic = dialog_->size();
    EXPECT_NE(basic, advanced);
    EXPECT_EQ(basic + QSize(1, 1), dialog_->Jacket().GetBackgroundPanelBitmap().size());
    // Toggling swaps the two settings: the jacket just left becomes the alternate, and that is how
    // the second toggle finds its way back.
    EXPECT_EQ(ReadSettingString(settings::kCurrentJacket.name, ""), "[Default Basic Jacket]");
    EXPECT_EQ(ReadSettingString(settings::kAlternateJacket.name, ""), "[Default Advanced Jacket]");
    // The dialog has its new size at once, but the window around it may follow later, so its width
    // is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->width() >= basic.width(); }));
    Screenshot("basic-jacket.png");

    QTest::mouseClick(dialog_->Button(IDC_TOGGLE_JACKET), Qt::LeftButton);
    EXPECT_EQ(dialog_->size(), advanced);
    EXPECT_EQ(dialog_->pos(), place);
    EXPECT_EQ(ReadSettingString(settings::kCurrentJacket.name, ""), "[Default Advanced Jacket]");
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->width() >= advanced.width(); }));
    Screenshot("advanced-jacket.png");
    // A jacket that failed to load would have left a message here, even if the sizes happened to
    // match.
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(PanelParts, aBrokenUserJacketFallsBackWithItsMessage) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile broken(folder.filePath("Broken.bji"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The jacket file itself can be read; what fails is the bitmap it names, which does not exist
    // in the temporary folder.
    broken.write("[Brenlo Jacket Info]\r\nName: Broken\r\n[Background Panel]\r\nNoSuch.bmp\r\n");
    broken.close();
    // Written while the panel is already running, so the toggle below has to read both settings at
    // the time it is used.
    WriteSettingString(settings::kJacketDir.name, folder.path());
    WriteSettingString(settings::kAlternateJacket.name, "Broken.bji");
    const QSize advanced = dialog_->size();

    Type(Qt::Key_J, Qt::ControlModifier);
    // Size and current jacket are those from before the toggle: the failed load leaves the
    // advanced jacket in place.
    EXPECT_EQ(dialog_->size(), advanced);
    EXPECT_EQ(ReadSettingString(settings::kCurrentJacket.name, ""), "[Default Advanced Jacket]");
    // Searched by string id, so other messages recorded before it do not matter.
    const auto fellBack =
        std::find_if(boxes_.shown.begin(), boxes_.shown.end(),
                     [](const MessageBoxRequest& r) { return r.stringId == 747; });
    ASSERT_NE(fellBack, boxes_.shown.end());
    EXPECT_TRUE(fellBack->text.contains(folder.filePath("Broken.bji")))
        << fellBack->text.toStdString();
}

}  // namespace

namespace {

// Stands in for the desktop's browser: records the addresses the player opens.
class UrlRecorder : public QObject {
    Q_OBJECT
public slots:
    // QDesktopServices calls this by its name through the meta-object, so it has to remain a slot
    // taking one QUrl, in a class with Q_OBJECT.
    void Open(const QUrl& url) { opened.append(url); }

public:
    QList<QUrl> opened;
};

}  // namespace

// Help Topics and the Help button open the book's front page; F1 over a control opens
// that control's topic.
TEST_F(PanelParts, helpOpensTheBookAndF1TheTopicOfTheControlUnderThePointer) {
    UrlRecorder browser;
    // Diverts only addresses of the file scheme, so the help pages land in `browser` and no real
    // browser starts.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "Open");
    dialog_->DispatchCommand(ID_HELP_TOPICS);
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_TRUE(browser.opened[0].toLocalFile().endsWith(QStringLiteral("help/index.html")))
        << browser.opened[0].toString().toStdString();
    EXPECT_TRUE(QFileInfo::exists(browser.opened[0].toLocalFile()));
    // No fragment means the front page itself; a control's topic is told apart by the fragment
    // after the page's address.
    EXPECT_TRUE(browser.opened[0].fragment().isEmpty());

    // The pointer is the X server's, shared with tests running beside this one: a few
    // tries, each with the pointer seen over the button first.
    CSkinButton* menu = dialog_->Button(IDC_MENU);
    QString topic;
    for (int attempt = 0; attempt < 3 && topic != QStringLiteral("ctl-1054"); ++attempt) {
        QCursor::setPos(menu->mapToGlobal(menu->rect().center()));
        // When the pointer is not seen over the button within 5 s, the attempt is used up without
        // sending F1, since the topic would be that of whatever lies under the pointer.
        if (!QTest::qWaitFor([&] { return QApplication::widgetAt(QCursor::pos()) == menu; }, 5000))
            continue;
        // Counted anew for each attempt, because earlier ones may already have added an address;
        // F1 must add exactly one.
        const qsizetype before = browser.opened.size();
        // The key goes to the panel, not to the button, so the topic can only come from where the
        // pointer is.
        Type(Qt::Key_F1, Qt::NoModifier);
        ASSERT_EQ(browser.opened.size(), before + 1);
        topic = browser.opened.last().fragment();
    }
    // Back out of the way of the windows of tests beside this one.
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
    EXPECT_EQ(topic, QStringLiteral("ctl-1054"));
    // The handler refers to the local `browser`, so it is removed before that object goes out of
    // scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

#include "panel_parts_test.moc"
