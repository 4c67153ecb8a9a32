#pragma once
// The player on the session bus as org.mpris.MediaPlayer2.brenlodvd, so that media keys,
// the desktop's media widgets and tools such as playerctl control it. Every call goes to
// the same commands as the panel's buttons; the panel tells the service when what it
// shows changes, and the service tells the bus.

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <memory>

// What the service reads of the player and asks of it. Times are microseconds.
class IMediaPlayerRemote {
public:
    enum class Status { Playing, Paused, Stopped };
    struct State {
        Status status = Status::Stopped;
        QString title;         // the medium's name as the panel shows it; "" with nothing open
        int64_t lengthUs = 0;  // 0 when unknown
        int64_t positionUs = 0;
        double volume = 1.0;  // 0..1
        bool canGoNext = false;
        bool canGoPrevious = false;
        bool canPlay = false;
        bool canPause = false;
        bool canSeek = false;
        friend bool operator==(const State&, const State&) = default;
    };

    virtual ~IMediaPlayerRemote() = default;
    virtual State CurrentState() = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void Next() = 0;
    virtual void Previous() = 0;
    virtual void SeekTo(int64_t positionUs) = 0;
    virtual void SetVolume(double volume) = 0;
    virtual void OpenUri(const QString& uri) = 0;
    virtual void Raise() = 0;
    virtual void Quit() = 0;
};

class CMprisService : public QObject {
    Q_OBJECT
public:
    // Registers on the session bus; IsRegistered() tells whether that worked (no bus, or
    // the name taken, leaves the player without remote control, nothing more).
    explicit CMprisService(IMediaPlayerRemote& remote, QObject* parent = nullptr);
    ~CMprisService() override;
    bool IsRegistered() const { return registered_; }

    // The panel changed: compares with what the bus was last told and sends
    // PropertiesChanged for what differs. The position runs on without signals, as the
    // interface wants; a jump the user made is told with Seeked().
    void StateChanged();
    void Seeked();

    IMediaPlayerRemote& Remote() { return remote_; }
    const IMediaPlayerRemote::State& Published() const { return published_; }
    static QString StatusText(IMediaPlayerRemote::Status status);
    static QVariantMap MetadataOf(const IMediaPlayerRemote::State& state);

private:
    IMediaPlayerRemote& remote_;
    IMediaPlayerRemote::State published_;
    bool registered_ = false;
};
