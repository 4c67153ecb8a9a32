/*
 * Gives the navigator's commands and queries one signed result type in which the sign separates
 * failure from success. Code returns one of the named constants, and callers test it with Failed
 * or Succeeded instead of comparing it with kOk, because there are success codes other than zero.
 */
#pragma once
// Result codes of the DVD navigator and graph builder. The values are the media
// graph's own numeric codes, so texts and tests can rely on them.

#include <cstdint>

namespace dvdresult {

using Result = std::int32_t;

inline constexpr Result kOk = 0;
// Positive, so Succeeded accepts it; a test for equality with kOk would not.
inline constexpr Result kFalse = 1;
// The top bit marks a failure. The cast is needed because the literal does not fit a signed 32-bit
// value; it turns 0x80004005, for example, into -2147467259.
inline constexpr Result kNotImplemented = static_cast<Result>(0x80004001);
inline constexpr Result kPointer = static_cast<Result>(0x80004003);
inline constexpr Result kFail = static_cast<Result>(0x80004005);
inline constexpr Result kUnexpected = static_cast<Result>(0x8000FFFF);
inline constexpr Result kInvalidArg = static_cast<Result>(0x80070057);

inline constexpr Result kOperationInhibited =
    static_cast<Result>(0x80040276);  // VFW_E_DVD_OPERATION_INHIBITED
inline constexpr Result kInvalidDomain =
    static_cast<Result>(0x80040277);                                  // VFW_E_DVD_INVALIDDOMAIN
inline constexpr Result kNoButton = static_cast<Result>(0x80040278);  // VFW_E_DVD_NO_BUTTON
inline constexpr Result kGraphNotReady =
    static_cast<Result>(0x80040279);                                    // VFW_E_DVD_GRAPHNOTREADY
inline constexpr Result kRenderFail = static_cast<Result>(0x8004027A);  // VFW_E_DVD_RENDERFAIL
inline constexpr Result kDecoderNotEnough =
    static_cast<Result>(0x8004027B);  // VFW_E_DVD_DECNOTENOUGH
inline constexpr Result kCopyProtectFailed =
    static_cast<Result>(0x8004027D);                                     // VFW_E_COPYPROT_FAILED
// The leading digit is 0 and not 8, so this is a success code that carries a remark.
inline constexpr Result kNotAccurate = static_cast<Result>(0x0004028D);  // VFW_S_DVD_NOT_ACCURATE
inline constexpr Result kMenuDoesNotExist =
    static_cast<Result>(0x80040282);  // VFW_E_DVD_MENU_DOES_NOT_EXIST
inline constexpr Result kNoGoUpPgc = static_cast<Result>(0x80040289);  // VFW_E_DVD_NO_GOUP_PGC
inline constexpr Result kLowParentalLevel =
    static_cast<Result>(0x8004028A);  // VFW_E_DVD_LOW_PARENTAL_LEVEL
inline constexpr Result kNotInKaraokeMode =
    static_cast<Result>(0x8004028B);  // VFW_E_DVD_NOT_IN_KARAOKE_MODE
inline constexpr Result kNoAttributes = static_cast<Result>(0x80040288);  // VFW_E_DVD_NO_ATTRIBUTES
inline constexpr Result kStreamDisabled =
    static_cast<Result>(0x8004028F);  // VFW_E_DVD_STREAM_DISABLED
inline constexpr Result kInvalidDisc = static_cast<Result>(0x80040291);  // VFW_E_DVD_INVALID_DISC
inline constexpr Result kNoResumeInformation =
    static_cast<Result>(0x80040292);  // VFW_E_DVD_NO_RESUME_INFORMATION

// Looks at the sign alone, so a newly added code is sorted correctly as long as its top bit is
// right.
constexpr bool Failed(Result r) {
    return r < 0;
}
// The exact opposite of Failed: zero and the positive codes pass.
constexpr bool Succeeded(Result r) {
    return r >= 0;
}

}  // namespace dvdresult
