#pragma once
// Warms the media framework while the player starts: GStreamer's registry is read and the
// plug-ins a first open needs are loaded on a thread of its own (the libav decoders alone
// bring in about a hundred shared libraries), so the first open does not pay for them.
// The thread starts once the first picture of the player (its splash) has been painted,
// so it never delays what the user sees first, and it runs at normal priority: a thread of
// the player that needs GStreamer's loader lock while it loads must not wait for a thread
// that a busy processor starves.

#include <QObject>
#include <thread>

class CMediaWarmUp : public QObject {
public:
    CMediaWarmUp() = default;
    ~CMediaWarmUp() override;
    CMediaWarmUp(const CMediaWarmUp&) = delete;
    CMediaWarmUp& operator=(const CMediaWarmUp&) = delete;

    // Watches the application for its first painted widget; starts by itself after a few
    // seconds when nothing is painted.
    void StartAfterFirstPaint();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Start();

    bool watching_ = false;
    std::thread thread_;
};
