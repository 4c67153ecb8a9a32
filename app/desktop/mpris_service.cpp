/*
 * Connects the player to the session bus in both directions. Incoming calls reach the two
 * adaptors, which check them against the player's current state and pass them to
 * IMediaPlayerRemote. Outgoing news starts with StateChanged() or Seeked(), which the player's
 * side must call; they read the state, update the published_ snapshot and send a signal. Without a
 * registered service the snapshot is still kept up to date, but nothing is sent.
 */
#include "app/desktop/mpris_service.h"

#include "app/desktop/mpris_adaptors.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>

#include <algorithm>

namespace {

const QString kServiceName = QStringLiteral("org.mpris.MediaPlayer2.brenlodvd");
const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
// The one track the player has: the medium that is open.
const QString kTrackId = QStringLiteral("/com/brenlo/BrenloDVD/CurrentMedium");

}  // namespace

// The remote is asked for its state here already, so it must be able to answer before this object
// is made, and it must outlive the service, which holds only a reference.
CMprisService::CMprisService(IMediaPlayerRemote& remote, QObject* parent)
    : QObject(parent), remote_(remote), published_(remote.CurrentState()) {
    // The adaptors belong to this object as QObject children and are deleted with it. They have to
    // exist before registerObject(), which exports the adaptors attached to the object.
    new CMprisRootAdaptor(this);
    new CMprisPlayerAdaptor(this);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The object goes up before the name, so a client that sees the name appear finds the object
    // already there. The destructor takes them down in the opposite order.
    registered_ = bus.registerObject(kObjectPath, this) && bus.registerService(kServiceName);
}

CMprisService::~CMprisService() {
    if (!registered_)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(kServiceName);
    bus.unregisterObject(kObjectPath);
}

QString CMprisService::StatusText(IMediaPlayerRemote::Status status) {
    switch (status) {
        case IMediaPlayerRemote::Status::Playing:
            return QStringLiteral("Playing");
        case IMediaPlayerRemote::Status::Paused:
            return QStringLiteral("Paused");
        case IMediaPlayerRemote::Status::Stopped:
            break;
    }
    return QStringLiteral("Stopped");
}

// An empty title means nothing is open and gives an empty map, without even a track id. An unknown
// length (0) is left out rather than reported as zero.
QVariantMap CMprisService::MetadataOf(const IMediaPlayerRemote::State& state) {
    if (state.title.isEmpty())
        return {};
    QVariantMap metadata;
    metadata.insert(QStringLiteral("mpris:trackid"),
                    QVariant::fromValue(QDBusObjectPath(kTrackId)));
    metadata.insert(QStringLiteral("xesam:title"), state.title);
    if (state.lengthUs > 0)
        metadata.insert(QStringLiteral("mpris:length"),
                        QVariant::fromValue(qlonglong(state.lengthUs)));
    return metadata;
}

// Only differences from published_ go into the signal, so calling this when nothing has changed
// sends nothing. A position that merely moved on is stored but not announced.
void CMprisService::StateChanged() {
    const IMediaPlayerRemote::State now = remote_.CurrentState();
    QVariantMap changed;
    if (now.status != published_.status)
        changed.insert(QStringLiteral("PlaybackStatus"), StatusText(now.status));
    // Metadata is one property on the bus, so a change of title or length sends the whole map
    // again.
    if (now.title != published_.title || now.lengthUs != published_.lengthUs)
        changed.insert(QStringLiteral("Metadata"), MetadataOf(now));
    if (now.volume != published_.volume)
        changed.insert(QStringLiteral("Volume"), now.volume);
    const auto flag = [&](const char* name, bool before, bool after) {
        if (before != after)
            changed.insert(QString::fromLatin1(name), after);
    };
    flag("CanGoNext", published_.canGoNext, now.canGoNext);
    flag("CanGoPrevious", published_.canGoPrevious, now.canGoPrevious);
    flag("CanPlay", published_.canPlay, now.canPlay);
    flag("CanPause", published_.canPause, now.canPause);
    flag("CanSeek", published_.canSeek, now.canSeek);

    // Must come after the comparisons above, which need the old values, and before the early
    // return, so that the snapshot follows the player even when nothing is sent.
    published_ = now;
    if (!registered_ || changed.isEmpty())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The arguments are the interface, the changed values, and the names of properties changed
    // without a value, of which there are none.
    signal << kPlayerInterface << changed << QStringList{};
    QDBusConnection::sessionBus().send(signal);
}

void CMprisService::Seeked() {
    published_.positionUs = remote_.CurrentState().positionUs;
    if (!registered_)
        return;
    QDBusMessage seeked =
        QDBusMessage::createSignal(kObjectPath, kPlayerInterface, QStringLiteral("Seeked"));
    seeked << qlonglong(published_.positionUs);
    QDBusConnection::sessionBus().send(seeked);
}

// --- org.mpris.MediaPlayer2

CMprisRootAdaptor::CMprisRootAdaptor(CMprisService* service)
    : QDBusAbstractAdaptor(service), service_(service) {}

QString CMprisRootAdaptor::Identity() const {
    return QStringLiteral("BrenloDVD Player");
}

QString CMprisRootAdaptor::DesktopEntry() const {
    return QStringLiteral("com.brenlo.BrenloDVD");
}

QStringList CMprisRootAdaptor::SupportedUriSchemes() const {
    return {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("udp")};
}

QStringList CMprisRootAdaptor::SupportedMimeTypes() const {
    return {QStringLiteral("video/mpeg"), QStringLiteral("audio/mpeg"), QStringLiteral("audio/mp2"),
            QStringLiteral("video/dvd"), QStringLiteral("application/x-cd-image")};
}

void CMprisRootAdaptor::Raise() {
    service_->Remote().Raise();
}

void CMprisRootAdaptor::Quit() {
    service_->Remote().Quit();
}

// --- org.mpris.MediaPlayer2.Player

CMprisPlayerAdaptor::CMprisPlayerAdaptor(CMprisService* service)
    : QDBusAbstractAdaptor(service), service_(service) {}

IMediaPlayerRemote::State CMprisPlayerAdaptor::State() const {
    return service_->Remote().CurrentState();
}

QString CMprisPlayerAdaptor::PlaybackStatus() const {
    return CMprisService::StatusText(State().status);
}

QVariantMap CMprisPlayerAdaptor::Metadata() const {
    return CMprisService::MetadataOf(State());
}

double CMprisPlayerAdaptor::Volume() const {
    return State().volume;
}

void CMprisPlayerAdaptor::SetVolume(double volume) {
    // The player's volume runs from 0 to 1, so a request for 1.5 becomes 1.0 and a negative one
    // becomes 0.
    service_->Remote().SetVolume(std::clamp(volume, 0.0, 1.0));
}

qlonglong CMprisPlayerAdaptor::Position() const {
    return State().positionUs;
}

bool CMprisPlayerAdaptor::CanGoNext() const {
    return State().canGoNext;
}
bool CMprisPlayerAdaptor::CanGoPrevious() const {
    return State().canGoPrevious;
}
bool CMprisPlayerAdaptor::CanPlay() const {
    return State().canPlay;
}
bool CMprisPlayerAdaptor::CanPause() const {
    return State().canPause;
}
bool CMprisPlayerAdaptor::CanSeek() const {
    return State().canSeek;
}

void CMprisPlayerAdaptor::Next() {
    if (CanGoNext())
        service_->Remote().Next();
}

void CMprisPlayerAdaptor::Previous() {
    if (CanGoPrevious())
        service_->Remote().Previous();
}

void CMprisPlayerAdaptor::Pause() {
    if (CanPause())
        service_->Remote().Pause();
}

// Status and flags come from one snapshot, so the choice and its check agree. Paused and stopped
// both lead to Play().
void CMprisPlayerAdaptor::PlayPause() {
    const IMediaPlayerRemote::State state = State();
    if (state.status == IMediaPlayerRemote::Status::Playing) {
        if (state.canPause)
            service_->Remote().Pause();
    } else if (state.canPlay) {
        service_->Remote().Play();
    }
}

void CMprisPlayerAdaptor::Stop() {
    service_->Remote().Stop();
}

void CMprisPlayerAdaptor::Play() {
    if (CanPlay())
        service_->Remote().Play();
}

// The offset is relative, in microseconds, and may be negative. At 50 s, an offset of -60 s gives
// -10 s, which becomes 0. In a 100 s medium, a target of 110 s goes to the next entry, or does
// nothing if there is none, while exactly 100 s is still a seek. With an unknown length (0) there
// is no upper limit.
void CMprisPlayerAdaptor::Seek(qlonglong offset) {
    const IMediaPlayerRemote::State state = State();
    if (!state.canSeek)
        return;
    int64_t target = state.positionUs + offset;
    if (target < 0)
        target = 0;
    // Past the end is the next track.
    if (state.lengthUs > 0 && target > state.lengthUs) {
        if (state.canGoNext)
            service_->Remote().Next();
        return;
    }
    service_->Remote().SeekTo(target);
}

// Unlike Seek, a position out of range is ignored, not clamped or turned into Next. The track id
// must be the one MetadataOf hands out, so a request for another track has no effect.
void CMprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong position) {
    const IMediaPlayerRemote::State state = State();
    if (!state.canSeek || trackId.path() != kTrackId || position < 0 ||
        (state.lengthUs > 0 && position > state.lengthUs))
        return;
    service_->Remote().SeekTo(position);
}

void CMprisPlayerAdaptor::OpenUri(const QString& uri) {
    service_->Remote().OpenUri(uri);
}
