// The panel's lifecycle: construction, initialisation in its fixed order, the control
// unit's creation and release, the view mode, and shutdown.

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "app/version.h"
#include "jacket/controls/skin_button.h"
#include "jacket/controls/skin_slider.h"
#include "jacket/controls/skin_static.h"
#include "jacket/splash_wnd.h"
#include "player/brenlo_dvd_dlg.h"
#include "player/url_handler.h"

#include "app/help/help_book.h"
#include "player/message_boxes.h"
#include "player/panel_controls.h"
#include "player/panel_parts.h"
#include "player/remote_control.h"
#include "player/video_frame_adapter.h"
#include "player/volume/pulse_mixer.h"
#include "res/player_string_ids.h"
#include "res/string_table.h"
#include "settings_ui/dialogs/performance_note_dlg.h"

// Builds the panel and carries it from start-up to shutdown. The constructor makes the controls,
// mixer and DVD commands; jacket and windows wait for Initialise, which exec calls and which runs
// OnInitDialog once. EnsureControlUnit creates the control unit, routes its events through a relay
// to OnPlayerEvent, and on later calls closes and reuses it. Both done and the destructor lead to
// Shutdown, which works once and sets shutDown_, after which timer and events stay quiet. The
// frame holds a raw pointer to the unit and the unit one to the relay, so the release order
// matters.
CBrenloDVDDlg::CBrenloDVDDlg(QStringList commandLine, QWidget* parent)
    : QDialog(parent), commandLine_(std::move(commandLine)) {
    setWindowTitle(GetProductName());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    ownBoxes_ = std::make_unique<CPlayerMessageBoxes>(this);
    boxes_ = ownBoxes_.get();
    // Reads boxes_ when a message comes, so boxes set later through SetMessageBoxes are used for
    // jacket messages too.
    jacket_.SetMessageSink([this](const QString& text) {
        boxes_->ShowMessage({0, GetProductName(), text, MessageButtons::Ok});
    });
    // Starts as the opposite of the setting: with captions set on, this is false, so the first
    // refresh that finds them on sees a change and writes glyph and tooltip.
    ccGlyphOn_ = ReadSettingInt(settings::kCCEnable.name, settings::kCCEnable.defaultInt) == 0;
    useOwnFilters_ =
        ReadSettingInt(settings::kUseBmdFilters.name, settings::kUseBmdFilters.defaultInt) != 0;
    // The once-a-second refresh: runs while the run event would be set.
    tick_.setInterval(1000);
    connect(&tick_, &QTimer::timeout, this, &CBrenloDVDDlg::OnPlayerTick);
    CreateControls();
    // The mixer is there before the first jacket shows its volume.
    parts_ = std::make_unique<CPanelParts>(*this, std::make_unique<CPulseMixer>());
    JoinDvdSide();
}

// Shutdown does nothing if done has already run it. The unit goes before the frame, which has by
// then been told to forget it.
CBrenloDVDDlg::~CBrenloDVDDlg() {
    Shutdown();
    ReleaseControlUnit(true);
    frame_.reset();
}

// Null brings back the panel's own boxes. The caller keeps ownership and must keep the object
// alive while it is set.
void CBrenloDVDDlg::SetMessageBoxes(IMessageBoxes* boxes) {
    boxes_ = boxes ? boxes : ownBoxes_.get();
    if (unit_)
        unit_->SetMessageBoxes(boxes_);
}

void CBrenloDVDDlg::SetFileAssociations(IFileAssociations* associations) {
    associations_ = associations ? associations : &desktopAssociations_;
}

MessageAnswer CBrenloDVDDlg::Message(int id, const QString& placeholder, MessageButtons buttons) {
    return boxes_->ShowMessage(MessageFor(id, placeholder, buttons));
}

// Fills the three arrays in table order, which ApplyJacket and the lookups by id rely on. The
// position slider can be looked up only after its loop has filled the array.
void CBrenloDVDDlg::CreateControls() {
    for (size_t i = 0; i < kPanelButtons.size(); ++i) {
        auto* button = new CSkinButton(this);
        button->SetControlId(kPanelButtons[i].controlId);
        button->setToolTip(LoadString(kPanelButtons[i].tooltipId));
        const int id = kPanelButtons[i].controlId;
        connect(button, &CSkinButton::clicked, this, [this, id] { DispatchCommand(id); });
        buttons_[i] = button;
    }
    for (size_t i = 0; i < kPanelSliders.size(); ++i) {
        auto* slider = new CSkinSlider(this);
        slider->SetControlId(kPanelSliders[i].controlId);
        slider->setToolTip(LoadString(kPanelSliders[i].tooltipId));
        sliders_[i] = slider;
    }
    connect(Slider(IDC_POSITION_SLIDER), &CSkinSlider::scrolled, this,
            &CBrenloDVDDlg::OnPositionSlider);
    for (size_t i = 0; i < kPanelFields.size(); ++i) {
        auto* field = new CSkinStatic(this);
        field->SetControlId(kPanelFields[i].controlId);
        if (kPanelFields[i].tooltipId)
            field->setToolTip(LoadString(kPanelFields[i].tooltipId));
        fields_[i] = field;
    }
}

// The flag is set before the work, because the dialogs inside OnInitDialog run event loops from
// which a second call could come. False means the panel has already ended, for instance for want
// of a jacket.
bool CBrenloDVDDlg::Initialise() {
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
    return !shutDown_;
}

int CBrenloDVDDlg::exec() {
    // If done ran during initialisation there was no loop to quit yet, so entering one now would
    // leave it waiting for an end that has passed.
    if (!Initialise())
        return result();
    QEventLoop loop;
    loop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    loop_ = nullptr;
    return result();
}

// Ends the panel without calling QDialog::done, so QDialog's finished signal is not sent from
// here. The result is stored first, as exec returns it once the loop has quit.
void CBrenloDVDDlg::done(int result) {
    setResult(result);
    Shutdown();
    if (loop_)
        loop_->quit();
}

void CBrenloDVDDlg::OnInitDialog() {
    // The jacket first: without one the player cannot show itself.
    if (!ApplyJacket()) {
        done(IDS_NO_JACKET);
        return;
    }
    EnsureControlUnit();

    // The frame window and the two video windows (hidden until something plays).
    frame_ = std::make_unique<CVideoPlayerFrame>();
    frame_->SetTitle(GetProductName());
    frame_->SetCloseHandler([this] { done(QDialog::Accepted); });
    frame_->SetDropHandler([this](const QMimeData* data) { OnDropFiles(data); });
    frame_->SetDiscArrivalHandler([this](const QString& root) { OpenAsPlayList({root}); });
    frame_->SeparateVideo()->SetCaption(GetProductName());
    // The unit was created before the frame, so EnsureControlUnit could not join them.
    frame_->SetControlUnit(unit_.get());
    frame_->SetVideoAlwaysOnTop(ReadSettingInt(settings::kVideoAlwaysOnTop.name,
                                               settings::kVideoAlwaysOnTop.defaultInt) != 0);
    frame_->ApplyJacketToFrame(&jacket_);

    OnPlayerTick();
    SetRunEvent(true);

    frame_->AdoptPanel(this);
    // Only the position is restored; width and height stay the frame's own. Negative values become
    // 0, so a saved left of -8 puts the window at 0.
    const SettingRect saved = ReadSettingRect(settings::kPositionRect.name, {});
    const QRect normal = frame_->NormalRect();
    frame_->SetNormalRect(
        QRect(std::max(0, saved.left), std::max(0, saved.top), normal.width(), normal.height()));

    viewMode_ = ReadSettingInt(settings::kViewMode.name, settings::kViewMode.defaultInt);
    if (viewMode_ != VIEW_EMBEDDED && viewMode_ != VIEW_SEPARATE)
        viewMode_ = VIEW_EMBEDDED;
    // The unit was made before the setting was read and still has the earlier mode.
    if (unit_)
        unit_->viewMode = viewMode_;
    EnableVideoCommands(false);
    EnableDvdMenu(false);
    EnableCloseCommand(false);

    if (showSplash_) {
        CSplashWnd splash;
        splash.exec();
    }

    ShowPanelOnlyInFrame();
    frame_->Window()->show();
    show();
    // The web pages need a program for web addresses.
    menuEnabled_[ID_HOME_PAGE] =
        HasUrlHandler(QStringLiteral("http"), QProcessEnvironment::systemEnvironment());

    if (ReadSettingInt(settings::kDisplayFileTypesWarning.name,
                       settings::kDisplayFileTypesWarning.defaultInt) != 0 &&
        associations_->CanAssociate() && !associations_->IsAssociated(QStringLiteral(".mpg")))
        OfferAssociation();
    RebuildRecentFileMenu();

    if (ReadSettingInt(settings::kDisplayHWWarning.name, settings::kDisplayHWWarning.defaultInt) !=
        0) {
        CPerformanceNoteDlg note(frame_->Window());
        note.openHelpTopic = [](int context) {
            const QUrl topic =
                HelpTopicUrl(QCoreApplication::applicationDirPath(), HelpAnchorForControl(context));
            if (!topic.isEmpty())
                QDesktopServices::openUrl(topic);
        };
        note.exec();
    }

    // Opening comes after frame, unit and remote exist, since the open events use all of them.
    remote_ = std::make_unique<CPanelRemote>(*this);
    if (!commandLine_.isEmpty())
        OpenAsPlayList(commandLine_);
    if (startMinimized_) {
        QWidget* window = frame_->Window();
        // Holds for this one show only; it is cleared again so that a later BringToFront can
        // activate the window normally.
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->showMinimized();
        window->setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
}

void CBrenloDVDDlg::Shutdown() {
    if (shutDown_)
        return;
    // Set before anything is torn down: events raised while the unit closes are then dropped by
    // OnPlayerEvent, and the timer cannot be started again.
    shutDown_ = true;
    if (frame_) {
        const QRect normal = frame_->NormalRect();
        QRect area;
        if (QScreen* screen = frame_->Window()->screen())
            area = screen->availableGeometry();
        // Stored relative to the screen's available area: with a 30 pixel bar at the top, a window
        // at y 130 is stored as 100. Without a screen the offset is 0.
        const QRect rect = normal.translated(-area.topLeft());
        // QRect::right() is left + width - 1, so the added 1 stores the edge just past the window:
        // left 100 and width 400 give 500.
        WriteSettingRect(settings::kPositionRect.name,
                         {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1});
        WriteSettingInt(settings::kViewMode.name, viewMode_);
    }
    SetRunEvent(false);
    remote_.reset();
    screenSaverInhibitor_.SetVideoPlaying(false);
    if (sheet_ && sheet_->Exists())
        sheet_->Destroy();
    // Nothing keeps playing once the panel has ended.
    RememberWhereMediumStands();
    if (unit_)
        unit_->Close(true);
    if (frame_) {
        frame_->SeparateVideo()->ShowWindow(false);
        frame_->Window()->hide();
    }
}

// A running timer is left alone, as starting it again would restart its second and put off the
// tick. After shutdown, even a call with true stops it.
void CBrenloDVDDlg::SetRunEvent(bool on) {
    if (on && !shutDown_) {
        if (!tick_.isActive())
            tick_.start();
    } else {
        tick_.stop();
    }
}

// A unit that exists is closed and kept, so the pointers the frame and relay work with stay valid.
bool CBrenloDVDDlg::EnsureControlUnit() {
    if (unit_) {
        // Must come before Close, since the position is read from the medium that is still open.
        RememberWhereMediumStands();
        unit_->useOwnFilters = useOwnFilters_;
        unit_->Close(false);
        return true;
    }
    unit_ = std::make_unique<CBmdControlUnit>();
    // The relay is made before the unit gets its raw pointer. Its functions read unit_ at each
    // call and check it, because it is empty while the unit is being destroyed.
    relay_ = std::make_unique<CPlayerEventRelay>(
        [this](uint32_t code, intptr_t param) { OnPlayerEvent(code, param); },
        [this] { return unit_ && !unit_->IsRunning(); });
    unit_->SetNotifyCallback(&CPlayerEventRelay::Callback, relay_.get());
    unit_->SetMessageBoxes(boxes_);
    unit_->SetWarningPrompt(&warningPrompt_);
    unit_->useOwnFilters = useOwnFilters_;
    unit_->viewMode = viewMode_;
    if (frame_)
        frame_->SetControlUnit(unit_.get());
    return true;
}

// With destroy the unit itself goes; otherwise its medium is closed and the object stays for the
// next open. Returns false when there was no unit.
bool CBrenloDVDDlg::ReleaseControlUnit(bool destroy) {
    if (!unit_)
        return false;
    RememberWhereMediumStands();
    if (destroy) {
        if (frame_)
            frame_->SetControlUnit(nullptr);
        // The unit goes before the relay, because it may still report events through the relay
        // pointer while it is being destroyed.
        unit_.reset();
        relay_.reset();
    } else {
        unit_->Close(true);
    }
    return true;
}

void CBrenloDVDDlg::OnPlayerOpen(const QStringList& arguments) {
    BringToFront();
    if (!arguments.isEmpty())
        OpenAsPlayList(arguments);
}

// Showing and raising alone need not give a window the focus, so the window system is also asked
// to activate it.
void CBrenloDVDDlg::BringToFront() {
    QWidget* window = frame_ ? frame_->Window() : this->window();
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
    if (QWindow* handle = window->windowHandle())
        handle->requestActivate();
}

// ---- View mode

QString CBrenloDVDDlg::MediaTitle() const {
    return unit_ ? unit_->MediaName() : QString();
}

void CBrenloDVDDlg::ShowVideoInFrame() {
    if (!frame_)
        return;
    frame_->SetFrameMode(VIEW_EMBEDDED);
    frame_->SetTitle(mediaMode_ == MEDIA_NONE
                         ? GetProductName()
                         : GetProductName() + QStringLiteral(" - ") + MediaTitle());
}

void CBrenloDVDDlg::ShowPanelOnlyInFrame() {
    if (!frame_)
        return;
    frame_->SetFrameMode(VIEW_SEPARATE);
    frame_->SetTitle(mediaMode_ == MEDIA_NO_VIDEO
                         ? GetProductName() + QStringLiteral(" - ") + MediaTitle()
                         : GetProductName());
}

// Obeys the view button's enabled state even when the call comes from elsewhere.
void CBrenloDVDDlg::ToggleViewMode() {
    if (!Button(IDC_VIEW)->isEnabled())
        return;
    if (viewMode_ == VIEW_EMBEDDED)
        SetViewModeSeparate();
    else
        SetViewModeEmbedded();
}

// The frame is switched before the unit moves its video window into it. Without a unit there is no
// video to embed, so the frame shows the panel alone and only the choice is kept.
void CBrenloDVDDlg::SetViewModeEmbedded() {
    if (viewMode_ == VIEW_EMBEDDED)
        return;
    viewMode_ = VIEW_EMBEDDED;
    if (unit_) {
        unit_->viewMode = viewMode_;
        ShowVideoInFrame();
        unit_->SwitchVideoWindow(true);
    } else {
        ShowPanelOnlyInFrame();
    }
    WriteSettingInt(settings::kViewMode.name, viewMode_);
}

void CBrenloDVDDlg::SetViewModeSeparate() {
    if (viewMode_ == VIEW_SEPARATE)
        return;
    viewMode_ = VIEW_SEPARATE;
    ShowPanelOnlyInFrame();
    if (unit_) {
        unit_->viewMode = viewMode_;
        unit_->SwitchVideoWindow(false);
    }
    WriteSettingInt(settings::kViewMode.name, viewMode_);
}

// ---- Painting and keys

void CBrenloDVDDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The panel is marked opaque, so Qt does not clear it first and one of the two branches has to
    // cover it.
    if (!panelBitmap_.isNull())
        painter.drawImage(0, 0, panelBitmap_);
    else
        painter.fillRect(rect(), Qt::black);
}

void CBrenloDVDDlg::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier && OnVideoCdKey(event->key())) {
        event->accept();
        return;
    }
    // Enter and Escape never close the panel.
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            setFocus();
            event->accept();
            return;
        default:
            // Goes past QDialog, whose own handler would act on keys such as Escape.
            QWidget::keyPressEvent(event);
    }
}

void CBrenloDVDDlg::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void CBrenloDVDDlg::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls() || event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CBrenloDVDDlg::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    OnDropFiles(event->mimeData());
}

void CBrenloDVDDlg::closeEvent(QCloseEvent* event) {
    // Qt must not close the window itself; done saves the state, hides the frame and ends the
    // loop.
    event->ignore();
    done(QDialog::Accepted);
}
