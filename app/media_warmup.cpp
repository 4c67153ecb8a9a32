/*
 * Loads a fixed list of GStreamer plug-ins on a background thread, started by whichever comes
 * first: a widget's paint event or a timer. Both paths end in Start(), which removes the event
 * filter and launches the thread at most once.
 */
#include "app/media_warmup.h"

#include <gst/gst.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <chrono>

#include "playback/graph/gst_handles.h"

namespace {

// What opening an MPEG file, a DVD volume or a VideoCD loads first.
constexpr const char* kPlugins[] = {
    "coreelements",
    "typefindfunctions",
    "playback",
    "mpegpsdemux",
    "videoparsersbad",
    "audioparsers",
    "libav",
    "a52dec",
    "dvdspu",
    "ximagesink",
    "videoconvertscale",
    "audioconvert",
    "audioresample",
    "volume",
    "pulseaudio",
};

constexpr std::chrono::seconds kStartAnyway{3};

void WarmUp() {
    bmd::gst::EnsureInitialized();
    // A plug-in that is not installed gives null and is skipped.
    for (const char* name : kPlugins)
        if (GstPlugin* plugin = gst_plugin_load_by_name(name))
            gst_object_unref(plugin);
}

}  // namespace

CMediaWarmUp::~CMediaWarmUp() {
    if (watching_)
        QCoreApplication::instance()->removeEventFilter(this);
    // Destroying a joinable std::thread terminates the process, so destruction waits here until
    // loading ends.
    if (thread_.joinable())
        thread_.join();
}

void CMediaWarmUp::StartAfterFirstPaint() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        Start();
        return;
    }
    watching_ = true;
    application->installEventFilter(this);
    QTimer::singleShot(kStartAnyway, this, [this] { Start(); });
}

bool CMediaWarmUp::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the event before the widget does, hence the zero timer; returning false lets
    // the painting go ahead.
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        QCoreApplication::instance()->removeEventFilter(this);
        watching_ = false;
        // After this paint has reached the screen.
        QTimer::singleShot(0, this, [this] { Start(); });
    }
    return false;
}

void CMediaWarmUp::Start() {
    if (watching_) {
        QCoreApplication::instance()->removeEventFilter(this);
        watching_ = false;
    }
    // A finished thread stays joinable until joined, so the later timer cannot load a second time.
    if (!thread_.joinable())
        thread_ = std::thread(WarmUp);
}
