/*
 * Wraps the navigator's control and info interfaces in locked calls that use signed numbers, and
 * remembers the last successful answers. Until Attach has supplied both interfaces, queries return
 * kUnexpected with their outputs set to "unknown" values. Track names are gathered by switching
 * through the streams one at a time, and are kept together with the title they were built for.
 * Preferences are matched against those names and sent on through the same setters the player
 * uses. Copies of the object share one State, and with it the lock, the interfaces and the names.
 */
#include "playback/dvd_state/dvd_state_cache.h"

#include <array>
#include <atomic>
#include <mutex>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "playback/dvd_state/dvd_language_list.h"
#include "res/string_table.h"

using namespace dvdresult;

namespace {

constexpr int32_t kNoTitle = -1;

// Maps the navigator's 0xFFFFFFFF to -1, so a chapter outside a title looks the same as an unknown
// one.
int32_t Signed(uint32_t value) {
    return int32_t(value);
}

// Tens are in the high nibble: 0x59 gives 5 * 10 + 9 = 59.
int Bcd(uint32_t byte) {
    return int((byte >> 4) & 0x0F) * 10 + int(byte & 0x0F);
}

}  // namespace

struct CDvdStateCache::State {
    // Recursive because methods call one another with the lock held: Refresh calls
    // BuildAudioNames, which calls GetAudio, and each of them locks. A plain mutex would deadlock
    // there.
    std::recursive_mutex mutex;
    // Both pointers are borrowed: Detach only clears them and nothing here releases them, so the
    // objects must stay alive until then.
    IDvdControl* control = nullptr;
    IDvdInfo* info = nullptr;
    std::array<QString, kAudioNames> audioNames;
    std::array<QString, kSubtitleNames> subtitleNames;
    // The title the names were built for; kNoTitle makes the next request build them again.
    int32_t audioNamesTitle = kNoTitle;
    int32_t subtitleNamesTitle = kNoTitle;
    // The last answers of the navigator.
    int32_t audioCount = -1, audioCurrent = -1;
    int32_t subpictureCount = -1, subpictureCurrent = -1;
    // The inverse of the navigator's "disabled" flag.
    bool subpictureDisplayed = false;
    int32_t angleCount = -1, angleCurrent = -1;
    int32_t volumes = -1, currentVolume = -1, side = -1, titles = -1;
    int32_t title = -1, chapter = -1;
    int32_t titleLevels = -1;
    // Atomic because IsBuildingNames reads it without the mutex. Taking the lock there would make
    // another thread wait until the build was over instead of learning that it is running.
    std::atomic<bool> busy{false};
};

CDvdStateCache::CDvdStateCache() : state_(std::make_shared<State>()) {}

// Shares the state rather than duplicating it: a Detach through one copy drops the interfaces and
// names for the others as well.
CDvdStateCache::CDvdStateCache(const CDvdStateCache& other) : state_(other.state_) {}

CDvdStateCache::~CDvdStateCache() = default;

// Returns 0 when both interfaces are given. If either is null it returns 1 and detaches, so a
// half-attached state does not remain.
int CDvdStateCache::Attach(IDvdControl* control, IDvdInfo* info) {
    std::lock_guard lock(state_->mutex);
    state_->control = control;
    state_->info = info;
    if (control && info) {
        attached_ = true;
        return 0;
    }
    Detach();
    return 1;
}

// Clears the names along with their title marks, since they describe the disc of the old
// navigator. The remembered numbers stay, but CurrentAudioName and CurrentSubtitleName then find
// only empty names.
void CDvdStateCache::Detach() {
    std::lock_guard lock(state_->mutex);
    state_->control = nullptr;
    state_->info = nullptr;
    state_->audioNamesTitle = state_->subtitleNamesTitle = kNoTitle;
    state_->audioNames.fill(QString());
    state_->subtitleNames.fill(QString());
    attached_ = false;
}

// The outputs are set to -1 before anything can fail, so a caller that ignores the result still
// sees "unknown". The remembered values change only on success and otherwise keep the previous
// answer. The other queries follow the same pattern.
CDvdStateCache::Result CDvdStateCache::GetAudio(int32_t* count, int32_t* current) {
    std::lock_guard lock(state_->mutex);
    *count = *current = -1;
    if (!state_->info)
        return kUnexpected;
    uint32_t n = 0, c = 0;
    const Result r = state_->info->GetCurrentAudio(&n, &c);
    if (Succeeded(r)) {
        *count = state_->audioCount = Signed(n);
        *current = state_->audioCurrent = Signed(c);
    }
    return r;
}

// Unlike the two numbers, displayed is written only on success, so callers must give it a value
// beforehand.
CDvdStateCache::Result CDvdStateCache::GetSubpicture(int32_t* count, int32_t* current,
                                                     bool* displayed) {
    std::lock_guard lock(state_->mutex);
    *count = *current = -1;
    if (!state_->info)
        return kUnexpected;
    uint32_t n = 0, c = 0;
    bool disabled = true;
    const Result r = state_->info->GetCurrentSubpicture(&n, &c, &disabled);
    if (Succeeded(r)) {
        *count = state_->subpictureCount = Signed(n);
        *current = state_->subpictureCurrent = Signed(c);
        *displayed = state_->subpictureDisplayed = !disabled;
    }
    return r;
}

CDvdStateCache::Result CDvdStateCache::GetAngle(int32_t* count, int32_t* current) {
    std::lock_guard lock(state_->mutex);
    *count = *current = -1;
    if (!state_->info)
        return kUnexpected;
    uint32_t n = 0, c = 0;
    const Result r = state_->info->GetCurrentAngle(&n, &c);
    if (Succeeded(r)) {
        *count = state_->angleCount = Signed(n);
        *current = state_->angleCurrent = Signed(c);
    }
    return r;
}

CDvdStateCache::Result CDvdStateCache::GetTitleInfo(int32_t* titles, int32_t* currentTitle) {
    std::lock_guard lock(state_->mutex);
    *titles = *currentTitle = -1;
    if (!state_->info)
        return kUnexpected;
    uint32_t volumes = 0, current = 0, side = 0, count = 0;
    // The title count and the current title come from two separate calls. If the second fails,
    // titles is already filled in while currentTitle stays -1, and the failure is returned.
    Result r = state_->info->GetCurrentVolumeInfo(&volumes, &current, &side, &count);
    if (Failed(r))
        return r;
    *titles = state_->titles = Signed(count);
    dvd::PlaybackLocation location;
    r = state_->info->GetCurrentLocation(&location);
    if (Succeeded(r))
        *currentTitle = state_->title = Signed(location.title);
    return r;
}

CDvdStateCache::Result CDvdStateCache::GetChapterCount(int32_t title, int32_t* chapters) {
    std::lock_guard lock(state_->mutex);
    *chapters = -1;
    if (!state_->info)
        return kUnexpected;
    uint32_t n = 0;
    // The count belongs to the title asked for, not to the current one, so it is not remembered.
    const Result r = state_->info->GetNumberOfChapters(uint32_t(title), &n);
    if (Succeeded(r))
        *chapters = Signed(n);
    return r;
}

CDvdStateCache::Result CDvdStateCache::GetVolume(int32_t* volumes, int32_t* current) {
    std::lock_guard lock(state_->mutex);
    *volumes = *current = -1;
    if (!state_->info)
        return kUnexpected;
    uint32_t v = 0, c = 0, side = 0, titles = 0;
    const Result r = state_->info->GetCurrentVolumeInfo(&v, &c, &side, &titles);
    if (Succeeded(r)) {
        *volumes = state_->volumes = Signed(v);
        *current = state_->currentVolume = Signed(c);
    }
    return r;
}

CDvdStateCache::Result CDvdStateCache::GetLocation(int32_t* title, int32_t* chapter,
                                                   uint32_t* timeCode) {
    std::lock_guard lock(state_->mutex);
    *title = *chapter = -1;
    *timeCode = 0xFFFFFFFF;
    if (!state_->info)
        return kUnexpected;
    dvd::PlaybackLocation location;
    const Result r = state_->info->GetCurrentLocation(&location);
    if (Succeeded(r)) {
        *title = state_->title = Signed(location.title);
        *chapter = state_->chapter = Signed(location.chapter);
        *timeCode = location.timeCode;
    }
    return r;
}

// The fallback is side 1 here, not -1, so a caller gets a usable side even when the query fails.
CDvdStateCache::Result CDvdStateCache::GetDiscSide(int32_t* side) {
    std::lock_guard lock(state_->mutex);
    *side = 1;
    if (!state_->info)
        return kUnexpected;
    uint32_t v = 0, c = 0, s = 0, titles = 0;
    const Result r = state_->info->GetCurrentVolumeInfo(&v, &c, &s, &titles);
    if (Succeeded(r))
        *side = state_->side = Signed(s);
    return r;
}

CDvdStateCache::Result CDvdStateCache::GetTitleTime(uint32_t* timeCode) {
    std::lock_guard lock(state_->mutex);
    *timeCode = 0xFFFFFFFF;
    if (!state_->info)
        return kUnexpected;
    dvd::TimeCode time = 0;
    const Result r = state_->info->GetTotalTitleTime(&time);
    if (Succeeded(r))
        *timeCode = time;
    return r;
}

// The answer is a set of bits as made by ParentalLevelBit, not a level number: level 3 appears as
// 0x100 << 2, which is 0x400.
CDvdStateCache::Result CDvdStateCache::GetTitleParentalLevels(int32_t title, int32_t* levels) {
    std::lock_guard lock(state_->mutex);
    *levels = -1;
    if (!state_->info)
        return kUnexpected;
    uint32_t bits = 0;
    const Result r = state_->info->GetTitleParentalLevels(uint32_t(title), &bits);
    if (Succeeded(r))
        *levels = state_->titleLevels = Signed(bits);
    return r;
}

// The defined operations end at bit 24, so a mask made of them is never negative and -1 is free to
// mean failure. Check for -1 before testing single bits, because it has all of them set.
int32_t CDvdStateCache::GetUOPs() {
    std::lock_guard lock(state_->mutex);
    uint32_t uops = 0;
    if (!state_->info || Failed(state_->info->GetCurrentUOPS(&uops)))
        return -1;
    return Signed(uops);
}

// Reads the bytes from the lowest up and ignores the top one, which holds frames and rate.
// 0xC0453201 gives hours 0x01, minutes 0x32 and seconds 0x45, shown as "1:32:45".
QString CDvdStateCache::FormatTime(uint32_t timeCode) {
    return QString::asprintf("%d:%.2d:%.2d", Bcd(timeCode & 0xFF), Bcd((timeCode >> 8) & 0xFF),
                             Bcd((timeCode >> 16) & 0xFF));
}

// ---- Track names

bool CDvdStateCache::NamesCurrent(int32_t builtFor) {
    // Asks the navigator where it is now instead of trusting the remembered title. If the location
    // cannot be read the names count as outdated and the caller builds them again.
    int32_t title = -1, chapter = -1;
    uint32_t time = 0;
    return Succeeded(GetLocation(&title, &chapter, &time)) && builtFor != kNoTitle &&
           title == builtFor;
}

void CDvdStateCache::BuildAudioNames() {
    std::lock_guard lock(state_->mutex);
    State& s = *state_;
    int32_t count = -1, current = -1, titles = -1, title = -1;
    // The current stream must be read before the loop, which changes it, so that it can be
    // restored at the end.
    GetAudio(&count, &current);
    GetTitleInfo(&titles, &title);
    if (!s.control || !s.info)
        return;
    s.busy = true;
    s.audioNames.fill(QString());
    // A failed GetAudio leaves count at -1 and the loop does not run. Streams beyond kAudioNames
    // get no name.
    for (int32_t i = 0; i < count && i < kAudioNames; ++i) {
        // The attribute query takes no stream number and answers for the current stream, so each
        // stream has to be selected first. One that cannot be selected keeps an empty name, and
        // the positions of the others still equal their stream numbers.
        if (Failed(s.control->AudioStreamChange(uint32_t(i))))
            continue;
        uint32_t languageId = 0;
        dvd::AudioAttributes attributes{};
        s.info->GetAudioLanguage(uint32_t(i), &languageId);
        s.info->GetCurrentAudioAttributes(&attributes);
        QString name = CDvdLanguageList::AudioTrackName(attributes, languageId);
        // An unnamed track gets a general word and its number counted from 1, so stream 1 ends in
        // "2".
        if (name == LoadString(680))
            name = QStringLiteral("%1 %2").arg(LoadString(831)).arg(i + 1);
        s.audioNames[size_t(i)] = name;
        // Marked only once a name has been stored. If the title could not be read, this stores -1,
        // which equals kNoTitle and leads to a new build next time.
        s.audioNamesTitle = title;
    }
    s.busy = false;
    // Gives the viewer back the stream that was playing before the walk; there is nothing to
    // restore when it was unknown.
    if (current >= 0)
        s.control->AudioStreamChange(uint32_t(current));
}

void CDvdStateCache::BuildSubtitleNames() {
    std::lock_guard lock(state_->mutex);
    State& s = *state_;
    int32_t count = -1, current = -1, titles = -1, title = -1;
    bool displayed = false;
    GetSubpicture(&count, &current, &displayed);
    GetTitleInfo(&titles, &title);
    if (!s.control || !s.info)
        return;
    s.busy = true;
    s.subtitleNames.fill(QString());
    for (int32_t i = 0; i < count && i < kSubtitleNames; ++i) {
        // The display state found at the start is passed along with every switch, so hidden
        // subtitles stay hidden during the walk.
        if (Failed(s.control->SubpictureStreamChange(uint32_t(i), displayed)))
            continue;
        uint32_t languageId = 0;
        dvd::SubpictureAttributes attributes{};
        s.info->GetSubpictureLanguage(uint32_t(i), &languageId);
        s.info->GetCurrentSubpictureAttributes(&attributes);
        QString name = CDvdLanguageList::SubtitleTrackName(attributes, languageId);
        if (name == LoadString(680))
            name = QStringLiteral("%1 %2").arg(LoadString(832)).arg(i + 1);
        s.subtitleNames[size_t(i)] = name;
        s.subtitleNamesTitle = title;
    }
    s.busy = false;
    if (current >= 0)
        s.control->SubpictureStreamChange(uint32_t(current), displayed);
}

QStringList CDvdStateCache::GetAudioNames() {
    std::lock_guard lock(state_->mutex);
    if (!NamesCurrent(state_->audioNamesTitle))
        BuildAudioNames();
    // The list has kAudioNames entries, with empty ones for missing streams, so that a position in
    // it is a stream number.
    return QStringList(state_->audioNames.begin(), state_->audioNames.end());
}

QStringList CDvdStateCache::GetSubtitleNames() {
    std::lock_guard lock(state_->mutex);
    if (!NamesCurrent(state_->subtitleNamesTitle))
        BuildSubtitleNames();
    return QStringList(state_->subtitleNames.begin(), state_->subtitleNames.end());
}

void CDvdStateCache::Refresh() {
    std::lock_guard lock(state_->mutex);
    if (!NamesCurrent(state_->audioNamesTitle))
        BuildAudioNames();
    if (!NamesCurrent(state_->subtitleNamesTitle))
        BuildSubtitleNames();
    // Called for the remembered values, not for these locals. Querying after the builds records
    // the streams that are current once the walks have ended.
    int32_t count = 0, current = 0;
    bool displayed = false;
    GetSubpicture(&count, &current, &displayed);
    GetAudio(&count, &current);
}

bool CDvdStateCache::IsBuildingNames() const {
    return state_->busy;
}

// ---- Changes

CDvdStateCache::Result CDvdStateCache::SetAudio(int32_t stream) {
    std::lock_guard lock(state_->mutex);
    if (!state_->control)
        return kUnexpected;
    const Result r = state_->control->AudioStreamChange(uint32_t(stream));
    // Remembered at once, so CurrentAudioName is right without another query.
    if (Succeeded(r))
        state_->audioCurrent = stream;
    return r;
}

CDvdStateCache::Result CDvdStateCache::SetSubtitle(int32_t stream, bool displayed) {
    std::lock_guard lock(state_->mutex);
    if (!state_->control)
        return kUnexpected;
    // Stream 63 means "show none", so a request to display it is overruled.
    if (uint32_t(stream) == dvd::kSubpictureNone)
        displayed = false;
    const Result r = state_->control->SubpictureStreamChange(uint32_t(stream), displayed);
    if (Succeeded(r)) {
        // The number of the real stream is kept when subtitles are switched off; 63 is not an
        // index into the names.
        if (uint32_t(stream) != dvd::kSubpictureNone)
            state_->subpictureCurrent = stream;
        state_->subpictureDisplayed = displayed;
    }
    return r;
}

CDvdStateCache::Result CDvdStateCache::SetAngle(int32_t angle) {
    std::lock_guard lock(state_->mutex);
    if (!state_->control)
        return kUnexpected;
    const Result r = state_->control->AngleChange(uint32_t(angle));
    if (Succeeded(r))
        state_->angleCurrent = angle;
    return r;
}

CDvdStateCache::Result CDvdStateCache::SetVideoMode(int32_t mode) {
    std::lock_guard lock(state_->mutex);
    if (!state_->control)
        return kUnexpected;
    return state_->control->VideoModePreferrence(uint32_t(mode));
}

QString CDvdStateCache::CurrentAudioName() {
    std::lock_guard lock(state_->mutex);
    // Works from remembered values and does not ask the navigator, so it is as fresh as the last
    // GetAudio, SetAudio or Refresh. Names not yet built come back empty.
    const int32_t current = state_->audioCurrent;
    return current >= 0 && current < kAudioNames ? state_->audioNames[size_t(current)] : QString();
}

QString CDvdStateCache::CurrentSubtitleName() {
    std::lock_guard lock(state_->mutex);
    const int32_t current = state_->subpictureCurrent;
    // Hidden subtitles have no current name, even if a stream is selected.
    if (current < 0 || current >= kSubtitleNames || !state_->subpictureDisplayed)
        return {};
    return state_->subtitleNames[size_t(current)];
}

// ---- Preferences

void CDvdStateCache::ApplyParentalAndAngle() {
    std::lock_guard lock(state_->mutex);
    if (!state_->control)
        return;
    int32_t level =
        ReadSettingInt(settings::kParentalLevel.name, settings::kParentalLevel.defaultInt,
                       settings::kParentalLevel.scrambled);
    // Level 8 is sent as -1, which becomes 0xFFFFFFFF, the value of kNoParentalLimit.
    if (level == 8)
        level = -1;
    const Result first = state_->control->ParentalLevelSelect(uint32_t(level));
    const Result second = state_->control->ParentalLevelSelect(uint32_t(level));
    if (Failed(first) || Failed(second))
        state_->control->ParentalLevelSelect(dvd::kNoParentalLimit);
    // Sent straight to the navigator, so the remembered angle does not follow until GetAngle is
    // called.
    state_->control->AngleChange(
        uint32_t(ReadSettingInt(settings::kViewingAngle.name, settings::kViewingAngle.defaultInt)));
}

namespace {

// The first name that begins with the preference; 0 for an empty preference.
int32_t FirstMatch(const QStringList& names, const QString& preference) {
    if (preference.isEmpty())
        return 0;
    // A prefix is enough because a track name may carry extension text after the language. The
    // comparison is case-sensitive, the lowest matching stream wins, and -1 means no match.
    for (int32_t i = 0; i < names.size(); ++i)
        if (!names[i].isEmpty() && names[i].startsWith(preference))
            return i;
    return -1;
}

}  // namespace

int CDvdStateCache::ApplyAudioPreference() {
    std::lock_guard lock(state_->mutex);
    if (!state_->control || !state_->info)
        return kUnexpected;
    const QString preference = ReadSettingString(
        settings::kAudioLanguage.name, QString::fromLatin1(settings::kAudioLanguage.defaultText));
    // May walk through the audio streams if the names are out of date. The position found can be
    // used directly as the stream number.
    const int32_t stream = FirstMatch(GetAudioNames(), preference);
    // 1 tells the caller that no track fits the preference; the current stream is left alone.
    if (stream < 0)
        return 1;
    return SetAudio(stream);
}

int CDvdStateCache::ApplySubtitlePreference() {
    std::lock_guard lock(state_->mutex);
    if (!state_->control || !state_->info)
        return kUnexpected;
    const QString preference = ReadSettingString(settings::kSubTitleLanguage.name, LoadString(680));
    const int32_t display =
        ReadSettingInt(settings::kSubtitleDisplay.name, settings::kSubtitleDisplay.defaultInt);
    const int32_t found = FirstMatch(GetSubtitleNames(), preference);
    if (found < 0)
        return 1;
    int32_t count = 0, current = 0;
    bool displayed = false;
    // Needed for the default case below, which keeps the present visibility. If the query fails,
    // displayed stays false.
    GetSubpicture(&count, &current, &displayed);
    // Setting 0 shows the matched track, 1 turns subtitles off, and other values select the track
    // without changing whether subtitles are visible.
    switch (display) {
        case 0:
            return SetSubtitle(found, true);
        case 1:
            return SetSubtitle(int32_t(dvd::kSubpictureNone), false);
        default:
            return SetSubtitle(found, displayed);
    }
}

int CDvdStateCache::ApplyMenuPreference() {
    std::lock_guard lock(state_->mutex);
    if (!state_->control || !state_->info)
        return kUnexpected;
    const QString preference = ReadSettingString(settings::kMenuLanguage.name, LoadString(680));
    const int index = CDvdLanguageList::IndexOfName(preference);
    // Covers both an unknown name (-1) and the default entry (0); neither names a language to
    // request, so the menu language stays as it is.
    if (index < 1)
        return 1;
    return state_->control->MenuLanguageSelect(uint32_t(CDvdLanguageList::LanguageId(index)));
}

// The results are dropped on purpose of independence: a preference without a match does not keep
// the next ones from being applied. Each call takes the lock for itself, so other threads may get
// in between.
void CDvdStateCache::ApplyLanguagePreferences() {
    ApplyAudioPreference();
    ApplySubtitlePreference();
    ApplyMenuPreference();
}
