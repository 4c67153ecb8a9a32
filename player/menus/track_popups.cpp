/*
 * Builds the audio, subtitle and angle pop-ups and translates their command ids back into choices.
 * Each id is the first id of its range plus an offset, and the functions ending in Of undo that
 * sum after checking the range. The builders and these functions must therefore agree on the same
 * bases and counts.
 */
#include "player/menus/track_popups.h"

#include "player/menus/command_ids.h"
#include "res/string_table.h"

#include <QAction>

namespace {

constexpr int IDS_NO_SUBTITLES = 716;
constexpr int kNoSubpictureStream = 63;

// No action group makes the entries exclusive; a pop-up has at most one check mark because its
// builder passes true for at most one entry.
QAction* AddChoice(QMenu& menu, const QString& text, int command, bool checked) {
    QAction* action = menu.addAction(text);
    action->setData(command);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

std::unique_ptr<QMenu> ChoiceMenu(QWidget* parent) {
    return std::make_unique<QMenu>(parent);
}

}  // namespace

std::unique_ptr<QMenu> BuildAudioTrackPopup(const QStringList& names, int current,
                                            QWidget* parent) {
    auto menu = ChoiceMenu(parent);
    for (int stream = 0; stream < names.size() && stream < cmd::kAudioTrackCount; ++stream)
        if (!names[stream].isEmpty())
            AddChoice(*menu, names[stream], cmd::kFirstAudioTrack + stream, stream == current);
    return menu;
}

std::unique_ptr<QMenu> BuildSubtitlePopup(const QStringList& names, int current, bool shown,
                                          QWidget* parent) {
    auto menu = ChoiceMenu(parent);
    // A hidden stream counts as no subtitles even when its number is valid, so exactly one of "No
    // Subtitles" and the stream can be checked. If the shown stream has no name, nothing is
    // checked.
    const bool none = current == kNoSubpictureStream || !shown;
    AddChoice(*menu, LoadString(IDS_NO_SUBTITLES), cmd::kNoSubtitles, none);
    for (int stream = 0; stream < names.size() && stream < cmd::kSubtitleCount; ++stream)
        if (!names[stream].isEmpty())
            AddChoice(*menu, names[stream], cmd::kFirstSubtitle + stream,
                      !none && stream == current);
    return menu;
}

std::unique_ptr<QMenu> BuildAnglePopup(int angleCount, int current, int userOperations,
                                       QWidget* parent) {
    // Cast directly, -1 would have every bit set and would seem to allow angle changes.
    const unsigned uops = userOperations == -1 ? 0u : static_cast<unsigned>(userOperations);
    if (angleCount <= 1 || (uops & kUopAngleChange) == 0)
        return nullptr;
    auto menu = ChoiceMenu(parent);
    for (int angle = 1; angle <= angleCount && angle <= cmd::kAngleCount; ++angle)
        AddChoice(*menu, QString("Angle %1").arg(angle), cmd::kFirstAngle + angle - 1,
                  angle == current);
    return menu;
}

int CheckedCommand(const QMenu& popup) {
    for (const QAction* action : popup.actions())
        if (action->isChecked())
            return action->data().toInt();
    return 0;
}

std::optional<int> AudioStreamOf(int command) {
    if (command < cmd::kFirstAudioTrack || command >= cmd::kFirstAudioTrack + cmd::kAudioTrackCount)
        return std::nullopt;
    // Stream 0 is a valid result, which is why a foreign command gives nullopt and not 0.
    return command - cmd::kFirstAudioTrack;
}

std::optional<SubtitleChoice> SubtitleChoiceOf(int command) {
    if (command == cmd::kNoSubtitles)
        return SubtitleChoice{kNoSubpictureStream, false};
    if (command < cmd::kFirstSubtitle || command >= cmd::kFirstSubtitle + cmd::kSubtitleCount)
        return std::nullopt;
    return SubtitleChoice{command - cmd::kFirstSubtitle, true};
}

bool SubtitleNeedsRefresh(const SubtitleChoice& before, const SubtitleChoice& chosen) {
    // Going from stream 2 shown to 5 shown needs no refresh, as the stream change is announced.
    // Choosing 2 again, or going from 2 shown to 63 hidden, does.
    return before.shown != chosen.shown || before.stream == chosen.stream;
}

std::optional<int> AngleOf(int command) {
    if (command < cmd::kFirstAngle || command >= cmd::kFirstAngle + cmd::kAngleCount)
        return std::nullopt;
    // Angles count from 1: command 33922 is 33922 - 33920 + 1, angle 3.
    return command - cmd::kFirstAngle + 1;
}

QPoint TrackPopupPosition(const QWidget& button) {
    // right() is the last pixel inside the button: for one 40 wide and 20 high the point is (39,
    // 9) before mapping.
    const QRect r = button.rect();
    return button.mapToGlobal(QPoint(r.right(), r.center().y()));
}
