/*
 * Carries out the engine's steps on a GStreamer graph and tells the engine when they are over.
 * Commands that move the disc and the worker thread both end in Apply, which plays a range from
 * the source, arms a wait or ends the stream. The source reports item ends and pause points; Run
 * collects them, matches them to the current item by generation and turns them into ItemEnded or a
 * held pipeline. mutex_ guards the engine and the step in hand, reportMutex_ the reports and the
 * wake-up, and stateMutex_ is taken before mutex_ where both are needed. Start sets the first step
 * going.
 */
#include "playback/vcd/vcd_playback.h"

#include <gst/gst.h>

#include <algorithm>

namespace vcd {

namespace {

// The worker's usual sleep between looks, so waits, holds and positions are judged in steps of
// about this length.
constexpr auto kPoll = std::chrono::milliseconds(40);
// An item counts as shown when the position is this close to its last picture's end,
// or when the running graph's position has not moved for the stall time.
constexpr double kEndTolerance = 0.1;
constexpr auto kStallTime = std::chrono::milliseconds(1500);
// Stops steps that lead back to themselves: a selection list with loop count 0 whose item has no
// range on the disc answers ItemEnded with the same item again and again.
constexpr int kMaxStepsAtOnce = 64;
constexpr int kAreaScale = 256;
// An auto-pause starts within this of its picture's time.
constexpr double kPauseTolerance = 0.02;

}  // namespace

// The engine keeps a plain pointer to the disc's table. disc_ is declared before engine_, so it is
// set first and released last.
CVcdPlayback::CVcdPlayback(std::shared_ptr<CVcdDisc> disc, CFilterGraph* graph,
                           std::shared_ptr<CVcdSourceFilter> source,
                           std::shared_ptr<CVcdHighlightFilter> highlight)
    : disc_(std::move(disc)),
      graph_(graph),
      source_(std::move(source)),
      highlight_(std::move(highlight)),
      engine_(disc_->Pbc(), disc_->TrackCount()) {
    source_->SetDrainedHandler(
        [this](std::uint64_t generation, double end) { OnDrained(generation, end); });
    source_->SetRestartHandler([this] { PlayFromStart(); });
    source_->SetAutoPauseHandler(
        [this](std::uint64_t generation, double seconds) { OnAutoPause(generation, seconds); });
    source_->SetStateRequestHandler([this](OAFilterState) { OnStateRequest(); });
    // Started last, because Run uses the source, the engine and the report state from its first
    // pass on.
    thread_ = std::thread([this] { Run(); });
}

CVcdPlayback::~CVcdPlayback() {
    // The streaming threads may still run (the graph outlives this): once the handlers
    // are replaced, none of them reaches this object again.
    source_->SetDrainedHandler(nullptr);
    source_->SetAutoPauseHandler(nullptr);
    source_->SetRestartHandler(nullptr);
    source_->SetStateRequestHandler(nullptr);
    {
        // Set under the lock, so the change cannot fall between the thread's test of quit_ and its
        // sleep and be missed.
        std::lock_guard lock(reportMutex_);
        quit_ = true;
    }
    wake_.notify_all();
    // Joined with no lock held, since the thread may need mutex_ or reportMutex_ to finish its
    // pass.
    thread_.join();
}

void CVcdPlayback::Start() {
    std::lock_guard lock(mutex_);
    Apply(engine_.Start());
}

void CVcdPlayback::EndHold() {
    // The old item's points go even when no pause is on, or they would be compared with the new
    // item's positions.
    pausePoints_.clear();
    if (!std::exchange(holding_, false))
        return;
    holdLeft_.reset();
    // The graph was running when the pause began and nobody asked for another state
    // since (that would have ended the pause): it runs on with the new item.
    gst_element_set_state(graph_->Pipeline(), GST_STATE_PLAYING);
}

void CVcdPlayback::Highlight(int number) {
    // Kept even without a highlight filter, so HighlightedSelection answers the same whether or
    // not an outline is drawn. Number 0 clears both.
    highlighted_ = number;
    if (highlight_)
        highlight_->SetArea(number ? engine_.AreaOf(number) : std::nullopt);
}

// Loops until a step takes time: an item that has a range, a wait longer than 0, or the end. The
// continue statements inside the switch go round this loop with the step the engine gave in
// exchange.
void CVcdPlayback::Apply(PbcStep step) {
    EndHold();
    autoPauseSeconds_ = 0;
    // The position and seek count start afresh with the item, so the next look does not take the
    // fall in position from the old item for a jump.
    lastPolled_ = 0.0;
    lastSeeks_ = source_->SeekCount();
    // The new list's pictures come without an outline.
    if (highlight_)
        highlight_->SetArea(std::nullopt);
    for (int i = 0; i < kMaxStepsAtOnce; ++i) {
        waiting_ = false;
        waitLeft_.reset();
        highlighted_ = 0;
        switch (step.kind) {
            case PbcStep::Kind::kPlay: {
                const std::optional<SectorRange> range = disc_->RangeOf(step.item);
                // An item the disc has no range for counts as played at once, so the list's waits
                // and links still apply.
                if (!range) {
                    step = engine_.ItemEnded();
                    continue;
                }
                item_ = step.item;
                ItemPlay play;
                // The new item takes over the graph's current rate, so a scan carries on across
                // items.
                graph_->MediaPosition()->get_Rate(&play.rate);
                // Fifteenths to seconds: 45 gives 3.0, and 0 stays 0 for the whole item.
                play.playSeconds = step.playingTime15 / 15.0;
                autoPauseSeconds_ = step.autoPauseSeconds;
                source_->PlayRange(*range, play);
                return;
            }
            case PbcStep::Kind::kWait:
                if (step.waitSeconds == 0) {
                    step = engine_.WaitElapsed();
                    continue;
                }
                // item_ is left as it was, so CurrentTrack still names the track just shown while
                // the wait runs.
                waiting_ = true;
                if (step.waitSeconds != kWaitForever)
                    waitLeft_ = std::chrono::seconds(step.waitSeconds);
                return;
            case PbcStep::Kind::kEnd:
                item_ = {};
                source_->EndStream();
                return;
        }
    }
    source_->EndStream();
}

HRESULT CVcdPlayback::ApplyCommand(const std::optional<PbcStep>& step) {
    // A command that does not apply touches nothing: the item or wait in hand goes on.
    if (!step)
        return E_FAIL;
    Apply(*step);
    return S_OK;
}

HRESULT CVcdPlayback::PlayFromStart() {
    std::lock_guard lock(mutex_);
    Apply(engine_.Start());
    return S_OK;
}

HRESULT CVcdPlayback::NextTrack() {
    std::lock_guard lock(mutex_);
    return ApplyCommand(engine_.Next());
}

HRESULT CVcdPlayback::PreviousTrack() {
    std::lock_guard lock(mutex_);
    return ApplyCommand(engine_.Previous());
}

HRESULT CVcdPlayback::ReturnToList() {
    std::lock_guard lock(mutex_);
    return ApplyCommand(engine_.Return());
}

HRESULT CVcdPlayback::SelectNumber(int number) {
    std::lock_guard lock(mutex_);
    return ApplyCommand(engine_.Select(number));
}

HRESULT CVcdPlayback::SelectDefault() {
    std::lock_guard lock(mutex_);
    // Entry 0 is also the fallback when the position or the length cannot be had.
    int entry = 0;
    if (engine_.DefaultFollowsEntry() && item_.kind == ItemKind::kTrack) {
        // The sector on screen, from how far into the track the picture is.
        const std::optional<SectorRange> range = disc_->RangeOf(item_);
        gint64 length = -1;
        const double position = GraphPosition();
        if (range && position > 0 &&
            gst_element_query_duration(graph_->Pipeline(), GST_FORMAT_TIME, &length) &&
            length > 0) {
            // Position is in seconds and length in nanoseconds. 30 s into a 120 s track of 9000
            // sectors gives a share of 0.25 and sector 2250; the cap keeps a position past the
            // reported length from going beyond the sector count.
            const double share = std::min(1.0, position * GST_SECOND / double(length));
            entry = disc_->EntryInTrack(item_.number, std::uint32_t(share * range->sectors));
        }
    }
    return ApplyCommand(engine_.Default(entry));
}

// The point in the renderer window, scaled to the 0..255 square of selection areas.
int CVcdPlayback::SelectionAtPoint(int32_t x, int32_t y) {
    // Needs mutex_, as it reads the engine's current list.
    CVideoWindow* window = graph_->VideoWindow();
    int32_t left = 0, top = 0, width = 0, height = 0;
    if (!window || FAILED(window->GetWindowPosition(&left, &top, &width, &height)) || width <= 0 ||
        height <= 0 || x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    // In a window 640 wide, x = 639 gives 255 after the division, so the result stays within
    // 0..255. The product is taken in 64 bits, where it cannot overflow.
    return engine_.SelectionAt(int(int64_t(x) * kAreaScale / width),
                               int(int64_t(y) * kAreaScale / height));
}

HRESULT CVcdPlayback::SelectAt(int32_t x, int32_t y) {
    std::lock_guard lock(mutex_);
    // A point outside the areas gives 0, which takes the outline away.
    Highlight(SelectionAtPoint(x, y));
    return highlighted_ ? S_OK : S_FALSE;
}

HRESULT CVcdPlayback::ActivateAt(int32_t x, int32_t y) {
    std::lock_guard lock(mutex_);
    const int number = SelectionAtPoint(x, y);
    if (!number)
        return S_FALSE;
    // Chosen by area, so the selection works even where the list has its number keys disabled.
    return ApplyCommand(engine_.Select(number, true));
}

HRESULT CVcdPlayback::Scan(double rate) {
    // Written as a negation so that NaN is refused along with zero and negative rates.
    if (!(rate > 0.0))
        return E_INVALIDARG;
    CMediaPosition* position = graph_->MediaPosition();
    double current = 1.0;
    // An unchanged rate is not set again. At rates other than 1.0, CheckAutoPause drops the points
    // it passes without stopping.
    if (SUCCEEDED(position->get_Rate(&current)) && current == rate)
        return S_OK;
    return position->put_Rate(rate);
}

QString CVcdPlayback::FormatName() const {
    return QString::fromStdString(disc_->FormatName());
}

int CVcdPlayback::TrackCount() const {
    return disc_->TrackCount();
}

bool CVcdPlayback::HasPlaybackControl() const {
    return disc_->Pbc() != nullptr;
}

int CVcdPlayback::CurrentListId() const {
    std::lock_guard lock(mutex_);
    const PbcTable* table = disc_->Pbc();
    const int list = engine_.CurrentList();
    if (!table || list < 0 || list >= int(table->lists.size()))
        return 0;
    // The list's own id, not its index in the table; 0 stands for no list.
    return table->lists[list].lid;
}

int CVcdPlayback::CurrentTrack() const {
    std::lock_guard lock(mutex_);
    return item_.kind == ItemKind::kTrack ? item_.number : 0;
}

int CVcdPlayback::HighlightedSelection() const {
    std::lock_guard lock(mutex_);
    return highlighted_;
}

bool CVcdPlayback::IsWaiting() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

bool CVcdPlayback::IsAutoPaused() const {
    std::lock_guard lock(mutex_);
    return holding_;
}

void CVcdPlayback::OnDrained(std::uint64_t generation, double endSeconds) {
    {
        // Takes only reportMutex_: mutex_ is held while Apply calls into the source, and a
        // streaming thread should not have to wait for that. A later end overwrites one not yet
        // collected.
        std::lock_guard lock(reportMutex_);
        drained_ = {generation, endSeconds};
        haveDrained_ = true;
    }
    wake_.notify_all();
}

void CVcdPlayback::OnAutoPause(std::uint64_t generation, double seconds) {
    {
        std::lock_guard lock(reportMutex_);
        // Points are queued and not overwritten, as several can arrive between two looks of the
        // thread.
        reportedPauses_.emplace_back(generation, seconds);
    }
    wake_.notify_all();
}

void CVcdPlayback::OnStateRequest() {
    std::lock_guard state(stateMutex_);
    std::lock_guard lock(mutex_);
    // The new count cancels a pause or resume that Run has decided on but not yet carried out;
    // HoldPipeline compares it with the count Run noted.
    ++stateRequests_;
    holding_ = false;
    holdLeft_.reset();
}

void CVcdPlayback::HoldPipeline(bool hold, std::uint64_t requests) {
    // Held across both the comparison and the state change, so a request cannot slip in between
    // them. mutex_ is released before the pipeline call.
    std::lock_guard state(stateMutex_);
    {
        std::lock_guard lock(mutex_);
        if (stateRequests_ != requests)
            return;  // the user's request stands
    }
    gst_element_set_state(graph_->Pipeline(), hold ? GST_STATE_PAUSED : GST_STATE_PLAYING);
}

bool CVcdPlayback::CheckAutoPause(double position, bool running) {
    // A look while the graph is between states counts for nothing: the next one, once it
    // runs, compares with the last place seen running, so a point passed meanwhile still
    // holds (and a seek meanwhile still counts as one).
    if (!running || position < 0)
        return false;
    const double previous = lastPolled_;
    const std::uint64_t seeks = source_->SeekCount();
    const bool sought = seeks != lastSeeks_;
    // Noted before the early return below, so that after a wait or hold the comparison starts from
    // the latest look and not from an old one.
    lastPolled_ = position;
    lastSeeks_ = seeks;
    if (holding_ || waiting_ || pausePoints_.empty())
        return false;
    // A point counts when playback runs over it; a seek over it (or back) does not stop.
    const bool jumped = sought || position < previous;
    bool hold = false;
    // Goes through all points, as they need not be sorted. With a point at 12.00 s the threshold
    // is 11.98: a look at 11.96 followed by one at 12.00 holds. Passed points are erased whether
    // they hold or not, so several passed in one look make a single pause.
    for (auto at = pausePoints_.begin(); at != pausePoints_.end();) {
        const double point = *at - kPauseTolerance;
        if (position < point) {
            ++at;
            continue;
        }
        hold = hold || (!jumped && previous < point);
        at = pausePoints_.erase(at);
    }
    double rate = 1.0;
    graph_->MediaPosition()->get_Rate(&rate);
    if (!hold || autoPauseSeconds_ == 0 || rate != 1.0)
        return false;  // a scan passes over the points
    // Only the state is set here. The caller pauses the pipeline once it has released mutex_,
    // which HoldPipeline takes itself.
    holding_ = true;
    holdLeft_.reset();
    if (autoPauseSeconds_ != kWaitForever)
        holdLeft_ = std::chrono::seconds(autoPauseSeconds_);
    return true;
}

bool CVcdPlayback::GraphRunning() const {
    GstState state = GST_STATE_NULL, pending = GST_STATE_VOID_PENDING;
    // A timeout of 0 asks for the state without waiting for a change to finish; a pending change
    // counts as not running.
    gst_element_get_state(graph_->Pipeline(), &state, &pending, 0);
    return state == GST_STATE_PLAYING && pending == GST_STATE_VOID_PENDING;
}

double CVcdPlayback::GraphPosition() const {
    gint64 position = -1;
    // -1 stands for no position, which CheckAutoPause ignores and SelectDefault treats as unknown.
    if (!gst_element_query_position(graph_->Pipeline(), GST_FORMAT_TIME, &position) || position < 0)
        return -1.0;
    return double(position) / GST_SECOND;
}

void CVcdPlayback::Run() {
    bool haveDrained = false;
    Drained drained;
    double lastPosition = -1.0;
    Clock::time_point lastMove = Clock::now();
    Clock::time_point lastTick = Clock::now();
    std::vector<std::pair<std::uint64_t, double>> pauses;
    for (;;) {
        pauses.clear();
        // What the pipeline is to do about an auto-pause, once mutex_ is released.
        std::optional<bool> hold;
        std::uint64_t requests = 0;
        {
            std::unique_lock lock(reportMutex_);
            wake_.wait_for(lock, kPoll, [this] { return quit_ || haveDrained_; });
            if (quit_)
                return;
            if (haveDrained_) {
                haveDrained_ = false;
                haveDrained = true;
                drained = drained_;
                // Restarts the stall clock, so the time without movement is measured from this end
                // report at the earliest.
                lastPosition = -1.0;
                lastMove = Clock::now();
            }
            pauses.swap(reportedPauses_);
        }
        source_->FeedPendingSilence();
        if (highlight_) {
            // Under the engine's lock: a redraw never meets an item change halfway.
            std::lock_guard lock(mutex_);
            highlight_->RedrawIfStale();
        }
        const Clock::time_point now = Clock::now();
        const Clock::duration elapsed = now - lastTick;
        // Renewed on each pass, including those that end early below, so the time a paused graph
        // spends is not added to a wait later.
        lastTick = now;
        const bool running = GraphRunning();

        std::unique_lock lock(mutex_);
        // Read under mutex_, which Apply also needs, so no new step can begin while this pass
        // judges the reports.
        const std::uint64_t generation = source_->Generation();
        for (const auto& [of, at] : pauses)
            if (of == generation)
                pausePoints_.push_back(at);
        if (holding_) {
            // An auto-pause counts its time while it holds the graph.
            if (holdLeft_) {
                *holdLeft_ -= elapsed;
                if (*holdLeft_ <= Clock::duration::zero()) {
                    holding_ = false;
                    holdLeft_.reset();
                    hold = false;
                    // Noted under the same lock as the decision, so a request made after the
                    // unlock shows up as a different count.
                    requests = stateRequests_;
                }
            }
        } else if (CheckAutoPause(GraphPosition(), running)) {
            hold = true;
            requests = stateRequests_;
        }
        // Tests whether a decision was made, not its value: a hold of false still has to set the
        // pipeline running.
        if (hold) {
            lock.unlock();
            HoldPipeline(*hold, requests);
            continue;
        }
        // An end already collected stays in haveDrained and is judged once the hold is over.
        if (holding_)
            continue;
        if (haveDrained && drained.generation != generation)
            haveDrained = false;  // an end of an item that is no longer playing
        if (waiting_) {
            // Waits count while the graph runs, as a paused player's would not.
            if (waitLeft_ && running) {
                *waitLeft_ -= elapsed;
                if (*waitLeft_ <= Clock::duration::zero())
                    Apply(engine_.WaitElapsed());
            }
            // An end that arrives during a wait is dropped, or it would count against the item
            // that follows.
            haveDrained = false;
            continue;
        }
        if (!haveDrained) {
            lastPosition = -1.0;
            continue;
        }
        const double position = GraphPosition();
        // The first look after an end report differs from -1 and so starts the stall clock; if the
        // position cannot be read, the clock runs from the report itself.
        if (position != lastPosition) {
            lastPosition = position;
            lastMove = now;
        }
        // With an end at 60.0 s the item counts as shown from 59.9 s. The stall covers positions
        // that stop short of that, and only while the graph runs.
        const bool shown = position >= drained.endSeconds - kEndTolerance ||
                           (running && now - lastMove >= kStallTime);
        if (!shown)
            continue;
        // Cleared before the step is applied, so one end report moves the engine on once.
        haveDrained = false;
        lastPosition = -1.0;
        Apply(engine_.ItemEnded());
    }
}

}  // namespace vcd
