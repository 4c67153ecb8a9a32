// The panel's DVD side: navigation commands to the control unit, the audio, subtitle and
// angle pop-ups over the DVD state cache, the stream texts, the caption glyph, eject, and
// the warning the control unit asks before it plays without its compositing step.

#include "player/brenlo_dvd_dlg.h"

#include "jacket/controls/skin_button.h"
#include "jacket/controls/skin_static.h"
#include "playback/control_unit/control_unit.h"
#include "player/command_ids.h"
#include "player/menus/dvd_tracks.h"
#include "res/player_string_ids.h"
#include "res/string_table.h"
#include "settings_ui/dialogs/warning_dlg.h"

#include <QMenu>

namespace {

// The track pop-ups' view of the disc: the control unit's DVD state cache.
class CCacheTracks : public IDvdTracks {
public:
    explicit CCacheTracks(CDvdStateCache cache) : cache_(std::move(cache)) {}
    // Fills local int32_t values first, because the cache writes that type and the interface takes
    // int. The outputs are written only after S_OK, so a caller's variables keep their old values
    // when this returns false.
    bool GetAudio(int* count, int* current) override {
        int32_t c = 0, n = 0;
        if (cache_.GetAudio(&c, &n) != S_OK)
            return false;
        *count = c;
        *current = n;
        return true;
    }
    std::optional<QStringList> GetAudioNames() override { return Names(cache_.GetAudioNames()); }
    bool GetSubpicture(int* count, int* current, bool* shown) override {
        int32_t c = 0, n = 0;
        bool on = false;
        if (cache_.GetSubpicture(&c, &n, &on) != S_OK)
            return false;
        *count = c;
        *current = n;
        *shown = on;
        return true;
    }
    std::optional<QStringList> GetSubtitleNames() override {
        return Names(cache_.GetSubtitleNames());
    }
    bool GetAngle(int* count, int* current) override {
        int32_t c = 0, n = 0;
        if (cache_.GetAngle(&c, &n) != S_OK)
            return false;
        *count = c;
        *current = n;
        return true;
    }
    // Success is exactly S_OK here: another success code, such as S_FALSE, is reported to the menu
    // code as a failure.
    bool SetAudio(int stream) override { return cache_.SetAudio(stream) == S_OK; }
    bool SetSubtitle(int stream, bool shown) override {
        return cache_.SetSubtitle(stream, shown) == S_OK;
    }
    bool SetAngle(int angle) override { return cache_.SetAngle(angle) == S_OK; }

private:
    // Turns an empty list into nullopt, so that the menu code can tell "no names to show" from a
    // list it can index.
    static std::optional<QStringList> Names(const QStringList& names) {
        if (names.isEmpty())
            return std::nullopt;
        return names;
    }
    CDvdStateCache cache_;
};

}  // namespace

// Blocks in a modal dialog until the user or the countdown answers. The frame's window is the
// parent once the frame exists, the panel before that.
WarningAnswer CBrenloDVDDlg::CWarningPromptDlg::ShowWarning(const WarningRequest& request) {
    CWarningDlg dialog(owner_->frame_ ? owner_->frame_->Window() : owner_);
    if (request.messageId != 0)
        dialog.SetMessage(request.messageId);
    // Set after the message id, so when a request carries both, the ready text replaces the one
    // from the string table.
    if (!request.text.isEmpty())
        dialog.SetMessage(request.text);
    dialog.SetHelpContext(request.helpContext);
    dialog.SetCountdown(request.countdownSeconds);
    dialog.ShowCheckBox(request.showCheckBox);
    WarningAnswer answer;
    answer.ok = dialog.exec() == QDialog::Accepted;
    // Read whatever the answer was, so a declined warning can also ask not to be shown again.
    answer.doNotPromptAgain = dialog.DoNotPrompt();
    return answer;
}

// Fills the handler table for DVD commands, once, from the constructor, when no control unit
// exists yet. The handlers therefore look at unit_ when they run, and a command without a unit
// does nothing.
void CBrenloDVDDlg::JoinDvdSide() {
    // Each navigation command goes to the control unit that is there when it is given.
    const auto unitCommand = [this](int id, void (CBmdControlUnit::*operation)()) {
        SetCommandHandler(id, [this, operation] {
            if (unit_)
                (unit_.get()->*operation)();
        });
    };
    unitCommand(IDC_DVD_UP, &CBmdControlUnit::ButtonUp);
    unitCommand(IDC_DVD_DOWN, &CBmdControlUnit::ButtonDown);
    unitCommand(IDC_DVD_LEFT, &CBmdControlUnit::ButtonLeft);
    unitCommand(IDC_DVD_RIGHT, &CBmdControlUnit::ButtonRight);
    unitCommand(IDC_DVD_SELECT, &CBmdControlUnit::ButtonActivate);
    unitCommand(IDC_DVD_ROOT_MENU, &CBmdControlUnit::ShowRootMenu);
    unitCommand(ID_ROOT_MENU, &CBmdControlUnit::ShowRootMenu);
    unitCommand(IDC_DVD_RESUME, &CBmdControlUnit::ResumePlayback);
    unitCommand(ID_TITLE_MENU, &CBmdControlUnit::ShowTitleMenu);
    unitCommand(ID_CHAPTER_MENU, &CBmdControlUnit::ShowChapterMenu);
    unitCommand(ID_AUDIO_MENU, &CBmdControlUnit::ShowAudioMenu);
    unitCommand(ID_ANGLE_MENU, &CBmdControlUnit::ShowAngleMenu);
    unitCommand(ID_SUBPICTURE_MENU, &CBmdControlUnit::ShowSubpictureMenu);
    unitCommand(IDC_EJECT, &CBmdControlUnit::EjectDisc);

    SetCommandHandler(IDC_AUDIO_TRACK, [this] { ShowTrackPopup(IDC_AUDIO_TRACK); });
    SetCommandHandler(IDC_SUBTITLE_TRACK, [this] { ShowTrackPopup(IDC_SUBTITLE_TRACK); });
    SetCommandHandler(IDC_ANGLE_TEXT, [this] { ShowTrackPopup(IDC_ANGLE_TEXT); });
    // Asks the unit for the present state and sets the opposite. The glyph is refreshed at once,
    // as it would otherwise change only at the next tick.
    SetCommandHandler(IDC_CC_GLYPH, [this] {
        bool on = false;
        uint32_t colour = 0;
        bool transparent = false;
        if (unit_ && unit_->GetClosedCaptionState(&on, &colour, &transparent) == S_OK) {
            unit_->SetClosedCaptions(!on);
            RefreshCaptionGlyph();
        }
    });
    // Each id in the three ranges gets a handler in advance, however many streams a disc has;
    // SelectTrack then works out from the id alone which kind of track is meant.
    for (int id = ID_AUDIO_STREAM_FIRST; id <= ID_AUDIO_STREAM_LAST; ++id)
        SetCommandHandler(id, [this, id] { SelectTrack(id); });
    for (int id = ID_SUBTITLE_OFF; id <= ID_SUBTITLE_STREAM_LAST; ++id)
        SetCommandHandler(id, [this, id] { SelectTrack(id); });
    for (int id = ID_ANGLE_FIRST; id <= ID_ANGLE_LAST; ++id)
        SetCommandHandler(id, [this, id] { SelectTrack(id); });
}

// Returns whether the key was used, which tells keyPressEvent to stop there. Only a Video CD takes
// keys here: Key_7 minus Key_0 selects number 7, Backspace goes back.
bool CBrenloDVDDlg::OnVideoCdKey(int key) {
    if (!unit_ || mediaMode_ != MEDIA_VCD)
        return false;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        unit_->VideoCdSelectNumber(key - Qt::Key_0);
        return true;
    }
    if (key == Qt::Key_Backspace) {
        unit_->VideoCdReturn();
        return true;
    }
    return false;
}

// Builds one of the three pop-ups from the current DVD state and opens it at its control. A
// control id other than audio or subtitle is treated as the angle field.
void CBrenloDVDDlg::ShowTrackPopup(int controlId) {
    if (!unit_ || mediaMode_ != MEDIA_DVD)
        return;
    CCacheTracks tracks(unit_->DvdStateCache());
    std::unique_ptr<QMenu> popup;
    QWidget* anchor = nullptr;
    if (controlId == IDC_AUDIO_TRACK) {
        popup = AudioTrackPopupFor(tracks, this);
        anchor = Button(IDC_AUDIO_TRACK);
    } else if (controlId == IDC_SUBTITLE_TRACK) {
        popup = SubtitlePopupFor(tracks, this);
        anchor = Button(IDC_SUBTITLE_TRACK);
    } else {
        // GetDvdUops can give -1, whose bits are all set and would read as every operation
        // prohibited; 0 prohibits none.
        const int32_t uops = unit_->GetDvdUops();
        popup = AnglePopupFor(tracks, uops == -1 ? 0 : uops, this);
        anchor = Field(IDC_ANGLE_TEXT);
    }
    // Without a menu to show or a control to place it at, the click has no effect.
    if (!popup || !anchor)
        return;
    // The chosen entry comes back as an ordinary command, so it reaches SelectTrack through the
    // handlers JoinDvdSide has set.
    TrackPopup(std::move(popup), TrackPopupPosition(*anchor),
               [this](int command) { DispatchCommand(command); });
}

// Offers the command to audio, then angle, then subtitles; the first that takes it ends the
// search.
void CBrenloDVDDlg::SelectTrack(int command) {
    if (!unit_)
        return;
    CCacheTracks tracks(unit_->DvdStateCache());
    if (SelectAudioTrack(tracks, command) || SelectAngle(tracks, command))
        return;
    const SubtitleSelection subtitle = SelectSubtitle(tracks, command);
    // The navigator tells only a change of stream: the panel shows the rest itself.
    if (subtitle.refresh)
        OnDvdSubpictureStream();
}

// Shows the name of the given stream. While the cache is still building its names the old text
// stays.
void CBrenloDVDDlg::OnDvdAudioStream(intptr_t stream) {
    if (!unit_) {
        OnAudioStream(QString());
        return;
    }
    CDvdStateCache cache = unit_->DvdStateCache();
    if (cache.IsBuildingNames())
        return;
    const QStringList names = cache.GetAudioNames();
    // An index outside the list gives an empty name, which OnAudioStream shows as the default
    // audio: with three names, 0 to 2 are valid, -1 and 3 are not.
    OnAudioStream(stream >= 0 && stream < names.size() ? names.at(int(stream)) : QString());
}

// Takes no stream number: it asks the cache for the current subtitle, so SelectTrack can call it
// too when only the visibility has changed.
void CBrenloDVDDlg::OnDvdSubpictureStream() {
    if (!unit_) {
        OnSubpictureStream(QString());
        return;
    }
    CDvdStateCache cache = unit_->DvdStateCache();
    if (cache.IsBuildingNames())
        return;
    OnSubpictureStream(cache.CurrentSubtitleName());
}
