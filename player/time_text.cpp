/*
 * Turns a playing position, a length or the time of day into the panel's time text and its
 * description, and steps through the three display modes. The functions keep no state; the caller
 * holds the mode.
 */
#include "player/time_text.h"

#include "res/player_string_ids.h"

namespace {

// Two digits are a minimum: 100 hours prints as 100:00:00.
QString Clock(int64_t h, int64_t m, int64_t s) {
    return QString::asprintf("%.2d:%.2d:%.2d", int(h), int(m), int(s));
}

}  // namespace

TimeTexts ComposeTimeTexts(int mode, int64_t positionMs, int64_t durationMs, const QTime& now) {
    positionMs = positionMs < 0 ? 0 : positionMs;
    durationMs = durationMs < 0 ? 0 : durationMs;
    switch (mode) {
        case TIME_MODE_CLOCK: {
            // A 12-hour clock has no hour 0: 0 and 12 both show 12, and 13 shows 1.
            int hour = now.hour() % 12;
            if (hour == 0)
                hour = 12;
            return {Clock(hour, now.minute(), now.second()) + QLatin1Char(' '),
                    now.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM")};
        }
        case TIME_MODE_ELAPSED: {
            // 3725000 ms is 3725 s: 1 hour, 62 % 60 = 2 minutes and 5 seconds, so 01:02:05.
            const int64_t s = positionMs / 1000;
            return {Clock(s / 3600, s / 60 % 60, s % 60), QStringLiteral("ELAPSED")};
        }
        case TIME_MODE_REMAINING: {
            // Both values are cut to whole seconds before subtracting, so that elapsed and
            // remaining add up to the length. At 3700 of 10500 ms they show 3 and 7; cutting the
            // difference of 6800 would show 6.
            int64_t s = durationMs / 1000 - positionMs / 1000;
            if (s < 0)
                s = 0;
            return {Clock(s / 3600, s / 60 % 60, s % 60), QStringLiteral("REMAINING")};
        }
        default:
            return {QString(), QString()};
    }
}

int NextTimeMode(int mode) {
    switch (mode) {
        case TIME_MODE_ELAPSED:
            return TIME_MODE_CLOCK;
        case TIME_MODE_CLOCK:
            return TIME_MODE_REMAINING;
        case TIME_MODE_REMAINING:
            return TIME_MODE_ELAPSED;
        // An unknown mode enters the cycle at the clock.
        default:
            return TIME_MODE_CLOCK;
    }
}

int TimeModeNameId(int mode) {
    switch (mode) {
        case TIME_MODE_CLOCK:
            return IDS_TIME_MODE_CURRENT;
        case TIME_MODE_ELAPSED:
            return IDS_TIME_MODE_ELAPSED;
        case TIME_MODE_REMAINING:
            return IDS_TIME_MODE_REMAINING;
        default:
            return 0;
    }
}
