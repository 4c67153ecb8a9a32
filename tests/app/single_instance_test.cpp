#include "app/single_instance.h"
#include "app/settings/settings_store.h"
#include "player/brenlo_dvd_dlg.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <memory>

namespace {

std::unique_ptr<QProcess> StartPlayer(const QStringList& arguments) {
    auto player = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    player->setProcessEnvironment(env);
    player->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    player->start(test_env::PlayerExecutable(), arguments);
    EXPECT_TRUE(player->waitForStarted(10000));
    return player;
}

// True when `player` is still running after `ms` milliseconds.
bool StillRunningAfter(QProcess& player, int ms) {
    return !player.waitForFinished(ms) && player.state() == QProcess::Running;
}

void Stop(QProcess& player) {
    player.kill();
    player.waitForFinished(10000);
}

// Answers every message box with OK, showing nothing.
class QuietBoxes final : public IMessageBoxes {
public:
    MessageAnswer ShowMessage(const MessageBoxRequest&) override { return MessageAnswer::Ok; }
};

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override { test_env::ClearSettings(); }
};

TEST_F(SingleInstance, aSecondProcessHandsItsArgumentsOverWholeAndEnds) {
    CSingleInstance first(QStringLiteral("brenlodvd"));
    ASSERT_TRUE(first.Claim());
    QSignalSpy received(&first, &CSingleInstance::handOverReceived);

    auto second =
        StartPlayer({QStringLiteral("/films/My Holiday 2026.mpg"), QStringLiteral("b.vob")});
    ASSERT_TRUE(received.wait(15000));
    EXPECT_EQ(received.front().front().toStringList(),
              (QStringList{QStringLiteral("/films/My Holiday 2026.mpg"), QStringLiteral("b.vob")}));
    ASSERT_TRUE(second->waitForFinished(15000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
}

TEST_F(SingleInstance, theDialogOpensAHandedOverNameAsOneEntryAndComesToTheFront) {
    WriteSettingInt("bDisplayFileTypesWarning", 0);
    WriteSettingInt("bDisplayHWWarning", 0);
    QuietBoxes boxes;
    CBrenloDVDDlg dialog({QStringLiteral("/films/first.mpg"), QStringLiteral("/films/second.mpg")});
    dialog.SetMessageBoxes(&boxes);
    dialog.SetShowSplash(false);
    ASSERT_TRUE(dialog.Initialise());
    QWidget* window = dialog.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_NE(dialog.ControlUnit(), nullptr);
    EXPECT_EQ(
        dialog.ControlUnit()->GetPlayList(),
        (QStringList{QStringLiteral("/films/first.mpg"), QStringLiteral("/films/second.mpg")}));

    window->showMinimized();
    QTest::qWait(200);
    dialog.OnPlayerOpen({QStringLiteral("/films/with blanks in it.vob")});
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(dialog.ControlUnit()->GetPlayList(),
              QStringList{QStringLiteral("/films/with blanks in it.vob")});
    EXPECT_EQ(dialog.ControlUnit()->GetPlayListIndex(), 0);

    // An empty hand-over only brings the window forward.
    dialog.OnPlayerOpen({});
    EXPECT_EQ(dialog.ControlUnit()->GetPlayList(),
              QStringList{QStringLiteral("/films/with blanks in it.vob")});
}

TEST_F(SingleInstance, twoStartedAtOnceEndAsOneAndACrashedOneDoesNotBlockTheNext) {
    auto a = StartPlayer({QStringLiteral("a.mpg")});
    auto b = StartPlayer({QStringLiteral("b.mpg")});
    // One of them hands over and ends; the other keeps running.
    QElapsedTimer waited;
    waited.start();
    while (a->state() == QProcess::Running && b->state() == QProcess::Running &&
           waited.elapsed() < 20000)
        QTest::qWait(50);
    const bool aRuns = a->state() == QProcess::Running;
    const bool bRuns = b->state() == QProcess::Running;
    ASSERT_NE(aRuns, bRuns) << "exactly one instance must be left";
    QProcess& survivor = aRuns ? *a : *b;
    QProcess& ended = aRuns ? *b : *a;
    EXPECT_EQ(ended.exitCode(), 0);
    EXPECT_TRUE(StillRunningAfter(survivor, 1000));

    // A crash leaves its socket behind; the next start still becomes the first.
    ::kill(pid_t(survivor.processId()), SIGKILL);
    survivor.waitForFinished(10000);
    auto next = StartPlayer({});
    EXPECT_TRUE(StillRunningAfter(*next, 1500));
    auto handingOver = StartPlayer({QStringLiteral("c.mpg")});
    EXPECT_TRUE(handingOver->waitForFinished(15000));
    EXPECT_TRUE(next->state() == QProcess::Running);
    Stop(*next);
}

TEST_F(SingleInstance, multipleInstancesRunSideBySideWhenAllowed) {
    WriteSettingInt("bAllowMultiInstance", 1);
    auto a = StartPlayer({QStringLiteral("a.mpg")});
    ASSERT_TRUE(StillRunningAfter(*a, 1000));
    auto b = StartPlayer({QStringLiteral("b.mpg")});
    EXPECT_TRUE(StillRunningAfter(*b, 1500));
    EXPECT_EQ(a->state(), QProcess::Running);
    Stop(*a);
    Stop(*b);
}

}  // namespace
