#include "settings_ui/sheet/dvd_texts.h"

namespace {

// Two decimal digits, one per nibble: 0x59 gives 5 * 10 + 9 = 59.
int FromBcd(std::uint32_t byte) {
    return int((byte >> 4) & 0x0F) * 10 + int(byte & 0x0F);
}

// Bits 4 and 5 of the first byte hold the standard; 1 selects the 625/50 texts and sizes, any
// other value the 525/60 ones.
bool IsPal(const dvd::VideoAttributes& attributes) {
    return ((attributes[0] >> 4) & 0x03) == 1;
}

}  // namespace

QString DvdTimeCodeText(dvd::TimeCode code) {
    if (code == 0xFFFFFFFFu)
        return {};
    // Hours are in the lowest byte, then minutes, then seconds: 0x00302501 gives "1:25:30". The
    // top byte is left out.
    return QString::asprintf("%d:%.2d:%.2d", FromBcd(code & 0xFF), FromBcd((code >> 8) & 0xFF),
                             FromBcd((code >> 16) & 0xFF));
}

QString DvdSecondsText(std::int64_t seconds) {
    if (seconds < 0)
        return {};
    return QString::asprintf("%d:%.2d:%.2d", int((seconds / 3600) % 60), int((seconds / 60) % 60),
                             int(seconds % 60));
}

QString DvdDomainText(std::int32_t domain) {
    switch (domain) {
        case 1:
            return QStringLiteral("eDvdFirstPlayDomain");
        case 2:
            return QStringLiteral("eDvdVideoManagerMenuDomain");
        case 3:
            return QStringLiteral("eDvdVideoTitleSetMenuDomain");
        case 4:
            return QStringLiteral("eDvdTitleDomain");
        case 5:
            return QStringLiteral("eDvdStopDomain");
        default:
            return QStringLiteral("Unknown Domain");
    }
}

QString DvdVideoModeText(const dvd::VideoAttributes& attributes, std::uint32_t frameRateCode) {
    QString text =
        ((attributes[0] >> 2) & 0x03) == 0x03 ? QStringLiteral("16x9") : QStringLiteral("4x3");
    text += IsPal(attributes) ? QStringLiteral(" - 625/50") : QStringLiteral(" - 525/60");
    text += frameRateCode == 3   ? QStringLiteral(" (30fps)")
            : frameRateCode == 1 ? QStringLiteral(" (25fps)")
                                 : QStringLiteral(" (??fps)");
    return text;
}

QString DvdSourceResolutionText(const dvd::VideoAttributes& attributes) {
    static const char* const kPal[] = {"720x576", "704x576", "352x576", "352x288"};
    static const char* const kNtsc[] = {"720x480", "704x480", "352x480", "352x240"};
    // Bits 3 to 5 can hold 0 to 7 but the tables have four entries, so 4 to 7 must leave before
    // the lookup.
    const int code = (attributes[1] >> 3) & 0x07;
    if (code > 3)
        return QStringLiteral("Unknown");
    return QString::fromLatin1(IsPal(attributes) ? kPal[code] : kNtsc[code]);
}

QString DvdAudioCodingText(const dvd::AudioAttributes& attributes) {
    switch ((attributes[0] >> 5) & 0x07) {
        case 0:
            return QStringLiteral("Dolby AC-3");
        case 2:
            return QStringLiteral("MPEG1 or MPEG2");
        case 3:
            return QStringLiteral("MPEG2");
        case 4:
            return QStringLiteral("Linear PCM");
        case 6:
            return QStringLiteral("DTS");
        case 7:
            return QStringLiteral("SDDS");
        default:
            return QStringLiteral("Unknown");
    }
}

QString DvdAudioChannelsText(const dvd::AudioAttributes& attributes) {
    // The low three bits store the channel count minus one: 5 becomes "6ch (multi)".
    const int channels = attributes[1] & 0x07;
    if (channels == 0)
        return QStringLiteral("1ch (mono)");
    if (channels == 1)
        return QStringLiteral("2ch (stereo)");
    return QStringLiteral("%1ch (multi)").arg(channels + 1);
}
