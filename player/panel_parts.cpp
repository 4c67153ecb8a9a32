#include "player/panel_parts.h"

#include "jacket/controls/skin_button.h"
#include "player/brenlo_dvd_dlg.h"
#include "player/command_ids.h"
#include "player/menus/panel_keys.h"
#include "player/menus/panel_menu.h"

#include <QAction>

CPanelParts::CPanelParts(CBrenloDVDDlg& dialog) : dialog_(dialog) {
    // Accelerators become commands before any control sees their keys.
    keys_ = new CPanelKeyFilter(
        &dialog_,
        {[this](int command) { dialog_.DispatchCommand(command); }, [this] { ShowPanelMenu(); }});

    menu_ = new CPanelMenu(&dialog_);
    connect(menu_, &CPanelMenu::CommandChosen, &dialog_,
            [this](int command) { dialog_.DispatchCommand(command); });
    connect(menu_, &CPanelMenu::Closed, &dialog_, [this] { dialog_.update(); });
    dialog_.SetCommandHandler(IDC_MENU, [this] { ShowPanelMenu(); });
    // The menu is loaded the first time a jacket is applied.
    connect(&dialog_, &CBrenloDVDDlg::jacketApplied, this, [this] { menu_->Load(); });
}

CPanelParts::~CPanelParts() = default;

void CPanelParts::ShowPanelMenu() {
    dialog_.RebuildRecentFileMenu();
    dialog_.ApplyUserOperations(-1);
    dialog_.ApplyEnableMask();
    menu_->Load();
    QSet<int> disabled;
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
