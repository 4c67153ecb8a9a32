#pragma once
// The event codes the control unit reports to its owner through the notification
// callback, with their parameter kinds and how the owner's callback delivers each
// one to the user-interface thread. Numeric codes cross subsystem boundaries; the
// table keeps them readable in logs and tests.

#include <array>
#include <cstdint>
#include <string_view>

// clang-format off
inline constexpr uint32_t EV_FAILED               = 0;
inline constexpr uint32_t EV_SCAN_STATE           = 2;
inline constexpr uint32_t EV_PLAYING              = 3;
inline constexpr uint32_t EV_STOPPED              = 5;
inline constexpr uint32_t EV_COMPLETE             = 6;
inline constexpr uint32_t EV_NOT_PLAYING          = 7;
inline constexpr uint32_t EV_PAUSED               = 10;
inline constexpr uint32_t EV_CLOSED               = 11;
inline constexpr uint32_t EV_FILE_OPENED          = 13;
inline constexpr uint32_t EV_NO_VIDEO             = 14;
inline constexpr uint32_t EV_CLOSING              = 20;
inline constexpr uint32_t EV_VIDEO_RECT           = 27;
inline constexpr uint32_t EV_VIDEO_AREA_WANTED    = 29;  // relayed video window request 12
inline constexpr uint32_t EV_MAXIMIZE_FOR_VIDEO   = 30;  // relayed video window request 18
inline constexpr uint32_t EV_FULLSCREEN_ON        = 31;
inline constexpr uint32_t EV_FULLSCREEN_OFF       = 32;
inline constexpr uint32_t EV_REFRESH_FRAME_SIZE   = 34;  // follows EV_VIDEO_RECT
inline constexpr uint32_t EV_STATUS_TEXT          = 35;
inline constexpr uint32_t EV_JACKET_CHANGED       = 36;  // from the user interface page
inline constexpr uint32_t EV_FONT_CHANGED         = 37;  // from the user interface page
inline constexpr uint32_t EV_SCAN_RATE_CHANGED    = 38;
inline constexpr uint32_t EV_TIME_MODE_CHANGED    = 39;  // from the user interface page
inline constexpr uint32_t EV_PARENTAL_MISMATCH    = 41;
inline constexpr uint32_t EV_DVD_OPENED           = 42;
inline constexpr uint32_t EV_DVD_BUTTONS          = 43;
inline constexpr uint32_t EV_DVD_TITLE            = 44;
inline constexpr uint32_t EV_DVD_DOMAIN           = 45;
inline constexpr uint32_t EV_DVD_UOPS             = 46;
inline constexpr uint32_t EV_DVD_AUDIO            = 47;
inline constexpr uint32_t EV_DVD_SUBPICTURE       = 48;
inline constexpr uint32_t EV_DVD_ANGLE            = 49;
inline constexpr uint32_t EV_DVD_STILL_ON         = 50;
inline constexpr uint32_t EV_DVD_STILL_OFF        = 51;
inline constexpr uint32_t EV_DVD_TIME             = 52;
inline constexpr uint32_t EV_DVD_CHAPTER_AUTOSTOP = 53;
inline constexpr uint32_t EV_DVD_CHAPTER          = 54;
inline constexpr uint32_t EV_DVD_NO_FIRST_PLAY    = 55;
inline constexpr uint32_t EV_DVD_PARENTAL_LEVEL   = 57;
inline constexpr uint32_t EV_DVD_PLAYBACK_STOPPED = 58;
inline constexpr uint32_t EV_DVD_ANGLES           = 59;
inline constexpr uint32_t EV_VCD_OPENED           = 60;
// clang-format on

// What the parameter of a code carries.
enum class PlayerEventPayload : uint8_t {
    None,       // always 0
    Number,     // a plain number (id, flag, count, stream, level, time code)
    Text,       // pointer to a NUL-terminated text
    VideoSize,  // pointer to two 32-bit integers: width, height
    Rect,       // pointer to four 32-bit integers
    Opaque,     // a pointer the control unit relays unread
};

// How the owner's callback hands a code to its window.
enum class PlayerEventDelivery : uint8_t {
    Posted,       // queued; the raising thread goes on at once
    Sent,         // the raising thread waits until the window has handled it
    DelayedPost,  // waits 1000 ms, then is dropped when the graph no longer runs, else posted
};

struct PlayerEventInfo {
    uint32_t code;
    std::string_view name;
    PlayerEventPayload payload;
    PlayerEventDelivery delivery;
};

namespace player_events_detail {
using P = PlayerEventPayload;
using D = PlayerEventDelivery;
// clang-format off
inline constexpr std::array kPlayerEvents{
    PlayerEventInfo{EV_FAILED,               "EV_FAILED",               P::Number,    D::Posted},
    PlayerEventInfo{EV_SCAN_STATE,           "EV_SCAN_STATE",           P::Number,    D::Sent},
    PlayerEventInfo{EV_PLAYING,              "EV_PLAYING",              P::None,      D::Sent},
    PlayerEventInfo{EV_STOPPED,              "EV_STOPPED",              P::None,      D::Sent},
    PlayerEventInfo{EV_COMPLETE,             "EV_COMPLETE",             P::None,      D::Posted},
    PlayerEventInfo{EV_NOT_PLAYING,          "EV_NOT_PLAYING",          P::None,      D::Sent},
    PlayerEventInfo{EV_PAUSED,               "EV_PAUSED",               P::None,      D::Sent},
    PlayerEventInfo{EV_CLOSED,               "EV_CLOSED",               P::None,      D::Sent},
    PlayerEventInfo{EV_FILE_OPENED,          "EV_FILE_OPENED",          P::VideoSize, D::Sent},
    PlayerEventInfo{EV_NO_VIDEO,             "EV_NO_VIDEO",             P::None,      D::Sent},
    PlayerEventInfo{EV_CLOSING,              "EV_CLOSING",              P::None,      D::Sent},
    PlayerEventInfo{EV_VIDEO_RECT,           "EV_VIDEO_RECT",           P::Rect,      D::Sent},
    PlayerEventInfo{EV_VIDEO_AREA_WANTED,    "EV_VIDEO_AREA_WANTED",    P::Opaque,    D::Sent},
    PlayerEventInfo{EV_MAXIMIZE_FOR_VIDEO,   "EV_MAXIMIZE_FOR_VIDEO",   P::None,      D::Sent},
    PlayerEventInfo{EV_FULLSCREEN_ON,        "EV_FULLSCREEN_ON",        P::None,      D::Sent},
    PlayerEventInfo{EV_FULLSCREEN_OFF,       "EV_FULLSCREEN_OFF",       P::None,      D::Sent},
    PlayerEventInfo{EV_REFRESH_FRAME_SIZE,   "EV_REFRESH_FRAME_SIZE",   P::None,      D::Sent},
    PlayerEventInfo{EV_STATUS_TEXT,          "EV_STATUS_TEXT",          P::Text,      D::Posted},
    PlayerEventInfo{EV_JACKET_CHANGED,       "EV_JACKET_CHANGED",       P::None,      D::Sent},
    PlayerEventInfo{EV_FONT_CHANGED,         "EV_FONT_CHANGED",         P::None,      D::Sent},
    PlayerEventInfo{EV_SCAN_RATE_CHANGED,    "EV_SCAN_RATE_CHANGED",    P::None,      D::Sent},
    PlayerEventInfo{EV_TIME_MODE_CHANGED,    "EV_TIME_MODE_CHANGED",    P::Number,    D::Sent},
    PlayerEventInfo{EV_PARENTAL_MISMATCH,    "EV_PARENTAL_MISMATCH",    P::Number,    D::Posted},
    PlayerEventInfo{EV_DVD_OPENED,           "EV_DVD_OPENED",           P::VideoSize, D::Sent},
    PlayerEventInfo{EV_DVD_BUTTONS,          "EV_DVD_BUTTONS",          P::Number,    D::Sent},
    PlayerEventInfo{EV_DVD_TITLE,            "EV_DVD_TITLE",            P::Number,    D::DelayedPost},
    PlayerEventInfo{EV_DVD_DOMAIN,           "EV_DVD_DOMAIN",           P::Number,    D::DelayedPost},
    PlayerEventInfo{EV_DVD_UOPS,             "EV_DVD_UOPS",             P::Number,    D::Sent},
    PlayerEventInfo{EV_DVD_AUDIO,            "EV_DVD_AUDIO",            P::Number,    D::Sent},
    PlayerEventInfo{EV_DVD_SUBPICTURE,       "EV_DVD_SUBPICTURE",       P::Number,    D::Sent},
    PlayerEventInfo{EV_DVD_ANGLE,            "EV_DVD_ANGLE",            P::Number,    D::Sent},
    PlayerEventInfo{EV_DVD_STILL_ON,         "EV_DVD_STILL_ON",         P::Number,    D::Sent},
    PlayerEventInfo{EV_DVD_STILL_OFF,        "EV_DVD_STILL_OFF",        P::Number,    D::Sent},
    PlayerEventInfo{EV_DVD_TIME,             "EV_DVD_TIME",             P::Number,    D::Sent},
    PlayerEventInfo{EV_DVD_CHAPTER_AUTOSTOP, "EV_DVD_CHAPTER_AUTOSTOP", P::Number,    D::Sent},
    PlayerEventInfo{EV_DVD_CHAPTER,          "EV_DVD_CHAPTER",          P::Number,    D::Sent},
    PlayerEventInfo{EV_DVD_NO_FIRST_PLAY,    "EV_DVD_NO_FIRST_PLAY",    P::Number,    D::Sent},
    PlayerEventInfo{EV_DVD_PARENTAL_LEVEL,   "EV_DVD_PARENTAL_LEVEL",   P::Number,    D::Sent},
    PlayerEventInfo{EV_DVD_PLAYBACK_STOPPED, "EV_DVD_PLAYBACK_STOPPED", P::Number,    D::Sent},
    PlayerEventInfo{EV_DVD_ANGLES,           "EV_DVD_ANGLES",           P::Number,    D::Sent},
    PlayerEventInfo{EV_VCD_OPENED,           "EV_VCD_OPENED",           P::VideoSize, D::Sent},
};
// clang-format on

constexpr bool SortedAndUnique() {
    for (size_t i = 1; i < kPlayerEvents.size(); ++i)
        if (kPlayerEvents[i - 1].code >= kPlayerEvents[i].code)
            return false;
    return true;
}
static_assert(SortedAndUnique(), "event codes must be listed once each, in ascending order");
static_assert(kPlayerEvents.size() == 41, "every event code of the player has a row");
}  // namespace player_events_detail

inline constexpr const auto& kPlayerEvents = player_events_detail::kPlayerEvents;

// The row of a code, or null for a code the player does not know.
constexpr const PlayerEventInfo* FindPlayerEvent(uint32_t code) {
    for (const auto& info : kPlayerEvents)
        if (info.code == code)
            return &info;
    return nullptr;
}

// "EV_COMPLETE" for 6; "EV_UNKNOWN" for a code the player does not know.
constexpr std::string_view PlayerEventName(uint32_t code) {
    const PlayerEventInfo* info = FindPlayerEvent(code);
    return info ? info->name : std::string_view("EV_UNKNOWN");
}

// How the owner's callback delivers a code; unknown codes are sent.
constexpr PlayerEventDelivery DeliveryOfPlayerEvent(uint32_t code) {
    const PlayerEventInfo* info = FindPlayerEvent(code);
    return info ? info->delivery : PlayerEventDelivery::Sent;
}

// View modes of the video output.
inline constexpr int32_t VIEW_EMBEDDED = 12;
inline constexpr int32_t VIEW_SEPARATE = 13;
inline constexpr int32_t VIEW_NO_VIDEO = 14;
inline constexpr int32_t VIEW_NOT_SET = 15;

// Player states of the control unit.
inline constexpr int32_t PLAYER_RUNNING = 6;
inline constexpr int32_t PLAYER_STOPPED = 7;
inline constexpr int32_t PLAYER_PAUSED = 8;

// DVD domains.
inline constexpr int32_t DVD_DOMAIN_FIRST_PLAY = 1;
inline constexpr int32_t DVD_DOMAIN_VIDEO_MANAGER_MENU = 2;
inline constexpr int32_t DVD_DOMAIN_TITLE_SET_MENU = 3;
inline constexpr int32_t DVD_DOMAIN_TITLE = 4;
inline constexpr int32_t DVD_DOMAIN_STOP = 5;
