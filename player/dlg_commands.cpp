// Command dispatch: every button, menu command and accelerator of the panel, by id.

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMouseEvent>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "jacket/controls/skin_button.h"
#include "player/brenlo_dvd_dlg.h"
#include "player/command_ids.h"
#include "player/open_media_helpers.h"
#include "res/player_string_ids.h"

// An empty function erases the entry instead of being stored. HasCommandHandler looks only for the
// key, and RunHandler calls whatever it finds, so a stored empty function would count as a handler
// and throw when called.
void CBrenloDVDDlg::SetCommandHandler(int id, std::function<void()> handler) {
    if (handler)
        commandHandlers_[id] = std::move(handler);
    else
        commandHandlers_.erase(id);
    // Having a handler or not decides whether the command's control is grey, so the controls are
    // brought up to date at once.
    ApplyEnableMask();
}

// An id without a handler is ignored. The handler is called in place from the map, so it must not
// replace or erase its own entry while it runs.
void CBrenloDVDDlg::RunHandler(int id) {
    const auto it = commandHandlers_.find(id);
    if (it != commandHandlers_.end())
        it->second();
}

// The result tells whether the id is known, not whether anything happened: a command without a
// control unit or a handler still returns true. The id ranges are tested before the switch, which
// has cases for single ids only.
bool CBrenloDVDDlg::DispatchCommand(int id) {
    CBmdControlUnit* unit = unit_.get();
    // Runs a control-unit command when there is a unit.
    auto withUnit = [unit](auto&& command) {
        if (unit)
            command(*unit);
    };
    if (id >= ID_RECENT_FILE_FIRST && id <= ID_RECENT_FILE_LAST) {
        // The id goes along unchanged, so OpenRecentFile has to work out the entry from its
        // distance to ID_RECENT_FILE_FIRST.
        OpenRecentFile(id);
        return true;
    }
    if ((id >= ID_AUDIO_STREAM_FIRST && id <= ID_AUDIO_STREAM_LAST) ||
        (id >= ID_SUBTITLE_OFF && id <= ID_SUBTITLE_STREAM_LAST) ||
        (id >= ID_ANGLE_FIRST && id <= ID_ANGLE_LAST)) {
        // The track and angle pop-ups: their entries go to the pop-ups' owner.
        RunHandler(id);
        return true;
    }
    switch (id) {
        case IDOK_COMMAND:
        case IDCANCEL_COMMAND:
            // Enter and Escape only return the focus to the panel.
            setFocus();
            return true;
        case IDC_PLAY:
            OnPlayButton();
            return true;
        case IDC_PAUSE:
            withUnit([](CBmdControlUnit& u) { u.Pause(); });
            return true;
        case IDC_STOP:
            withUnit([](CBmdControlUnit& u) { u.Stop(); });
            return true;
        case IDC_FAST_FORWARD:
            withUnit([](CBmdControlUnit& u) { u.FastForward(); });
            return true;
        case IDC_SLOW_FORWARD:
            withUnit([](CBmdControlUnit& u) { u.SlowForward(); });
            return true;
        case IDC_REWIND:
            withUnit([](CBmdControlUnit& u) { u.Rewind(); });
            return true;
        case IDC_SEEK_FORWARD:
            withUnit([](CBmdControlUnit& u) { u.SeekForward(); });
            return true;
        case IDC_SEEK_BACK:
            withUnit([](CBmdControlUnit& u) { u.SeekBack(); });
            return true;
        case IDC_PREVIOUS:
            // An accelerator gets here without passing through the button, so the button's state
            // is checked to keep a greyed command from running. The controls must exist by then.
            if (Button(IDC_PREVIOUS)->isEnabled())
                withUnit([](CBmdControlUnit& u) { u.Previous(); });
            return true;
        case IDC_NEXT:
            if (Button(IDC_NEXT)->isEnabled())
                withUnit([](CBmdControlUnit& u) { u.Next(); });
            return true;
        case IDC_DVD_UP:
        case IDC_DVD_DOWN:
        case IDC_DVD_LEFT:
        case IDC_DVD_RIGHT:
        case IDC_DVD_SELECT:
        case IDC_DVD_ROOT_MENU:
        // Shares the case with IDC_DVD_ROOT_MENU but not the handler: the lookup uses the id that
        // came in, so both need one.
        case ID_ROOT_MENU:
        case IDC_DVD_RESUME:
        case ID_TITLE_MENU:
        case ID_CHAPTER_MENU:
        case ID_AUDIO_MENU:
        case ID_ANGLE_MENU:
        case ID_SUBPICTURE_MENU:
            // The DVD navigation commands: the control unit's DVD side answers them.
            RunHandler(id);
            return true;
        case IDC_VIEW:
        case ID_TOGGLE_VIEW:
            ToggleViewMode();
            return true;
        case ID_ZOOM_50:
            SendViewCommand(WINDOW_CMD_ZOOM_50);
            return true;
        case ID_ZOOM_100:
            SendViewCommand(WINDOW_CMD_ZOOM_100);
            return true;
        case ID_ZOOM_200:
            SendViewCommand(WINDOW_CMD_ZOOM_200);
            return true;
        case ID_ZOOM_FULL_WINDOW:
            SendViewCommand(WINDOW_CMD_FULL_WINDOW);
            return true;
        case ID_ZOOM_FULL_SCREEN:
            if (frame_)
                frame_->RefreshSize();
            SendViewCommand(WINDOW_CMD_FULL_SCREEN);
            return true;
        case ID_ASPECT_4_3:
            SendViewCommand(WINDOW_CMD_ASPECT_4_3);
            return true;
        case ID_ASPECT_16_9:
            SendViewCommand(WINDOW_CMD_ASPECT_16_9);
            return true;
        case IDC_PROPERTIES:
        case ID_PROPERTIES:
            OnSettingsSheet();
            return true;
        case IDC_HELP:
        // Button and menu entry share the handler stored under IDC_HELP; one stored under
        // ID_HELP_TOPICS would not be reached from here. The jacket toggle works the same way.
        case ID_HELP_TOPICS:
            RunHandler(IDC_HELP);
            return true;
        case IDC_VOLUME:
        case IDC_MENU:
        case IDC_AUDIO_TRACK:
        case IDC_SUBTITLE_TRACK:
        case ID_HOME_PAGE:
        case ID_DVD_SUPPORT:
        case ID_ABOUT:
            RunHandler(id);
            return true;
        case IDC_TOGGLE_JACKET:
        case ID_TOGGLE_JACKET:
            RunHandler(IDC_TOGGLE_JACKET);
            return true;
        case IDC_EJECT:
            // Ejecting the disc is the disc side's command; the panel passes it on.
            RunHandler(IDC_EJECT);
            return true;
        case IDC_CAPTURE:
            OnCapture();
            return true;
        case ID_OPEN_FILE:
            OpenFiles();
            return true;
        case ID_PLAY_DVD:
            PlayDvd();
            return true;
        case ID_PLAY_VIDEO_CD:
            PlayVideoCd();
            return true;
        case ID_OPEN_STREAM:
            OpenStream();
            return true;
        case ID_CLOSE:
            update();
            // Has to come before Close, while the medium is still open and its place can be noted.
            RememberWhereMediumStands();
            withUnit([](CBmdControlUnit& u) { u.Close(true); });
            return true;
        case ID_EXIT:
            done(QDialog::Accepted);
            return true;
        default:
            return false;
    }
}

// Decides between three actions, in this order: pause when the Play button is disabled, play when
// a medium is open, otherwise search the drives. Without a control unit it does nothing, not even
// the search.
void CBrenloDVDDlg::OnPlayButton() {
    if (!unit_)
        return;
    if (!Button(IDC_PLAY)->isEnabled()) {
        // Playing, with Pause in Play's place.
        unit_->Pause();
        return;
    }
    if (mediaMode_ != MEDIA_NONE) {
        unit_->Play();
        return;
    }
    // Nothing open: look for a disc.
    for (;;) {
        // A DVD wins when both kinds of disc are found. The drive's name is only tested for being
        // empty; PlayDvd takes no argument.
        if (!FindFirstDvdDrive().isEmpty()) {
            PlayDvd();
            return;
        }
        if (!FindFirstVideoCdDrive().isEmpty()) {
            PlayVideoCd();
            return;
        }
        // OK searches the drives again, so a disc can be put in while the message is up; any other
        // answer gives up.
        if (Message(IDS_NO_DISC_FOUND, {}, MessageButtons::OkCancel) != MessageAnswer::Ok)
            return;
    }
}

void CBrenloDVDDlg::OnSettingsSheet() {
    uint32_t pages = sheetPages_ | SHEET_PAGE_GENERAL | SHEET_PAGE_USER_INTERFACE;
    // Both DVD pages are cleared first because sheetPages_ may still hold the choice from the last
    // opening; exactly one of them is then added.
    pages &= ~(SHEET_PAGE_PREFERRED_DVD | SHEET_PAGE_CURRENT_DVD);
    // The unit is tested first, since the domain is asked through it. A DVD in the stop domain
    // counts as not playing and gets the preferred page.
    const bool dvdPlaying =
        unit_ && mediaMode_ == MEDIA_DVD && unit_->GetDvdDomain() != DVD_DOMAIN_STOP;
    pages |= dvdPlaying ? SHEET_PAGE_CURRENT_DVD : SHEET_PAGE_PREFERRED_DVD;
    // Ctrl is read at each opening, and the debug bit is removed without it, so the page does not
    // linger from an earlier opening.
    if (QApplication::keyboardModifiers() & Qt::ControlModifier)
        pages |= SHEET_PAGE_DEBUG;
    else
        pages &= ~SHEET_PAGE_DEBUG;
    sheetPages_ = pages;
    if (sheet_)
        sheet_->Open(pages, unit_.get(), &CPlayerEventRelay::Callback, relay_.get());
}

// Asks for a file name, starting in the folder used last, and has the control unit save the
// current frame there.
void CBrenloDVDDlg::OnCapture() {
    const QString last = ReadSettingString(settings::kCaptureFile.name,
                                           QString::fromLatin1(settings::kCaptureFile.defaultText));
    // The setting may hold a folder or the last saved file: an existing folder is used as it is,
    // while /pictures/shot.bmp gives /pictures.
    const QString folder = QFileInfo(last).isDir() ? last : QFileInfo(last).path();
    QString path = QFileDialog::getSaveFileName(this, QString(), folder,
                                                QStringLiteral("Bitmap File (*.bmp)"));
    // Tested after the dialog has closed, because other events are handled while it is open. A
    // cancelled dialog gives an empty path.
    if (path.isEmpty() || !unit_)
        return;
    // Only a name without any suffix is extended: shot becomes shot.bmp, while shot.png stays.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".bmp");
    // The path is remembered only after a successful capture, so a failed one does not change
    // where the next dialog starts.
    if (unit_->CaptureFrame(path))
        WriteSettingString(settings::kCaptureFile.name, path);
}

void CBrenloDVDDlg::SendViewCommand(int32_t command) {
    if (unit_)
        unit_->SendViewCommand(command);
}

void CBrenloDVDDlg::mouseDoubleClickEvent(QMouseEvent* event) {
    // Control and Shift with a double click of the left button alone: the colour behind
    // the video, used from the next start.
    if (event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton &&
        (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) ==
            (Qt::ControlModifier | Qt::ShiftModifier)) {
        // QRgb has red in its third byte and blue in its lowest, the reverse of the setting, so
        // the qBlue call below yields red and qRed yields blue. A stored 0x000000FF thus opens the
        // dialog on pure red.
        const QRgb current = QRgb(ReadSettingInt(settings::kVideoBackgroundColor.name,
                                                 settings::kVideoBackgroundColor.defaultInt));
        // The setting keeps the colour as 0x00BBGGRR.
        const QColor chosen =
            QColorDialog::getColor(QColor(qBlue(current), qGreen(current), qRed(current)), this);
        // A cancelled dialog returns an invalid colour and leaves the setting alone. Otherwise red
        // goes into the lowest byte: (255, 128, 0) is stored as 255 + 128 * 256 = 33023, or
        // 0x000080FF.
        if (chosen.isValid())
            WriteSettingInt(settings::kVideoBackgroundColor.name,
                            int32_t(chosen.red() | chosen.green() << 8 | chosen.blue() << 16));
    }
    // Reached for every double click, with or without the colour dialog, so the base class still
    // handles the event.
    QDialog::mouseDoubleClickEvent(event);
}
