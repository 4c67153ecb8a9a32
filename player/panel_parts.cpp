/*
 * Connects the dialog's commands, keys, menu and sliders to the code that carries them out.
 * Handlers are registered by command id, and both keys and menu choices reach them through the
 * dialog's DispatchCommand. Mixer and sliders feed each other: a scroll goes to sliders_, and a
 * mixer signal or a newly applied jacket sets the sliders again from sliders_. JoinMixer creates
 * sliders_, so it has to run before the first sync. Failures to show the help book or start the
 * volume program end in a message box.
 */
#include "player/panel_parts.h"

#include "app/version.h"
#include "jacket/controls/skin_button.h"
#include "jacket/controls/skin_slider.h"
#include "jacket/controls/skin_static.h"
#include "player/about/about_box_dlg.h"
#include "player/brenlo_dvd_dlg.h"
#include "player/command_ids.h"
#include "player/menus/jacket_toggle.h"
#include "player/menus/panel_keys.h"
#include "player/menus/panel_menu.h"
#include "player/menus/web_links.h"
#include "player/volume/mixer_sliders.h"
#include "player/volume/volume_balance.h"
#include "player/volume/volume_program.h"

#include "app/help/help_book.h"
#include "player/panel_controls.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QUrl>

CPanelParts::CPanelParts(CBrenloDVDDlg& dialog, std::unique_ptr<IMixer> mixer)
    : dialog_(dialog), mixer_(std::move(mixer)) {
    // Accelerators become commands before any control sees their keys.
    keys_ = new CPanelKeyFilter(
        &dialog_, {[this](int command) { dialog_.DispatchCommand(command); },
                   [this] { ShowPanelMenu(); }, [this] { ShowHelp(ControlUnderPointer()); }});

    menu_ = new CPanelMenu(&dialog_);
    connect(menu_, &CPanelMenu::CommandChosen, &dialog_,
            [this](int command) { dialog_.DispatchCommand(command); });
    connect(menu_, &CPanelMenu::Closed, &dialog_, [this] { dialog_.update(); });
    dialog_.SetCommandHandler(IDC_MENU, [this] { ShowPanelMenu(); });
    // The menu is loaded the first time a jacket is applied.
    // Each jacket shows the mixer's volume and balance in its sliders.
    connect(&dialog_, &CBrenloDVDDlg::jacketApplied, this, [this] {
        menu_->Load();
        SyncBalanceSlider();
        SyncVolumeSlider();
    });
    // Must run before a jacket is applied: the handler above reaches sliders_, which is null until
    // this call.
    JoinMixer();

    dialog_.SetCommandHandler(ID_ABOUT, [this] { ShowAbout(); });
    dialog_.SetCommandHandler(IDC_HELP, [this] { ShowHelp(0); });
    dialog_.SetCommandHandler(ID_HELP_TOPICS, [this] { ShowHelp(0); });
    dialog_.SetCommandHandler(IDC_TOGGLE_JACKET, [this] { ToggleJacket(); });
    dialog_.SetCommandHandler(ID_HOME_PAGE, [this] { OpenWebPage(ID_HOME_PAGE, &dialog_); });
    dialog_.SetCommandHandler(ID_DVD_SUPPORT, [this] { OpenWebPage(ID_DVD_SUPPORT, &dialog_); });
}

// Defined here because unique_ptr needs the full types of IMixer and CMixerSliders to delete them.
// sliders_ is declared after mixer_ and so is destroyed first, while the mixer it points to still
// exists.
CPanelParts::~CPanelParts() = default;

// widgetAt gives the widget at the pointer's global position, or null when the application has
// none there. It is compared by address with the widget of each table row, so a child widget
// inside a control would not count as that control.
int CPanelParts::ControlUnderPointer() const {
    const QWidget* under = QApplication::widgetAt(QCursor::pos());
    const auto find = [&](const auto& table, auto get) {
        for (const PanelControl& control : table)
            if (under && get(control.controlId) == under)
                return control.controlId;
        return 0;
    };
    // An id of 0 means not found and sends the search on to the next table, so no control may have
    // the id 0.
    if (const int id =
            find(kPanelButtons, [&](int id) -> const QWidget* { return dialog_.Button(id); }))
        return id;
    if (const int id =
            find(kPanelSliders, [&](int id) -> const QWidget* { return dialog_.Slider(id); }))
        return id;
    return find(kPanelFields, [&](int id) -> const QWidget* { return dialog_.Field(id); });
}

void CPanelParts::ShowHelp(int controlId) {
    const QUrl topic =
        HelpTopicUrl(QCoreApplication::applicationDirPath(), HelpAnchorForControl(controlId));
    if (topic.isEmpty()) {
        QMessageBox::warning(
            &dialog_, GetProductName(),
            tr("The help book is not installed. It belongs in %1.")
                .arg(QDir(QCoreApplication::applicationDirPath())
                         .absoluteFilePath(QStringLiteral("../share/brenlodvd/help"))));
        return;
    }
    // The book was found, but the desktop may have no program for it; openUrl then returns false.
    if (!QDesktopServices::openUrl(topic))
        QMessageBox::warning(&dialog_, GetProductName(),
                             tr("No program could show the help book %1.").arg(topic.toString()));
}

void CPanelParts::ShowPanelMenu() {
    // The panel's state is brought up to date first, because the greyed entries are worked out
    // just once, before the popup, from what IsMenuCommandEnabled answers then.
    dialog_.RebuildRecentFileMenu();
    dialog_.ApplyUserOperations(-1);
    dialog_.ApplyEnableMask();
    menu_->Load();
    QSet<int> disabled;
    // Calls itself for submenus, which is why it is a std::function and not an auto lambda. An
    // entry that opens a submenu is not tested itself, only its contents are.
    const std::function<void(const QMenu&)> collect = [&](const QMenu& menu) {
        for (const QAction* action : menu.actions()) {
            const int command = CommandOf(action);
            if (const QMenu* sub = action->menu())
                collect(*sub);
            else if (command != 0 && !dialog_.IsMenuCommandEnabled(command))
                disabled.insert(command);
        }
    };
    collect(*menu_->Menu());
    menu_->Popup(PanelMenuPosition(*dialog_.Button(IDC_MENU)), disabled,
                 dialog_.IsMenuCommandEnabled(ID_ROOT_MENU));
}

void CPanelParts::JoinMixer() {
    sliders_ = std::make_unique<CMixerSliders>(mixer_.get());
    CSkinSlider* volume = dialog_.Slider(IDC_VOLUME_SLIDER);
    CSkinSlider* balance = dialog_.Slider(IDC_BALANCE_SLIDER);
    // The volume handler needs both positions, so the balance is read afresh at each scroll.
    connect(volume, &CSkinSlider::scrolled, this, [this, balance](int code, int position) {
        sliders_->OnVolumeScroll(code, position, balance->GetPos());
    });
    connect(balance, &CSkinSlider::scrolled, this,
            [this](int code, int position) { sliders_->OnBalanceScroll(code, position); });
    dialog_.SetCommandHandler(IDC_VOLUME, [this] { LaunchVolumeProgram(); });
    dialog_.SetHaveMixer(mixer_ && mixer_->IsAvailable());
    // Only the signals below need a mixer object; the slider handlers above are connected even
    // without one.
    if (!mixer_)
        return;
    // Changes made elsewhere, and the server going and coming.
    connect(mixer_.get(), &IMixer::VolumeChanged, this, [this] {
        SyncVolumeSlider();
        SyncBalanceSlider();
    });
    connect(mixer_.get(), &IMixer::AvailabilityChanged, this, [this](bool available) {
        dialog_.SetHaveMixer(available);
        // Every panel state has the sound controls; only a missing mixer took them away.
        if (available)
            dialog_.SetEnableMask(dialog_.ChangeEnableMask({0, 0}, {MASK_SOUND_CONTROLS, 0}));
        // Comes after the mask change, so that SyncVolumeSlider has the last word on whether the
        // volume slider is enabled.
        SyncVolumeSlider();
        SyncBalanceSlider();
    });
}

void CPanelParts::SyncVolumeSlider() {
    CSkinSlider* slider = dialog_.Slider(IDC_VOLUME_SLIDER);
    slider->SetRange(volume::kVolumeMin, volume::kVolumeMax);
    slider->SetLineSize(volume::kVolumeLineSize);
    slider->SetPageSize(volume::kVolumePageSize);
    // No position from the mixer greys the slider and leaves its thumb where it was.
    if (const std::optional<int> position = sliders_->SyncVolume()) {
        slider->EnableWindow(true);
        slider->SetPos(*position);
    } else {
        slider->EnableWindow(false);
    }
}

// Unlike the volume slider, this one is neither enabled nor disabled here; without a position from
// the mixer it keeps its old one.
void CPanelParts::SyncBalanceSlider() {
    CSkinSlider* slider = dialog_.Slider(IDC_BALANCE_SLIDER);
    slider->SetRange(volume::kBalanceMin, volume::kBalanceMax);
    slider->SetLineSize(volume::kBalanceLineSize);
    slider->SetPageSize(volume::kBalancePageSize);
    if (const std::optional<int> position = sliders_->SyncBalance())
        slider->SetPos(*position);
}

void CPanelParts::LaunchVolumeProgram() {
    QString failure;
    if (!LaunchVolumeControl(&failure))
        QMessageBox::warning(&dialog_, GetProductName(), failure);
}

void CPanelParts::ShowAbout() {
    CAboutBoxDlg box(&dialog_);
    box.exec();
}

void CPanelParts::ToggleJacket() {
    // The swap has to come first: ApplyJacket takes no argument, so the new choice must already be
    // in place.
    SwapCurrentAndAlternateJacket();
    dialog_.ApplyJacket();
}
