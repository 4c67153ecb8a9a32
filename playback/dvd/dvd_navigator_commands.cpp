// IDvdControl of the navigator: each command runs the virtual machine under the
// navigator's lock and wakes the reader, which reports what follows as events.

#include <dvdread/nav_types.h>

#include "playback/dvd/dvd_language.h"
#include "playback/dvd/dvd_navigator.h"
#include "playback/dvd/dvd_time.h"

namespace dvd {

using namespace dvdresult;

// The machine call is written as the argument, so it has already run when this body starts; what
// remains is the bookkeeping shared by the commands that move the machine. The caller holds
// mutex_, so the reader sees these fields change together.
Result CDvdNavigator::Jump(dvdnav_status_t status, Result failure) {
    // A refused call changes nothing here: the still, the scan and the error state stay as they
    // were, and the caller's own failure code goes back.
    if (status != DVDNAV_STATUS_OK)
        return failure;
    // libdvdnav keeps the still it was in across some jumps (title play from a menu);
    // the jump ends it.
    if (stillActive_ || stillShown_)
        ReleaseStill();
    // A jump ends a still and a scan; the reader flushes at the channel hop.
    stillActive_ = false;
    userJump_ = true;
    // Slow motion keeps scanRate_ at 0, so a jump made during it posts no event and leaves the
    // pipeline's rate alone. Only a scan is cancelled, and the event then reports normal speed,
    // which is 1.0 times 10000.
    if (scanRate_ > 0.0) {
        scanRate_ = 0.0;
        Post(kEcDvdPlaybackRateChange, 10000);
    }
    // An accepted jump also lifts an earlier playback error, before the reader is woken to go on.
    failed_ = false;
    wake_.notify_all();
    return kOk;
}

void CDvdNavigator::ReleaseStill() {
    // dvdnav_still_skip would also skip the next still the machine reaches (the one
    // the jump leads to); an empty command on no button only ends the present one.
    machine_->ButtonActivateNothing();
}

Result CDvdNavigator::RequireTitleDomain() const {
    return domain_ == kDomainTitle ? kOk : kInvalidDomain;
}

// The mask holds prohibitions, not permissions: a set bit forbids the operation, and uops_ == 0
// allows everything.
Result CDvdNavigator::CheckUop(std::uint32_t uop) const {
    return (uops_ & uop) ? kOperationInhibited : kOk;
}

// The checks run from the title's existence to the disc's prohibitions to the parental level, and
// the machine is not touched until all three pass. The first one that fails decides the code the
// caller gets.
Result CDvdNavigator::TitlePlay(std::uint32_t title) {
    std::lock_guard lock(mutex_);
    if (!tables_->Title(static_cast<int>(title)))
        return kInvalidArg;
    if (Failed(CheckUop(kUopTitlePlay)))
        return kOperationInhibited;
    if (!tables_->TitleAllowed(static_cast<int>(title), parentalLevel_, country_))
        return kLowParentalLevel;
    return Jump(machine_->TitlePlay(static_cast<std::int32_t>(title)), kFail);
}

Result CDvdNavigator::ChapterPlay(std::uint32_t title, std::uint32_t chapter) {
    std::lock_guard lock(mutex_);
    const TitleEntry* entry = tables_->Title(static_cast<int>(title));
    if (!entry || chapter < 1 || static_cast<int>(chapter) > entry->chapters)
        return kInvalidArg;
    if (Failed(CheckUop(kUopChapterSearchOrPlay)))
        return kOperationInhibited;
    if (!tables_->TitleAllowed(static_cast<int>(title), parentalLevel_, country_))
        return kLowParentalLevel;
    return Jump(
        machine_->PartPlay(static_cast<std::int32_t>(title), static_cast<std::int32_t>(chapter)),
        kFail);
}

Result CDvdNavigator::ChapterPlayAutoStop(std::uint32_t title, std::uint32_t chapter,
                                          std::uint32_t chaptersToPlay) {
    // Zero chapters would put the last chapter before the first one: starting at 3, the sum below
    // would give 2.
    if (chaptersToPlay == 0)
        return kInvalidArg;
    // ChapterPlay takes mutex_ itself and std::mutex is not recursive, so this method locks only
    // after that call has returned.
    const Result result = ChapterPlay(title, chapter);
    if (Succeeded(result)) {
        std::lock_guard lock(mutex_);
        autoStopTitle_ = static_cast<int>(title);
        // The last chapter is inclusive: starting at chapter 3 with 2 to play gives 3 + 2 - 1 = 4.
        autoStopLastChapter_ = static_cast<int>(chapter + chaptersToPlay - 1);
    }
    return result;
}

// Starts the title from its beginning and leaves the target time, in ticks, for the reader to act
// on. Success therefore means that the title was started, not that the time was reached. As
// TitlePlay locks mutex_ itself, the lock here comes after it.
Result CDvdNavigator::TimePlay(std::uint32_t title, TimeCode time) {
    const Result result = TitlePlay(title);
    if (Succeeded(result)) {
        std::lock_guard lock(mutex_);
        pendingTimeTicks_ = TicksFromTimeCode(time);
        pendingTimeTitle_ = static_cast<int>(title);
    }
    return result;
}

// Takes no lock because MenuCall does. It also inherits that method's checks, so it fails in the
// stop domain, when the root menu is prohibited, or when the disc has no such menu.
Result CDvdNavigator::StopForResume() {
    // Leaves the title for its menu, keeping where to resume.
    return MenuCall(kMenuRoot);
}

Result CDvdNavigator::GoUp() {
    std::lock_guard lock(mutex_);
    if (domain_ == kDomainStop)
        return kInvalidDomain;
    if (Failed(CheckUop(kUopGoUp)))
        return kOperationInhibited;
    return Jump(machine_->GoUp(), kNoGoUpPgc);
}

// Works only within the title being shown, and either searches at once or restarts the title with
// the search left pending, depending on where the machine stands.
Result CDvdNavigator::TimeSearch(TimeCode time) {
    std::lock_guard lock(mutex_);
    if (Failed(RequireTitleDomain()))
        return kInvalidDomain;
    if (Failed(CheckUop(kUopTimeOrChapterSearch)))
        return kOperationInhibited;
    const std::int64_t ticks = TicksFromTimeCode(time);
    // A length of 0 means it is not known, and the range test is then skipped. Otherwise the time
    // must lie strictly before the end, so a search to exactly the title's length is refused.
    if (pgcTicks_ > 0 && ticks >= pgcTicks_)
        return kInvalidArg;
    if (MachineLeftTitle()) {
        // The reader already went on past the title on screen: play it again and
        // search once its first unit is read.
        const Result result = Jump(machine_->TitlePlay(title_), kFail);
        // The pending search is stored only when the title really restarted; otherwise a leftover
        // time could be applied to some later start.
        if (Succeeded(result)) {
            pendingTimeTicks_ = ticks;
            pendingTimeTitle_ = title_;
        }
        return result;
    }
    return Jump(machine_->TimeSearch(static_cast<std::uint64_t>(ticks)), kFail);
}

Result CDvdNavigator::ChapterSearch(std::uint32_t chapter) {
    std::lock_guard lock(mutex_);
    if (Failed(RequireTitleDomain()))
        return kInvalidDomain;
    const TitleEntry* entry = tables_->Title(title_);
    if (!entry || chapter < 1 || static_cast<int>(chapter) > entry->chapters)
        return kInvalidArg;
    if (Failed(CheckUop(kUopTimeOrChapterSearch)))
        return kOperationInhibited;
    // PartSearch is given no title, so it depends on where the machine stands. Once the machine
    // has moved on, PartPlay has to name the title on screen explicitly.
    if (MachineLeftTitle())
        return Jump(machine_->PartPlay(title_, static_cast<std::int32_t>(chapter)), kFail);
    return Jump(machine_->PartSearch(static_cast<std::int32_t>(chapter)), kFail);
}

bool CDvdNavigator::MachineLeftTitle() const {
    // While what was read before a jump the disc made plays out, the screen shows the
    // title and the machine is already past it. The machine may also be past the jump
    // with its blocks not yet taken: a call acts where the machine stands, not where
    // the last block taken left it.
    if (domain_ != kDomainTitle)
        return false;
    std::int32_t title = 0;
    // No answer from the machine counts as having left, as does a different title: with title_ 2
    // and an answer of 3 the result is true.
    return !machine_->TitleWhereCallsAct(&title) || title != title_;
}

// Uses the last mark that came back from the screen, but only if it belongs to the current title.
// Just after a change from title 1 to title 2 the mark may still say title 1, and chapter_ is used
// until a new one arrives. Callers hold mutex_, so the lock order is mutex_ first, then
// shownMutex_.
int CDvdNavigator::ShownChapter() const {
    std::lock_guard shown(shownMutex_);
    return shownTitle_ == title_ && shownChapter_ > 0 ? shownChapter_ : chapter_;
}

// In a title the searches go from the chapter on screen (the machine reads ahead of
// it); in menus they are the machine's own.
Result CDvdNavigator::PrevPGSearch() {
    std::lock_guard lock(mutex_);
    if (domain_ == kDomainStop)
        return kInvalidDomain;
    if (Failed(CheckUop(kUopPrevOrTopPgSearch)))
        return kOperationInhibited;
    if (domain_ == kDomainTitle) {
        const int chapter = ShownChapter();
        // Covers both the first chapter, which has none before it, and 0, where no chapter is
        // known. With chapter 5 on screen and the machine already reading 6, chapter 4 is played.
        if (chapter <= 1)
            return kFail;
        return Jump(machine_->PartPlay(title_, chapter - 1), kFail);
    }
    return Jump(machine_->PrevPgSearch(), kFail);
}

Result CDvdNavigator::TopPGSearch() {
    std::lock_guard lock(mutex_);
    if (domain_ == kDomainStop)
        return kInvalidDomain;
    if (Failed(CheckUop(kUopPrevOrTopPgSearch)))
        return kOperationInhibited;
    if (domain_ == kDomainTitle) {
        const int chapter = ShownChapter();
        // Chapter 0 means that none is known yet; otherwise the chapter on screen starts again
        // from its beginning, even if the machine has read into the next one.
        if (chapter < 1)
            return kFail;
        return Jump(machine_->PartPlay(title_, chapter), kFail);
    }
    return Jump(machine_->TopPgSearch(), kFail);
}

Result CDvdNavigator::NextPGSearch() {
    std::lock_guard lock(mutex_);
    if (domain_ == kDomainStop)
        return kInvalidDomain;
    if (Failed(CheckUop(kUopNextPgSearch)))
        return kOperationInhibited;
    if (domain_ == kDomainTitle) {
        const TitleEntry* entry = tables_->Title(title_);
        const int chapter = ShownChapter();
        // The last chapter has no successor, so the call fails there instead of asking the machine
        // for a chapter past the end.
        if (!entry || chapter < 1 || chapter >= entry->chapters)
            return kFail;
        return Jump(machine_->PartPlay(title_, chapter + 1), kFail);
    }
    // libdvdnav goes on to the next chain after a menu's last program; a search stays
    // inside the chain.
    if (buttons_ > 0 || stillShown_)
        return kFail;
    return Jump(machine_->NextPgSearch(), kFail);
}

// Sorts a request into three cases: forward at exactly 1.0 returns to normal playback, forward
// below 1.0 is slow motion done by the pipeline's rate, and the rest is a scan that the reader
// carries out from scanRate_ and scanDirection_. Backward requests are scans at any positive rate,
// 1.0 and below included.
Result CDvdNavigator::StartScan(double rate, int direction) {
    if (rate <= 0.0)
        return kInvalidArg;
    std::lock_guard lock(mutex_);
    // This case comes before the domain and prohibition checks, so a return to normal speed is
    // accepted even where starting a scan is not.
    if (direction > 0 && rate == 1.0) {
        if (pipeline_->PlaybackRate() != 1.0) {
            pipeline_->SetPlaybackRate(1.0);
            Post(kEcDvdPlaybackRateChange, 10000);
        }
        // Slow motion and scanning exclude each other, since entering one ends the other, so at
        // most one of these two blocks has work to do. If neither has, the call succeeds without
        // an event.
        if (scanRate_ > 0.0) {
            scanRate_ = 0.0;
            pipeline_->StillFrame(false);
            pipeline_->Flush();
            Post(kEcDvdPlaybackRateChange, 10000);
            wake_.notify_all();
        }
        return kOk;
    }
    if (Failed(RequireTitleDomain()))
        return kInvalidDomain;
    if (Failed(CheckUop(direction > 0 ? kUopForwardScan : kUopBackwardScan)))
        return kOperationInhibited;
    if (direction > 0 && rate < 1.0) {
        // Slow motion: the pictures as they come, at a slower running time, without
        // sound; a fast scan under way ends first.
        if (scanRate_ > 0.0) {
            scanRate_ = 0.0;
            pipeline_->StillFrame(false);
            pipeline_->Flush();
        }
        pipeline_->SetPlaybackRate(rate);
        // The event carries the rate times 10000 as an integer, so half speed is reported as 5000.
        Post(kEcDvdPlaybackRateChange, static_cast<std::intptr_t>(rate * 10000.0));
        wake_.notify_all();
        return kOk;
    }
    // A scan's speed lives in scanRate_, not in the pipeline, so a slow-motion rate left from
    // before has to be undone first.
    pipeline_->SetPlaybackRate(1.0);
    // Changing the speed or direction of a scan already under way skips this search, and the scan
    // goes on from where it has got to.
    if (scanRate_ == 0.0) {
        // The scan starts from the picture on screen; the reader is ahead of it (by up
        // to the rest of a short title).
        std::uint32_t shownTime = 0xFFFFFFFF;
        {
            // The inner block releases shownMutex_ before the machine is called, so arriving marks
            // are not held up by that call.
            std::lock_guard shown(shownMutex_);
            if (shownTitle_ == title_)
                shownTime = shownTime_;
        }
        // Zero stands for no usable position: either no mark has come back or the last one belongs
        // to another title. The scan then starts where the machine stands, as it does when the
        // time lies beyond a known length.
        const std::int64_t ticks = shownTime != 0xFFFFFFFF ? TicksFromTimeCode(shownTime) : 0;
        if (ticks > 0 && (pgcTicks_ <= 0 || ticks < pgcTicks_))
            machine_->TimeSearch(static_cast<std::uint64_t>(ticks));
    }
    scanRate_ = rate;
    scanDirection_ = direction;
    stillActive_ = false;
    // The sign gives the direction: a backward scan at 8 times speed is reported as -80000.
    Post(kEcDvdPlaybackRateChange, static_cast<std::intptr_t>(direction * rate * 10000.0));
    wake_.notify_all();
    return kOk;
}

Result CDvdNavigator::ForwardScan(double speed) {
    return StartScan(speed, 1);
}
Result CDvdNavigator::BackwardScan(double speed) {
    return StartScan(speed, -1);
}

Result CDvdNavigator::MenuCall(std::uint32_t menu) {
    std::lock_guard lock(mutex_);
    // This range test must stay ahead of the table lookup, because menu indexes kUops directly. It
    // also keeps out 0, which in libdvdread's numbering is the escape that Resume uses.
    if (menu < kMenuTitle || menu > kMenuChapter)
        return kInvalidArg;
    if (domain_ == kDomainStop)
        return kInvalidDomain;
    // The first two entries are fillers, so that a menu number can be used as the index without an
    // offset.
    static constexpr std::uint32_t kUops[] = {0,
                                              0,
                                              kUopTitleMenu,
                                              kUopRootMenu,
                                              kUopSubpictureMenu,
                                              kUopAudioMenu,
                                              kUopAngleMenu,
                                              kUopChapterMenu};
    if (Failed(CheckUop(kUops[menu])))
        return kOperationInhibited;
    // The menu number is passed on unchanged, which relies on the kMenu constants having the same
    // values as DVDMenuID_t, where the title menu is 2 and the root menu 3.
    return Jump(machine_->MenuCall(static_cast<DVDMenuID_t>(menu)), kMenuDoesNotExist);
}

// Makes sense only from a menu, so the two menu domains are the only ones accepted; first play,
// the stop domain and a title itself are refused.
Result CDvdNavigator::Resume() {
    std::lock_guard lock(mutex_);
    if (domain_ != kDomainVideoManagerMenu && domain_ != kDomainVideoTitleSetMenu)
        return kInvalidDomain;
    if (Failed(CheckUop(kUopResume)))
        return kOperationInhibited;
    // Escape from a menu resumes the title that called it.
    return Jump(machine_->MenuCall(DVD_MENU_Escape), kNoResumeInformation);
}

// Shared by the four direction commands, which take the lock before calling it. Without a current
// navigation packet or without buttons there is nothing to move between.
Result CDvdNavigator::ButtonCommand(IDvdMachine::Direction direction) {
    if (!havePci_ || buttons_ == 0)
        return kNoButton;
    if (Failed(CheckUop(kUopButtonSelectOrActivate)))
        return kOperationInhibited;
    if (machine_->ButtonSelect(direction, pci_) != DVDNAV_STATUS_OK)
        return kNoButton;
    // Starting from 0 keeps the test below false if the machine reports no highlight.
    std::int32_t button = 0;
    machine_->GetCurrentHighlight(&button);
    // Button numbers start at 1 while btnit starts at 0, so button 3 is btnit[2]. The range test
    // comes first so that the array is read only for a button that exists.
    if (button >= 1 && button <= buttons_ && pci_.hli.btnit[button - 1].auto_action_mode != 0) {
        // libdvdnav ran the button's command inside the move: it is a jump.
        return Jump(DVDNAV_STATUS_OK, kNoButton);
    }
    // For an ordinary button only the selection moved: the navigator's copy is updated first, then
    // the highlight is drawn from it. Stills and scans are left as they are.
    RefreshButtons();
    ShowHighlight(false);
    wake_.notify_all();
    return kOk;
}

Result CDvdNavigator::UpperButtonSelect() {
    std::lock_guard lock(mutex_);
    return ButtonCommand(IDvdMachine::Direction::kUpper);
}
Result CDvdNavigator::LowerButtonSelect() {
    std::lock_guard lock(mutex_);
    return ButtonCommand(IDvdMachine::Direction::kLower);
}
Result CDvdNavigator::LeftButtonSelect() {
    std::lock_guard lock(mutex_);
    return ButtonCommand(IDvdMachine::Direction::kLeft);
}
Result CDvdNavigator::RightButtonSelect() {
    std::lock_guard lock(mutex_);
    return ButtonCommand(IDvdMachine::Direction::kRight);
}

Result CDvdNavigator::ButtonActivate() {
    std::lock_guard lock(mutex_);
    if (!havePci_ || buttons_ == 0)
        return kNoButton;
    if (Failed(CheckUop(kUopButtonSelectOrActivate)))
        return kOperationInhibited;
    const dvdnav_status_t status = machine_->ButtonActivate(pci_);
    // Select colours are shown only when the machine accepted the activation. After a refusal the
    // highlight stays as it is and Jump merely hands back kNoButton.
    if (status == DVDNAV_STATUS_OK)
        ShowActivated(button_);
    return Jump(status, kNoButton);
}

Result CDvdNavigator::ButtonSelectAndActivate(std::uint32_t button) {
    std::lock_guard lock(mutex_);
    // No buttons at all and a bad button number give different codes, so a caller can tell a
    // picture without a menu from a wrong choice.
    if (!havePci_ || buttons_ == 0)
        return kNoButton;
    if (button < 1 || static_cast<int>(button) > buttons_)
        return kInvalidArg;
    if (Failed(CheckUop(kUopButtonSelectOrActivate)))
        return kOperationInhibited;
    const dvdnav_status_t status =
        machine_->ButtonSelectAndActivate(pci_, static_cast<std::int32_t>(button));
    if (status == DVDNAV_STATUS_OK)
        ShowActivated(static_cast<int>(button));
    return Jump(status, kNoButton);
}

// Ends the present wait without going through Jump: the machine carries on with its own program,
// so neither userJump_ nor the failure state is touched.
Result CDvdNavigator::StillOff() {
    std::lock_guard lock(mutex_);
    if (!stillActive_)
        return kInvalidDomain;
    // A still with buttons waits for one of them.
    if (buttons_ > 0)
        return kOperationInhibited;
    if (Failed(CheckUop(kUopStillOff)))
        return kOperationInhibited;
    machine_->StillSkip();
    stillActive_ = false;
    wake_.notify_all();
    return kOk;
}

Result CDvdNavigator::PauseOn() {
    std::lock_guard lock(mutex_);
    if (Failed(CheckUop(kUopPauseOn)))
        return kOperationInhibited;
    // A second call while paused succeeds without setting the state again. The GStreamer state
    // change may finish later, so success means that the pause was requested.
    if (!paused_) {
        paused_ = true;
        gst_element_set_state(pipeline_->Bin(), GST_STATE_PAUSED);
    }
    return kOk;
}

// No prohibition is checked here, so playback can be continued even if the disc forbids pausing by
// then. The reader is woken because it may have been waiting while paused.
Result CDvdNavigator::PauseOff() {
    std::lock_guard lock(mutex_);
    if (paused_) {
        paused_ = false;
        gst_element_set_state(pipeline_->Bin(), GST_STATE_PLAYING);
        wake_.notify_all();
    }
    return kOk;
}

Result CDvdNavigator::MenuLanguageSelect(std::uint32_t languageId) {
    std::string code = CodeForLanguageId(languageId);
    // An empty code means that the language id has no known disc language code; the call ends
    // before the lock is taken or the machine is asked.
    if (code.empty())
        return kInvalidArg;
    std::lock_guard lock(mutex_);
    if (machine_->MenuLanguageSelect(code) != DVDNAV_STATUS_OK)
        return kFail;
    // Stored only after the machine accepted the language, so menuLanguage_ does not get ahead of
    // it.
    menuLanguage_ = languageId;
    return kOk;
}

// The machine is not asked: the choice is kept in userAudio_ beside the machine's own vmAudio_,
// and ApplyAudio puts it into effect.
Result CDvdNavigator::AudioStreamChange(std::uint32_t stream) {
    std::lock_guard lock(mutex_);
    if (Failed(RequireTitleDomain()))
        return kInvalidDomain;
    if (static_cast<int>(stream) >= AudioCount())
        return kInvalidArg;
    // The top bit of a stream's control word says whether the program chain offers it: 0x8100
    // passes, 0x0100 gives kStreamDisabled. Without a current chain the test is skipped.
    if (const ProgramChainEntry* pgc = CurrentPgc())
        if ((pgc->audioControl[stream] & 0x8000) == 0)
            return kStreamDisabled;
    if (Failed(CheckUop(kUopAudioStreamChange)))
        return kOperationInhibited;
    userAudio_ = static_cast<int>(stream);
    ApplyAudio();
    Post(kEcDvdAudioStreamChange, userAudio_);
    return kOk;
}

Result CDvdNavigator::SubpictureStreamChange(std::uint32_t stream, bool display) {
    std::lock_guard lock(mutex_);
    if (Failed(RequireTitleDomain()))
        return kInvalidDomain;
    if (Failed(CheckUop(kUopSubpictureStreamChange)))
        return kOperationInhibited;
    // Begins with the stream in force, the user's if there is one and otherwise the machine's, so
    // that hiding subpictures still leaves a stream recorded. If the machine is on stream 2 and
    // the caller passes kSubpictureNone, userSubpicture_ becomes 2 with display off.
    int chosen = userSubpicture_ >= 0 ? userSubpicture_ : vmSubpicture_;
    if (stream == kSubpictureNone) {
        display = false;
    } else {
        if (static_cast<int>(stream) >= SubpictureCount())
            return kInvalidArg;
        // As with audio, the top bit marks a stream the chain offers, here in a 32-bit word.
        if (const ProgramChainEntry* pgc = CurrentPgc())
            if ((pgc->subpictureControl[stream] & 0x80000000u) == 0)
                return kStreamDisabled;
        chosen = static_cast<int>(stream);
    }
    userSubpicture_ = chosen;
    userSubpictureShown_ = display;
    ApplySubpicture();
    // Reports the caller's value rather than the recorded stream, so listeners see kSubpictureNone
    // when subpictures are turned off.
    Post(kEcDvdSubpictureStreamChange, static_cast<std::intptr_t>(stream));
    return kOk;
}

Result CDvdNavigator::AngleChange(std::uint32_t angle) {
    std::lock_guard lock(mutex_);
    if (angle < 1 || static_cast<int>(angle) > 9)
        return kInvalidArg;
    if (domain_ != kDomainTitle) {
        // Outside a title there is one angle; asking for it changes nothing.
        return angle == 1 ? kOk : kInvalidDomain;
    }
    if (static_cast<int>(angle) > angles_)
        return kInvalidArg;
    if (Failed(CheckUop(kUopAngleChange)))
        return kOperationInhibited;
    if (machine_->AngleChange(static_cast<std::int32_t>(angle)) != DVDNAV_STATUS_OK)
        return kFail;
    angle_ = static_cast<int>(angle);
    // The event carries the number of angles first and the new angle second. It is posted only
    // after the machine accepted the change.
    Post(kEcDvdAngleChange, angles_, angle_);
    return kOk;
}

// Only records the level and interrupts nothing: TitlePlay and ChapterPlay pass it to the disc
// tables at the next start. Choosing the level already in force succeeds without an event.
Result CDvdNavigator::ParentalLevelSelect(std::uint32_t level) {
    if (level != kNoParentalLimit && (level < 1 || level > 8))
        return kInvalidArg;
    std::lock_guard lock(mutex_);
    if (level != parentalLevel_) {
        parentalLevel_ = level;
        Post(kEcDvdParentalLevelChange, static_cast<std::intptr_t>(level));
    }
    return kOk;
}

// The country is two letters packed into 16 bits, the first in the high byte: 0x5553 splits into
// 0x55 and 0x53, the letters U and S.
Result CDvdNavigator::ParentalCountrySelect(std::uint16_t country) {
    const char high = static_cast<char>(country >> 8);
    const char low = static_cast<char>(country & 0xFF);
    // The cast to unsigned char is needed because std::isalpha is undefined for negative values,
    // which a plain char above 0x7F can have.
    if (!std::isalpha(static_cast<unsigned char>(high)) ||
        !std::isalpha(static_cast<unsigned char>(low)))
        return kInvalidArg;
    std::lock_guard lock(mutex_);
    country_ = country;
    return kOk;
}

Result CDvdNavigator::KaraokeAudioPresentationModeChange(std::uint32_t) {
    // None of the audio streams the navigator decodes is a karaoke stream.
    return kNotInKaraokeMode;
}

Result CDvdNavigator::VideoModePreferrence(std::uint32_t mode) {
    if (mode > 3)
        return kInvalidArg;
    std::lock_guard lock(mutex_);
    videoMode_ = mode;
    return kOk;
}

Result CDvdNavigator::SetRoot(const std::string& path) {
    std::lock_guard lock(mutex_);
    // The volume is chosen when the graph is built; the same root is accepted.
    return path == volume_.root || path == volume_.openPath ? kOk : kInvalidDomain;
}

// Starts from a copy of geometry_, which supplies the window's size, and fills in the picture's
// size and shape from the current video attributes. Without attributes the picture is taken as 720
// by 480.
std::optional<PicturePoint> CDvdNavigator::MapPoint(DvdPoint point) const {
    PictureGeometry geometry = geometry_;
    const VideoAttributes* video = nullptr;
    if (const StreamAttributes* attrs = CurrentAttributes())
        video = &attrs->video;
    // Bits 4 and 5 of the first attribute byte give the video standard, where 1 is the 625-line
    // system: 0x10 >> 4 & 3 is 1, so the height is 576.
    const bool pal = video && ((*video)[0] >> 4 & 0x03) == 1;
    geometry.pictureHeight = pal ? 576 : 480;
    // Bits 3 to 5 of the second byte give the resolution: 0 is 720 wide, 1 is 704, 2 is 352, and 3
    // is 352 at half height, so 288 or 240 lines.
    const int resolution = video ? ((*video)[1] >> 3 & 0x07) : 0;
    geometry.pictureWidth = resolution == 1 ? 704 : resolution >= 2 ? 352 : 720;
    if (resolution == 3)
        geometry.pictureHeight /= 2;
    const bool wide = IsWide();
    geometry.aspectX = wide ? 16 : 4;
    geometry.aspectY = wide ? 9 : 3;
    if (geometry.windowWidth <= 0 || geometry.windowHeight <= 0) {
        // No window size known: points are taken as picture points.
        return PicturePoint{point.x, point.y};
    }
    return MapWindowPointToPicture(geometry, point.x, point.y);
}

Result CDvdNavigator::MouseSelect(DvdPoint point) {
    std::lock_guard lock(mutex_);
    if (!havePci_ || buttons_ == 0)
        return kNoButton;
    const auto picture = MapPoint(point);
    if (!picture)
        return kNoButton;
    // When the machine finds no button to select at the point, the current selection and its
    // highlight stay as they were.
    if (machine_->MouseSelect(pci_, picture->x, picture->y) != DVDNAV_STATUS_OK)
        return kNoButton;
    RefreshButtons();
    ShowHighlight(false);
    return kOk;
}

Result CDvdNavigator::MouseActivate(DvdPoint point) {
    std::lock_guard lock(mutex_);
    if (!havePci_ || buttons_ == 0)
        return kNoButton;
    if (Failed(CheckUop(kUopButtonSelectOrActivate)))
        return kOperationInhibited;
    const auto picture = MapPoint(point);
    if (!picture)
        return kNoButton;
    // libdvdnav activates whatever button is current; select the one under the point first.
    if (machine_->MouseSelect(pci_, picture->x, picture->y) != DVDNAV_STATUS_OK)
        return kNoButton;
    // The button is read after the selection and before the activation, because the button's
    // command may move the machine on, and its highlight would then no longer be the one that was
    // clicked.
    std::int32_t button = 0;
    machine_->GetCurrentHighlight(&button);
    const dvdnav_status_t status = machine_->MouseActivate(pci_, picture->x, picture->y);
    if (status == DVDNAV_STATUS_OK)
        ShowActivated(button);
    return Jump(status, kNoButton);
}

}  // namespace dvd
