#pragma once
// The time field's text and description in each time mode.

#include <QString>
#include <QTime>
#include <cstdint>

inline constexpr int TIME_MODE_CLOCK = 20;
inline constexpr int TIME_MODE_ELAPSED = 21;
inline constexpr int TIME_MODE_REMAINING = 22;

struct TimeTexts {
    QString text;
    QString description;  // null: the description keeps its previous text
};

// Position and duration in milliseconds (negative counts as 0); `now` is the local time
// of day for the clock mode.
TimeTexts ComposeTimeTexts(int mode, int64_t positionMs, int64_t durationMs, const QTime& now);

// The mode after a click on the time field: elapsed, clock, remaining, elapsed again;
// any other mode goes to the clock.
int NextTimeMode(int mode);

// The string id of a mode's name (its tooltip), 0 for a mode without one.
int TimeModeNameId(int mode);
