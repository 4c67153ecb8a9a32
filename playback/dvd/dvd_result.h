/*
 * Gives the HRESULT macros typed names in one namespace, so DVD code can return and compare them
 * without spelling the macros; each constant takes its value from the table and holds none of its
 * own.
 */
#pragma once
// Result codes of the DVD navigator and graph builder: names of the player's one table
// of result codes (playback/graph/result_code_table.h), so texts and tests can rely on
// the values.

#include <cstdint>

#include "playback/graph/result_code_table.h"

namespace dvdresult {

using Result = HRESULT;

inline constexpr Result kOk = S_OK;
// A success code despite its name: Failed(kFalse) is false, so code that must tell it from kOk has
// to compare.
inline constexpr Result kFalse = S_FALSE;
inline constexpr Result kNotImplemented = E_NOTIMPL;
inline constexpr Result kPointer = E_POINTER;
inline constexpr Result kFail = E_FAIL;
inline constexpr Result kUnexpected = E_UNEXPECTED;
inline constexpr Result kInvalidArg = E_INVALIDARG;

inline constexpr Result kOperationInhibited = VFW_E_DVD_OPERATION_INHIBITED;
inline constexpr Result kInvalidDomain = VFW_E_DVD_INVALIDDOMAIN;
inline constexpr Result kNoButton = VFW_E_DVD_NO_BUTTON;
inline constexpr Result kGraphNotReady = VFW_E_DVD_GRAPHNOTREADY;
inline constexpr Result kRenderFail = VFW_E_DVD_RENDERFAIL;
inline constexpr Result kDecoderNotEnough = VFW_E_DVD_DECNOTENOUGH;
inline constexpr Result kCopyProtectFailed = VFW_E_COPYPROT_FAILED;
// The one success code in this group: Succeeded accepts it although it differs from kOk.
inline constexpr Result kNotAccurate = VFW_S_DVD_NOT_ACCURATE;
inline constexpr Result kMenuDoesNotExist = VFW_E_DVD_MENU_DOES_NOT_EXIST;
inline constexpr Result kNoGoUpPgc = VFW_E_DVD_NO_GOUP_PGC;
inline constexpr Result kLowParentalLevel = VFW_E_DVD_LOW_PARENTAL_LEVEL;
inline constexpr Result kNotInKaraokeMode = VFW_E_DVD_NOT_IN_KARAOKE_MODE;
inline constexpr Result kNoAttributes = VFW_E_DVD_NO_ATTRIBUTES;
inline constexpr Result kStreamDisabled = VFW_E_DVD_STREAM_DISABLED;
inline constexpr Result kInvalidDisc = VFW_E_DVD_INVALID_DISC;
inline constexpr Result kNoResumeInformation = VFW_E_DVD_NO_RESUME_INFORMATION;

// The sign bit decides: kFail, 0x80004005, has it set and fails, while kOk (0) and kFalse (1) do
// not.
constexpr bool Failed(Result r) {
    return FAILED(r);
}
constexpr bool Succeeded(Result r) {
    return SUCCEEDED(r);
}

}  // namespace dvdresult
