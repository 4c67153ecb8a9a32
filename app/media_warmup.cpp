#include "app/media_warmup.h"

#include <gst/gst.h>
#include <sched.h>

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

void WarmUp() {
    // Only when nothing else of ours wants the processor. A failure leaves the thread at
    // its normal priority, which is harmless.
    sched_param idle{};
    sched_setscheduler(0, SCHED_IDLE, &idle);
    bmd::gst::EnsureInitialized();
    for (const char* name : kPlugins)
        if (GstPlugin* plugin = gst_plugin_load_by_name(name))
            gst_object_unref(plugin);
}

}  // namespace

CMediaWarmUp::~CMediaWarmUp() {
    if (thread_.joinable())
        thread_.join();
}

void CMediaWarmUp::Start() {
    if (!thread_.joinable())
        thread_ = std::thread(WarmUp);
}
