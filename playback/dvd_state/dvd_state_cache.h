#pragma once
// CDvdStateCache: the facts about the disc that is playing, shared by everyone who
// shows or changes them (the control unit, the main window, the DVD settings pages).
// Handles are small: a copy shares the state of the handle it was copied from, and
// the state lives while one handle holds it. It keeps the navigator's two interfaces
// (borrowed; Detach before they go), caches counts and current numbers, builds
// readable track names and applies the user's preferred level, angle and languages.
//
// Threads: the user-interface thread and the graph event thread use it; a lock keeps
// each operation whole, and the busy flag tells that the track names are being built
// (the navigator then reports stream changes the owner should ignore).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "playback/dvd/dvd_control.h"
#include "playback/dvd/dvd_info.h"

class CDvdStateCache {
public:
    using Result = dvdresult::Result;
    static constexpr int kAudioNames = 8;
    static constexpr int kSubtitleNames = 32;

    CDvdStateCache();
    // Shares the other handle's state; the new handle starts detached.
    CDvdStateCache(const CDvdStateCache& other);
    CDvdStateCache& operator=(const CDvdStateCache&) = delete;
    ~CDvdStateCache();

    // Both interfaces: attached, 0. Otherwise Detach and 1.
    int Attach(IDvdControl* control, IDvdInfo* info);
    void Detach();
    bool IsAttached() const { return attached_; }

    // Each answers the navigator's result, or E_UNEXPECTED without the interface it
    // needs (the outputs are then -1).
    Result GetAudio(int32_t* count, int32_t* current);
    Result GetSubpicture(int32_t* count, int32_t* current, bool* displayed);
    Result GetAngle(int32_t* count, int32_t* current);
    Result GetTitleInfo(int32_t* titles, int32_t* currentTitle);
    Result GetChapterCount(int32_t title, int32_t* chapters);
    Result GetVolume(int32_t* volumes, int32_t* current);
    Result GetLocation(int32_t* title, int32_t* chapter, uint32_t* timeCode);
    Result GetDiscSide(int32_t* side);
    Result GetTitleTime(uint32_t* timeCode);
    Result GetTitleParentalLevels(int32_t title, int32_t* levels);
    // The prohibited operations; -1 on failure.
    int32_t GetUOPs();
    // "h:mm:ss" of a time code.
    static QString FormatTime(uint32_t timeCode);

    // The track names of the current title (8 audio, 32 subtitle; empty where none).
    QStringList GetAudioNames();
    QStringList GetSubtitleNames();
    // Builds the names again when the title changed.
    void Refresh();

    Result SetAudio(int32_t stream);
    Result SetSubtitle(int32_t stream, bool displayed);
    Result SetAngle(int32_t angle);
    Result SetVideoMode(int32_t mode);

    QString CurrentAudioName();
    QString CurrentSubtitleName();
    bool IsBuildingNames() const;

    // The preferences of the settings store.
    void ApplyParentalAndAngle();
    // 0 on success; 1 when nothing matches; the navigator's failure; E_UNEXPECTED
    // without the interfaces.
    int ApplyAudioPreference();
    int ApplySubtitlePreference();
    int ApplyMenuPreference();
    void ApplyLanguagePreferences();

private:
    struct State;
    void BuildAudioNames();
    void BuildSubtitleNames();
    bool NamesCurrent(int32_t builtFor);

    std::shared_ptr<State> state_;
    bool attached_ = false;
};
