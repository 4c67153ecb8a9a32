/*
 * Turns a disc's lists, or its plain track count, into a sequence of steps: play an item, wait, or
 * end. A call moves the position (list, item, repeat count, track) and answers with the step to
 * carry out; the caller then reports back through ItemEnded or WaitElapsed, which picks the
 * following step. Jumps between lists go through Enter, which resets the per-list state, while
 * waiting_ and ended_ decide whether a report counts. Start has to come first, since it places the
 * engine on the first list. Nothing here locks, so use from several threads needs a lock around
 * the calls.
 */
#include "playback/vcd/vcd_pbc.h"

namespace vcd {

namespace {

constexpr int kMaxEmptyHops = 64;  // lists that play nothing, in a row, before giving up

PbcStep PlayStep(const PlayItem& item) {
    return {PbcStep::Kind::kPlay, item, 0};
}
PbcStep WaitStep(int seconds) {
    return {PbcStep::Kind::kWait, {}, seconds};
}
PbcStep EndStep() {
    return {};
}

}  // namespace

// An empty table counts as none, so such a disc plays by track. Only the pointer is kept: the
// table has to outlive the engine.
CPbcEngine::CPbcEngine(const PbcTable* table, int trackCount)
    : table_(table && !table->lists.empty() ? table : nullptr), trackCount_(trackCount) {}

// Null without a table or when a link points outside it. PlayCurrent, AfterItems,
// AfterPlayListItem and AfterWait use the result untested, so they may run only after a caller has
// found a list.
const PbcList* CPbcEngine::List() const {
    if (!table_ || list_ < 0 || list_ >= int(table_->lists.size()))
        return nullptr;
    return &table_->lists[list_];
}

PbcStep CPbcEngine::Start() {
    ended_ = false;
    if (!table_) {
        track_ = 1;
        waiting_ = false;
        if (trackCount_ < 1) {
            ended_ = true;
            return EndStep();
        }
        return PlayStep({ItemKind::kTrack, track_});
    }
    return Enter(table_->firstList);
}

// A missing, end or command list finishes the disc. list_ still moves there, so later commands
// look up their links from that list and not from the one before.
PbcStep CPbcEngine::Enter(int list) {
    // Lists that play nothing and wait for nothing lead on at once; a loop of them ends.
    for (int hops = 0; hops < kMaxEmptyHops; ++hops) {
        list_ = list;
        itemIndex_ = 0;
        timesPlayed_ = 0;
        waiting_ = false;
        const PbcList* current = List();
        if (!current || current->kind == PbcList::Kind::kEnd ||
            current->kind == PbcList::Kind::kCommand) {
            ended_ = true;
            return EndStep();
        }
        // PlayCurrent answers with a wait when the list has nothing to play. An empty play list
        // with a wait of 0 leads straight to its next list; with a wait of 5 the step is returned,
        // and waiting_ is already set for WaitElapsed.
        const PbcStep step = PlayCurrent();
        if (step.kind != PbcStep::Kind::kWait || step.waitSeconds != 0)
            return step;
        const bool playList = current->kind == PbcList::Kind::kPlayList;
        const int after = playList ? current->next : current->timeoutList;
        // Without a link onward a play list ends the disc, but a selection list stays current with
        // waiting_ set, so the user can still choose from it.
        if (after == kNoList) {
            if (!playList)
                return WaitStep(kWaitForever);
            ended_ = true;
            return EndStep();
        }
        list = after;
    }
    ended_ = true;
    return EndStep();
}

PbcStep CPbcEngine::PlayListItem(const PbcList& list) const {
    PbcStep step = PlayStep(list.items[itemIndex_]);
    step.playingTime15 = list.playingTime15;
    step.autoPauseSeconds = list.autoWaitSeconds;
    return step;
}

PbcStep CPbcEngine::PlayCurrent() {
    const PbcList* current = List();
    if (current->kind == PbcList::Kind::kPlayList) {
        // Skipped entries move itemIndex_ for good. If all are empty it stops at the size, and
        // AfterPlayListItem then finds no item left and takes the next link.
        while (itemIndex_ < int(current->items.size())) {
            if (current->items[itemIndex_].kind != ItemKind::kNothing)
                return PlayListItem(*current);
            ++itemIndex_;
        }
        return AfterItems();  // a list with nothing to play still waits its wait time
    }
    if (current->item.kind == ItemKind::kNothing)
        return AfterItems();
    return PlayStep(current->item);
}

// Every item of the list has played: its wait, or its selection timeout.
PbcStep CPbcEngine::AfterItems() {
    const PbcList* current = List();
    waiting_ = true;
    return WaitStep(current->kind == PbcList::Kind::kPlayList ? current->waitSeconds
                                                              : current->timeoutSeconds);
}

PbcStep CPbcEngine::ItemEnded() {
    if (ended_)
        return EndStep();
    if (!table_) {
        // track_ stays on the last track when the disc ends: with 3 tracks, Previous from there
        // plays track 2.
        if (track_ >= trackCount_) {
            ended_ = true;
            return EndStep();
        }
        return PlayStep({ItemKind::kTrack, ++track_});
    }
    const PbcList* current = List();
    // An end reported while a wait is already running must not move the list on a second time.
    if (!current || waiting_)
        return WaitStep(kWaitForever);
    if (current->kind == PbcList::Kind::kPlayList) {
        // The wait time follows every item of the list.
        waiting_ = true;
        return Settle(WaitStep(current->waitSeconds));
    }
    // Counts finished plays: with a loop count of 2 the first end gives 1 and repeats the item,
    // the second gives 2 and goes on to the timeout.
    ++timesPlayed_;
    // A loop count of 0 repeats the item until the user chooses.
    if (current->loopCount == 0 || timesPlayed_ < current->loopCount)
        return PlayStep(current->item);
    return Settle(AfterItems());
}

// A wait of no time is over at once.
PbcStep CPbcEngine::Settle(PbcStep step) {
    // One look is enough: AfterWait answers with an item, an end, a wait for the user or the
    // result of Enter, which has itself passed over waits of no time.
    if (step.kind == PbcStep::Kind::kWait && step.waitSeconds == 0 && List())
        return AfterWait();
    return step;
}

PbcStep CPbcEngine::WaitElapsed() {
    if (ended_)
        return EndStep();
    const PbcList* current = List();
    // A report that comes after a command has already started another item finds waiting_ false
    // and leaves the position alone.
    if (!current || !waiting_)
        return WaitStep(kWaitForever);
    return AfterWait();
}

// The wait after a play list's item is over: its next item, else its next list.
PbcStep CPbcEngine::AfterPlayListItem() {
    const PbcList* current = List();
    // Cleared before the next item starts, or that item's ItemEnded would be taken for a report
    // during a wait.
    waiting_ = false;
    ++itemIndex_;
    while (itemIndex_ < int(current->items.size())) {
        if (current->items[itemIndex_].kind != ItemKind::kNothing)
            return PlayListItem(*current);
        ++itemIndex_;
    }
    if (current->next == kNoList) {
        ended_ = true;
        return EndStep();
    }
    return Enter(current->next);
}

PbcStep CPbcEngine::AfterWait() {
    const PbcList* current = List();
    if (current->kind == PbcList::Kind::kPlayList)
        return AfterPlayListItem();
    if (current->timeoutList == kNoList)
        return WaitStep(kWaitForever);  // a menu without a timeout waits for the user
    return Enter(current->timeoutList);
}

std::optional<PbcStep> CPbcEngine::Next() {
    if (!table_) {
        if (track_ >= trackCount_)
            return std::nullopt;
        ended_ = false;
        return PlayStep({ItemKind::kTrack, ++track_});
    }
    const PbcList* current = List();
    if (!current || current->next == kNoList)
        return std::nullopt;
    // A jump revives a disc that had ended; with ended_ left set, the new list's reports would
    // only bring the end again.
    ended_ = false;
    return Enter(current->next);
}

std::optional<PbcStep> CPbcEngine::Previous() {
    if (!table_) {
        if (track_ <= 1)
            return std::nullopt;
        ended_ = false;
        return PlayStep({ItemKind::kTrack, --track_});
    }
    const PbcList* current = List();
    if (!current || current->prev == kNoList)
        return std::nullopt;
    ended_ = false;
    return Enter(current->prev);
}

std::optional<PbcStep> CPbcEngine::Return() {
    // List() is null on a disc played by track, so return does not apply there.
    const PbcList* current = List();
    if (!current || current->ret == kNoList)
        return std::nullopt;
    ended_ = false;
    return Enter(current->ret);
}

std::optional<PbcStep> CPbcEngine::Default(int entryInTrack) {
    const PbcList* current = List();
    if (!current || current->kind != PbcList::Kind::kSelection)
        return std::nullopt;
    int target = current->defaultList;
    // entryInTrack indexes the selections directly, without baseSelection: entry 2 takes the third
    // one. An entry outside them leaves no target, and the command is refused.
    if (current->multiDefault) {
        target = entryInTrack >= 0 && entryInTrack < int(current->selections.size())
                     ? current->selections[entryInTrack]
                     : kNoList;
    }
    if (target == kNoList)
        return std::nullopt;
    ended_ = false;
    return Enter(target);
}

bool CPbcEngine::DefaultFollowsEntry() const {
    const PbcList* current = List();
    return current && current->kind == PbcList::Kind::kSelection && current->multiDefault;
}

std::optional<PbcStep> CPbcEngine::Select(int number, bool byArea) {
    const PbcList* current = List();
    if (!current || current->kind != PbcList::Kind::kSelection ||
        (!current->numbersEnabled && !byArea))
        return std::nullopt;
    // With a base of 5 and three selections, numbers 5 to 7 give indexes 0 to 2, while 4 and 8 are
    // refused.
    const int index = number - current->baseSelection;
    if (index < 0 || index >= int(current->selections.size()) ||
        current->selections[index] == kNoList)
        return std::nullopt;
    ended_ = false;
    return Enter(current->selections[index]);
}

int CPbcEngine::SelectionAt(int x, int y) const {
    const PbcList* current = List();
    if (!current || current->kind != PbcList::Kind::kSelection)
        return 0;
    // Where areas overlap, the lowest number wins. The result carries the base, so it can go to
    // Select as it is.
    for (int i = 0; i < int(current->areas.size()); ++i)
        if (current->areas[i] && current->areas[i]->Contains(x, y))
            return current->baseSelection + i;
    return 0;
}

}  // namespace vcd

namespace vcd {

std::optional<Area> CPbcEngine::AreaOf(int number) const {
    const PbcList* current = List();
    if (!current || current->kind != PbcList::Kind::kSelection)
        return std::nullopt;
    // The reverse of SelectionAt's numbering, bounded by the areas and not by the selections,
    // because the two are separate arrays.
    const int index = number - current->baseSelection;
    if (index < 0 || index >= int(current->areas.size()))
        return std::nullopt;
    return current->areas[index];
}

}  // namespace vcd
