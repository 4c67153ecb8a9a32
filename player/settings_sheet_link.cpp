/*
 * Links the settings sheet to the control unit through two small adapters, one for the disc and
 * one for the filter graph. The adapters keep only the unit and ask it again at each question, so
 * the unit must outlive their use. The sheet holds plain pointers to them while this class owns
 * them, which fixes the order of teardown in Destroy. Open may be called repeatedly: it creates
 * the sheet object once, then connects it anew each time.
 */
#include "player/settings_sheet_link.h"

#include "playback/control_unit/control_unit.h"
#include "playback/element_props/graph_filters.h"
#include "settings_ui/sheet/dvd_sheet_source.h"
#include "settings_ui/sheet/property_sheet.h"

namespace {

// The DVD pages' view of the disc: whatever the control unit has open at each question,
// so that a disc closed while the sheet is open leaves no stale interface behind.
class CUnitSheetSource final : public IDvdSheetSource {
public:
    explicit CUnitSheetSource(CBmdControlUnit* unit) : unit_(unit) {}
    IDvdInfo* Info() override { return unit_->DvdInfo(); }
    IDvdControl* Control() override { return unit_->DvdControl(); }
    std::int32_t LastDomain() override { return Now().LastDomain(); }
    bool StillWithButtons() override { return Now().StillWithButtons(); }
    std::int64_t PlayingSeconds() override { return Now().PlayingSeconds(); }
    std::uint32_t FrameRateCode() override { return Now().FrameRateCode(); }
    QSize VideoSize() override {
        VideoPosition position;
        unit_->GetVideoWindowPosition(&position);
        return {position.width, position.height};
    }

private:
    // Built for a single question and gone at the end of the calling statement, so no disc
    // interface is kept between calls.
    CNavigatorSheetSource Now() { return CNavigatorSheetSource(Info(), Control()); }
    CBmdControlUnit* unit_;
};

// The filter list of whatever graph the control unit has at each question: the graph of
// the sheet's last opening may have been released since.
class CUnitGraphFilters final : public IGraphFilters {
public:
    explicit CUnitGraphFilters(CBmdControlUnit* unit) : unit_(unit) {}
    QStringList FilterNames() const override {
        const auto filters = Now();
        return filters ? filters->FilterNames() : QStringList{};
    }
    std::vector<ElementProperty> Properties(const QString& filter) const override {
        const auto filters = Now();
        return filters ? filters->Properties(filter) : std::vector<ElementProperty>{};
    }
    bool SetProperty(const QString& filter, const QString& property,
                     const QVariant& value) override {
        const auto filters = Now();
        return filters && filters->SetProperty(filter, property, value);
    }

private:
    // Null when the unit has no graph; the callers turn that into an empty list or false.
    std::unique_ptr<IGraphFilters> Now() const {
        return unit_->Graph() ? MakeGraphFilters(unit_->Graph()) : nullptr;
    }
    CBmdControlUnit* unit_;
};

}  // namespace

CSettingsSheetLink::CSettingsSheetLink(QWidget* owner, std::function<void()> screenSaverApply)
    : owner_(owner), screenSaverApply_(std::move(screenSaverApply)) {}

CSettingsSheetLink::~CSettingsSheetLink() {
    Destroy();
}

CBmdPropertySheet* CSettingsSheetLink::Sheet() const {
    return sheet_.data();
}

// The object can exist without its window being open; both are needed here.
bool CSettingsSheetLink::Exists() const {
    return sheet_ && sheet_->IsOpen();
}

// Needs an existing sheet_. Each assignment frees the old adapter while the sheet still points to
// it, so the matching Set call must follow before the sheet is used. A null unit clears all three
// links.
void CSettingsSheetLink::Connect(CBmdControlUnit* unit) {
    filters_ = unit && unit->Graph() ? std::make_unique<CUnitGraphFilters>(unit) : nullptr;
    sheet_->SetGraphFilters(filters_.get());
    sheet_->SetRequests(unit ? SheetRequests{&CBmdControlUnit::VideoWindowRequest, unit}
                             : SheetRequests{});
    dvd_ = unit ? std::make_unique<CUnitSheetSource>(unit) : nullptr;
    sheet_->SetDvdSource(dvd_.get());
}

void CSettingsSheetLink::Open(uint32_t pageSelection, CBmdControlUnit* unit,
                              BmdNotifyCallback callback, void* context) {
    // sheet_ is a QPointer and turns null by itself if the sheet is deleted elsewhere; the next
    // Open then makes a new one.
    if (!sheet_) {
        sheet_ = new CBmdPropertySheet(owner_);
        sheet_->SetScreenSaverApply(screenSaverApply_);
        sheet_->SetFocusWindow(owner_ ? owner_->window() : nullptr);
    }
    sheet_->SetNotify({callback, context});
    Connect(unit);
    // The flags and links are set before UpdatePages or Create, so that the pages are built from
    // the new values.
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
    // Asks only for the object, not for an open window, so a closed sheet takes the new selection
    // too.
    sheet_->SetPageFlags(pageSelection);
    sheet_->UpdatePages();
}

void CSettingsSheetLink::ShowStatusText(const QString& text) {
    if (sheet_)
        sheet_->OnPlayerStatus(&text);
}

void CSettingsSheetLink::Destroy() {
    // The sheet goes first because it points to both adapters. Deleting it clears the QPointer, so
    // a second call, such as the destructor's, finds null and does nothing harmful.
    delete sheet_.data();
    filters_.reset();
    dvd_.reset();
}
