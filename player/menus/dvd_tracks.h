#pragma once
// The DVD's audio, subtitle and angle streams as the track pop-ups need them, behind a small
// interface (the DVD state cache answers it), and the pop-ups' show and select operations.

#include "player/menus/track_popups.h"

#include <QPoint>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QWidget;

class IDvdTracks {
public:
    virtual ~IDvdTracks() = default;
    // Each query answers false (or nothing) when the disc cannot tell.
    virtual bool GetAudio(int* count, int* current) = 0;
    virtual std::optional<QStringList> GetAudioNames() = 0;  // 8 names, "" for none
    virtual bool GetSubpicture(int* count, int* current, bool* shown) = 0;
    virtual std::optional<QStringList> GetSubtitleNames() = 0;  // 32 names
    virtual bool GetAngle(int* count, int* current) = 0;
    virtual bool SetAudio(int stream) = 0;
    virtual bool SetSubtitle(int stream, bool shown) = 0;
    virtual bool SetAngle(int angle) = 0;
};

// The pop-ups as the disc stands now; null when the disc cannot tell (or, for angles, when
// there is nothing to choose or the disc forbids it; userOperations as for BuildAnglePopup).
std::unique_ptr<QMenu> AudioTrackPopupFor(IDvdTracks& tracks, QWidget* parent = nullptr);
std::unique_ptr<QMenu> SubtitlePopupFor(IDvdTracks& tracks, QWidget* parent = nullptr);
std::unique_ptr<QMenu> AnglePopupFor(IDvdTracks& tracks, int userOperations,
                                     QWidget* parent = nullptr);

// Opens a pop-up at position without waiting; the chosen entry's command goes to
// onCommand, and the pop-up is destroyed when it closes. A null pop-up does nothing.
void TrackPopup(std::unique_ptr<QMenu> popup, QPoint position,
                std::function<void(int command)> onCommand);

// The choices of the pop-ups' commands. False (nothing) for a command of another range.
bool SelectAudioTrack(IDvdTracks& tracks, int command);
bool SelectAngle(IDvdTracks& tracks, int command);
// Applies a subtitle choice. The result says whether the panel refreshes its subtitle
// display at once (as for a subpicture stream change) and with what: the navigator
// announces only a change of stream.
struct SubtitleSelection {
    bool applied = false;
    std::optional<SubtitleChoice> refresh;
};
SubtitleSelection SelectSubtitle(IDvdTracks& tracks, int command);
