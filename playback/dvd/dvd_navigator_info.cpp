// IDvdInfo of the navigator, and the stream tables it answers from.

#include <dvdread/nav_types.h>

#include "playback/dvd/dvd_language.h"
#include "playback/dvd/dvd_navigator.h"
#include "playback/dvd/dvd_time.h"

namespace dvd {

using namespace dvdresult;

// Picks the attribute table that the stream getters below answer from, by domain and current title
// set. A null result comes from the title domain alone, when the set is not in the tables; the
// other domains fall back to the manager's menus. It takes no lock itself, and the public getters
// hold mutex_ when they reach it.
const StreamAttributes* CDvdNavigator::CurrentAttributes() const {
    switch (domain_) {
        case kDomainTitle:
            if (const TitleSetEntry* set = tables_->TitleSet(vts_))
                return &set->titles;
            return nullptr;
        case kDomainVideoTitleSetMenu: {
            std::int32_t title = 0, part = 0;
            (void)title;
            (void)part;
            if (const TitleSetEntry* set = tables_->TitleSet(vts_))
                return &set->menus;
            return &tables_->managerMenus;
        }
        default:
            return &tables_->managerMenus;
    }
}

// Null outside the title domain, where the stream mappings below then hand the logical number back
// unchanged.
const ProgramChainEntry* CDvdNavigator::CurrentPgc() const {
    if (domain_ != kDomainTitle)
        return nullptr;
    return tables_->Pgc(vts_, pgcn_);
}

int CDvdNavigator::AudioCount() const {
    const StreamAttributes* attrs = CurrentAttributes();
    return attrs ? static_cast<int>(attrs->audio.size()) : 0;
}

int CDvdNavigator::SubpictureCount() const {
    const StreamAttributes* attrs = CurrentAttributes();
    return attrs ? static_cast<int>(attrs->subpicture.size()) : 0;
}

// Maps a logical audio stream to the physical one through the program chain's control words, and
// falls back to the same number when there is no chain or the entry is not in use.
int CDvdNavigator::PhysicalAudio(int logical) const {
    if (const ProgramChainEntry* pgc = CurrentPgc()) {
        // The mask keeps the index within 0 to 7, so a logical stream of 9 reads entry 1.
        const std::uint16_t control = pgc->audioControl[logical & 7];
        // Bit 15 marks the entry as in use and bits 8 to 10 hold the stream: 0x8200 gives physical
        // stream 2.
        if (control & 0x8000)
            return control >> 8 & 0x07;
    }
    return logical;
}

// Works as PhysicalAudio does, but an entry holds separate stream numbers for 4:3 and wide
// pictures, so the answer also depends on the video attributes of the current domain.
int CDvdNavigator::PhysicalSubpicture(int logical) const {
    if (const ProgramChainEntry* pgc = CurrentPgc()) {
        const std::uint32_t control = pgc->subpictureControl[logical & 31];
        // Bit 31 marks the entry as in use. With 0x81020000 a wide picture gets stream 2 from bits
        // 16 to 20, and a 4:3 picture gets stream 1 from bits 24 to 28.
        if (control & 0x80000000u)
            return static_cast<int>(IsWide() ? control >> 16 & 0x1F : control >> 24 & 0x1F);
    }
    return logical;
}

bool CDvdNavigator::IsWide() const {
    const StreamAttributes* attrs = CurrentAttributes();
    // Bits 2 and 3 of the first video byte are the aspect ratio, where 3 means 16:9: 0x4C gives 3.
    // Without attributes the picture counts as not wide.
    return attrs && (attrs->video[0] >> 2 & 0x03) == 3;
}

Result CDvdNavigator::GetCurrentDomain(std::uint32_t* domain) {
    if (!domain)
        return kPointer;
    // The pointer is checked before the lock is taken, so a bad call does not wait for the
    // navigator. The other getters keep the same order.
    std::lock_guard lock(mutex_);
    *domain = domain_;
    return kOk;
}

Result CDvdNavigator::GetCurrentLocation(PlaybackLocation* location) {
    if (!location)
        return kPointer;
    std::lock_guard lock(mutex_);
    // mutex_ is already held when shownMutex_ is taken below. Code that needs both must take them
    // in this order, or two threads can block each other.
    if (domain_ == kDomainTitle) {
        // What is on screen; until the title's first pictures are shown, where the
        // machine is.
        std::lock_guard shown(shownMutex_);
        // The shown chapter counts only while it belongs to the machine's title. With shownTitle_
        // 2 and title_ 3 the picture is still from the old title, so chapter_ is reported.
        const bool onScreen = shownTitle_ == title_ && shownChapter_ > 0;
        const int chapter = onScreen ? shownChapter_ : chapter_;
        location->title = static_cast<std::uint32_t>(title_);
        // A chapter of zero or less is reported as 0xFFFFFFFF, the value that also stands for no
        // chapter outside a title.
        location->chapter = chapter > 0 ? static_cast<std::uint32_t>(chapter) : 0xFFFFFFFFu;
        // The time has its own fallback: the chapter can come from the screen while the time comes
        // from lastTime_, if no time was stored for the shown picture.
        location->timeCode = onScreen && shownTime_ != 0xFFFFFFFF ? shownTime_ : lastTime_;
    } else {
        // Outside a title the call still succeeds, and these values tell the caller that there is
        // no position.
        location->title = 0;
        location->chapter = 0xFFFFFFFFu;
        location->timeCode = 0xFFFFFFFFu;
    }
    return kOk;
}

Result CDvdNavigator::GetTotalTitleTime(TimeCode* time) {
    if (!time)
        return kPointer;
    std::lock_guard lock(mutex_);
    if (domain_ != kDomainTitle)
        return kInvalidDomain;
    // The length stored for the program chain is preferred; the tick count serves when the tables
    // have no entry for the chain.
    if (const ProgramChainEntry* pgc = CurrentPgc()) {
        *time = pgc->playbackTime;
        return kOk;
    }
    // Without a positive tick count there is no length to give, so the call fails rather than
    // report zero, and time is left as it was.
    if (pgcTicks_ <= 0)
        return kFail;
    *time = TimeCodeFromTicks(pgcTicks_, rateCode_);
    return kOk;
}

Result CDvdNavigator::GetCurrentButton(std::uint32_t* available, std::uint32_t* current) {
    if (!available || !current)
        return kPointer;
    // button_ may keep a number after its menu is gone, so the current button is given as 0 while
    // there are no buttons.
    std::lock_guard lock(mutex_);
    *available = static_cast<std::uint32_t>(buttons_);
    *current = static_cast<std::uint32_t>(buttons_ > 0 ? button_ : 0);
    return kOk;
}

Result CDvdNavigator::GetCurrentAngle(std::uint32_t* available, std::uint32_t* current) {
    if (!available || !current)
        return kPointer;
    // Outside a title the answer is angle 1 of 1, whatever angles_ and angle_ hold.
    std::lock_guard lock(mutex_);
    *available = domain_ == kDomainTitle ? static_cast<std::uint32_t>(angles_) : 1;
    *current = domain_ == kDomainTitle ? static_cast<std::uint32_t>(angle_) : 1;
    return kOk;
}

Result CDvdNavigator::GetCurrentAudio(std::uint32_t* available, std::uint32_t* current) {
    if (!available || !current)
        return kPointer;
    // A negative userAudio_ means that the user has made no choice, and the machine's stream is
    // reported instead.
    std::lock_guard lock(mutex_);
    *available = static_cast<std::uint32_t>(AudioCount());
    *current = static_cast<std::uint32_t>(userAudio_ >= 0 ? userAudio_ : vmAudio_);
    return kOk;
}

Result CDvdNavigator::GetCurrentSubpicture(std::uint32_t* available, std::uint32_t* current,
                                           bool* disabled) {
    if (!available || !current || !disabled)
        return kPointer;
    std::lock_guard lock(mutex_);
    *available = static_cast<std::uint32_t>(SubpictureCount());
    // The number and its visibility come from the same source, so a stream the user chose is not
    // paired with the machine's visibility flag.
    if (userSubpicture_ >= 0) {
        *current = static_cast<std::uint32_t>(userSubpicture_);
        *disabled = !userSubpictureShown_;
    } else {
        *current = static_cast<std::uint32_t>(vmSubpicture_);
        *disabled = !vmSubpictureShown_;
    }
    return kOk;
}

Result CDvdNavigator::GetCurrentUOPS(std::uint32_t* uops) {
    if (!uops)
        return kPointer;
    std::lock_guard lock(mutex_);
    *uops = uops_;
    return kOk;
}

// Rebuilds the system registers from the navigator's own fields. Registers that are not set stay
// zero, and only their clear bits in known tell them from a real zero; the result is kFalse even
// when the registers were filled.
Result CDvdNavigator::GetAllSPRMs(SystemRegisters* registers, std::uint32_t* known) {
    if (!registers || !known)
        return kPointer;
    std::lock_guard lock(mutex_);
    registers->fill(0);
    std::uint32_t mask = 0;
    // Stores the low 16 bits of the value and records the register in the mask: setting register 4
    // adds 0x10.
    auto set = [&](int index, std::uint32_t value) {
        (*registers)[static_cast<std::size_t>(index)] = static_cast<std::uint16_t>(value);
        mask |= 1u << index;
    };
    // Packs a two-letter code with the first letter in the high byte, so "en" becomes 0x656E. A
    // code of another length gives 0xFFFF.
    auto codeOf = [](std::uint32_t languageId) -> std::uint32_t {
        const std::string code = CodeForLanguageId(languageId);
        return code.size() == 2
                   ? static_cast<std::uint32_t>(code[0]) << 8 | static_cast<std::uint8_t>(code[1])
                   : 0xFFFF;
    };
    set(0, codeOf(menuLanguage_));
    set(1, static_cast<std::uint32_t>(userAudio_ >= 0 ? userAudio_ : vmAudio_));
    // Same choice as in GetCurrentSubpicture. Bit 6 is added when the stream is shown, so stream 3
    // gives 0x43 when shown and 0x03 when hidden.
    const int sub = userSubpicture_ >= 0 ? userSubpicture_ : vmSubpicture_;
    const bool shown = userSubpicture_ >= 0 ? userSubpictureShown_ : vmSubpictureShown_;
    set(2, static_cast<std::uint32_t>(sub) | (shown ? 0x40u : 0u));
    set(3, static_cast<std::uint32_t>(angle_));
    set(4, static_cast<std::uint32_t>(title_));
    // Register 5 is left out of the mask when the tables do not know the title.
    if (const TitleEntry* entry = tables_->Title(title_))
        set(5, static_cast<std::uint32_t>(entry->titleInSet));
    set(6, static_cast<std::uint32_t>(pgcn_));
    set(7, static_cast<std::uint32_t>(chapter_));
    set(8, static_cast<std::uint32_t>(button_) << 10);
    set(12, country_);
    set(13, parentalLevel_ == kNoParentalLimit ? 15u : parentalLevel_);
    set(14, videoMode_ << 10);
    set(16, 0x656E);  // preferred audio language "en"
    set(18, 0x656E);  // preferred subpicture language "en"
    // The machine is asked while mutex_ is held, so the other getters wait for its answer. If it
    // fails, register 20 stays zero and unmarked.
    std::int32_t region = 0;
    if (machine_->GetRegionMask(&region) == DVDNAV_STATUS_OK)
        set(20, static_cast<std::uint32_t>(region) & 0xFF);
    *known = mask;
    return kFalse;
}

Result CDvdNavigator::GetAllGPRMs(GeneralRegisters*) {
    // libdvdnav keeps its general registers to itself.
    return kNotImplemented;
}

Result CDvdNavigator::GetAudioLanguage(std::uint32_t stream, std::uint32_t* languageId) {
    if (!languageId)
        return kPointer;
    std::lock_guard lock(mutex_);
    const StreamAttributes* attrs = CurrentAttributes();
    if (!attrs || stream >= attrs->audio.size())
        return kInvalidArg;
    const AudioAttributes& a = attrs->audio[stream];
    // Bits 2 and 3 of the first byte say whether a language is given; bytes 2 and 3 then hold its
    // letters, 0x65 and 0x6E for "en". A stream without a language succeeds with 0.
    const bool hasLanguage = (a[0] >> 2 & 0x03) == 1;
    *languageId =
        hasLanguage ? LanguageIdForDiscCode(static_cast<std::uint16_t>(a[2] << 8 | a[3])) : 0;
    return kOk;
}

Result CDvdNavigator::GetSubpictureLanguage(std::uint32_t stream, std::uint32_t* languageId) {
    if (!languageId)
        return kPointer;
    std::lock_guard lock(mutex_);
    const StreamAttributes* attrs = CurrentAttributes();
    if (!attrs || stream >= attrs->subpicture.size())
        return kInvalidArg;
    const SubpictureAttributes& s = attrs->subpicture[stream];
    // The language type sits in bits 0 and 1 here, not in bits 2 and 3 as for audio.
    const bool hasLanguage = (s[0] & 0x03) == 1;
    *languageId =
        hasLanguage ? LanguageIdForDiscCode(static_cast<std::uint16_t>(s[2] << 8 | s[3])) : 0;
    return kOk;
}

Result CDvdNavigator::GetCurrentVideoAttributes(VideoAttributes* attributes) {
    if (!attributes)
        return kPointer;
    std::lock_guard lock(mutex_);
    const StreamAttributes* attrs = CurrentAttributes();
    if (!attrs)
        return kNoAttributes;
    *attributes = attrs->video;
    return kOk;
}

Result CDvdNavigator::GetCurrentAudioAttributes(AudioAttributes* attributes) {
    if (!attributes)
        return kPointer;
    std::lock_guard lock(mutex_);
    const StreamAttributes* attrs = CurrentAttributes();
    const int current = userAudio_ >= 0 ? userAudio_ : vmAudio_;
    // The comparison is signed, so a negative stream number is refused before the cast to size_t
    // could turn it into a huge index.
    if (!attrs || current < 0 || current >= static_cast<int>(attrs->audio.size()))
        return kNoAttributes;
    *attributes = attrs->audio[static_cast<std::size_t>(current)];
    return kOk;
}

Result CDvdNavigator::GetCurrentSubpictureAttributes(SubpictureAttributes* attributes) {
    if (!attributes)
        return kPointer;
    std::lock_guard lock(mutex_);
    const StreamAttributes* attrs = CurrentAttributes();
    // Follows the chosen stream even while it is hidden; the visibility flags play no part.
    const int current = userSubpicture_ >= 0 ? userSubpicture_ : vmSubpicture_;
    if (!attrs || current < 0 || current >= static_cast<int>(attrs->subpicture.size()))
        return kNoAttributes;
    *attributes = attrs->subpicture[static_cast<std::size_t>(current)];
    return kOk;
}

Result CDvdNavigator::GetCurrentVolumeInfo(std::uint32_t* volumes, std::uint32_t* current,
                                           std::uint32_t* side, std::uint32_t* titles) {
    if (!volumes || !current || !side || !titles)
        return kPointer;
    std::lock_guard lock(mutex_);
    *volumes = static_cast<std::uint32_t>(tables_->volumes);
    *current = static_cast<std::uint32_t>(tables_->thisVolume);
    *side = static_cast<std::uint32_t>(tables_->side);
    *titles = static_cast<std::uint32_t>(tables_->titles.size());
    return kOk;
}

Result CDvdNavigator::GetPlayerParentalLevel(std::uint32_t* level, std::uint32_t* country) {
    if (!level || !country)
        return kPointer;
    // The level is handed out as stored, kNoParentalLimit included, whereas GetAllSPRMs turns that
    // value into 15.
    std::lock_guard lock(mutex_);
    *level = parentalLevel_;
    *country = country_;
    return kOk;
}

Result CDvdNavigator::GetNumberOfChapters(std::uint32_t title, std::uint32_t* chapters) {
    if (!chapters)
        return kPointer;
    std::lock_guard lock(mutex_);
    const TitleEntry* entry = tables_->Title(static_cast<int>(title));
    if (!entry)
        return kInvalidArg;
    *chapters = static_cast<std::uint32_t>(entry->chapters);
    return kOk;
}

Result CDvdNavigator::GetTitleParentalLevels(std::uint32_t title, std::uint32_t* levels) {
    if (!levels)
        return kPointer;
    std::lock_guard lock(mutex_);
    // Title 0 skips the lookup and goes on to the tables as it is; another number must name a
    // known title.
    if (title != 0 && !tables_->Title(static_cast<int>(title)))
        return kInvalidArg;
    *levels = tables_->TitleParentalLevels(static_cast<int>(title), country_);
    return kOk;
}

Result CDvdNavigator::GetRoot(std::string* root) {
    if (!root)
        return kPointer;
    std::lock_guard lock(mutex_);
    *root = volume_.root;
    return kOk;
}

}  // namespace dvd
