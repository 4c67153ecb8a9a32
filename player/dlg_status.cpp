// Status presentation: what each event code of the control unit does to the panel, the
// once-a-second refresh of time, scan rate and captions, the position slider and the
// clicks on the time, caption and angle fields.
//
// The refresh is a timer on the user-interface thread. It runs exactly while the run
// event of a refresh thread would be set (after start-up and every open, not while the
// position slider is dragged), and a tick is one refresh, so the panel changes as it
// would with a thread posting ticks.

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTime>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "jacket/controls/skin_button.h"
#include "jacket/controls/skin_slider.h"
#include "jacket/controls/skin_static.h"
#include "jacket/controls/trackbar.h"
#include "player/brenlo_dvd_dlg.h"
#include "player/command_ids.h"
#include "player/event_params.h"
#include "player/remote_control.h"
#include "player/time_text.h"
#include "res/player_string_ids.h"
#include "res/string_table.h"
#include "settings_ui/dialogs/warning_dlg.h"

namespace {

// -1 means there is no number and leaves the field empty; any other value follows the prefix.
QString Numbered(int prefixId, intptr_t number) {
    return number == -1 ? QString() : LoadString(prefixId) + QString::number(number);
}

// Levels without a name of their own, such as 3 and 5, come out as Unknown.
QString RatingName(intptr_t level) {
    switch (level) {
        case 1:
            return QStringLiteral("G");
        case 2:
            return QStringLiteral("PG");
        case 4:
            return QStringLiteral("PG-13");
        case 6:
            return QStringLiteral("R");
        case 7:
            return QStringLiteral("NC-17");
        case 8:
            return QStringLiteral("Unrestricted");
        default:
            return QStringLiteral("Unknown");
    }
}

bool IsMenuDomain(int32_t domain) {
    return domain == DVD_DOMAIN_VIDEO_MANAGER_MENU || domain == DVD_DOMAIN_TITLE_SET_MENU;
}

}  // namespace

QString CBrenloDVDDlg::StateGlyph() const {
    return Field(IDC_STATE_GLYPH)->GetText();
}

void CBrenloDVDDlg::SetGlyph(const QString& glyph) {
    Field(IDC_STATE_GLYPH)->SetText(glyph);
}

// The id must be one of the panel's fields, because Field gives null for others and the result is
// used directly.
void CBrenloDVDDlg::SetFieldText(int controlId, const QString& text) {
    Field(controlId)->SetText(text);
}

void CBrenloDVDDlg::SetFieldTooltip(int controlId, const QString& text) {
    Field(controlId)->setToolTip(text);
}

// Writes the time fields and, if asked, moves the slider. -1 for either value means "ask the
// unit", or 0 when there is none, and a negative answer is raised to 0. The tick passes both
// values, the slider handler only the position it was moved to.
void CBrenloDVDDlg::RefreshTime(int64_t position, int64_t duration, bool updateSlider) {
    const int mode = ReadSettingInt(settings::kTimeMode.name, settings::kTimeMode.defaultInt);
    if (position == -1)
        position = unit_ ? unit_->GetPosition() : 0;
    if (duration == -1)
        duration = unit_ ? unit_->GetDuration() : 0;
    position = std::max<int64_t>(position, 0);
    duration = std::max<int64_t>(duration, 0);
    if (updateSlider) {
        CSkinSlider* slider = Slider(IDC_POSITION_SLIDER);
        // The range is set only when the duration has changed. A page is a tenth of it: 7200000
        // gives pages of 720000.
        if (slider->GetRangeMax() != duration) {
            slider->SetRange(0, int(duration));
            slider->SetPageSize(int(duration / 10));
        }
        // The thumb is left where it is while a seek is under way and for the one refresh after
        // the user moved it. Otherwise the position from before the seek would pull it back. The
        // flag is then cleared, so the next refresh moves it again.
        if (!(unit_ && unit_->IsSeeking()) && !positionDragged_)
            slider->SetPos(int(position));
        positionDragged_ = false;
    }
    const TimeTexts texts = ComposeTimeTexts(mode, position, duration, QTime::currentTime());
    SetFieldText(IDC_TIME_TEXT, texts.text);
    // A null description leaves the field as it is; an empty one that is not null clears it.
    if (!texts.description.isNull())
        SetFieldText(IDC_TIME_DESCRIPTION, texts.description);
}

// One refresh. Without a control unit there is no position to follow, so the time is then written
// only in clock mode, where it moves on by itself.
void CBrenloDVDDlg::OnPlayerTick() {
    if (unit_)
        RefreshTime(unit_->GetPosition(), unit_->GetDuration(), true);
    else if (ReadSettingInt(settings::kTimeMode.name, settings::kTimeMode.defaultInt) ==
             TIME_MODE_CLOCK)
        RefreshTime(-1, -1, true);
    ShowScanRate();
    RefreshCaptionGlyph();
}

// Compares the unit's state with ccGlyphOn_ and writes only on a change, so the tick does not set
// glyph and tooltip again each second. If the unit cannot tell its state, the last glyph stays.
void CBrenloDVDDlg::RefreshCaptionGlyph() {
    bool on = false;
    if (!unit_ || unit_->GetClosedCaptionState(&on, nullptr, nullptr) != S_OK)
        return;
    if (on && !ccGlyphOn_) {
        SetFieldText(IDC_CC_GLYPH, QStringLiteral("~"));
        SetFieldTooltip(IDC_CC_GLYPH, LoadString(IDS_CC_ENABLED));
        ccGlyphOn_ = true;
    } else if (!on && ccGlyphOn_) {
        SetFieldText(IDC_CC_GLYPH, QStringLiteral("`"));
        SetFieldTooltip(IDC_CC_GLYPH, LoadString(IDS_CC_DISABLED));
        ccGlyphOn_ = false;
    }
}

void CBrenloDVDDlg::ApplyCaptionSetting() {
    if (unit_)
        unit_->SetClosedCaptions(
            ReadSettingInt(settings::kCCEnable.name, settings::kCCEnable.defaultInt) != 0);
}

void CBrenloDVDDlg::ShowScanRate() {
    // The setting holds tenths: 15 is shown as 1.5X.
    const int rate = ReadSettingInt(settings::kScanRate.name, settings::kScanRateInStatusDisplay);
    SetFieldText(IDC_SCAN_RATE_TEXT, QString::asprintf("%.1fX", rate / 10.0));
}

// Puts the disc fields back to their empty or default texts. With true, a playing DVD is left
// alone, so a change of jacket keeps its texts. EV_CLOSED passes false to clear them while the
// mode is still DVD.
void CBrenloDVDDlg::RefreshDvdTexts(bool on) {
    if (on && unit_ && mediaMode_ == MEDIA_DVD)
        return;  // the DVD's own events fill the fields as they arrive
    for (int id : {IDC_TITLE_TEXT, IDC_CHAPTER_TEXT, IDC_ANGLE_TEXT, IDC_PARENTAL_TEXT})
        SetFieldText(id, QString());
    SetFieldText(IDC_SUBTITLE_GLYPH, QStringLiteral("_"));
    SetFieldText(IDC_SUBTITLE_TEXT, LoadString(IDS_NO_SUBTITLES).toUpper());
    SetFieldTooltip(IDC_SUBTITLE_TEXT, LoadString(IDS_TIP_SUBTITLE_TRACK) + QStringLiteral(" - ") +
                                           LoadString(IDS_NO_SUBTITLES));
    SetFieldText(IDC_AUDIO_GLYPH, QStringLiteral("="));
    SetFieldText(IDC_AUDIO_TEXT, LoadString(IDS_DEFAULT_AUDIO).toUpper());
    SetFieldTooltip(IDC_AUDIO_TEXT, LoadString(IDS_TIP_AUDIO_TRACK) + QStringLiteral(" - ") +
                                        LoadString(IDS_DEFAULT_AUDIO));
}

// Readies frame and unit for video and returns false only if the user declines the low resolution
// warning. That question is for DVDs alone, so the file and Video CD events can ignore the result.
// The mode has to be set before the call.
bool CBrenloDVDDlg::SetupVideo() {
    if (ReadSettingInt(settings::kPromptOnLowResolution.name,
                       settings::kPromptOnLowResolution.defaultInt) != 0 &&
        mediaMode_ == MEDIA_DVD) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Either side being short is enough: 1280 by 720 brings the warning because of its height.
        if (screen && (screen->size().width() < 1024 || screen->size().height() < 768)) {
            CWarningDlg warning(frame_ ? frame_->Window() : this);
            warning.SetMessage(IDS_LOW_RESOLUTION);
            warning.SetHelpContext(IDS_LOW_RESOLUTION);
            if (warning.exec() != QDialog::Accepted) {
                // The medium is closed but the unit object stays for the next open.
                ReleaseControlUnit(false);
                return false;
            }
            // Reached only after the warning was accepted, so a refusal does not turn off later
            // warnings.
            if (warning.DoNotPrompt())
                WriteSettingInt(settings::kPromptOnLowResolution.name, 0);
        }
    }
    const int defaultSize =
        ReadSettingInt(settings::kDefaultVideoSize.name, settings::kDefaultVideoSize.defaultInt);
    const int previousSize =
        ReadSettingInt(settings::kPrevVideoSize.name, settings::kPrevVideoSize.defaultInt);
    if (viewMode_ == VIEW_EMBEDDED) {
        if (defaultSize == 0 && previousSize == 3 && frame_) {
            const SettingRect saved = ReadSettingRect(settings::kDefaultVideoRect.name, {});
            // The setting holds left, top, width and height.
            frame_->ResizeForVideo(QSize(saved.right, saved.bottom));
        }
        ShowVideoInFrame();
    } else {
        ShowPanelOnlyInFrame();
    }
    // Used without a check, so a control unit must exist whenever this is called. The view mode is
    // given before the video is shown.
    unit_->SetViewMode(viewMode_, defaultSize);
    unit_->ShowVideo(true);
    return true;
}

// A stored default of 0 hands the choice to the previous size. 2 and 3 then go out as the normal
// zoom commands, as if the user had chosen them; other values leave the size as it is.
void CBrenloDVDDlg::ApplyInitialSize() {
    int size =
        ReadSettingInt(settings::kDefaultVideoSize.name, settings::kDefaultVideoSize.defaultInt);
    if (size == 0)
        size = ReadSettingInt(settings::kPrevVideoSize.name, settings::kPrevVideoSize.defaultInt);
    if (size == 2)
        DispatchCommand(ID_ZOOM_FULL_SCREEN);
    else if (size == 3)
        DispatchCommand(ID_ZOOM_FULL_WINDOW);
}

// Sets range, page and position for a newly opened medium, with negative values taken as 0. The
// range comes before the position, so that the new position is measured against the new range.
void CBrenloDVDDlg::SetupSlider() {
    if (!unit_)
        return;
    const int64_t duration = std::max<int64_t>(0, unit_->GetDuration());
    CSkinSlider* slider = Slider(IDC_POSITION_SLIDER);
    slider->SetRange(0, int(duration));
    slider->SetPageSize(int(duration / 10));
    slider->SetPos(int(std::max<int64_t>(0, unit_->GetPosition())));
}

void CBrenloDVDDlg::UpdateSheetPages(int32_t domain) {
    if (!sheet_ || !sheet_->Exists())
        return;
    // The two DVD pages exclude each other: both bits are cleared, then the one for the domain is
    // set. The bits of other pages are kept.
    sheetPages_ &= ~(SHEET_PAGE_PREFERRED_DVD | SHEET_PAGE_CURRENT_DVD);
    sheetPages_ |= domain == DVD_DOMAIN_STOP ? SHEET_PAGE_PREFERRED_DVD : SHEET_PAGE_CURRENT_DVD;
    sheet_->UpdatePageSelection(sheetPages_);
}

// Sets menu, enable mask and state glyph for a domain; an unknown domain changes nothing. The wide
// screen check is for a real change of domain. EV_DVD_UOPS passes false, so a change of prohibited
// operations does not zoom the video again.
void CBrenloDVDDlg::EnableByDvdDomain(int32_t domain, bool wideScreenCheck) {
    switch (domain) {
        case DVD_DOMAIN_FIRST_PLAY:
            EnableDvdMenu(false);
            SetEnableMask(ENABLE_DVD_TITLE);
            SetGlyph(QStringLiteral("["));
            break;
        case DVD_DOMAIN_VIDEO_MANAGER_MENU:
        case DVD_DOMAIN_TITLE_SET_MENU:
            EnableDvdMenu(true);
            SetEnableMask(ENABLE_DVD_MENU);
            SetGlyph(QStringLiteral("}"));
            break;
        case DVD_DOMAIN_TITLE:
            EnableDvdMenu(true);
            SetEnableMask(ENABLE_DVD_TITLE);
            SetGlyph(QStringLiteral("["));
            if (wideScreenCheck && unit_ &&
                ReadSettingInt(settings::kOpenAsWideScreen.name,
                               settings::kOpenAsWideScreen.defaultInt) != 0) {
                VideoRect native;
                unit_->GetVideoRect(&native);
                VideoPosition at;
                unit_->GetVideoWindowPosition(&at);
                // The four numbers read as left, top, right, bottom, one pixel larger.
                const bool inside =
                    native.Width() >= at.left - 1 && native.Width() <= at.width + 1 &&
                    native.Height() >= at.top - 1 && native.Height() <= at.height + 1;
                if (!inside)
                    DispatchCommand(ID_ZOOM_100);
            }
            break;
        case DVD_DOMAIN_STOP:
            EnableDvdMenu(false);
            SetEnableMask(ENABLE_IDLE);
            SetGlyph(QStringLiteral("{"));
            break;
        default:
            break;
    }
}

// Picks one rating out of a bit set. The three tests run in order and a later match replaces an
// earlier one: 0xA000 first gives the U text, then the R text, and a set 0x100 bit wins over both.
// 0xFF00 is kept out of the last two tests and so stays U. -1 empties the field.
void CBrenloDVDDlg::OnParentalLevels(intptr_t levels) {
    if (levels == -1) {
        SetFieldText(IDC_PARENTAL_TEXT, QString());
        return;
    }
    const QString prefix = LoadString(IDS_RATING_PREFIX);
    const QString tip = LoadString(IDS_TIP_PARENTAL_LEVEL) + QStringLiteral(": ");
    QString text, tooltip;
    if (levels & 0x8000) {
        text = prefix + LoadString(IDS_RATING_U);
        tooltip = tip + LoadString(IDS_RATING_UNRESTRICTED);
    }
    if ((levels & 0x2000) && levels != 0xFF00) {
        text = prefix + LoadString(IDS_RATING_R);
        tooltip = tip + LoadString(IDS_RATING_RESTRICTED);
    }
    if ((levels & 0x100) && levels != 0xFF00) {
        text = prefix + LoadString(IDS_RATING_G);
        tooltip = tip + LoadString(IDS_RATING_GENERAL);
    }
    SetFieldText(IDC_PARENTAL_TEXT, text);
    // When no bit matches, the text is cleared but the earlier tooltip stays.
    if (!tooltip.isEmpty())
        SetFieldTooltip(IDC_PARENTAL_TEXT, tooltip);
}

// An empty name stands for the default audio and also chooses the glyph. The tooltip keeps the
// name as written, while the field shows it in capitals.
void CBrenloDVDDlg::OnAudioStream(const QString& name) {
    const QString shown = name.isEmpty() ? LoadString(IDS_DEFAULT_AUDIO) : name;
    SetFieldText(IDC_AUDIO_GLYPH, name.isEmpty() ? QStringLiteral("=") : QStringLiteral("-"));
    SetFieldTooltip(IDC_AUDIO_TEXT,
                    LoadString(IDS_TIP_AUDIO_TRACK) + QStringLiteral(" - ") + shown);
    SetFieldText(IDC_AUDIO_TEXT, shown.toUpper());
}

// Works as OnAudioStream does, with an empty name meaning that no subtitles are shown.
void CBrenloDVDDlg::OnSubpictureStream(const QString& name) {
    const QString shown = name.isEmpty() ? LoadString(IDS_NO_SUBTITLES) : name;
    SetFieldText(IDC_SUBTITLE_GLYPH, name.isEmpty() ? QStringLiteral("_") : QStringLiteral("+"));
    SetFieldTooltip(IDC_SUBTITLE_TEXT,
                    LoadString(IDS_TIP_SUBTITLE_TRACK) + QStringLiteral(" - ") + shown);
    SetFieldText(IDC_SUBTITLE_TEXT, shown.toUpper());
}

// The single place where the unit's events change the panel. Each case sets the mode, commands and
// texts for one code. All cases leave the switch with break, not return, so the steps after it run
// for each event: the DVD resume offer, the screen saver, the remote and the signal. What param
// means depends on the code: a message id, a number, or something event_params reads.
void CBrenloDVDDlg::OnPlayerEvent(uint32_t code, intptr_t param) {
    // Closing the unit in Shutdown can still raise events, which must no longer touch the panel.
    if (shutDown_)
        return;
    // Read once, before the case runs, so it is the domain at the event's arrival. EV_DVD_DOMAIN
    // uses its own parameter instead.
    const int32_t domain = unit_ ? unit_->GetDvdDomain() : DVD_DOMAIN_STOP;
    switch (code) {
        case EV_FAILED:
            // The parameter is the message to show; 0 closes the medium without one.
            if (param != 0)
                Message(int(param));
            ReleaseControlUnit(false);
            break;
        case EV_SCAN_STATE:
            if (param != 0) {
                // The end of a scan does not restore a saved mask. It is worked out anew from the
                // medium and, for a DVD, from the domain, which may have changed during the scan.
                SetEnableMask(mediaMode_ == MEDIA_VCD || mediaMode_ == MEDIA_DVD
                                  ? ENABLE_SCANNING
                                  : ENABLE_FILE_SCANNING);
            } else if (mediaMode_ == MEDIA_VCD) {
                SetEnableMask(ENABLE_VCD_PLAYING);
            } else if (mediaMode_ == MEDIA_DVD) {
                SetEnableMask(domain == DVD_DOMAIN_FIRST_PLAY || domain == DVD_DOMAIN_TITLE
                                  ? ENABLE_DVD_TITLE
                              : IsMenuDomain(domain) ? ENABLE_DVD_MENU
                                                     : ENABLE_IDLE);
            } else {
                SetEnableMask(ENABLE_FILE_PLAYING);
            }
            break;
        case EV_PLAYING:
            if (mediaMode_ == MEDIA_VCD) {
                SetEnableMask(ENABLE_VCD_PLAYING);
            } else if (mediaMode_ == MEDIA_DVD) {
                if (domain == DVD_DOMAIN_FIRST_PLAY || domain == DVD_DOMAIN_TITLE) {
                    // A DVD can report playing while in a menu, a title or neither, so the mask
                    // follows the domain and not the event alone.
                    EnableDvdMenu(true);
                    SetEnableMask(ENABLE_DVD_TITLE);
                } else if (IsMenuDomain(domain)) {
                    EnableDvdMenu(true);
                    SetEnableMask(ENABLE_DVD_MENU);
                } else {
                    EnableDvdMenu(false);
                    SetEnableMask(ENABLE_IDLE);
                }
                UpdateSheetPages(domain);
            } else {
                SetEnableMask(ENABLE_FILE_PLAYING);
            }
            break;
        case EV_STOPPED:
        case EV_NOT_PLAYING:
            if (mediaMode_ == MEDIA_VCD) {
                SetEnableMask(ENABLE_IDLE);
            } else if (mediaMode_ == MEDIA_DVD) {
                if (unit_) {
                    // The same three flags are set when a disc opens, so a play after a stop
                    // begins with them set as well.
                    unit_->audioLanguagePending = true;
                    unit_->subtitlePending = true;
                    unit_->menuLanguagePending = true;
                }
                EnableDvdMenu(false);
                SetEnableMask(ENABLE_IDLE);
            } else {
                SetEnableMask(ENABLE_FILE_STOPPED);
            }
            Slider(IDC_POSITION_SLIDER)->SetPos(0);
            if (mediaMode_ == MEDIA_DVD)
                UpdateSheetPages(domain);
            break;
        case EV_COMPLETE: {
            if (!unit_)
                break;
            // Erases the stored place but keeps resumeKey_, so a medium that repeats can be
            // remembered again when it is closed later.
            ForgetWhereMediumStood();
            const QString next = unit_->GetNextPlayListItem();
            if (!next.isEmpty()) {
                // The next list item comes before the repeat setting, which applies only when the
                // list has no further item. unit_ is checked again because opening runs a good
                // deal of other code.
                if (OpenMedia(next) && unit_)
                    unit_->Play();
            } else if (ReadSettingInt(settings::kAutoRepeat.name,
                                      settings::kAutoRepeat.defaultInt) != 0) {
                unit_->Play();
            }
            if (unit_)
                ApplyUserOperations(unit_->GetDvdUops());
            ApplyEnableMask();
            break;
        }
        case EV_PAUSED:
            if (mediaMode_ == MEDIA_DVD) {
                EnableDvdMenu(false);
                SetEnableMask(ENABLE_DVD_PAUSED);
            } else {
                SetEnableMask(ENABLE_READY);
            }
            break;
        case EV_CLOSED:
            menuEnabled_[ID_PLAY_DVD] = true;
            // Has to come before the mode is reset, since the mode is what tells that the disc
            // fields were in use.
            if (mediaMode_ == MEDIA_DVD)
                RefreshDvdTexts(false);
            mediaMode_ = MEDIA_NONE;
            if (frame_)
                frame_->SetTitle(windowTitle());
            SetGlyph(QStringLiteral("!"));
            Slider(IDC_POSITION_SLIDER)->SetPos(0);
            EnableVideoCommands(false);
            EnableDvdMenu(false);
            EnableCloseCommand(false);
            SetEnableMask(ENABLE_IDLE);
            break;
        case EV_FILE_OPENED:
            // The mode comes first: SetupVideo, the frame title and the later steps all read it.
            mediaMode_ = MEDIA_FILE;
            SetupVideo();
            SetGlyph(QStringLiteral("]"));
            // A file's captions follow the same setting as a disc's.
            ApplyCaptionSetting();
            ApplyInitialSize();
            RebuildRecentFileMenu();
            EnableVideoCommands(true);
            EnableCloseCommand(true);
            SetEnableMask(ENABLE_READY);
            SetupSlider();
            // Asked after the slider is set up and before playback starts, so that an accepted
            // place is sought before the first play and not in the middle of it.
            OfferToContinue();
            if (ReadSettingInt(settings::kAutoPlayOnOpen.name,
                               settings::kAutoPlayOnOpenWhenOpened) != 0)
                OnPlayButton();
            SetRunEvent(true);
            // Raises the video window only without a play list or at its first item, so later
            // items do not bring it forward each time.
            if (unit_ && !(unit_->GetPlayList().size() > 0 && unit_->GetPlayListIndex() > 0))
                unit_->SendWindowCommand(WINDOW_CMD_RAISE, 0, 0);
            break;
        case EV_NO_VIDEO:
            // Media without video have no picture to size or zoom, so the frame shows the panel
            // alone and the video commands are off. The slider and automatic play work as for a
            // file.
            if (unit_)
                unit_->ShowVideo(false);
            SetGlyph(QStringLiteral("]"));
            mediaMode_ = MEDIA_NO_VIDEO;
            ShowPanelOnlyInFrame();
            RebuildRecentFileMenu();
            EnableVideoCommands(false);
            EnableCloseCommand(true);
            SetEnableMask(ENABLE_READY);
            SetupSlider();
            if (ReadSettingInt(settings::kAutoPlayOnOpen.name,
                               settings::kAutoPlayOnOpenWhenOpened) != 0)
                OnPlayButton();
            SetRunEvent(true);
            break;
        case EV_CLOSING:
            if (viewMode_ == VIEW_EMBEDDED)
                ShowPanelOnlyInFrame();
            break;
        case EV_VIDEO_RECT:
            if (viewMode_ == VIEW_EMBEDDED && frame_)
                frame_->FitToContent(event_params::RectSizeOf(param));
            break;
        case EV_VIDEO_AREA_WANTED:
            // The sender is asking a question: the size of the frame's video area is written back
            // through the parameter.
            if (frame_)
                event_params::WriteVideoArea(param, frame_->GetVideoAreaSize());
            break;
        case EV_MAXIMIZE_FOR_VIDEO:
            if (viewMode_ == VIEW_EMBEDDED && frame_)
                frame_->MaximizeForVideo();
            break;
        case EV_FULLSCREEN_ON:
            menuEnabled_[ID_TOGGLE_VIEW] = false;
            // The view cannot be switched during full screen. EV_FULLSCREEN_OFF passes the same
            // mask in the other argument and so undoes this. The frame falls back to the panel
            // alone meanwhile, and takes the video back afterwards if the mode is embedded.
            ChangeEnableMask({MASK_VIEW, 0}, {});
            if (viewMode_ == VIEW_EMBEDDED)
                ShowPanelOnlyInFrame();
            ApplyEnableMask();
            break;
        case EV_FULLSCREEN_OFF:
            menuEnabled_[ID_TOGGLE_VIEW] = true;
            ChangeEnableMask({}, {MASK_VIEW, 0});
            if (viewMode_ == VIEW_EMBEDDED)
                ShowVideoInFrame();
            ApplyEnableMask();
            break;
        case EV_REFRESH_FRAME_SIZE:
            if (frame_)
                frame_->RefreshSize();
            break;
        case EV_STATUS_TEXT:
            if (sheet_ && sheet_->Exists())
                sheet_->ShowStatusText(event_params::TextOf(param));
            break;
        case EV_JACKET_CHANGED:
            // The result is not needed: when no jacket loads, ApplyJacket shows a message and
            // leaves the controls as they were.
            ApplyJacket();
            break;
        case EV_FONT_CHANGED:
            for (CSkinStatic* field : fields_) field->Relayout();
            update();
            break;
        case EV_SCAN_RATE_CHANGED:
            ShowScanRate();
            break;
        case EV_TIME_MODE_CHANGED: {
            // An id of 0 means the mode has no name, and the tooltips become empty.
            const int nameId = TimeModeNameId(int(param));
            const QString tip = nameId ? LoadString(nameId) : QString();
            SetFieldTooltip(IDC_TIME_TEXT, tip);
            SetFieldTooltip(IDC_TIME_DESCRIPTION, tip);
            break;
        }
        case EV_PARENTAL_MISMATCH:
            // A disc that has already stopped needs no second message. Otherwise playback is
            // stopped before the box opens, because the box waits for the user, and the medium is
            // closed after it.
            if (domain == DVD_DOMAIN_STOP)
                break;
            if (unit_)
                unit_->Stop();
            Message(IDS_PARENTAL_TOO_LOW, RatingName(param));
            ReleaseControlUnit(false);
            break;
        case EV_DVD_OPENED:
            menuEnabled_[ID_PLAY_DVD] = false;
            mediaMode_ = MEDIA_DVD;
            // The mode is already DVD here, without which the resolution question would not be
            // asked. A refusal has closed the medium, so the disc is neither set up nor played.
            if (!SetupVideo())
                break;
            EnableVideoCommands(true);
            EnableDvdMenu(true);
            EnableCloseCommand(true);
            SetEnableMask(ENABLE_IDLE);
            SetGlyph(QStringLiteral("}"));
            ApplyCaptionSetting();
            unit_->audioLanguagePending = true;
            unit_->subtitlePending = true;
            unit_->menuLanguagePending = true;
            unit_->SetVolume(0);
            ApplyInitialSize();
            SetupSlider();
            // Looks up the stored place before Play, because the first domain or time event then
            // makes the offer. It also clears what was kept of the disc before.
            StartDvdResume();
            unit_->Play();
            break;
        case EV_DVD_TITLE:
            SetFieldText(IDC_TITLE_TEXT, Numbered(IDS_TITLE_PREFIX, param));
            if (domain != DVD_DOMAIN_STOP)
                EnableDvdMenu(true);
            RefreshTime(-1, -1, true);
            if (unit_)
                ApplyUserOperations(unit_->GetDvdUops());
            ApplyEnableMask();
            break;
        case EV_DVD_DOMAIN:
            EnableByDvdDomain(int32_t(param), true);
            // Follows the enabling, since the offer to continue may open a question and start a
            // seek. Leaving the title domain is also where the place in the title is kept or
            // forgotten.
            OnDvdDomainForResume(int32_t(param));
            break;
        case EV_DVD_TIME:
            OnDvdTimeForResume();
            break;
        case EV_DVD_PLAYBACK_STOPPED:
            OnDvdDomainForResume(DVD_DOMAIN_STOP);
            break;
        case EV_DVD_UOPS:
            // During a scan the scanning mask must stay; the end of the scan works out the mask
            // for the domain anyway.
            if (unit_ && unit_->scanning)
                break;
            EnableByDvdDomain(domain, false);
            break;
        case EV_DVD_AUDIO:
            OnDvdAudioStream(param);
            break;
        case EV_DVD_SUBPICTURE:
            OnDvdSubpictureStream();
            break;
        case EV_DVD_ANGLE:
            SetFieldText(IDC_ANGLE_TEXT, Numbered(IDS_ANGLE_PREFIX, param));
            break;
        case EV_DVD_STILL_ON:
            if (unit_ && unit_->stillWithButtons)
                ChangeEnableMask({}, {MASK_DVD_RESUME, 0});
            break;
        case EV_DVD_CHAPTER:
            SetFieldText(IDC_CHAPTER_TEXT, Numbered(IDS_CHAPTER_PREFIX, param));
            break;
        case EV_DVD_PARENTAL_LEVEL:
            OnParentalLevels(param);
            break;
        case EV_VCD_OPENED:
            mediaMode_ = MEDIA_VCD;
            SetupVideo();
            SetGlyph(QStringLiteral("]"));
            ApplyInitialSize();
            EnableVideoCommands(true);
            EnableCloseCommand(true);
            SetEnableMask(ENABLE_READY);
            SetupSlider();
            // A Video CD starts at once: neither the automatic play setting nor a stored place is
            // consulted.
            if (unit_)
                unit_->Play();
            SetRunEvent(true);
            break;
        default:
            break;
    }
    // Where a DVD title was left is offered once the disc has started.
    if (mediaMode_ == MEDIA_DVD && unit_ && unit_->GetDvdDomain() != DVD_DOMAIN_STOP)
        OfferDvdResume();
    UpdateScreenSaver();
    if (remote_)
        remote_->PanelChanged();
    // Comes last, so a listener sees the panel with the event fully applied. Events dropped after
    // shutdown do not reach it.
    emit playerEventHandled(code);
}

// Holds the screen saver off only while something with a picture is running. Sound alone or a
// paused film lets it come, and as this runs after each handled event, the state follows pause and
// play.
void CBrenloDVDDlg::UpdateScreenSaver() {
    const bool video =
        mediaMode_ == MEDIA_FILE || mediaMode_ == MEDIA_DVD || mediaMode_ == MEDIA_VCD;
    screenSaverInhibitor_.SetVideoPlaying(video && unit_ && unit_->IsRunning());
}

// Turns a slider movement into a seek. The refresh stops while a mouse button is down, so that
// ticks do not move the thumb during a drag; a movement without the mouse leaves it running.
void CBrenloDVDDlg::OnPositionSlider(int code, int position) {
    if (QApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton))
        SetRunEvent(false);
    int64_t value = position;
    switch (code) {
        // The end of a movement has to start the refresh again, or the time would stand still
        // after a drag.
        case TB_ENDTRACK:
            SetRunEvent(true);
            return;
        case TB_THUMBPOSITION:
            return;
        case TB_TOP:
            value = 0;
            break;
        default:
            break;
    }
    // Shows the time of the new place before the seek is made, with the slider left alone because
    // the user is moving it. The -1 has the duration read from the unit.
    RefreshTime(value, -1, false);
    // Makes the next refresh leave the thumb where the user put it.
    positionDragged_ = true;
    if (unit_)
        unit_->SeekTo(value);
}

// Finds the field under the point, so that presses passed up from the fields work as clicks. Only
// the left button on a visible, enabled child counts. The time fields step to the next time mode;
// the angle and caption fields run their command handlers.
void CBrenloDVDDlg::mousePressEvent(QMouseEvent* event) {
    QWidget* child = childAt(event->position().toPoint());
    // Fields pass their presses on as presses at that point of the panel.
    if (event->button() == Qt::LeftButton && child && child->isVisible() && child->isEnabled()) {
        if (child == Field(IDC_TIME_TEXT) || child == Field(IDC_TIME_DESCRIPTION)) {
            const int mode = NextTimeMode(
                ReadSettingInt(settings::kTimeMode.name, settings::kTimeMode.defaultInt));
            WriteSettingInt(settings::kTimeMode.name, mode);
            const QString tip = LoadString(TimeModeNameId(mode));
            SetFieldTooltip(IDC_TIME_TEXT, tip);
            SetFieldTooltip(IDC_TIME_DESCRIPTION, tip);
            // Shows the new mode at once, also with no medium open, where the tick would write the
            // time only in clock mode.
            RefreshTime(-1, -1, true);
        } else if (child == Field(IDC_ANGLE_TEXT)) {
            RunHandler(IDC_ANGLE_TEXT);
        } else if (child == Field(IDC_CC_GLYPH)) {
            RunHandler(IDC_CC_GLYPH);
        }
    }
    // Runs for every press, including those handled above, so the dialog's normal handling still
    // takes place.
    QDialog::mousePressEvent(event);
}
