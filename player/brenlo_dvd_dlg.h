#pragma once
// The player's control panel: a dialog whose buttons, sliders and text fields are drawn
// from the current jacket. It owns the control unit and every window of the player,
// routes each command to the control unit or to the operation that serves it, decides
// which panel controls are enabled and keeps what the panel shows current.
//
// One concern per source file (player/README.md): lifecycle, command dispatch, status
// presentation, opening media, jacket binding.

#include <QDialog>
#include <QImage>
#include <QStringList>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/desktop/file_associations.h"
#include "app/desktop/screen_saver.h"
#include "app/resume/resume_store.h"
#include "jacket/jacket_info.h"
#include "playback/control_unit/control_unit.h"
#include "playback/control_unit/player_event_relay.h"
#include "playback/control_unit/warning_prompt.h"
#include "player/enable_mask.h"
#include "player/player_frame.h"
#include "player/player_services.h"
#include "player/settings_sheet_link.h"

class CPanelParts;
class CPanelRemote;
class CSkinButton;
class CSkinSlider;
class CSkinStatic;
class QEventLoop;
class QMimeData;
class QWidget;

class CWarningDlg;

class CBrenloDVDDlg : public QDialog {
    Q_OBJECT
public:
    explicit CBrenloDVDDlg(QStringList commandLine, QWidget* parent = nullptr);
    ~CBrenloDVDDlg() override;

    // Runs the panel until it ends: initialisation, then the event loop.
    int exec() override;
    // The initialisation on its own (exec runs it first): jacket, control unit, frame
    // window, splash, start-up prompts, then the command line. False when the panel
    // could not start (no jacket).
    bool Initialise();
    // Whether start-up shows the splash window (on unless a test or benchmark says not).
    void SetShowSplash(bool show) { showSplash_ = show; }
    // Whether the player starts minimised without taking the focus (set before start-up).
    void SetStartMinimized(bool minimized) { startMinimized_ = minimized; }
    void done(int result) override;

    // ---- Entry points for the other parts of the player
    // Runs command `id` as a button, menu entry or accelerator would. False for an id
    // the panel does not know.
    bool DispatchCommand(int id);
    // Fills a command whose work belongs to another part (help, web pages, volume
    // program, panel menu, track pop-ups, About box, jacket toggle). Until filled, such a
    // command does nothing and its panel control is grey.
    void SetCommandHandler(int id, std::function<void()> handler);
    bool HasCommandHandler(int id) const { return commandHandlers_.count(id) != 0; }
    EnableMask GetEnableMask() const { return mask_; }
    // Whether a menu command is enabled (the panel menu greys the ones that are not);
    // commands the panel never greys answer true.
    bool IsMenuCommandEnabled(int id) const;
    void SetSettingsSheet(ISettingsSheetHost* sheet) {
        sheet_ = sheet;
        ApplyEnableMask();
    }
    // The desktop's file associations (the XDG ones unless a test gives others).
    void SetFileAssociations(IFileAssociations* associations);
    void SetMessageBoxes(IMessageBoxes* boxes);
    // Whether a mixer is open (the volume part sets it); without one the sound controls
    // stay grey.
    void SetHaveMixer(bool have);

    // ---- Enable mask
    void SetEnableMask(EnableMask mask);
    EnableMask ChangeEnableMask(EnableMask clear, EnableMask set);
    bool IsEnabledInMask(uint32_t low, uint32_t high) const;
    void RecomputeEnableMask();
    void ApplyEnableMask();
    void ApplyUserOperations(int32_t flags);

    // ---- Control unit
    bool EnsureControlUnit();
    bool ReleaseControlUnit(bool destroy);
    CBmdControlUnit* ControlUnit() const { return unit_.get(); }

    // ---- View
    void SetViewModeEmbedded();
    void SetViewModeSeparate();
    void ToggleViewMode();
    void ShowVideoInFrame();
    void ShowPanelOnlyInFrame();
    int ViewMode() const { return viewMode_; }
    int MediaMode() const { return mediaMode_; }
    IPlayerFrame* Frame() const { return frame_.get(); }

    // ---- Jacket
    bool ApplyJacket();
    const CJacketInfo& Jacket() const { return jacket_; }

    // ---- Opening media
    bool OpenMedia(const QString& name);
    void OpenFiles();
    void OpenStream();
    void PlayDvd();
    void PlayVideoCd();
    void OpenRecentFile(int id);
    // Dropped files and URIs: the play list, the first one opened.
    void OnDropFiles(const QMimeData* data);
    // Names to play in turn: the first opens now, the rest at each end.
    void OpenAsPlayList(const QStringList& names);
    void RebuildRecentFileMenu();
    void OfferAssociation();

    // ---- Resuming where a file was left
    // Remembers the open file's place (or forgets it near its end) before it closes.
    void RememberWhereMediumStands();
    void ForgetWhereMediumStood();
    // After a file opened: continues where it was left, as nResumePlayback says.
    void OfferToContinue();
    // A DVD volume: known by its disc id once it opened; where a title was left is offered
    // when the disc has started, and the title then plays from that time where the disc
    // allows it. The place follows the title's time and is kept when the title is left
    // before its end (closed, stopped, a menu called), forgotten at its end.
    void StartDvdResume();
    // The question of both: true to continue (and "do not prompt" applied).
    bool AskToContinue(const ResumePoint& point);
    void OnDvdDomainForResume(int32_t domain);
    void OnDvdTimeForResume();
    void OfferDvdResume();
    // Tests answer the question themselves (true: continue); otherwise it is shown.
    void SetResumeQuestionAnswer(std::function<bool(CWarningDlg&)> answer) {
        resumeQuestionAnswer_ = std::move(answer);
    }

    // ---- Status presentation
    void OnPlayerEvent(uint32_t code, intptr_t param);
    void OnPlayerTick();
    void RefreshTime(int64_t position, int64_t duration, bool updateSlider);
    void RefreshDvdTexts(bool on);
    // Whether the once-a-second refresh runs (the run event).
    bool IsTickRunning() const { return tick_.isActive(); }

    // ---- Controls, for the other parts and for tests
    CSkinButton* Button(int controlId) const;
    CSkinSlider* Slider(int controlId) const;
    CSkinStatic* Field(int controlId) const;
    QString StateGlyph() const;

public slots:
    // Another instance handed over its arguments: each is one play-list entry, the
    // first is opened, and this window comes to the front.
    void OnPlayerOpen(const QStringList& arguments);

signals:
    // The jacket was applied (at start-up and at each change).
    void jacketApplied();
    // The recent-file list changed: the File menu lists RecentFilesForMenu() again.
    void recentFilesChanged();
    // Every event code after the panel handled it (for the other parts and for tests).
    void playerEventHandled(uint32_t code);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Lifecycle.
    void OnInitDialog();
    void Shutdown();
    void CreateControls();
    void BringToFront();
    MessageAnswer Message(int id, const QString& placeholder = {},
                          MessageButtons buttons = MessageButtons::Ok);
    void SetRunEvent(bool on);

    // Commands.
    void OnPlayButton();
    void OnSettingsSheet();
    void OnCapture();
    void RunHandler(int id);
    void SendViewCommand(int32_t command);

    // Status.
    void SetGlyph(const QString& glyph);
    void SetFieldText(int controlId, const QString& text);
    void SetFieldTooltip(int controlId, const QString& text);
    void ShowScanRate();
    // The caption glyph and its tooltip follow the decoder's state when it can be read.
    void RefreshCaptionGlyph();
    // Switches the decoder to the setting nCCEnable.
    void ApplyCaptionSetting();
    // False when the medium was closed instead (a DVD on a small screen, refused).
    bool SetupVideo();
    void ApplyInitialSize();
    void SetupSlider();
    void EnableByDvdDomain(int32_t domain, bool wideScreenCheck);
    void OnPositionSlider(int code, int position);
    void OnParentalLevels(intptr_t levels);
    void OnAudioStream(const QString& name);
    void OnSubpictureStream(const QString& name);
    // The DVD side (dlg_dvd.cpp).
    void JoinDvdSide();
    void ShowTrackPopup(int controlId);
    void SelectTrack(int command);
    void OnDvdAudioStream(intptr_t stream);
    void OnDvdSubpictureStream();
    // A VideoCD's number keys choose in its selection lists, Backspace returns; true when
    // the key was the disc's.
    bool OnVideoCdKey(int key);
    // The warning the control unit asks before a DVD plays without compositing.
    class CWarningPromptDlg : public IWarningPrompt {
    public:
        explicit CWarningPromptDlg(CBrenloDVDDlg* owner) : owner_(owner) {}
        WarningAnswer ShowWarning(const WarningRequest& request) override;

    private:
        CBrenloDVDDlg* owner_;
    };
    CWarningPromptDlg warningPrompt_{this};
    void UpdateSheetPages(int32_t domain);
    void EnableCloseCommand(bool on);
    void EnableVideoCommands(bool on);
    void EnableDvdMenu(bool on);
    QString MediaTitle() const;
    void UpdateScreenSaver();

    // Opening.
    template <typename Work>
    void WithBusyWindow(Work work);

    QStringList commandLine_;
    QEventLoop* loop_ = nullptr;
    bool shutDown_ = false;
    bool initialised_ = false;
    bool showSplash_ = true;
    bool startMinimized_ = false;

    CJacketInfo jacket_;
    QImage panelBitmap_;
    QSize panelSize_;
    std::array<CSkinButton*, 27> buttons_{};
    std::array<CSkinSlider*, 3> sliders_{};
    std::array<CSkinStatic*, 13> fields_{};

    EnableMask mask_ = ENABLE_IDLE;
    bool haveMixer_ = false;
    int viewMode_ = VIEW_NOT_SET;
    int mediaMode_ = MEDIA_NONE;
    bool positionDragged_ = false;
    bool ccGlyphOn_ = true;
    bool useOwnFilters_ = false;
    uint32_t sheetPages_ = 0;
    QTimer tick_;

    std::unique_ptr<IPlayerFrame> frame_;
    std::unique_ptr<CBmdControlUnit> unit_;
    std::unique_ptr<CPlayerEventRelay> relay_;
    std::unique_ptr<IMessageBoxes> ownBoxes_;
    IMessageBoxes* boxes_ = nullptr;
    CXdgFileAssociations desktopAssociations_;
    IFileAssociations* associations_ = &desktopAssociations_;
    // The screen saver: the user's override for the panel's life, kept away while a
    // video plays.
    CX11ScreenSaverParameters screenSaverParameters_;
    CScreenSaverOverride screenSaverOverride_{screenSaverParameters_};
    CScreenSaverInhibitor screenSaverInhibitor_{screenSaverParameters_};
    // Where the open file was left (its key while it is open).
    CResumeStore resumeStore_;
    QString resumeKey_;
    std::function<bool(CWarningDlg&)> resumeQuestionAnswer_;
    std::optional<ResumePoint> dvdOffer_;  // to be offered when the disc has started
    std::optional<ResumePoint> dvdSeek_;   // the title is playing; the time search waits
    std::optional<ResumePoint> dvdPlace_;  // where the title playing now stands
    int64_t dvdTitleLengthMs_ = 0;
    CSettingsSheetLink sheetLink_{this, [this] { screenSaverOverride_.Apply(); }};
    ISettingsSheetHost* sheet_ = &sheetLink_;
    std::map<int, std::function<void()>> commandHandlers_;
    std::map<int, bool> menuEnabled_;
    // The parts with libraries of their own (keys, menus, mixer, About, jacket toggle).
    std::unique_ptr<CPanelParts> parts_;
    std::unique_ptr<CPanelRemote> remote_;
};
