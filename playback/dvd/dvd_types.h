#pragma once
// Values that cross the navigator's interfaces: domains, menus, locations, time codes,
// attributes, user operations, parental levels and the EC_DVD_* event codes with the
// meaning of their parameters.

#include <array>
#include <cstdint>

namespace dvd {

// Domains of the DVD virtual machine as the navigator reports them.
enum Domain : std::uint32_t {
    kDomainFirstPlay = 1,
    kDomainVideoManagerMenu = 2,
    kDomainVideoTitleSetMenu = 3,
    kDomainTitle = 4,
    kDomainStop = 5,
};

// Menus of MenuCall.
enum MenuId : std::uint32_t {
    kMenuTitle = 2,
    kMenuRoot = 3,
    kMenuSubpicture = 4,
    kMenuAudio = 5,
    kMenuAngle = 6,
    kMenuChapter = 7,
};

// BCD time code, low byte first: hours, minutes, seconds, frames; the two top bits
// hold the frame-rate code (1 = 25 frames a second, 3 = 30).
using TimeCode = std::uint32_t;
inline constexpr std::uint32_t kFrameRate25 = 1;
inline constexpr std::uint32_t kFrameRate30 = 3;

struct PlaybackLocation {
    std::uint32_t title = 0;    // title number, 0 in menus
    std::uint32_t chapter = 0;  // chapter (part of title); -1 when not in a title
    TimeCode timeCode = 0;      // elapsed time in the title; 0xFFFFFFFF when unknown
};

// Attributes as the disc stores them (bytes of the IFO's attribute records).
using VideoAttributes = std::array<std::uint8_t, 2>;
using AudioAttributes = std::array<std::uint8_t, 8>;
using SubpictureAttributes = std::array<std::uint8_t, 6>;

// Prohibited user operations: bit n is the disc's user operation n.
enum Uop : std::uint32_t {
    kUopTitleOrTimePlay = 1u << 0,
    kUopChapterSearchOrPlay = 1u << 1,
    kUopTitlePlay = 1u << 2,
    kUopStop = 1u << 3,
    kUopGoUp = 1u << 4,
    kUopTimeOrChapterSearch = 1u << 5,
    kUopPrevOrTopPgSearch = 1u << 6,
    kUopNextPgSearch = 1u << 7,
    kUopForwardScan = 1u << 8,
    kUopBackwardScan = 1u << 9,
    kUopTitleMenu = 1u << 10,
    kUopRootMenu = 1u << 11,
    kUopSubpictureMenu = 1u << 12,
    kUopAudioMenu = 1u << 13,
    kUopAngleMenu = 1u << 14,
    kUopChapterMenu = 1u << 15,
    kUopResume = 1u << 16,
    kUopButtonSelectOrActivate = 1u << 17,
    kUopStillOff = 1u << 18,
    kUopPauseOn = 1u << 19,
    kUopAudioStreamChange = 1u << 20,
    kUopSubpictureStreamChange = 1u << 21,
    kUopAngleChange = 1u << 22,
    kUopKaraokeModeChange = 1u << 23,
    kUopVideoModeChange = 1u << 24,
};

// Parental levels 1..8; "no limit" is 0xFFFFFFFF. Title levels are reported as bits:
// level n is 0x100 << (n - 1).
inline constexpr std::uint32_t kNoParentalLimit = 0xFFFFFFFFu;
constexpr std::uint32_t ParentalLevelBit(int level) {
    return 0x100u << (level - 1);
}

// Subpicture stream number that means "keep the stream, show none".
inline constexpr std::uint32_t kSubpictureNone = 63;

// Number of system and general parameter registers.
inline constexpr int kSystemRegisterCount = 24;
inline constexpr int kGeneralRegisterCount = 16;
using SystemRegisters = std::array<std::uint16_t, kSystemRegisterCount>;
using GeneralRegisters = std::array<std::uint16_t, kGeneralRegisterCount>;

// Events, with the graph's numeric codes. Parameters:
enum EventCode : std::int32_t {
    kEcDvdDomainChange = 0x101,            // p1 new domain
    kEcDvdTitleChange = 0x102,             // p1 title number
    kEcDvdChapterStart = 0x103,            // p1 chapter number
    kEcDvdAudioStreamChange = 0x104,       // p1 audio stream
    kEcDvdSubpictureStreamChange = 0x105,  // p1 subpicture stream
    kEcDvdAngleChange = 0x106,             // p1 angles available, p2 current angle
    kEcDvdButtonChange = 0x107,            // p1 buttons available, p2 current button
    kEcDvdValidUopsChange = 0x108,         // p1 prohibited user operations
    kEcDvdStillOn = 0x109,      // p1 1 when buttons are available, p2 seconds (0xFFFFFFFF endless)
    kEcDvdStillOff = 0x10A,     // none
    kEcDvdCurrentTime = 0x10B,  // p1 time code, p2 0 (8 when interpolated between nav packs)
    kEcDvdError = 0x10C,        // p1 error code below
    kEcDvdWarning = 0x10D,      // p1 warning code
    kEcDvdChapterAutoStop = 0x10E,      // none
    kEcDvdNoFirstPlayPgc = 0x10F,       // none
    kEcDvdPlaybackRateChange = 0x110,   // p1 rate in 1/10000 (10000 normal, negative backward)
    kEcDvdParentalLevelChange = 0x111,  // p1 new level
    kEcDvdPlaybackStopped = 0x112,      // p1 reason
    kEcDvdAnglesAvailable = 0x113,      // p1 1 when more than one angle can be seen
};

// Codes of kEcDvdError.
enum ErrorCode : std::uint32_t {
    kErrorUnexpected = 1,
    kErrorCopyProtectFail = 2,
    kErrorInvalidDvd10Disc = 3,
    kErrorInvalidDiscRegion = 4,
    kErrorLowParentalLevel = 5,
    kErrorMacrovisionFail = 6,
    kErrorIncompatibleSystemAndDecoderRegions = 7,
    kErrorIncompatibleDiscAndDecoderRegions = 8,
};

// Codes of kEcDvdWarning.
enum WarningCode : std::uint32_t {
    kWarningInvalidDvd10Disc = 1,
    kWarningFormatNotSupported = 2,
    kWarningIllegalNavCommand = 3,
    kWarningOpen = 4,
    kWarningSeek = 5,
    kWarningRead = 6,
};

// The DVD graph builder's render status.
struct RenderStatus {
    std::int32_t videoPortStatus = 0;
    std::int32_t volumeInvalid = 0;
    std::int32_t volumeNotFound = 0;
    std::int32_t noClosedCaptionInput = 0;
    std::int32_t noClosedCaptionOutput = 0;
    std::int32_t streams = 0;
    std::int32_t failedStreams = 0;
    std::int32_t failedStreamsFlags = 0;  // bit 0 video, bit 1 audio, bit 2 subpicture
};
inline constexpr std::uint32_t kRenderPreferSoftwareDecoders = 4;  // AM_DVD_SWDEC_PREFER
inline constexpr std::int32_t kFailedVideo = 1;
inline constexpr std::int32_t kFailedAudio = 2;
inline constexpr std::int32_t kFailedSubpicture = 4;

}  // namespace dvd
