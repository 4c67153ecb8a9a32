#pragma once
// The screen saver while the player runs: its parameters replaced by the player's own
// settings for the life of the main window and set back afterwards, and kept away while
// a film plays.

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <optional>

// The window system's screen-saver parameters. A time-out of 0 switches it off.
struct ScreenSaverParameters {
    int timeoutSeconds = 0;
    int intervalSeconds = 0;
    int preferBlanking = 0;
    int allowExposures = 0;
    bool Active() const { return timeoutSeconds > 0; }
    friend bool operator==(const ScreenSaverParameters&, const ScreenSaverParameters&) = default;
};

class IScreenSaverParameters {
public:
    virtual ~IScreenSaverParameters() = default;
    virtual std::optional<ScreenSaverParameters> Get() = 0;
    virtual bool Set(const ScreenSaverParameters& parameters) = 0;
    // Counts as user activity: the screen saver's time starts again.
    virtual void Reset() = 0;
};

// The X server's parameters (XGetScreenSaver / XSetScreenSaver); does nothing without
// an X display.
class CX11ScreenSaverParameters : public IScreenSaverParameters {
public:
    std::optional<ScreenSaverParameters> Get() override;
    bool Set(const ScreenSaverParameters& parameters) override;
    void Reset() override;
};

// Saves the parameters when made; with bOverideSystemScreenSaver set, switches the
// screen saver off (bDisableScreenSaver) or sets its time-out to nScreenSaverTimeOut
// minutes; sets the saved parameters back when destroyed.
class CScreenSaverOverride {
public:
    explicit CScreenSaverOverride(IScreenSaverParameters& parameters);
    ~CScreenSaverOverride();
    CScreenSaverOverride(const CScreenSaverOverride&) = delete;
    CScreenSaverOverride& operator=(const CScreenSaverOverride&) = delete;

    // The override of the settings as they are now (after the settings page changed them).
    void Apply();
    std::optional<ScreenSaverParameters> Saved() const { return saved_; }

private:
    IScreenSaverParameters& parameters_;
    std::optional<ScreenSaverParameters> saved_;
    bool changed_ = false;
};

// Keeps the screen saver away while a video plays (not while paused or stopped, not for
// sound alone): asks the desktop's org.freedesktop.ScreenSaver service to inhibit it;
// without the service, counts as activity every 30 seconds instead.
class CScreenSaverInhibitor : public QObject {
    Q_OBJECT
public:
    explicit CScreenSaverInhibitor(IScreenSaverParameters& fallback, QObject* parent = nullptr);
    ~CScreenSaverInhibitor() override;

    void SetVideoPlaying(bool playing);
    bool IsInhibiting() const { return playing_; }
    // True while the desktop's service holds our inhibition (for tests and the debug page).
    bool HoldsServiceCookie() const { return cookie_ != 0; }
    bool UsesFallback() const { return fallbackTimer_.isActive(); }

signals:
    void inhibitionChanged();

private:
    void RequestInhibit();
    void ReleaseInhibit();

    IScreenSaverParameters& fallback_;
    QTimer fallbackTimer_;
    bool playing_ = false;
    uint32_t cookie_ = 0;
    uint64_t generation_ = 0;
};
