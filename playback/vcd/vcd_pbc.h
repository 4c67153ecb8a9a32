#pragma once
// Playback control: which item of the disc plays now and what comes after it, as a
// VideoCD player walks the lists. Play lists play their items in order, each for the
// list's playing time (or whole), wait the list's wait time after each, pause at the
// items' auto-pause points for the list's auto-pause time, and go on to their next list; selection
// lists play their item (a still menu or a motion clip) as often as their loop count says, wait
// their timeout for a selection and then take the timeout's jump; end lists end the disc. Next,
// previous and return follow the current list's links; numbers and the default pick a selection. A
// disc without playback control plays its tracks in order, and next and previous step through them.
//
// Pure logic: the caller plays the items, runs the waits and reports their ends.

#include <optional>

#include "playback/vcd/vcd_psd.h"

namespace vcd {

// What the player is to do now.
struct PbcStep {
    enum class Kind { kPlay, kWait, kEnd };
    Kind kind = Kind::kEnd;
    PlayItem item;        // kPlay
    int waitSeconds = 0;  // kWait; kWaitForever waits for the user
    // kPlay: how much of the item plays (0 all of it), in 1/15 s; how long the player
    // pauses at each auto-pause point of the item (0 not at all; kWaitForever until
    // the user plays on).
    int playingTime15 = 0;
    int autoPauseSeconds = 0;
    friend bool operator==(const PbcStep&, const PbcStep&) = default;
};

class CPbcEngine {
public:
    // `table` null: no playback control, `trackCount` tracks play in order.
    CPbcEngine(const PbcTable* table, int trackCount);

    bool HasPbc() const { return table_ != nullptr; }
    // The first step: list id 1, or track 1.
    PbcStep Start();
    // The item being played has been shown to its end.
    PbcStep ItemEnded();
    // A wait the last step asked for has passed.
    PbcStep WaitElapsed();

    // The user's commands; nothing when the command does not apply here (the current
    // step goes on).
    std::optional<PbcStep> Next();
    std::optional<PbcStep> Previous();
    std::optional<PbcStep> Return();
    // The selection list's default; on a multi-default list the selection of the
    // entry point playing, `entryInTrack` (0 the track's first).
    std::optional<PbcStep> Default(int entryInTrack = 0);
    // The current selection list's default depends on the entry point playing.
    bool DefaultFollowsEntry() const;
    // A selection by its number (as on the remote control's number keys), or by the
    // area that holds a point (which a list's disabled number keys do not stop).
    std::optional<PbcStep> Select(int number, bool byArea = false);
    // The selection whose area holds the point (0..255 square picture coordinates), or
    // 0 when no area does or the list has none.
    int SelectionAt(int x, int y) const;
    // The area of a selection of the current list; none when it has none.
    std::optional<Area> AreaOf(int number) const;

    // The list playing now (index into the table), kNoList without playback control.
    int CurrentList() const { return list_; }
    int CurrentTrack() const { return track_; }

private:
    PbcStep Enter(int list);
    PbcStep PlayCurrent();
    PbcStep PlayListItem(const PbcList& list) const;
    PbcStep AfterPlayListItem();
    PbcStep AfterItems();
    PbcStep AfterWait();
    PbcStep Settle(PbcStep step);
    const PbcList* List() const;

    const PbcTable* table_;
    int trackCount_;
    int list_ = kNoList;
    int itemIndex_ = 0;
    int timesPlayed_ = 0;
    int track_ = 1;
    bool waiting_ = false;
    bool ended_ = false;
};

}  // namespace vcd
