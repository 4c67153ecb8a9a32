#pragma once
// The pop-ups of a DVD's audio tracks, subtitles and angles, built from what the DVD
// state cache reports, and the choices their commands stand for.

#include <QMenu>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// Audio: the stream names (index = stream number; an empty name is no stream) and the
// current stream. An entry per named stream, id 33824 + stream; the current one checked.
std::unique_ptr<QMenu> BuildAudioTrackPopup(const QStringList& names, int current,
                                            QWidget* parent = nullptr);

// Subtitles: "No Subtitles" (33856), then an entry per named stream, id 33857 + stream.
// The current stream is checked when it is shown and not 63; otherwise "No Subtitles".
std::unique_ptr<QMenu> BuildSubtitlePopup(const QStringList& names, int current, bool shown,
                                          QWidget* parent = nullptr);

// The user operation flag that allows angle changes.
inline constexpr unsigned kUopAngleChange = 0x00400000;

// Angles: "Angle 1" to "Angle n", id 33920 + (angle - 1), the current one checked; no
// pop-up with one angle or when the disc forbids angle changes (userOperations is the
// valid user operation mask, -1 counting as 0).
std::unique_ptr<QMenu> BuildAnglePopup(int angleCount, int current, int userOperations,
                                       QWidget* parent = nullptr);

// The checked entry's command of a built pop-up; 0 when none is checked.
int CheckedCommand(const QMenu& popup);

// The stream an audio command selects; nothing for another command.
std::optional<int> AudioStreamOf(int command);

struct SubtitleChoice {
    int stream = 63;
    bool shown = false;
    friend bool operator==(const SubtitleChoice&, const SubtitleChoice&) = default;
};
// The subtitle choice of a command: 33856 is stream 63 hidden, others their stream shown.
std::optional<SubtitleChoice> SubtitleChoiceOf(int command);
// After choosing `chosen` while `before` was current: whether the panel refreshes at
// once (the navigator announces only a change of stream, so a change of the display
// alone, or no change of stream, would go unseen).
bool SubtitleNeedsRefresh(const SubtitleChoice& before, const SubtitleChoice& chosen);

// The angle (1-based) an angle command selects.
std::optional<int> AngleOf(int command);

// Where a track pop-up opens: at the button's right edge, at its vertical centre.
QPoint TrackPopupPosition(const QWidget& button);
