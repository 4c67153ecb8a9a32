/*
 * Checks how several starts of the player end up as one, with real player processes started
 * against each other or against a claim made in this process. The first instance holds a lock and
 * serves a local socket; a later start sends its file names there and ends with 0, or prints the
 * reason and ends with another code. A claim made here receives a hand-over only while this
 * process runs its event loop, so some tests spin it with Qt's waits and others block it. The
 * squatter tests add a server or client run by a second user.
 */
#include "app/single_instance.h"
#include "app/settings/settings_store.h"
#include "player/brenlo_dvd_dlg.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The error output is forwarded, so the player's messages appear in the test log. The QProcess
// destructor kills a process still running, so a test that stops early leaves no player behind.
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
    // waitForFinished also returns false for a process that has already ended, so the state is
    // checked as well.
    return !player.waitForFinished(ms) && player.state() == QProcess::Running;
}

void Stop(QProcess& player) {
    // kill only sends the signal; the wait keeps whatever starts next from meeting a player that
    // is still on its way out.
    player.kill();
    player.waitForFinished(10000);
}

// Runs the player with `arguments` to its end; its standard error and exit status.
struct Ended {
    bool finished = false;
    // Also -1 after a crash or a kill at the timeout. As -1 passes a check for "not 0" too, tests
    // look at `finished` first.
    int exitCode = -1;
    QString stderrText;
};
Ended RunPlayer(const QStringList& arguments, const QProcessEnvironment& extra = {}) {
    QProcess player;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(extra);
    player.setProcessEnvironment(env);
    player.start(test_env::PlayerExecutable(), arguments);
    Ended ended;
    ended.finished = player.waitForFinished(30000);
    if (!ended.finished)
        Stop(player);
    ended.exitCode = player.exitStatus() == QProcess::NormalExit ? player.exitCode() : -1;
    ended.stderrText = QString::fromLocal8Bit(player.readAllStandardError());
    return ended;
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
    // Runs the event loop of this process, without which `first` could not take the connection.
    ASSERT_TRUE(received.wait(15000));
    // The first front() picks the first signal, the second its first argument, the list. A name
    // with blanks stays one entry.
    EXPECT_EQ(received.front().front().toStringList(),
              (QStringList{QStringLiteral("/films/My Holiday 2026.mpg"), QStringLiteral("b.vob")}));
    ASSERT_TRUE(second->waitForFinished(15000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
}

TEST_F(SingleInstance, theDialogOpensAHandedOverNameAsOneEntryAndComesToTheFront) {
    WriteSettingInt("bDisplayFileTypesWarning", 0);
    WriteSettingInt("bDisplayHWWarning", 0);
    // Declared before the dialog and so destroyed after it, as the dialog is given a pointer to
    // it.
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
    // Minimising takes effect through the event loop. Without this wait, the check after
    // OnPlayerOpen could pass on a window that was not yet minimised.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMinimized(); }, 10000));
    dialog.OnPlayerOpen({QStringLiteral("/films/with blanks in it.vob")});
    EXPECT_FALSE(window->isMinimized());
    // The handed-over list replaces the two earlier entries, and a name with three blanks is not
    // split.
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
    // Polls for up to 20 seconds until either ends; qWait runs the event loop, through which
    // QProcess learns of a process's end.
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
    // SIGKILL gives the player no chance to clean up; the wait lets it be gone before the next
    // start.
    survivor.waitForFinished(10000);
    auto next = StartPlayer({});
    EXPECT_TRUE(StillRunningAfter(*next, 1500));
    // Being alive does not prove that `next` became the first instance. Taking a hand-over does,
    // and that is what lets this further start end.
    auto handingOver = StartPlayer({QStringLiteral("c.mpg")});
    EXPECT_TRUE(handingOver->waitForFinished(15000));
    EXPECT_TRUE(next->state() == QProcess::Running);
    Stop(*next);
}

// A first instance that holds the lock but does not answer (stopped, or busy: this test
// runs no event loop while the second waits): the second says so and fails.
TEST_F(SingleInstance, aFirstInstanceThatDoesNotAnswerIsReportedAndTheSecondFails) {
    CSingleInstance first(QStringLiteral("brenlodvd"));
    ASSERT_TRUE(first.Claim());
    const Ended second = RunPlayer({QStringLiteral("other.mpg")});
    ASSERT_TRUE(second.finished);
    EXPECT_NE(second.exitCode, 0);
    EXPECT_TRUE(second.stderrText.contains(QStringLiteral("\"other.mpg\" could not be handed")))
        << second.stderrText.toStdString();
    EXPECT_TRUE(second.stderrText.contains(QStringLiteral("does not answer")))
        << second.stderrText.toStdString();
}

TEST_F(SingleInstance, aFolderAtTheSocketsPathIsReportedByLaterStarts) {
    CSingleInstance probe(QStringLiteral("brenlodvd"));
    ASSERT_TRUE(QDir().mkpath(probe.ServerName()));
    {
        CSingleInstance first(QStringLiteral("brenlodvd"));
        // The claim succeeds although no socket can be served at this path, and LastFailure keeps
        // the reason.
        ASSERT_TRUE(first.Claim());
        EXPECT_EQ(first.LastFailure(), CSingleInstance::Failure::kNotASocket);
        const Ended second = RunPlayer({QStringLiteral("other.mpg")});
        ASSERT_TRUE(second.finished);
        EXPECT_NE(second.exitCode, 0);
        EXPECT_TRUE(second.stderrText.contains(probe.ServerName() +
                                               QStringLiteral(" is not the player's socket")))
            << second.stderrText.toStdString();
    }
    // Removed after `first` is gone, so that later tests find the path free for a socket.
    QDir().rmdir(probe.ServerName());
}

// Another local user who prepares the instance folder, its lock and its socket first
// must never receive this user's file names. Needs a second user id: as root, the
// squatter runs as "nobody".
class SingleInstanceSquatter : public SingleInstance {
protected:
    void SetUp() override {
        SingleInstance::SetUp();
        if (::getuid() != 0)
            GTEST_SKIP() << "a squatter needs a second user id: run as root to test this";
        // Runs `true` as a trial: any result but 0 means that switching to nobody does not work
        // here.
        if (QProcess::execute(QStringLiteral("setpriv"),
                              {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                               QStringLiteral("--clear-groups"), QStringLiteral("true")}) != 0)
            GTEST_SKIP() << "cannot run a process as nobody";
        // QTemporaryDir makes a folder for its owner only. Mode 01777 below lets nobody create
        // entries in it, while the sticky bit keeps ordinary users from removing each other's.
        ASSERT_TRUE(shared_.isValid());
        ::chmod(QFile::encodeName(shared_.path()).constData(), 01777);
    }
    void TearDown() override {
        if (squatter_) {
            squatter_->kill();
            squatter_->waitForFinished(5000);
        }
    }

    // Starts a server as nobody at `socket` (its folder made by nobody when missing)
    // that writes whatever a client sends into `socket`.received.
    void StartSquatter(const QString& socket) {
        squatter_ = std::make_unique<QProcess>();
        // setpriv runs python in its own place (no child left behind when it is killed).
        squatter_->start(QStringLiteral("setpriv"),
                         {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                          QStringLiteral("--clear-groups"), QStringLiteral("/usr/bin/python3"),
                          QStringLiteral("-c"), QString::fromLatin1(kSquatter), socket});
        ASSERT_TRUE(squatter_->waitForStarted(10000));
        // The script creates this file after listen(), so a client started from here on can
        // connect. A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(socket + ".ready"); }, 20000));
    }
    // Empty means that no connection was recorded: a client that connects and closes without
    // sending leaves "(connected)".
    QByteArray Received(const QString& socket) const {
        QFile file(socket + QStringLiteral(".received"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Takes the socket's path as its argument, makes the folder and a lock file in advance, and
    // opens the socket to every user. Each connection is read once, recorded and closed.
    static constexpr const char* kSquatter = R"py(
import os, socket, sys
path = sys.argv[1]
os.makedirs(os.path.dirname(path), mode=0o700, exist_ok=True)
open(path + ".lock", "a").close()
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
os.chmod(path, 0o777)
server.listen(4)
open(path + ".ready", "w").close()
while True:
    client, _ = server.accept()
    data = client.recv(65536)
    with open(path + ".received", "ab") as f:
        f.write(data or b"(connected)")
    client.close()
)py";

    QTemporaryDir shared_;
    std::unique_ptr<QProcess> squatter_;
};

TEST_F(SingleInstanceSquatter, aFolderPreparedByAnotherUserIsRefusedAndNothingIsSent) {
    // No runtime folder of the user's own: the folder would be made below the shared
    // temporary folder, where the squatter was first.
    const QString squatted = shared_.path() + QStringLiteral("/brenlodvd-0/brenlodvd-0");
    StartSquatter(squatted);
    QProcessEnvironment env;
    env.insert(QStringLiteral("TMPDIR"), shared_.path());
    // Replaces any inherited runtime folder with the one nobody made, since RunPlayer inserts
    // these values over the system's environment.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), shared_.path() + QStringLiteral("/brenlodvd-0"));
    const Ended second = RunPlayer({QStringLiteral("/home/me/secret film.mpg")}, env);
    ASSERT_TRUE(second.finished);
    EXPECT_NE(second.exitCode, 0);
    EXPECT_TRUE(second.stderrText.contains(QStringLiteral("is not a private folder")))
        << second.stderrText.toStdString();
    EXPECT_EQ(Received(squatted), QByteArray());
}

TEST_F(SingleInstanceSquatter, aSocketServedByAnotherUserGetsNothing) {
    // The user's own private folder, with the lock held, but the socket is another
    // user's (moved in: a socket keeps its server when renamed).
    CSingleInstance first(QStringLiteral("brenlodvd"));
    ASSERT_TRUE(first.Claim());
    const QString elsewhere = shared_.path() + QStringLiteral("/nobody/sock");
    StartSquatter(elsewhere);
    QFile::remove(first.ServerName());
    ASSERT_EQ(::rename(QFile::encodeName(elsewhere).constData(),
                       QFile::encodeName(first.ServerName()).constData()),
              0);
    const Ended second = RunPlayer({QStringLiteral("/home/me/secret film.mpg")});
    ASSERT_TRUE(second.finished);
    EXPECT_NE(second.exitCode, 0);
    EXPECT_TRUE(second.stderrText.contains(QStringLiteral("is served by another user")))
        << second.stderrText.toStdString();
    // A connection by itself is accepted here and may be recorded as "(connected)"; only the file
    // name must not arrive. The script still records under the old path, as the rename moved only
    // the socket.
    EXPECT_FALSE(Received(elsewhere).contains("secret")) << Received(elsewhere).toStdString();
}

TEST_F(SingleInstanceSquatter, theFirstInstanceTakesNothingFromAnotherUser) {
    CSingleInstance first(QStringLiteral("brenlodvd"));
    ASSERT_TRUE(first.Claim());
    QSignalSpy received(&first, &CSingleInstance::handOverReceived);
    // Let the other user reach the socket, as a mistaken mode would.
    const QString folder = QFileInfo(first.ServerName()).absolutePath();
    // Earlier modes of the folders changed below, for putting them back at the end; 07777 keeps
    // the permission bits without the file type.
    std::vector<std::pair<QByteArray, mode_t>> opened;
    // Walks from the socket's folder up to the temporary folder or the root. 0711 lets others pass
    // through a folder without listing it.
    for (QDir up(folder); up.path() != QDir::tempPath() && !up.isRoot(); up.cdUp()) {
        struct stat entry {};
        const QByteArray path = QFile::encodeName(up.path());
        if (::stat(path.constData(), &entry) == 0 && ::chmod(path.constData(), 0711) == 0)
            opened.push_back({path, entry.st_mode & 07777});
    }
    ::chmod(QFile::encodeName(first.ServerName()).constData(), 0777);
    // A well-formed hand-over, sent by the other user.
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out << QStringList{QStringLiteral("planted.mpg")};
    }
    // Length first, then the body: a list count and a string length of 4 bytes each plus 11 UTF-16
    // characters make 30 bytes, so QDataStream writes the length as 00 00 00 1e.
    QByteArray frame;
    {
        QDataStream out(&frame, QIODevice::WriteOnly);
        out << quint32(body.size());
    }
    frame += body;
    const QString framePath = shared_.path() + QStringLiteral("/frame");
    {
        QFile f(framePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(frame);
    }
    ::chmod(QFile::encodeName(framePath).constData(), 0644);
    QProcess client;
    client.start(
        QStringLiteral("setpriv"),
        {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
         QStringLiteral("--clear-groups"), QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"),
         QStringLiteral("import socket, sys\n"
                        "s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)\n"
                        "s.connect(sys.argv[1])\n"
                        "s.sendall(open(sys.argv[2], 'rb').read())\n"
                        "print('sent', flush=True)\n"
                        "s.recv(1)\n"),
         first.ServerName(), framePath});
    // Waits with the event loop running, as `first` serves from this process. After printing
    // "sent" the client blocks in recv until the connection is closed, so its end below shows that
    // it was let go without an answer being needed.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return client.state() == QProcess::NotRunning || client.canReadLine(); }, 20000));
    // Without this check, a client that never got through would make the test pass for the wrong
    // reason.
    ASSERT_TRUE(client.readLine().startsWith("sent")) << "the other user could not connect";
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, 20000));
    QTest::qWait(100);
    EXPECT_EQ(received.count(), 0);
    for (const auto& [path, mode] : opened) ::chmod(path.constData(), mode);
}

TEST_F(SingleInstance, multipleInstancesRunSideBySideWhenAllowed) {
    WriteSettingInt("bAllowMultiInstance", 1);
    auto a = StartPlayer({QStringLiteral("a.mpg")});
    // The first has to be up before the second starts, so that there is an instance it could hand
    // over to.
    ASSERT_TRUE(StillRunningAfter(*a, 1000));
    auto b = StartPlayer({QStringLiteral("b.mpg")});
    EXPECT_TRUE(StillRunningAfter(*b, 1500));
    EXPECT_EQ(a->state(), QProcess::Running);
    Stop(*a);
    Stop(*b);
}

}  // namespace
