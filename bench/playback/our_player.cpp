/*
 * Drives the control unit through a real native window and records the notifications it sends. The
 * constructor joins relay and unit, Open binds the window only once the path has opened, and
 * WaitFor runs the event loop while it looks for a code in the recorded list.
 */
#include "bench/playback/our_player.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

COurPlayer::COurPlayer(bool ownFilters) : ownFilters_(ownFilters) {
    window_.setAttribute(Qt::WA_NativeWindow);
    window_.resize(720, 480);
    window_.show();
    relay_ = std::make_unique<CPlayerEventRelay>(
        [this](uint32_t code, intptr_t) { codes_.push_back(code); },
        [this] { return unit_ && !unit_->IsRunning(); });
    unit_ = std::make_unique<CBmdControlUnit>();
    unit_->SetNotifyCallback(&CPlayerEventRelay::Callback, relay_.get());
    unit_->mainVideoWindow = this;
}

// The unit goes first because it holds a raw pointer to the relay; the relay's second callback
// tests unit_ for null.
COurPlayer::~COurPlayer() {
    unit_.reset();
    relay_.reset();
}

bool COurPlayer::Open(const QString& path) {
    unit_->useOwnFilters = ownFilters_;
    if (!unit_->OpenPath(path))
        return false;
    unit_->SetViewMode(VIEW_EMBEDDED, 1);
    unit_->SetVideoWindowPosition({0, 0, 720, 480});
    unit_->ShowVideo(true);
    return true;
}

void COurPlayer::Pump() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool COurPlayer::WaitFor(uint32_t code, int boundMs) {
    // Sleeps in the event loop between looks, so the waiting itself costs nothing.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < boundMs) {
        // Codes are never removed, so one that arrived before the call also matches.
        for (uint32_t c : codes_)
            if (c == code)
                return true;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return false;
}
