#pragma once
// Event codes of a graph's event queue (CMediaEvent) with their numeric values, and
// one table that names each code and says what its two parameters carry. Every
// parameter is a plain number; none needs freeing.

#include <cstdint>
#include <iterator>
#include <string_view>

inline constexpr int32_t EC_COMPLETE = 0x01;                   // every stream reached its end
inline constexpr int32_t EC_USERABORT = 0x02;                  // the user closed the video
inline constexpr int32_t EC_ERRORABORT = 0x03;                 // playback stopped on an error
inline constexpr int32_t EC_REPAINT = 0x05;                    // the video window needs a repaint
inline constexpr int32_t EC_STREAM_ERROR_STILLPLAYING = 0x07;  // a stream failed, others play
inline constexpr int32_t EC_VIDEO_SIZE_CHANGED = 0x0A;         // the native video size changed
inline constexpr int32_t EC_PAUSED = 0x0E;                     // a pause request completed
inline constexpr int32_t EC_BUFFERING_DATA = 0x11;             // a network source is buffering
inline constexpr int32_t EC_WINDOW_DESTROYED = 0x15;           // the renderer's window went away
inline constexpr int32_t EC_LENGTH_CHANGED = 0x1E;             // the duration changed

inline constexpr int32_t EC_DVD_DOMAIN_CHANGE = 0x0101;
inline constexpr int32_t EC_DVD_TITLE_CHANGE = 0x0102;
inline constexpr int32_t EC_DVD_CHAPTER_START = 0x0103;
inline constexpr int32_t EC_DVD_AUDIO_STREAM_CHANGE = 0x0104;
inline constexpr int32_t EC_DVD_SUBPICTURE_STREAM_CHANGE = 0x0105;
inline constexpr int32_t EC_DVD_ANGLE_CHANGE = 0x0106;
inline constexpr int32_t EC_DVD_BUTTON_CHANGE = 0x0107;
inline constexpr int32_t EC_DVD_VALID_UOPS_CHANGE = 0x0108;
inline constexpr int32_t EC_DVD_STILL_ON = 0x0109;
inline constexpr int32_t EC_DVD_STILL_OFF = 0x010A;
inline constexpr int32_t EC_DVD_CURRENT_TIME = 0x010B;
inline constexpr int32_t EC_DVD_ERROR = 0x010C;
inline constexpr int32_t EC_DVD_WARNING = 0x010D;
inline constexpr int32_t EC_DVD_CHAPTER_AUTOSTOP = 0x010E;
inline constexpr int32_t EC_DVD_NO_FP_PGC = 0x010F;
inline constexpr int32_t EC_DVD_PLAYBACK_RATE_CHANGE = 0x0110;
inline constexpr int32_t EC_DVD_PARENTAL_LEVEL_CHANGE = 0x0111;
inline constexpr int32_t EC_DVD_PLAYBACK_STOPPED = 0x0112;
inline constexpr int32_t EC_DVD_ANGLES_AVAILABLE = 0x0113;

// What one event parameter carries.
enum class EventParam : uint8_t {
    kUnused,
    kNumber,     // a plain count, index or id
    kBoolean,    // 0 or 1
    kResult,     // an HRESULT
    kVideoSize,  // width in the low 16 bits, height in the next 16 (MakeVideoSizeParam)
    kDomain,     // DVD domain 1..5
    kMask,       // a bit mask
    kRate,       // playback rate in 1/10000 (10000 normal, negative backward)
    kTimeCode,   // DVD BCD time code
    kSeconds,    // a duration in seconds, 0xFFFFFFFF endless
};

struct EventCodeInfo {
    int32_t code;
    std::string_view name;
    EventParam param1;
    EventParam param2;
};

// Every code above, in ascending order.
inline constexpr EventCodeInfo kEventCodes[] = {
    {EC_COMPLETE, "EC_COMPLETE", EventParam::kResult, EventParam::kUnused},
    {EC_USERABORT, "EC_USERABORT", EventParam::kUnused, EventParam::kUnused},
    {EC_ERRORABORT, "EC_ERRORABORT", EventParam::kResult, EventParam::kUnused},
    {EC_REPAINT, "EC_REPAINT", EventParam::kUnused, EventParam::kUnused},
    {EC_STREAM_ERROR_STILLPLAYING, "EC_STREAM_ERROR_STILLPLAYING", EventParam::kResult,
     EventParam::kUnused},
    {EC_VIDEO_SIZE_CHANGED, "EC_VIDEO_SIZE_CHANGED", EventParam::kVideoSize, EventParam::kUnused},
    {EC_PAUSED, "EC_PAUSED", EventParam::kResult, EventParam::kUnused},
    {EC_BUFFERING_DATA, "EC_BUFFERING_DATA", EventParam::kBoolean, EventParam::kUnused},
    {EC_WINDOW_DESTROYED, "EC_WINDOW_DESTROYED", EventParam::kUnused, EventParam::kUnused},
    {EC_LENGTH_CHANGED, "EC_LENGTH_CHANGED", EventParam::kUnused, EventParam::kUnused},
    {EC_DVD_DOMAIN_CHANGE, "EC_DVD_DOMAIN_CHANGE", EventParam::kDomain, EventParam::kUnused},
    {EC_DVD_TITLE_CHANGE, "EC_DVD_TITLE_CHANGE", EventParam::kNumber, EventParam::kUnused},
    {EC_DVD_CHAPTER_START, "EC_DVD_CHAPTER_START", EventParam::kNumber, EventParam::kUnused},
    {EC_DVD_AUDIO_STREAM_CHANGE, "EC_DVD_AUDIO_STREAM_CHANGE", EventParam::kNumber,
     EventParam::kUnused},
    {EC_DVD_SUBPICTURE_STREAM_CHANGE, "EC_DVD_SUBPICTURE_STREAM_CHANGE", EventParam::kNumber,
     EventParam::kUnused},
    {EC_DVD_ANGLE_CHANGE, "EC_DVD_ANGLE_CHANGE", EventParam::kNumber, EventParam::kNumber},
    {EC_DVD_BUTTON_CHANGE, "EC_DVD_BUTTON_CHANGE", EventParam::kNumber, EventParam::kNumber},
    {EC_DVD_VALID_UOPS_CHANGE, "EC_DVD_VALID_UOPS_CHANGE", EventParam::kMask, EventParam::kUnused},
    {EC_DVD_STILL_ON, "EC_DVD_STILL_ON", EventParam::kBoolean, EventParam::kSeconds},
    {EC_DVD_STILL_OFF, "EC_DVD_STILL_OFF", EventParam::kUnused, EventParam::kUnused},
    {EC_DVD_CURRENT_TIME, "EC_DVD_CURRENT_TIME", EventParam::kTimeCode, EventParam::kMask},
    {EC_DVD_ERROR, "EC_DVD_ERROR", EventParam::kNumber, EventParam::kUnused},
    {EC_DVD_WARNING, "EC_DVD_WARNING", EventParam::kNumber, EventParam::kNumber},
    {EC_DVD_CHAPTER_AUTOSTOP, "EC_DVD_CHAPTER_AUTOSTOP", EventParam::kUnused, EventParam::kUnused},
    {EC_DVD_NO_FP_PGC, "EC_DVD_NO_FP_PGC", EventParam::kUnused, EventParam::kUnused},
    {EC_DVD_PLAYBACK_RATE_CHANGE, "EC_DVD_PLAYBACK_RATE_CHANGE", EventParam::kRate,
     EventParam::kUnused},
    {EC_DVD_PARENTAL_LEVEL_CHANGE, "EC_DVD_PARENTAL_LEVEL_CHANGE", EventParam::kNumber,
     EventParam::kUnused},
    {EC_DVD_PLAYBACK_STOPPED, "EC_DVD_PLAYBACK_STOPPED", EventParam::kUnused, EventParam::kUnused},
    {EC_DVD_ANGLES_AVAILABLE, "EC_DVD_ANGLES_AVAILABLE", EventParam::kNumber, EventParam::kBoolean},
};

namespace event_codes_detail {
constexpr bool StrictlyAscending() {
    for (size_t i = 1; i < std::size(kEventCodes); ++i)
        if (kEventCodes[i - 1].code >= kEventCodes[i].code)
            return false;
    return true;
}
}  // namespace event_codes_detail
static_assert(event_codes_detail::StrictlyAscending(), "one entry per code, in order");
static_assert(std::size(kEventCodes) == 29, "every EC_* code above has its entry");

// The entry of a code, or null for a code the table does not know.
constexpr const EventCodeInfo* FindEventCode(int32_t code) {
    for (const auto& info : kEventCodes)
        if (info.code == code)
            return &info;
    return nullptr;
}
// The name of a code ("EC_COMPLETE"), or empty for an unknown code.
constexpr std::string_view EventCodeName(int32_t code) {
    const EventCodeInfo* info = FindEventCode(code);
    return info ? info->name : std::string_view{};
}

// The parameter of EC_VIDEO_SIZE_CHANGED.
constexpr intptr_t MakeVideoSizeParam(int32_t width, int32_t height) {
    return static_cast<intptr_t>((static_cast<uint32_t>(width) & 0xFFFF) |
                                 ((static_cast<uint32_t>(height) & 0xFFFF) << 16));
}
constexpr int32_t VideoSizeParamWidth(intptr_t param) {
    return param & 0xFFFF;
}
constexpr int32_t VideoSizeParamHeight(intptr_t param) {
    return (param >> 16) & 0xFFFF;
}
