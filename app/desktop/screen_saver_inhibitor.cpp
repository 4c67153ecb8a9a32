/*
 * Keeps the screen saver away while a video plays, by a D-Bus inhibition when the session offers
 * one and otherwise by a timer that keeps resetting the idle time. SetVideoPlaying drives
 * everything: it starts an asynchronous request or undoes the last one. The reply arrives later on
 * the event loop, so each request carries a generation number that tells whether its answer still
 * counts.
 */
#include "app/desktop/screen_saver.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

// Has to stay below the screen saver's idle timeout, or the saver would start between two resets.
constexpr int kFallbackIntervalMs = 30 * 1000;
// D-Bus calls made from the user-interface thread never wait longer than this.
constexpr int kCallTimeoutMs = 1000;

QDBusMessage ScreenSaverCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                          QStringLiteral("/org/freedesktop/ScreenSaver"),
                                          QStringLiteral("org.freedesktop.ScreenSaver"), method);
}

}  // namespace

CScreenSaverInhibitor::CScreenSaverInhibitor(IScreenSaverParameters& fallback, QObject* parent)
    : QObject(parent), fallback_(fallback) {
    fallbackTimer_.setInterval(kFallbackIntervalMs);
    connect(&fallbackTimer_, &QTimer::timeout, this, [this] { fallback_.Reset(); });
}

CScreenSaverInhibitor::~CScreenSaverInhibitor() {
    ReleaseInhibit();
}

void CScreenSaverInhibitor::SetVideoPlaying(bool playing) {
    if (playing == playing_)
        return;
    playing_ = playing;
    // Outdates every request still under way. After play, stop, play the counter is 3, so the
    // reply to request 1 is recognised as stale although playing_ is true again.
    ++generation_;
    if (playing)
        RequestInhibit();
    else
        ReleaseInhibit();
    emit inhibitionChanged();
}

void CScreenSaverInhibitor::RequestInhibit() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        fallbackTimer_.start();
        return;
    }
    QDBusMessage call = ScreenSaverCall(QStringLiteral("Inhibit"));
    call << QStringLiteral("BrenloDVD Player") << QStringLiteral("Playing a video");
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kCallTimeoutMs), this);
    const uint64_t generation = generation_;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        QDBusPendingReply<uint32_t> reply = *watcher;
        if (reply.isError()) {
            // No screen-saver service (or it did not answer): keep the screen
            // saver away by counting as activity.
            if (generation == generation_ && playing_)
                fallbackTimer_.start();
            return;
        }
        const uint32_t cookie = reply.value();
        // A stale inhibition is handed back at once. Storing its cookie would let the newer
        // request's cookie overwrite it, and the first inhibition could then no longer be
        // released.
        if (generation != generation_ || !playing_) {
            // Playback stopped while the call was under way.
            QDBusMessage release = ScreenSaverCall(QStringLiteral("UnInhibit"));
            release << cookie;
            QDBusConnection::sessionBus().asyncCall(release, kCallTimeoutMs);
            return;
        }
        cookie_ = cookie;
        emit inhibitionChanged();
    });
}

void CScreenSaverInhibitor::ReleaseInhibit() {
    fallbackTimer_.stop();
    // Zero means that no inhibition is held, either because none was granted or because it was
    // already given back.
    if (cookie_ == 0)
        return;
    QDBusMessage release = ScreenSaverCall(QStringLiteral("UnInhibit"));
    release << cookie_;
    cookie_ = 0;
    QDBusConnection::sessionBus().asyncCall(release, kCallTimeoutMs);
}
