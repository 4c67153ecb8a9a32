#include "player/panel_parts.h"

#include "player/brenlo_dvd_dlg.h"
#include "player/command_ids.h"
#include "player/menus/panel_keys.h"

CPanelParts::CPanelParts(CBrenloDVDDlg& dialog) : dialog_(dialog) {
    // Accelerators become commands before any control sees their keys.
    keys_ = new CPanelKeyFilter(
        &dialog_,
        {[this](int command) { dialog_.DispatchCommand(command); }, [this] { ShowPanelMenu(); }});
}

CPanelParts::~CPanelParts() = default;

void CPanelParts::ShowPanelMenu() {
    dialog_.DispatchCommand(IDC_MENU);
}
