/*
 * Gives the player's libraries one signed 32-bit result type, two tests on its sign and the named
 * values that calls return. A caller first asks SUCCEEDED or FAILED, then compares with a single
 * name where the exact outcome matters. The values are whole numbers and not bit flags, so one
 * result carries one remark or one reason. The table is not strictly in numeric order, so look for
 * an existing value before adding a new one.
 */
#pragma once
// The numeric result codes of the player, in one table for every library: negative
// values are failures, S_OK is plain success and the VFW_S_* values are successes with
// a remark (for example a partly rendered file). The values are the ones the player's
// texts and tests know them by. No dependencies (the DVD navigator includes it too).

#include <cstdint>

using HRESULT = int32_t;

// True for S_FALSE and the VFW_S_* remarks as well, so it does not prove that everything asked for
// was done. Compare with S_OK for that.
constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
// The exact opposite of SUCCEEDED; zero is not a failure.
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

inline constexpr HRESULT S_OK = 0;
// A success despite its name: CMediaControl::StopWhenReady returns it when the first picture is
// not on screen yet.
inline constexpr HRESULT S_FALSE = 1;

// Written in hex, a failure has its top bit set and is an unsigned literal too big for int32_t.
// The cast turns it into the negative number that FAILED looks for: 0x80004001 becomes
// -2147467263.
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
// Also the ordinary answer of CMediaEvent::GetEvent when no event came within the timeout, so a
// polling caller should expect it.
inline constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
// CMediaPosition::put_Rate answers this for a rate of 0 or below on media files.
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
// A file or path that does not exist (the system's "file not found" as a result code).
inline constexpr HRESULT E_FILE_NOT_FOUND = static_cast<HRESULT>(0x80070002);
inline constexpr HRESULT E_PATH_NOT_FOUND = static_cast<HRESULT>(0x80070003);

inline constexpr HRESULT VFW_E_INVALIDMEDIATYPE = static_cast<HRESULT>(0x80040200);
inline constexpr HRESULT VFW_E_ALREADY_CONNECTED = static_cast<HRESULT>(0x80040204);
inline constexpr HRESULT VFW_E_NO_ACCEPTABLE_TYPES = static_cast<HRESULT>(0x80040207);
inline constexpr HRESULT VFW_E_INVALID_DIRECTION = static_cast<HRESULT>(0x80040208);
inline constexpr HRESULT VFW_E_NOT_CONNECTED = static_cast<HRESULT>(0x80040209);
inline constexpr HRESULT VFW_E_NOT_FOUND = static_cast<HRESULT>(0x80040216);
inline constexpr HRESULT VFW_E_CANNOT_CONNECT = static_cast<HRESULT>(0x80040217);
inline constexpr HRESULT VFW_E_CANNOT_RENDER = static_cast<HRESULT>(0x80040218);
inline constexpr HRESULT VFW_E_NOT_STOPPED = static_cast<HRESULT>(0x80040224);
inline constexpr HRESULT VFW_E_NOT_PAUSED = static_cast<HRESULT>(0x80040225);
inline constexpr HRESULT VFW_E_NOT_RUNNING = static_cast<HRESULT>(0x80040226);
inline constexpr HRESULT VFW_E_WRONG_STATE = static_cast<HRESULT>(0x80040227);
inline constexpr HRESULT VFW_E_TYPE_NOT_ACCEPTED = static_cast<HRESULT>(0x8004022A);
inline constexpr HRESULT VFW_E_TIMEOUT = static_cast<HRESULT>(0x8004022E);
inline constexpr HRESULT VFW_E_INVALID_FILE_FORMAT = static_cast<HRESULT>(0x8004022F);
// Positive (262711), so it needs no cast and passes SUCCEEDED. GetState returns it while the graph
// is still changing, so a caller waiting for the state to settle has to compare with S_OK.
inline constexpr HRESULT VFW_S_STATE_INTERMEDIATE = 0x00040237;
// CheckLocalMediaPath gives this for something that exists but is neither a regular file nor a
// block device, such as a folder or a named pipe; a missing path gets E_FILE_NOT_FOUND.
inline constexpr HRESULT VFW_E_UNKNOWN_FILE_TYPE = static_cast<HRESULT>(0x80040240);
inline constexpr HRESULT VFW_E_CANNOT_LOAD_SOURCE_FILTER = static_cast<HRESULT>(0x80040241);
inline constexpr HRESULT VFW_S_PARTIAL_RENDER = 0x00040242;
inline constexpr HRESULT VFW_E_FILE_TOO_SHORT = static_cast<HRESULT>(0x80040243);
inline constexpr HRESULT VFW_E_NO_AUDIO_HARDWARE = static_cast<HRESULT>(0x80040256);
// This and the next value are successes, so a caller that tests only FAILED will not notice the
// missing video or audio.
inline constexpr HRESULT VFW_S_VIDEO_NOT_RENDERED = 0x00040257;
inline constexpr HRESULT VFW_S_AUDIO_NOT_RENDERED = 0x00040258;
inline constexpr HRESULT VFW_E_NOT_IN_GRAPH = static_cast<HRESULT>(0x8004025F);
inline constexpr HRESULT VFW_E_UNSUPPORTED_STREAM = static_cast<HRESULT>(0x80040265);
inline constexpr HRESULT VFW_E_DVD_OPERATION_INHIBITED = static_cast<HRESULT>(0x80040276);
inline constexpr HRESULT VFW_E_DVD_INVALIDDOMAIN = static_cast<HRESULT>(0x80040277);
inline constexpr HRESULT VFW_E_DVD_NO_BUTTON = static_cast<HRESULT>(0x80040278);
inline constexpr HRESULT VFW_E_DVD_GRAPHNOTREADY = static_cast<HRESULT>(0x80040279);
inline constexpr HRESULT VFW_E_DVD_RENDERFAIL = static_cast<HRESULT>(0x8004027A);
inline constexpr HRESULT VFW_E_DVD_DECNOTENOUGH = static_cast<HRESULT>(0x8004027B);
inline constexpr HRESULT VFW_E_COPYPROT_FAILED = static_cast<HRESULT>(0x8004027D);
inline constexpr HRESULT VFW_E_DVD_MENU_DOES_NOT_EXIST = static_cast<HRESULT>(0x80040282);
inline constexpr HRESULT VFW_E_DVD_NO_ATTRIBUTES = static_cast<HRESULT>(0x80040288);
// The one success among the DVD values; a FAILED test lets it through.
inline constexpr HRESULT VFW_S_DVD_NOT_ACCURATE = 0x0004028D;
inline constexpr HRESULT VFW_E_DVD_NO_GOUP_PGC = static_cast<HRESULT>(0x80040289);
inline constexpr HRESULT VFW_E_DVD_LOW_PARENTAL_LEVEL = static_cast<HRESULT>(0x8004028A);
inline constexpr HRESULT VFW_E_DVD_NOT_IN_KARAOKE_MODE = static_cast<HRESULT>(0x8004028B);
inline constexpr HRESULT VFW_E_DVD_STREAM_DISABLED = static_cast<HRESULT>(0x8004028F);
inline constexpr HRESULT VFW_E_DVD_INVALID_DISC = static_cast<HRESULT>(0x80040291);
inline constexpr HRESULT VFW_E_DVD_NO_RESUME_INFORMATION = static_cast<HRESULT>(0x80040292);
