/*
 * Keeps a cached copy of the default sink's volume and channel map, and translates between its
 * channels and the two sides. The client library's thread fills the cache: a ready context
 * subscribes to changes and asks for the server's info, whose default sink name leads to the
 * sink's info. Callbacks run with the loop's lock held, while the public methods take it
 * themselves. Signals are queued to the owner's thread. One timer limits the constructor's wait
 * and later paces the reconnects.
 */
#include "player/volume/pulse_mixer.h"

#include <pulse/pulseaudio.h>

#include <QMetaObject>
#include <QPointer>
#include <algorithm>
#include <string>

namespace {

constexpr pa_usec_t kFirstAnswerTimeout = 2'000'000;  // microseconds
constexpr pa_usec_t kReconnectInterval = 500'000;

// Positions that neither this nor IsRight names, such as the centre, belong to no side.
bool IsLeft(pa_channel_position_t p) {
    return p == PA_CHANNEL_POSITION_FRONT_LEFT || p == PA_CHANNEL_POSITION_REAR_LEFT ||
           p == PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER || p == PA_CHANNEL_POSITION_SIDE_LEFT ||
           p == PA_CHANNEL_POSITION_TOP_FRONT_LEFT || p == PA_CHANNEL_POSITION_TOP_REAR_LEFT;
}

bool IsRight(pa_channel_position_t p) {
    return p == PA_CHANNEL_POSITION_FRONT_RIGHT || p == PA_CHANNEL_POSITION_REAR_RIGHT ||
           p == PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER || p == PA_CHANNEL_POSITION_SIDE_RIGHT ||
           p == PA_CHANNEL_POSITION_TOP_FRONT_RIGHT || p == PA_CHANNEL_POSITION_TOP_REAR_RIGHT;
}

// The two sides of a sink's volume: the loudest left and the loudest right channel; an
// output without sides (mono) gives its loudest channel to both.
ChannelVolumes SidesOf(const pa_cvolume& volume, const pa_channel_map& map) {
    pa_volume_t left = 0, right = 0, any = 0;
    bool hasLeft = false, hasRight = false;
    // Values and positions are paired by index, so the walk ends at the shorter of the two.
    for (unsigned i = 0; i < volume.channels && i < map.channels; ++i) {
        const pa_volume_t v = volume.values[i];
        any = std::max(any, v);
        if (IsLeft(map.map[i])) {
            hasLeft = true;
            left = std::max(left, v);
        } else if (IsRight(map.map[i])) {
            hasRight = true;
            right = std::max(right, v);
        }
    }
    // Both sides must be present, or the loudest channel stands for each. Otherwise the centre is
    // left out: left 30000, right 40000 and centre 50000 give 30000 and 40000.
    if (!hasLeft || !hasRight)
        return {any, any};
    return {left, right};
}

// A sink volume with the left channels at the left side, the right ones at the right and
// the others (centre, bass, mono) at the louder side.
pa_cvolume VolumeOf(const ChannelVolumes& sides, const pa_channel_map& map) {
    pa_cvolume volume;
    pa_cvolume_init(&volume);
    // The init call leaves no channels set; the count has to match the sink's map. Sides of 20000
    // and 40000 on left, right and centre become 20000, 40000 and 40000.
    volume.channels = map.channels;
    const pa_volume_t louder = std::max(sides.left, sides.right);
    for (unsigned i = 0; i < map.channels; ++i) {
        pa_volume_t v = louder;
        if (IsLeft(map.map[i]))
            v = sides.left;
        else if (IsRight(map.map[i]))
            v = sides.right;
        // PulseAudio rejects volumes above PA_VOLUME_MAX, so larger values are cut to it.
        volume.values[i] = std::min<pa_volume_t>(v, PA_VOLUME_MAX);
    }
    return volume;
}

}  // namespace

// Everything the client library's thread touches; each member is used under the threaded
// main loop's lock.
struct CPulseMixer::State {
    CPulseMixer* owner = nullptr;
    // Null when the loop could not be created or started; the public methods then report a missing
    // mixer without locking.
    pa_threaded_mainloop* loop = nullptr;
    pa_mainloop_api* api = nullptr;
    pa_context* context = nullptr;
    // Created on first use and rearmed from then on.
    pa_time_event* timer = nullptr;
    // Set once, by an answer, a failure or the timeout, whichever comes first; it ends the
    // constructor's wait.
    bool firstAnswer = false;
    bool constructed = false;  // the owner knows the state it was built in: no signals for it
    bool available = false;
    // Identifies the sink whose events matter. While it is invalid, an event of any sink makes
    // OnEvent ask for the default again.
    std::uint32_t sinkIndex = PA_INVALID_INDEX;
    pa_channel_map map{};
    pa_cvolume volume{};

    void Connect();
    void DropContext();
    void StartTimer(pa_usec_t delay);
    void Answered();
    void SetAvailable(bool value);
    void SetVolume(const pa_cvolume& value, const pa_channel_map& channelMap);
    void AskServer();

    static void OnState(pa_context* c, void* self);
    static void OnServerInfo(pa_context* c, const pa_server_info* info, void* self);
    static void OnSinkInfo(pa_context* c, const pa_sink_info* info, int eol, void* self);
    static void OnEvent(pa_context* c, pa_subscription_event_type_t type, std::uint32_t index,
                        void* self);
    static void OnTimer(pa_mainloop_api* api, pa_time_event* e, const struct timeval* tv,
                        void* self);
};

// Serves the first connection and the retries alike: a failed context cannot be connected again,
// so each attempt starts with a new one.
void CPulseMixer::State::Connect() {
    DropContext();
    context = pa_context_new(api, "BrenloDVD Player");
    if (!context)
        return;
    pa_context_set_state_callback(context, &State::OnState, this);
    pa_context_set_subscribe_callback(context, &State::OnEvent, this);
    // A refusal at once is treated like a later failure: the constructor's wait ends and a retry
    // is due in half a second.
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        DropContext();
        Answered();
        StartTimer(kReconnectInterval);
    }
}

void CPulseMixer::State::DropContext() {
    if (!context)
        return;
    // The callbacks go first, because disconnecting ends in the terminated state, which would
    // otherwise reach OnState and start a reconnect.
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_set_subscribe_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
    context = nullptr;
}

void CPulseMixer::State::StartTimer(pa_usec_t delay) {
    timeval tv;
    pa_gettimeofday(&tv);
    pa_timeval_add(&tv, delay);
    // A time event that has fired stays allocated, so it is rearmed. Restarting one that is still
    // pending replaces its time.
    if (timer)
        api->time_restart(timer, &tv);
    else
        timer = api->time_new(api, &tv, &State::OnTimer, this);
}

void CPulseMixer::State::Answered() {
    if (firstAnswer)
        return;
    firstAnswer = true;
    pa_threaded_mainloop_signal(loop, 0);
}

void CPulseMixer::State::SetAvailable(bool value) {
    // Cleared even when the mixer was already missing, so an old index cannot match a later sink
    // event.
    if (!value)
        sinkIndex = PA_INVALID_INDEX;
    if (available == value)
        return;
    available = value;
    // This runs on the library's thread, so the signal is queued to the owner's. With the owner as
    // context, Qt discards a call still pending when the owner is destroyed.
    if (constructed)
        QMetaObject::invokeMethod(
            owner, [o = owner, value] { emit o->AvailabilityChanged(value); },
            Qt::QueuedConnection);
}

void CPulseMixer::State::SetVolume(const pa_cvolume& value, const pa_channel_map& channelMap) {
    // A report equal to the cache raises no signal.
    const bool changed =
        !pa_cvolume_equal(&volume, &value) || !pa_channel_map_equal(&map, &channelMap);
    volume = value;
    map = channelMap;
    if (changed && constructed)
        QMetaObject::invokeMethod(
            owner, [o = owner] { emit o->VolumeChanged(); }, Qt::QueuedConnection);
}

// The reply arrives later in OnServerInfo. Releasing the operation only gives up the handle; it
// does not cancel the request.
void CPulseMixer::State::AskServer() {
    if (pa_operation* op = pa_context_get_server_info(context, &State::OnServerInfo, this))
        pa_operation_unref(op);
}

void CPulseMixer::State::OnState(pa_context* c, void* self) {
    auto* s = static_cast<State*>(self);
    switch (pa_context_get_state(c)) {
        case PA_CONTEXT_READY:
            // Subscribing before asking means that a change between the two requests is reported
            // and not missed.
            if (pa_operation* op = pa_context_subscribe(
                    c,
                    static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK |
                                                        PA_SUBSCRIPTION_MASK_SERVER),
                    nullptr, nullptr))
                pa_operation_unref(op);
            s->AskServer();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            // The context cannot be dropped inside its own callback: the timer drops it and
            // tries again.
            s->SetAvailable(false);
            s->Answered();
            s->StartTimer(kReconnectInterval);
            break;
        default:
            break;
    }
}

void CPulseMixer::State::OnServerInfo(pa_context* c, const pa_server_info* info, void* self) {
    auto* s = static_cast<State*>(self);
    // A server without a default sink has answered as well. The connection and its subscription
    // stay, so a sink that appears later is noticed through OnEvent.
    if (!info || !info->default_sink_name || !*info->default_sink_name) {
        s->SetAvailable(false);
        s->Answered();
        return;
    }
    if (pa_operation* op =
            pa_context_get_sink_info_by_name(c, info->default_sink_name, &State::OnSinkInfo, s))
        pa_operation_unref(op);
}

void CPulseMixer::State::OnSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* self) {
    auto* s = static_cast<State*>(self);
    if (eol < 0) {  // the default sink is gone
        s->SetAvailable(false);
        s->Answered();
        return;
    }
    // A successful query ends with an extra call that has eol above 0 and carries no sink.
    if (eol > 0 || !info)
        return;
    s->sinkIndex = info->index;
    // Storing the volume first queues VolumeChanged ahead of AvailabilityChanged. Readers see no
    // state in between, as the lock is held throughout the callback.
    s->SetVolume(info->volume, info->channel_map);
    s->SetAvailable(true);
    s->Answered();
}

void CPulseMixer::State::OnEvent(pa_context* c, pa_subscription_event_type_t type,
                                 std::uint32_t index, void* self) {
    auto* s = static_cast<State*>(self);
    const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const auto kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (facility == PA_SUBSCRIPTION_EVENT_SERVER) {
        s->AskServer();  // the default sink may have changed
    } else if (facility == PA_SUBSCRIPTION_EVENT_SINK) {
        // A change of the current sink needs only that sink's info. Its removal, or any sink event
        // while none is known, calls for a new look at the default. Other sinks are ignored.
        if (index == s->sinkIndex && kind == PA_SUBSCRIPTION_EVENT_CHANGE) {
            if (pa_operation* op =
                    pa_context_get_sink_info_by_index(c, index, &State::OnSinkInfo, s))
                pa_operation_unref(op);
        } else if (index == s->sinkIndex || s->sinkIndex == PA_INVALID_INDEX) {
            s->AskServer();
        }
    }
}

void CPulseMixer::State::OnTimer(pa_mainloop_api*, pa_time_event*, const struct timeval*,
                                 void* self) {
    auto* s = static_cast<State*>(self);
    if (!s->firstAnswer) {
        // The server did not answer in time: the mixer is missing for now.
        s->Answered();
        s->StartTimer(kReconnectInterval);
        return;
    }
    const pa_context_state_t state =
        s->context ? pa_context_get_state(s->context) : PA_CONTEXT_FAILED;
    // A context that is ready or still connecting is left alone and the timer is not rearmed; if
    // it fails later, OnState starts the timer again. The first-answer timer also ends here when
    // the answer came before it fired.
    if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED)
        s->Connect();
}

CPulseMixer::CPulseMixer(QObject* parent) : IMixer(parent), state_(std::make_unique<State>()) {
    State& s = *state_;
    s.owner = this;
    pa_channel_map_init_stereo(&s.map);
    pa_cvolume_init(&s.volume);
    s.loop = pa_threaded_mainloop_new();
    if (!s.loop)
        return;
    s.api = pa_threaded_mainloop_get_api(s.loop);
    // Locking before the start holds back the callbacks until the connection is set up and the
    // wait below releases the lock.
    pa_threaded_mainloop_lock(s.loop);
    if (pa_threaded_mainloop_start(s.loop) < 0) {
        pa_threaded_mainloop_unlock(s.loop);
        pa_threaded_mainloop_free(s.loop);
        s.loop = nullptr;
        return;
    }
    s.Connect();
    // Connect may already have failed and started the retry timer, which the longer limit must not
    // replace. The wait gives up the lock while it sleeps, so callbacks can run, and checks the
    // flag again after each wake-up.
    if (!s.firstAnswer)
        s.StartTimer(kFirstAnswerTimeout);
    while (!s.firstAnswer) pa_threaded_mainloop_wait(s.loop);
    s.constructed = true;
    pa_threaded_mainloop_unlock(s.loop);
}

// The timer and the context are released under the lock, but the thread must be stopped without
// it: stopping waits for the thread to end, and the thread needs the lock to get there. The loop
// can be freed only after that.
CPulseMixer::~CPulseMixer() {
    State& s = *state_;
    if (!s.loop)
        return;
    pa_threaded_mainloop_lock(s.loop);
    if (s.timer)
        s.api->time_free(s.timer);
    s.timer = nullptr;
    s.DropContext();
    pa_threaded_mainloop_unlock(s.loop);
    pa_threaded_mainloop_stop(s.loop);
    pa_threaded_mainloop_free(s.loop);
}

bool CPulseMixer::IsAvailable() const {
    if (!state_->loop)
        return false;
    pa_threaded_mainloop_lock(state_->loop);
    const bool available = state_->available;
    pa_threaded_mainloop_unlock(state_->loop);
    return available;
}

// Answers from the cache, without a round trip to the server.
std::optional<ChannelVolumes> CPulseMixer::ReadChannels() const {
    State& s = *state_;
    if (!s.loop)
        return std::nullopt;
    pa_threaded_mainloop_lock(s.loop);
    std::optional<ChannelVolumes> sides;
    if (s.available)
        sides = SidesOf(s.volume, s.map);
    pa_threaded_mainloop_unlock(s.loop);
    return sides;
}

// True means that the request was handed to the library, not that the server has carried it out.
bool CPulseMixer::WriteChannels(const ChannelVolumes& volumes) {
    State& s = *state_;
    if (!s.loop)
        return false;
    pa_threaded_mainloop_lock(s.loop);
    bool written = false;
    if (s.available && s.context && pa_context_get_state(s.context) == PA_CONTEXT_READY) {
        const pa_cvolume volume = VolumeOf(volumes, s.map);
        if (pa_operation* op = pa_context_set_sink_volume_by_index(s.context, s.sinkIndex, &volume,
                                                                   nullptr, nullptr)) {
            pa_operation_unref(op);
            // Reads see the written value at once; the server's change notice confirms it.
            s.volume = volume;
            written = true;
        }
    }
    pa_threaded_mainloop_unlock(s.loop);
    return written;
}
