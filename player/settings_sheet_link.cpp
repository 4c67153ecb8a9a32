#include "player/settings_sheet_link.h"

#include "playback/control_unit/control_unit.h"
#include "playback/element_props/graph_filters.h"
#include "settings_ui/sheet/property_sheet.h"

CSettingsSheetLink::CSettingsSheetLink(QWidget* owner, std::function<void()> screenSaverApply)
    : owner_(owner), screenSaverApply_(std::move(screenSaverApply)) {}

CSettingsSheetLink::~CSettingsSheetLink() {
    Destroy();
}

CBmdPropertySheet* CSettingsSheetLink::Sheet() const {
    return sheet_.data();
}

bool CSettingsSheetLink::Exists() const {
    return sheet_ && sheet_->IsOpen();
}

void CSettingsSheetLink::Connect(CBmdControlUnit* unit) {
    // The graph may have changed since the sheet last looked: a new filter list.
    filters_ = unit && unit->Graph() ? MakeGraphFilters(unit->Graph()) : nullptr;
    sheet_->SetGraphFilters(filters_.get());
    sheet_->SetRequests(unit ? SheetRequests{&CBmdControlUnit::VideoWindowRequest, unit}
                             : SheetRequests{});
}

void CSettingsSheetLink::Open(uint32_t pageSelection, CBmdControlUnit* unit,
                              BmdNotifyCallback callback, void* context) {
    if (!sheet_) {
        sheet_ = new CBmdPropertySheet(owner_);
        sheet_->SetScreenSaverApply(screenSaverApply_);
        sheet_->SetFocusWindow(owner_ ? owner_->window() : nullptr);
    }
    sheet_->SetNotify({callback, context});
    Connect(unit);
    sheet_->SetPageFlags(pageSelection);
    if (sheet_->IsOpen()) {
        sheet_->UpdatePages();
        sheet_->raise();
        sheet_->activateWindow();
        return;
    }
    sheet_->Create();
}

void CSettingsSheetLink::UpdatePageSelection(uint32_t pageSelection) {
    if (!sheet_)
        return;
    sheet_->SetPageFlags(pageSelection);
    sheet_->UpdatePages();
}

void CSettingsSheetLink::ShowStatusText(const QString& text) {
    if (sheet_)
        sheet_->OnPlayerStatus(&text);
}

void CSettingsSheetLink::Destroy() {
    delete sheet_.data();
    filters_.reset();
}
