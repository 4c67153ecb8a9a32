#include "playback/dvd/dvd_navigator.h"

#include <dvdread/nav_types.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "playback/dvd/dvd_reader_machine.h"
#include "playback/dvd/dvd_time.h"
#include "playback/dvd/dvd_uops.h"
#include "playback/dvd/stranded_elements.h"

namespace dvd {
namespace {

using namespace std::chrono_literals;

// The reader waits while the pipeline holds this much.
constexpr std::uint64_t kHighWaterBytes = 192 * 1024;
// A still waiting for a graph's state change gives its picture again this often.
constexpr auto kStillRefreshInterval = 300ms;
// A scan step waits at most this long for its picture to be shown.
constexpr auto kScanShowLimit = 2s;
// A scan shows one picture this often (wall time).
constexpr auto kScanInterval = 300ms;
// A WAIT lets the pipeline drain for at most this long.
constexpr auto kDrainLimit = 2s;
// Before a jump the disc makes by itself, what was read plays out for at most this long.
constexpr auto kPlayOutLimit = 30s;
// How long after the graph announced its start (or the navigator began) the loop looks
// for it every few milliseconds (the pipeline's target changes a moment after the
// announcement).
constexpr auto kStartLook = 2s;
// How long an activated button's select colours stand before the jump's pictures.
constexpr auto kActivatedShown = 150ms;

// True when the block's first packet is still scrambled: the disc is encrypted and no
// descrambler took the scrambling off.
bool IsScrambled(const std::uint8_t* block) {
    // A block without a pack start code counts as not scrambled.
    if (block[0] != 0 || block[1] != 0 || block[2] != 1 || block[3] != 0xBA)
        return false;
    // The pack header has 14 bytes, and the low three bits of its last byte give the stuffing that
    // follows. The first packet starts after both.
    const int stuffing = block[13] & 0x07;
    const std::uint8_t* pes = block + 14 + stuffing;
    if (pes[0] != 0 || pes[1] != 0 || pes[2] != 1)
        return false;
    const std::uint8_t id = pes[3];
    const bool mediaStream = id == 0xBD || (id >= 0xC0 && id <= 0xEF);
    // The top bits 10 mark an MPEG-2 packet header, and the next two are the scrambling control. A
    // byte of 0x90 is scrambled (0x90 & 0x30 is 0x10), 0x81 is not.
    return mediaStream && (pes[6] & 0xC0) == 0x80 && (pes[6] & 0x30) != 0;
}

}  // namespace

CDvdNavigator::CDvdNavigator(std::unique_ptr<CDiscTables> tables, VolumeLocation volume,
                             CDvdDecodePipeline* pipeline, std::unique_ptr<IDvdMachine> machine)
    : tables_(std::move(tables)),
      volume_(std::move(volume)),
      pipeline_(pipeline),
      machine_(std::move(machine)) {
    markGuard_->navigator = this;
    pipeline_->SetMarkHandler([guard = markGuard_](int title, int chapter, std::uint32_t time) {
        std::lock_guard lock(guard->mutex);
        if (guard->navigator)
            guard->navigator->OnMarkShown(title, chapter, time);
    });
}

CDvdNavigator::~CDvdNavigator() {
    pipeline_->SetMarkHandler({});
    {
        std::lock_guard lock(markGuard_->mutex);
        markGuard_->navigator = nullptr;
    }
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
    machine_.reset();
}

bool CDvdNavigator::Open(std::string* error) {
    DeclareStreams();
    if (!machine_) {
        // The virtual machine runs in a disc reader process of its own.
        auto reader = CDvdReaderProcess::Start(volume_.openPath, error);
        if (!reader)
            return false;
        machine_ = std::make_unique<CDvdReaderMachine>(std::move(reader));
    }
    if (!machine_->Open(error))
        return false;
    machine_->SetReadaheadFlag(1);
    machine_->SetPgcPositioningFlag(1);
    const std::string english = "en";
    machine_->MenuLanguageSelect(english);
    machine_->AudioLanguageSelect(english);
    machine_->SpuLanguageSelect(english);
    // A graph may be cued (paused for its first picture) before anyone plays it, with no
    // announcement: the loop looks often at first as well.
    startAnnounced_ = std::chrono::steady_clock::now();
    thread_ = std::thread([this] { Loop(); });
    return true;
}

void CDvdNavigator::SetEventSink(IDvdEventSink* sink) {
    std::lock_guard lock(mutex_);
    sink_ = sink;
}

void CDvdNavigator::GraphStopping() {
    {
        std::lock_guard lock(mutex_);
        graphStopped_ = true;
        startAnnounced_.reset();
    }
    wake_.notify_all();
}

void CDvdNavigator::GraphStarting() {
    {
        std::lock_guard lock(mutex_);
        graphStopped_ = false;
        // The graph says so before its pipeline's target changes: the loop looks often
        // until it has.
        startAnnounced_ = std::chrono::steady_clock::now();
    }
    wake_.notify_all();
}

void CDvdNavigator::FollowPipelineState() {
    GstElement* bin = pipeline_->Bin();
    GST_OBJECT_LOCK(bin);
    const GstState target = GST_STATE_TARGET(bin);
    GST_OBJECT_UNLOCK(bin);
    const bool running = target >= GST_STATE_PAUSED && !graphStopped_;
    if (running == running_)
        return;
    if (running) {
        running_ = true;
        startAnnounced_.reset();
        if (domain_ == kDomainStop && !failed_) {
            // The machine starts over with the disc's first play program.
            domain_ = kDomainFirstPlay;
            Post(kEcDvdDomainChange, kDomainFirstPlay);
        }
        return;
    }
    // A flush from this thread must not meet the graph's own state change on the user's
    // thread: the two deadlock in the queues (the flush waits for a streaming thread that
    // waits for a sink the state change holds). Stop only while no change is under way;
    // the next look, a poll later, tries again.
    GstElement* top = bin;
    while (GstObject* parent = GST_OBJECT_PARENT(top)) top = GST_ELEMENT(parent);
    if (!g_rec_mutex_trylock(GST_STATE_GET_LOCK(top)))
        return;
    running_ = false;
    failed_ = false;
    if (domain_ != kDomainStop || stoppedAtEnd_) {
        stoppedAtEnd_ = false;
        machine_->Reset();
        pipeline_->Flush();
        EnterStopDomain(false);
    }
    g_rec_mutex_unlock(GST_STATE_GET_LOCK(top));
}

void CDvdNavigator::SetVideoWindowSize(int width, int height, bool keepAspect) {
    std::lock_guard lock(mutex_);
    geometry_.windowWidth = width;
    geometry_.windowHeight = height;
    geometry_.keepAspect = keepAspect;
}

// Expects mutex_ to be held. The event is just queued; DispatchEvents delivers it later without
// the lock.
void CDvdNavigator::Post(std::int32_t code, std::intptr_t p1, std::intptr_t p2) {
    events_.push_back({code, p1, p2});
    wake_.notify_all();
}

void CDvdNavigator::OnMarkShown(int title, int chapter, std::uint32_t timeCode) {
    {
        std::lock_guard lock(shownMutex_);
        if (chapter != shownChapter_ || title != shownTitle_) {
            if (title > 0 && chapter > 0)
                shownEvents_.push_back({kEcDvdChapterStart, chapter, 0});
        }
        ++marksShown_;
        shownTitle_ = title;
        shownChapter_ = chapter;
        if (timeCode != 0xFFFFFFFF && timeCode != shownTime_) {
            const bool newSecond = (timeCode & 0x00FFFFFF) != (shownTime_ & 0x00FFFFFF);
            shownTime_ = timeCode;
            if (newSecond)
                shownEvents_.push_back(
                    {kEcDvdCurrentTime, static_cast<std::intptr_t>(timeCode), 0});
        }
    }
    wake_.notify_all();
}

// The lock is released during delivery so that a sink may call back into the navigator. State can
// change in that time, so callers must check again what they rely on. The loop repeats until no
// new events came in meanwhile.
void CDvdNavigator::DispatchEvents(Lock& lock) {
    {
        std::lock_guard shown(shownMutex_);
        events_.insert(events_.end(), shownEvents_.begin(), shownEvents_.end());
        shownEvents_.clear();
    }
    while (!events_.empty()) {
        std::vector<PendingEvent> out;
        out.swap(events_);
        IDvdEventSink* sink = sink_;
        lock.unlock();
        if (sink)
            for (const auto& e : out) sink->PostDvdEvent(e.code, e.p1, e.p2);
        lock.lock();
    }
}

void CDvdNavigator::Loop() {
    Lock lock(mutex_);
    while (!quit_) {
        DispatchEvents(lock);
        if (quit_)
            break;
        FollowPipelineState();
        if (running_ && !failed_ && machine_->Lost()) {
            // The disc reader ended or stopped answering: playback fails as on a read
            // error.
            FailPlayback(kErrorUnexpected);
            continue;
        }
        KeepStillPrerolled();
        if (running_ && std::chrono::steady_clock::now() - lastStrandedCheck_ >= 100ms) {
            lastStrandedCheck_ = std::chrono::steady_clock::now();
            // Without the lock: the state change posts to the graph, which may call in.
            lock.unlock();
            ResumeStrandedElements(pipeline_->Bin());
            lock.lock();
            continue;
        }
        if (!running_ || paused_ || failed_ || stoppedAtEnd_) {
            const bool starting = !running_ && startAnnounced_ &&
                                  std::chrono::steady_clock::now() - *startAnnounced_ < kStartLook;
            wake_.wait_for(lock, starting ? 2ms : 200ms);
            continue;
        }
        if (stillActive_) {
            WaitForStill(lock);
            continue;
        }
        if (scanRate_ > 0.0) {
            ScanStep(lock);
            continue;
        }
        if (pipeline_->QueuedBytes() > kHighWaterBytes) {
            wake_.wait_for(lock, 10ms);
            continue;
        }
        ReadOne(lock);
    }
    DispatchEvents(lock);
}

void CDvdNavigator::WaitForStill(Lock& lock) {
    if (stillSeconds_ == 0xFF) {
        // Endless: until a command, or a look at the pipeline's state now and then.
        wake_.wait_for(lock, 200ms);
        return;
    }
    // Timed: the pipeline's state is looked at now and then as well.
    const auto until = std::min(stillDeadline_, std::chrono::steady_clock::now() + 200ms);
    if (wake_.wait_until(lock, until) == std::cv_status::timeout && stillActive_ &&
        std::chrono::steady_clock::now() >= stillDeadline_) {
        machine_->StillSkip();
        stillActive_ = false;
    }
}

void CDvdNavigator::KeepStillPrerolled() {
    // A graph paused (or started) while a still is on screen waits for its sinks to
    // take a first picture and sound, and in a still no more data comes: the still's
    // picture is given again, with a gap for the sound, until the change completes (the
    // sinks change one after the other, so a picture given early may reach a sink that
    // still runs).
    if (!stillShown_)
        return;
    GstElement* top = pipeline_->Bin();
    while (GstObject* parent = GST_OBJECT_PARENT(top)) top = GST_ELEMENT(parent);
    GST_OBJECT_LOCK(top);
    const bool waiting = GST_STATE_RETURN(top) == GST_STATE_CHANGE_ASYNC &&
                         GST_STATE_PENDING(top) != GST_STATE_VOID_PENDING &&
                         GST_STATE_TARGET(top) >= GST_STATE_PAUSED;
    GST_OBJECT_UNLOCK(top);
    const auto now = std::chrono::steady_clock::now();
    if (!waiting || now - lastStillRefresh_ < kStillRefreshInterval)
        return;
    lastStillRefresh_ = now;
    pipeline_->RefreshStill();
}

void CDvdNavigator::LeaveStill() {
    if (!stillShown_)
        return;
    stillShown_ = false;
    stillActive_ = false;
    pipeline_->StillFrame(false);
    FlushPipeline();
    shownButton_ = -1;
    Post(kEcDvdStillOff);
}

void CDvdNavigator::FailPlayback(std::uint32_t error) {
    failed_ = true;
    scanRate_ = 0.0;
    stillActive_ = false;
    Post(kEcDvdError, error);
    machine_->Reset();
    EnterStopDomain(false);
}

void CDvdNavigator::EnterStopDomain(bool) {
    stillActive_ = false;
    stillShown_ = false;
    scanRate_ = 0.0;
    pipeline_->SetPlaybackRate(1.0);
    title_ = 0;
    chapter_ = 0;
    vts_ = 0;
    buttons_ = 0;
    button_ = 0;
    havePci_ = false;
    userAudio_ = -1;
    userSubpicture_ = -1;
    lastTime_ = 0xFFFFFFFF;
    {
        std::lock_guard shown(shownMutex_);
        shownTitle_ = 0;
        shownChapter_ = 0;
        shownTime_ = 0xFFFFFFFF;
    }
    if (domain_ != kDomainStop) {
        domain_ = kDomainStop;
        Post(kEcDvdDomainChange, kDomainStop);
    }
}

void CDvdNavigator::ReadOne(Lock& lock) {
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, DVD_VIDEO_LB_LEN, nullptr);
    GstMapInfo map;
    gst_buffer_map(buffer, &map, GST_MAP_WRITE);
    std::int32_t event = 0;
    std::int32_t length = 0;
    const dvdnav_status_t status = machine_->GetNextBlock(map.data, &event, &length);
    if (status != DVDNAV_STATUS_OK) {
        gst_buffer_unmap(buffer, &map);
        gst_buffer_unref(buffer);
        FailPlayback(kErrorUnexpected);
        return;
    }
    if (event != DVDNAV_STILL_FRAME && event != DVDNAV_NOP) {
        HoldActivatedHighlight(lock);
        LeaveStill();
    }

    bool push = false;
    switch (event) {
        case DVDNAV_BLOCK_OK:
            if (IsScrambled(map.data)) {
                gst_buffer_unmap(buffer, &map);
                gst_buffer_unref(buffer);
                FailPlayback(kErrorCopyProtectFail);
                return;
            }
            push = true;
            break;
        case DVDNAV_NAV_PACKET:
            push = true;
            OnNavPacket();
            break;
        case DVDNAV_STILL_FRAME: {
            const int length = reinterpret_cast<const dvdnav_still_event_t*>(map.data)->length;
            if (!stillShown_) {
                // The still begins when its picture is on screen, not when the reader
                // reached it; a command given meanwhile replaces it.
                playingOut_ = true;
                DrainPipeline(lock, kPlayOutLimit);
                playingOut_ = false;
                if (userJump_ || quit_ || !running_ || failed_)
                    break;
            }
            stillSeconds_ = length;
            if (!stillActive_ || !stillShown_)
                stillDeadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(length);
            stillActive_ = true;
            if (!stillShown_) {
                stillShown_ = true;
                redrawStill_ = false;  // the real still takes over
                pipeline_->StillFrame(true);
                ShowHighlight(true);
                Post(kEcDvdStillOn, buttons_ > 0 ? 1 : 0,
                     length == 0xFF ? static_cast<std::intptr_t>(0xFFFFFFFFu) : length);
            }
            break;
        }
        case DVDNAV_WAIT:
            playingOut_ = true;
            DrainPipeline(lock, kDrainLimit);
            playingOut_ = false;
            machine_->WaitSkip();
            break;
        case DVDNAV_SPU_CLUT_CHANGE: {
            std::uint32_t clut[16];
            std::memcpy(clut, map.data, sizeof clut);
            pipeline_->SetClut(clut);
            break;
        }
        case DVDNAV_SPU_STREAM_CHANGE:
            OnSubpictureStreamChange(
                *reinterpret_cast<const dvdnav_spu_stream_change_event_t*>(map.data));
            break;
        case DVDNAV_AUDIO_STREAM_CHANGE:
            OnAudioStreamChange(
                *reinterpret_cast<const dvdnav_audio_stream_change_event_t*>(map.data));
            break;
        case DVDNAV_VTS_CHANGE: {
            PlayOutBeforeJump(lock);
            const auto* change = reinterpret_cast<const dvdnav_vts_change_event_t*>(map.data);
            vts_ = change->new_vtsN;
            RefreshPosition();
            DeclareStreams();
            break;
        }
        case DVDNAV_CELL_CHANGE:
            if (ChainChanged(reinterpret_cast<const dvdnav_cell_change_event_t*>(map.data)->cellN))
                PlayOutBeforeJump(lock);
            OnCellChange(*reinterpret_cast<const dvdnav_cell_change_event_t*>(map.data));
            if (autoStopReached_) {
                autoStopReached_ = false;
                DrainPipeline(lock, kPlayOutLimit);
                pipeline_->StillFrame(true);
                Post(kEcDvdChapterAutoStop);
                machine_->Reset();
                EnterStopDomain(false);
                stoppedAtEnd_ = true;
            }
            break;
        case DVDNAV_HIGHLIGHT:
            RefreshButtons();
            ShowHighlight(false);
            break;
        case DVDNAV_HOP_CHANNEL:
            // A jump made through the machine's interface (a command, or a button's
            // auto action) shows at once, after an activated button's colours.
            HoldActivatedHighlight(lock);
            userJump_ = false;
            FlushPipeline();
            shownButton_ = -1;
            break;
        case DVDNAV_STOP:
            DrainPipeline(lock, kPlayOutLimit);
            pipeline_->StillFrame(true);
            EnterStopDomain(true);
            Post(kEcDvdPlaybackStopped, 0);
            stoppedAtEnd_ = true;
            break;
        default:
            break;
    }
    gst_buffer_unmap(buffer, &map);
    if (push && !failed_) {
        EndRedrawStill();
        dataSinceFlush_ = true;
        pipeline_->Push(buffer);
    } else {
        gst_buffer_unref(buffer);
    }
}

bool CDvdNavigator::ChainChanged(int cell) {
    // The same chain goes on when its next cell follows; anything else (another chain,
    // the same cell again) starts data of its own.
    const int previousCell = cellN_;
    cellN_ = cell;
    std::int32_t title = 0, pgcn = 0, pgn = 0;
    machine_->CurrentTitleProgram(&title, &pgcn, &pgn);
    std::uint32_t domain = kDomainStop;
    if (machine_->IsDomainFp())
        domain = kDomainFirstPlay;
    else if (machine_->IsDomainVmgm())
        domain = kDomainVideoManagerMenu;
    else if (machine_->IsDomainVtsm())
        domain = kDomainVideoTitleSetMenu;
    else if (machine_->IsDomainVts())
        domain = kDomainTitle;
    return domain != domain_ || pgcn != pgcn_ || cell <= previousCell;
}

void CDvdNavigator::PlayOutBeforeJump(Lock& lock) {
    // A jump the disc makes by itself (a post or cell command, a link at the end of a
    // chain) comes without a channel hop: what was read before it is shown first, then
    // the new chain starts from a clean pipeline.
    if (!dataSinceFlush_)
        return;
    DrainPipeline(lock, kPlayOutLimit);
    FlushPipeline();
}

void CDvdNavigator::FlushPipeline() {
    dataSinceFlush_ = false;
    pipeline_->Flush();
    EndRedrawStill();
}

// Waits for the queued data to play, but gives up on quitting, a user's jump, a graph stop or the
// time limit. Events and marks go out meanwhile, and the lock is free during the waits so that a
// command can get in. Callers are not told which reason ended it.
void CDvdNavigator::DrainPipeline(Lock& lock, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!quit_ && !userJump_ && !pipeline_->IsDrained() &&
           std::chrono::steady_clock::now() < deadline) {
        DispatchEvents(lock);
        FollowPipelineState();
        if (!running_)
            break;
        wake_.wait_for(lock, 10ms);
    }
}

void CDvdNavigator::OnNavPacket() {
    const pci_t* pci = machine_->GetCurrentNavPci();
    if (pci) {
        pci_ = *pci;
        havePci_ = true;
        // The first unit after a flush starts the running time.
        pipeline_->SetTimeBase(pci->pci_gi.vobu_s_ptm);
    }
    RefreshButtons();
    ShowHighlight(false);
    RefreshUops();
    // A time play searches once the title's first nav pack has settled the machine, where
    // the title allows time search; otherwise the title plays from its start.
    if (pendingTimeTicks_ && domain_ == kDomainTitle && title_ == pendingTimeTitle_) {
        const auto ticks = static_cast<std::uint64_t>(*pendingTimeTicks_);
        pendingTimeTicks_.reset();
        if (dvdresult::Succeeded(CheckUop(kUopTimeOrChapterSearch))) {
            userJump_ = true;
            machine_->TimeSearch(ticks);
        }
    }
    ReportTime();
}

void CDvdNavigator::ReportTime() {
    if (domain_ != kDomainTitle)
        return;
    const std::int64_t ticks = machine_->GetCurrentTime();
    if (ticks < 0)
        return;
    lastTime_ = TimeCodeFromTicks(ticks, rateCode_);
    // The chapter and the time go out when their pictures are shown.
    pipeline_->Mark(title_, chapter_, lastTime_);
}

void CDvdNavigator::RefreshPosition() {
    std::uint32_t domain = kDomainStop;
    if (machine_->IsDomainFp())
        domain = kDomainFirstPlay;
    else if (machine_->IsDomainVmgm())
        domain = kDomainVideoManagerMenu;
    else if (machine_->IsDomainVtsm())
        domain = kDomainVideoTitleSetMenu;
    else if (machine_->IsDomainVts())
        domain = kDomainTitle;
    if (domain != domain_) {
        domain_ = domain;
        userAudio_ = -1;
        userSubpicture_ = -1;
        // The buttons of the last chain's nav packs do not belong to the new domain.
        havePci_ = false;
        RefreshButtons();
        Post(kEcDvdDomainChange, domain);
        // Slow motion is for titles: a menu or a stop plays at the normal rate.
        if (domain != kDomainTitle && pipeline_->PlaybackRate() != 1.0) {
            pipeline_->SetPlaybackRate(1.0);
            Post(kEcDvdPlaybackRateChange, 10000);
        }
    }

    std::int32_t title = 0, part = 0, pgcn = 0, pgn = 0;
    machine_->CurrentTitleInfo(&title, &part);
    machine_->CurrentTitleProgram(&title, &pgcn, &pgn);
    if (domain_ != kDomainTitle) {
        title = 0;
        part = 0;
    }
    pgcn_ = pgcn;
    if (title != title_) {
        title_ = title;
        chapter_ = 0;
        userAudio_ = -1;
        userSubpicture_ = -1;
        if (const TitleEntry* entry = tables_->Title(title))
            vts_ = entry->titleSet;
        if (title > 0)
            Post(kEcDvdTitleChange, title);
        std::int32_t current = 1, count = 1;
        if (machine_->GetAngleInfo(&current, &count) == DVDNAV_STATUS_OK && count > 0) {
            angles_ = count;
            angle_ = current;
        } else {
            angles_ = 1;
            angle_ = 1;
        }
        Post(kEcDvdAngleChange, angles_, angle_);
        Post(kEcDvdAnglesAvailable, angles_ > 1 ? 1 : 0);
        SyncStreamsWithMachine();
    }
    if (domain_ == kDomainTitle && part != chapter_ && part > 0) {
        chapter_ = part;
        pipeline_->Mark(title_, chapter_, 0xFFFFFFFF);
    }
}

void CDvdNavigator::OnCellChange(const dvdnav_cell_change_event_t& cell) {
    pgcTicks_ = cell.pgc_length;
    // Must come first, since the parental and auto-stop checks below use the title and chapter it
    // stores.
    RefreshPosition();
    if (const ProgramChainEntry* pgc = CurrentPgc()) {
        // The top two bits of the playback time hold the frame rate code; a value other than the
        // 25 one is treated as 30.
        const std::uint32_t code = pgc->playbackTime >> 30;
        rateCode_ = code == kFrameRate25 ? kFrameRate25 : kFrameRate30;
    }
    // Checked at each cell change, so a title the disc reaches by its own commands is held to the
    // level too.
    if (domain_ == kDomainTitle && !tables_->TitleAllowed(title_, parentalLevel_, country_)) {
        FailPlayback(kErrorLowParentalLevel);
        return;
    }
    // With chapters 3 to 5 of title 2 asked for, the first cell of chapter 6 gives 6 > 5 and ends
    // the play, as does leaving the title. autoStopTitle_ is cleared so that this happens once.
    if (autoStopTitle_ > 0 &&
        (domain_ != kDomainTitle || title_ != autoStopTitle_ || chapter_ > autoStopLastChapter_)) {
        // The chapters asked for play out; then playback stops (in the reader).
        autoStopTitle_ = 0;
        autoStopReached_ = true;
        return;
    }
    RefreshUops();
}

void CDvdNavigator::OnAudioStreamChange(const dvdnav_audio_stream_change_event_t& change) {
    if (change.physical >= 0)
        vmAudioPhysical_ = change.physical & 0x07;
    // A logical number of 8 or more ("none chosen") leaves the machine's own choice.
    int logical = change.logical;
    if (logical < 0 || logical >= 8)
        logical = machine_->GetActiveAudioStream();
    if (logical >= 0 && logical < 8 && logical != vmAudio_) {
        vmAudio_ = logical;
        if (userAudio_ < 0)
            Post(kEcDvdAudioStreamChange, vmAudio_);
    }
    ApplyAudio();
}

void CDvdNavigator::OnSubpictureStreamChange(const dvdnav_spu_stream_change_event_t& change) {
    const int physical = IsWide() ? change.physical_wide : change.physical_letterbox;
    // The low five bits are the stream number and bit 0x80 means hidden: 0x82 is stream 2, not
    // shown.
    vmSubpicturePhysical_ = physical & 0x1F;
    vmSubpictureShown_ = (physical & 0x80) == 0;
    if (change.logical >= 0 && change.logical < 32 && change.logical != vmSubpicture_) {
        vmSubpicture_ = change.logical;
        if (userSubpicture_ < 0)
            Post(kEcDvdSubpictureStreamChange, vmSubpicture_);
    }
    ApplySubpicture();
}

void CDvdNavigator::DeclareStreams() {
    // The demultiplexer makes its stream branches once: every stream of the disc, of
    // every domain, is named in the first declaration.
    if (streamsDeclared_)
        return;
    streamsDeclared_ = true;
    std::vector<std::pair<int, int>> audio;
    std::vector<int> subpictures;
    auto add = [&](const StreamAttributes& attrs) {
        for (std::size_t i = 0; i < attrs.audio.size(); ++i) {
            // The top three bits of the first attribute byte are the coding mode. Modes 2 and 3
            // share one range of stream ids, as in ApplyAudio, so they are declared as one: 0x60
            // >> 5 is 3 and becomes 2.
            int mode = attrs.audio[i][0] >> 5;
            if (mode == 3)
                mode = 2;
            const std::pair<int, int> stream(mode, static_cast<int>(i));
            if (std::find(audio.begin(), audio.end(), stream) == audio.end())
                audio.push_back(stream);
        }
        for (std::size_t i = 0; i < attrs.subpicture.size(); ++i)
            if (std::find(subpictures.begin(), subpictures.end(), static_cast<int>(i)) ==
                subpictures.end())
                subpictures.push_back(static_cast<int>(i));
    };
    add(tables_->managerMenus);
    for (const auto& [vts, set] : tables_->titleSets) {
        add(set.menus);
        add(set.titles);
    }
    if (std::find(audio.begin(), audio.end(), std::pair<int, int>(0, 0)) == audio.end())
        audio.insert(audio.begin(), {0, 0});  // menus without sound still carry AC-3
    if (subpictures.empty())
        subpictures.push_back(0);
    // Streams beyond eight are dropped in order of first appearance: manager menus, then the title
    // sets by number, menus before titles. An AC-3 stream added above stands in front and so
    // survives the cut.
    if (audio.size() > 8)
        audio.resize(8);
    std::sort(subpictures.begin(), subpictures.end());
    pipeline_->DeclareStreams(audio, subpictures);
}

void CDvdNavigator::SyncStreamsWithMachine() {
    // libdvdnav reports a stream change only when the physical stream changes; the
    // logical numbers of a new title are read from the machine itself.
    const int audio = machine_->GetActiveAudioStream();
    if (audio >= 0 && audio < 8 && audio != vmAudio_) {
        vmAudio_ = audio;
        Post(kEcDvdAudioStreamChange, vmAudio_);
    }
    const int spu = machine_->GetActiveSpuStream();
    if (spu >= 0) {
        vmSubpictureShown_ = (spu & 0x80) == 0;
        if ((spu & 0x1F) != vmSubpicture_) {
            vmSubpicture_ = spu & 0x1F;
            Post(kEcDvdSubpictureStreamChange, vmSubpicture_);
        }
    }
    ApplyAudio();
    ApplySubpicture();
}

// The logical number finds the coding mode in the attributes, the physical number picks the stream
// within that mode's id range. A first byte of 0x80 gives mode 4 and base 0xA0, so physical stream
// 1 becomes 0xA1. Without matching attributes the base stays 0x80.
void CDvdNavigator::ApplyAudio() {
    const int logical = userAudio_ >= 0 ? userAudio_ : vmAudio_;
    const int physical = userAudio_ >= 0 ? PhysicalAudio(userAudio_) : vmAudioPhysical_;
    // The stream id follows from the stream's coding mode.
    int base = 0x80;
    if (const StreamAttributes* attrs = CurrentAttributes()) {
        if (logical >= 0 && logical < static_cast<int>(attrs->audio.size())) {
            switch (attrs->audio[static_cast<std::size_t>(logical)][0] >> 5) {
                case 2:
                case 3:
                    base = 0xC0;
                    break;
                case 4:
                    base = 0xA0;
                    break;
                case 6:
                    base = 0x88;
                    break;
                default:
                    base = 0x80;
                    break;
            }
        }
    }
    pipeline_->SelectAudio(base + (physical & 0x07), userAudio_ >= 0);
}

// A stream chosen by the user wins over the machine's, along with its own shown state; the last
// argument tells the pipeline which of the two it was.
void CDvdNavigator::ApplySubpicture() {
    if (userSubpicture_ >= 0)
        pipeline_->SelectSubpicture(PhysicalSubpicture(userSubpicture_), !userSubpictureShown_,
                                    true);
    else
        pipeline_->SelectSubpicture(vmSubpicturePhysical_, !vmSubpictureShown_, false);
}

void CDvdNavigator::RefreshButtons() {
    int buttons =
        havePci_ && (pci_.hli.hl_gi.hli_ss & 0x03) != 0 ? pci_.hli.hl_gi.btn_ns & 0x3F : 0;
    std::int32_t button = 0;
    machine_->GetCurrentHighlight(&button);
    if (buttons == 0)
        button = 0;
    if (buttons != buttons_ || button != button_) {
        buttons_ = buttons;
        button_ = button;
        Post(kEcDvdButtonChange, buttons_, button_);
    }
}

void CDvdNavigator::ShowHighlight(bool force) {
    const int wanted = buttons_ > 0 ? button_ : 0;
    if (!force && wanted == shownButton_)
        return;
    shownButton_ = wanted;
    if (const auto area = HighlightOf(wanted, 0))
        pipeline_->SetHighlight(*area);
    else
        pipeline_->ClearHighlight();
    RedrawBeforeStill();
}

std::optional<HighlightArea> CDvdNavigator::HighlightOf(int button, int mode) {
    dvdnav_highlight_area_t area{};
    if (button <= 0 || machine_->GetHighlightArea(pci_, button, mode, &area) != DVDNAV_STATUS_OK)
        return std::nullopt;
    HighlightArea hl;
    hl.sx = area.sx;
    hl.sy = area.sy;
    hl.ex = area.ex;
    hl.ey = area.ey;
    hl.palette = area.palette;
    return hl;
}

void CDvdNavigator::RedrawBeforeStill() {
    // The overlay draws a new highlight on the next picture, or at once on a still. While
    // what was read plays out (the sound often lasts longer than the pictures) no picture
    // may come: a still event makes the overlay draw the last picture again. It follows
    // the pictures already given; the next data given ends it again.
    if (!playingOut_)
        return;
    pipeline_->StillFrame(true);
    redrawStill_ = true;
}

void CDvdNavigator::EndRedrawStill() {
    if (!redrawStill_ || stillShown_)
        return;
    redrawStill_ = false;
    pipeline_->StillFrame(false);
}

void CDvdNavigator::ShowActivated(int button) {
    // The second palette: the select colours.
    const auto area = HighlightOf(button, 1);
    if (!area)
        return;
    pipeline_->SetHighlight(*area);
    RedrawBeforeStill();
    // The next highlight shown is drawn afresh in its own colours.
    shownButton_ = -1;
    activatedUntil_ = std::chrono::steady_clock::now() + kActivatedShown;
}

void CDvdNavigator::HoldActivatedHighlight(Lock& lock) {
    if (!activatedUntil_)
        return;
    const auto until = *activatedUntil_;
    wake_.wait_until(lock, until, [this] { return quit_ || !running_; });
    activatedUntil_.reset();
}

// An operation is forbidden if the nav pack, the chain or the title forbids it, so the masks are
// joined: 0x1 and 0x4 give 0x5. Chain and title count in the title domain alone.
void CDvdNavigator::RefreshUops() {
    std::uint32_t uops = havePci_ ? ProhibitedUopMask(pci_.pci_gi.vobu_uop_ctl) : 0;
    if (domain_ == kDomainTitle) {
        if (const ProgramChainEntry* pgc = CurrentPgc())
            uops |= pgc->prohibitedUops;
        if (const TitleEntry* entry = tables_->Title(title_))
            uops |= entry->titleUops;
    }
    // uopsReported_ lets the first mask go out even if it equals the initial value.
    if (!uopsReported_ || uops != uops_) {
        uops_ = uops;
        uopsReported_ = true;
        Post(kEcDvdValidUopsChange, static_cast<std::intptr_t>(uops_));
    }
}

void CDvdNavigator::ScanStep(Lock& lock) {
    std::uint32_t pos = 0, len = 0;
    if (domain_ != kDomainTitle || machine_->GetPosition(&pos, &len) != DVDNAV_STATUS_OK ||
        len == 0) {
        scanRate_ = 0.0;
        Post(kEcDvdPlaybackRateChange, 10000);
        return;
    }
    // Sectors of one scan interval at the scan rate, from the chain's average rate.
    const double seconds = pgcTicks_ > 0 ? pgcTicks_ / 90000.0 : 0.0;
    const double sectorsPerSecond = seconds > 0.0 ? len / seconds : 300.0;
    const double stepSeconds = scanRate_ * std::chrono::duration<double>(kScanInterval).count();
    std::int64_t step = static_cast<std::int64_t>(sectorsPerSecond * stepSeconds);
    if (step < 1)
        step = 1;
    std::int64_t target = static_cast<std::int64_t>(pos) + scanDirection_ * step;
    const bool atEdge = scanDirection_ < 0 ? pos == 0 || target < 0 : target >= len;
    if (atEdge) {
        // The scan reached the start or the end of the chain: play on normally from here.
        if (scanDirection_ < 0)
            machine_->SectorSearch(0, SEEK_SET);
        scanRate_ = 0.0;
        pipeline_->StillFrame(false);
        pipeline_->Flush();
        Post(kEcDvdPlaybackRateChange, 10000);
        return;
    }
    if (machine_->SectorSearch(target, SEEK_SET) != DVDNAV_STATUS_OK) {
        scanRate_ = 0.0;
        Post(kEcDvdPlaybackRateChange, 10000);
        return;
    }
    pipeline_->Flush();
    std::uint64_t marksBefore = 0;
    {
        std::lock_guard shown(shownMutex_);
        marksBefore = marksShown_;
    }
    // Read the VOBU up to the end of its first reference picture, then show it.
    std::uint32_t firstNav = 0;
    std::uint32_t needed = 0;
    bool haveNav = false;
    for (int guard = 0; guard < 4096 && scanRate_ > 0.0 && !quit_; ++guard) {
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, DVD_VIDEO_LB_LEN, nullptr);
        GstMapInfo map;
        gst_buffer_map(buffer, &map, GST_MAP_WRITE);
        std::int32_t event = 0, length = 0;
        if (machine_->GetNextBlock(map.data, &event, &length) != DVDNAV_STATUS_OK) {
            gst_buffer_unmap(buffer, &map);
            gst_buffer_unref(buffer);
            FailPlayback(kErrorUnexpected);
            return;
        }
        bool push = false;
        if (event == DVDNAV_NAV_PACKET) {
            const dsi_t* dsi = machine_->GetCurrentNavDsi();
            if (!haveNav && dsi) {
                haveNav = true;
                firstNav = dsi->dsi_gi.nv_pck_lbn;
                needed = dsi->dsi_gi.vobu_1stref_ea;
            } else if (haveNav) {
                gst_buffer_unmap(buffer, &map);
                gst_buffer_unref(buffer);
                break;  // the next VOBU began
            }
            OnNavPacket();
            push = true;
        } else if (event == DVDNAV_BLOCK_OK) {
            push = haveNav;
        } else if (event == DVDNAV_CELL_CHANGE) {
            OnCellChange(*reinterpret_cast<const dvdnav_cell_change_event_t*>(map.data));
        } else if (event == DVDNAV_STILL_FRAME) {
            machine_->StillSkip();
        } else if (event == DVDNAV_WAIT) {
            machine_->WaitSkip();
        } else if (event == DVDNAV_STOP || event == DVDNAV_VTS_CHANGE) {
            gst_buffer_unmap(buffer, &map);
            gst_buffer_unref(buffer);
            scanRate_ = 0.0;
            Post(kEcDvdPlaybackRateChange, 10000);
            return;
        }
        gst_buffer_unmap(buffer, &map);
        if (push)
            pipeline_->Push(buffer);
        else
            gst_buffer_unref(buffer);
        std::uint32_t here = 0, total = 0;
        machine_->GetPosition(&here, &total);
        (void)firstNav;
        if (haveNav && event == DVDNAV_BLOCK_OK && needed > 0 && --needed == 0)
            break;
    }
    pipeline_->StillFrame(true);
    DispatchEvents(lock);
    // The next step flushes: this one's picture is shown first (a busy machine would
    // otherwise flush every step's picture before it is decoded, and show nothing).
    if (haveNav) {
        wake_.wait_for(lock, kScanShowLimit, [&] {
            std::lock_guard shown(shownMutex_);
            return marksShown_ != marksBefore || quit_ || scanRate_ == 0.0 || !running_;
        });
    }
    wake_.wait_for(lock, kScanInterval);
}

}  // namespace dvd
