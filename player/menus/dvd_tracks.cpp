/*
 * Connects the DVD's track state with the pop-up menus in both directions. The builders query the
 * tracks and return null when a query fails, which TrackPopup accepts and ignores. A chosen
 * action's command then goes to one of the Select functions, which decodes it and sets the track.
 */
#include "player/menus/dvd_tracks.h"

#include <QAction>
#include <QMenu>

std::unique_ptr<QMenu> AudioTrackPopupFor(IDvdTracks& tracks, QWidget* parent) {
    int count = 0, current = 0;
    if (!tracks.GetAudio(&count, &current))
        return nullptr;
    const std::optional<QStringList> names = tracks.GetAudioNames();
    if (!names)
        return nullptr;
    // The entries come from the names; count is only filled because GetAudio asks for it.
    return BuildAudioTrackPopup(*names, current, parent);
}

std::unique_ptr<QMenu> SubtitlePopupFor(IDvdTracks& tracks, QWidget* parent) {
    int count = 0, current = 0;
    bool shown = false;
    if (!tracks.GetSubpicture(&count, &current, &shown))
        return nullptr;
    const std::optional<QStringList> names = tracks.GetSubtitleNames();
    if (!names)
        return nullptr;
    return BuildSubtitlePopup(*names, current, shown, parent);
}

std::unique_ptr<QMenu> AnglePopupFor(IDvdTracks& tracks, int userOperations, QWidget* parent) {
    int count = 0, current = 0;
    if (!tracks.GetAngle(&count, &current))
        return nullptr;
    return BuildAnglePopup(count, current, userOperations, parent);
}

void TrackPopup(std::unique_ptr<QMenu> popup, QPoint position,
                std::function<void(int command)> onCommand) {
    if (!popup)
        return;
    // popup() returns at once, so the menu must outlive this function and from here on destroys
    // itself.
    QMenu* menu = popup.release();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(menu, &QMenu::triggered, menu, [onCommand](QAction* action) {
        if (onCommand)
            onCommand(action->data().toInt());
    });
    // A pop-up closed without a choice is destroyed too.
    QObject::connect(menu, &QMenu::aboutToHide, menu, [menu] { menu->deleteLater(); });
    menu->popup(position);
}

bool SelectAudioTrack(IDvdTracks& tracks, int command) {
    const std::optional<int> stream = AudioStreamOf(command);
    // A command that decodes to no stream gives false without touching the disc.
    return stream && tracks.SetAudio(*stream);
}

bool SelectAngle(IDvdTracks& tracks, int command) {
    const std::optional<int> angle = AngleOf(command);
    return angle && tracks.SetAngle(*angle);
}

SubtitleSelection SelectSubtitle(IDvdTracks& tracks, int command) {
    SubtitleSelection selection;
    const std::optional<SubtitleChoice> chosen = SubtitleChoiceOf(command);
    if (!chosen)
        return selection;
    int count = 0;
    SubtitleChoice before;
    // Read before SetSubtitle, since afterwards the old state could no longer be compared with the
    // choice. If the read fails, no refresh is requested.
    const bool known = tracks.GetSubpicture(&count, &before.stream, &before.shown);
    selection.applied = tracks.SetSubtitle(chosen->stream, chosen->shown);
    if (known && SubtitleNeedsRefresh(before, *chosen))
        selection.refresh = *chosen;
    return selection;
}
