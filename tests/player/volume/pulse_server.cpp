/*
 * Runs a PulseAudio daemon as a child process whose socket, runtime and state directories lie in
 * one temporary directory, apart from those of the user's session. Start launches it and polls
 * with pactl until it answers, and Stop ends it. Both can be repeated on one object, because the
 * directory, and with it the address, outlives the process. The volume reading goes through the
 * same pactl helper and is parsed from its text.
 */
#include "tests/player/volume/pulse_server.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

PrivateSoundServer::PrivateSoundServer() = default;

PrivateSoundServer::~PrivateSoundServer() {
    Stop();
}

bool PrivateSoundServer::Installed() {
    return !QStandardPaths::findExecutable("pulseaudio").isEmpty() &&
           !QStandardPaths::findExecutable("pactl").isEmpty();
}

QString PrivateSoundServer::Address() const {
    return "unix:" + dir_.filePath("native");
}

bool PrivateSoundServer::Start() {
    Stop();
    server_ = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PULSE_RUNTIME_PATH", dir_.filePath("runtime"));
    env.insert("PULSE_STATE_PATH", dir_.filePath("state"));
    // The daemon must not inherit the address of another server from the test's environment.
    env.remove("PULSE_SERVER");
    server_->setProcessEnvironment(env);
    server_->setStandardErrorFile(QProcess::nullDevice());
    server_->start(
        "pulseaudio",
        {"--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "-n", "--use-pid-file=no",
         "--load=module-null-sink sink_name=bmd_volume_test",
         "--load=module-native-protocol-unix auth-anonymous=1 socket=" + dir_.filePath("native")});
    if (!server_->waitForStarted(10000))
        return false;
    // A started process need not accept clients yet, so pactl info is repeated with pauses of 50
    // ms. The deadline is looked at between attempts only, so a slow last pactl can run past the
    // 20 seconds.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        bool ok = false;
        Pactl({"info"}, &ok);
        if (ok)
            return true;
        if (server_->state() == QProcess::NotRunning)
            return false;
        QThread::msleep(50);
    }
    return false;
}

void PrivateSoundServer::Stop() {
    if (!server_)
        return;
    server_->terminate();
    if (!server_->waitForFinished(10000)) {
        server_->kill();
        server_->waitForFinished(10000);
    }
    server_.reset();
}

QString PrivateSoundServer::Pactl(const QStringList& arguments, bool* ok) const {
    QProcess pactl;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PULSE_SERVER", Address());
    pactl.setProcessEnvironment(env);
    pactl.start("pactl", arguments);
    const bool finished = pactl.waitForFinished(10000);
    const bool success =
        finished && pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
    if (ok)
        *ok = success;
    return success ? QString::fromLocal8Bit(pactl.readAllStandardOutput()) : QString();
}

QList<unsigned> PrivateSoundServer::SinkVolumes() const {
    // "Volume: front-left: 30000 /  46% / -20.31 dB,   front-right: 60000 / ..."
    const QString text = Pactl({"get-sink-volume", "@DEFAULT_SINK@"});
    QList<unsigned> volumes;
    // The slash after the digits selects the raw value: "front-left: 30000 /" gives 30000, while
    // the percentage and the dB figure do not match.
    static const QRegularExpression channel(R"(([a-z-]+):\s+(\d+)\s+/)");
    auto it = channel.globalMatch(text.section('\n', 0, 0));
    while (it.hasNext()) volumes.append(it.next().captured(2).toUInt());
    return volumes;
}
