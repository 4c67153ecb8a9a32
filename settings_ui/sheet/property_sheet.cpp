/*
 * Builds the settings pages once and moves them in and out of a tab widget, so opening and closing
 * only adds and removes tabs. UpdatePages matches the tabs to flags_, ActivatePage switches pages
 * and initialises one on its first view, and done() runs the OK or Cancel handling, stores the
 * window's place and empties the tabs. While open_ is false, tab changes during setup and teardown
 * activate nothing. current_ is the page that has become active and is still owed an OnKillActive.
 */
#include "settings_ui/sheet/property_sheet.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "res/string_table.h"
#include "settings_ui/sheet/debug_page.h"
#include "settings_ui/sheet/general_page.h"
#include "settings_ui/sheet/gui_page.h"
#include "settings_ui/sheet/nav_page.h"
#include "settings_ui/sheet/preferred_page.h"

namespace {
constexpr int kPropertiesCaption = 684;
}

CBmdPropertySheet::CBmdPropertySheet(QWidget* parent) : QDialog(parent) {
    setWindowTitle(LoadString(kPropertiesCaption));
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    tabs_ = new QTabWidget(this);
    buttons_ = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons_);

    general_ = new CDisplayProp(this);
    userInterface_ = new CBmdGuiPropPage(this);
    currentDvd_ = new CBmdDvdNavPage(this);
    preferredDvd_ = new CBmdDvdPreferredPage(this);
    debug_ = new CBmdDvdDebug(this);
    for (CSheetPage* page :
         {static_cast<CSheetPage*>(general_), static_cast<CSheetPage*>(userInterface_),
          static_cast<CSheetPage*>(currentDvd_), static_cast<CSheetPage*>(preferredDvd_),
          static_cast<CSheetPage*>(debug_)}) {
        // The pages are already children of the sheet, so one left visible would appear with the
        // dialog outside the tab area.
        page->hide();
        connect(page, &CSheetPage::Modified, this, [this] { ApplyButton()->setEnabled(true); });
    }

    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ApplyButton(), &QPushButton::clicked, this, [this] {
        RunOk();
        // Disabled after RunOk, so a Modified signal raised while a page saves does not leave the
        // button enabled.
        ApplyButton()->setEnabled(false);
    });
    connect(tabs_, &QTabWidget::currentChanged, this, &CBmdPropertySheet::OnCurrentChanged);
}

// The widgets are freed through their Qt parents; filters_ and dvd_ are borrowed and not deleted
// here.
CBmdPropertySheet::~CBmdPropertySheet() = default;

void CBmdPropertySheet::SetRequests(const SheetRequests& requests) {
    general_->SetRequests(requests);
    preferredDvd_->SetRequests(requests);
}

void CBmdPropertySheet::SetNotify(const SheetNotify& notify) {
    userInterface_->SetNotify(notify);
}

void CBmdPropertySheet::SetGraphFilters(IGraphFilters* filters) {
    filters_ = filters;
    general_->SetGraphFilters(filters);
}

// The debug page gets the source only while its bit is set; UpdatePages hands over dvd_ when the
// bit is turned on later.
void CBmdPropertySheet::SetDvdSource(IDvdSheetSource* source) {
    dvd_ = source;
    currentDvd_->SetDvdSource(source);
    if (flags_ & kDvdDebugPage)
        debug_->SetDvdSource(source);
}

void CBmdPropertySheet::SetScreenSaverApply(SheetScreenSaverApply apply) {
    general_->SetScreenSaverApply(std::move(apply));
}

QPushButton* CBmdPropertySheet::OkButton() const {
    return buttons_->button(QDialogButtonBox::Ok);
}
QPushButton* CBmdPropertySheet::CancelButton() const {
    return buttons_->button(QDialogButtonBox::Cancel);
}
QPushButton* CBmdPropertySheet::ApplyButton() const {
    return buttons_->button(QDialogButtonBox::Apply);
}

std::vector<CSheetPage*> CBmdPropertySheet::Pages() const {
    std::vector<CSheetPage*> pages;
    for (int i = 0; i < tabs_->count(); ++i)
        pages.push_back(static_cast<CSheetPage*>(tabs_->widget(i)));
    return pages;
}

void CBmdPropertySheet::ShowPage(CSheetPage* page, bool wanted) {
    const int index = tabs_->indexOf(page);
    if (wanted && index < 0) {
        tabs_->addTab(page, page->Title());
    } else if (!wanted && index >= 0) {
        // current_ is cleared before removeTab, because removing the current tab emits
        // currentChanged and ActivatePage would then send this page a second OnKillActive.
        if (current_ == page) {
            page->OnKillActive();
            current_ = nullptr;
        }
        tabs_->removeTab(index);
        page->hide();
        // Makes the next showing run OnInitDialog again, so the page reloads instead of keeping
        // old control values.
        page->SetCreated(false);
    }
}

// The debug page receives its source before it can become active and loses it only after its tab
// is gone, so its OnKillActive still runs with the source set.
void CBmdPropertySheet::UpdatePages() {
    general_->SetGraphFilters(filters_);
    ShowPage(general_, flags_ & kGeneralPlaybackPage);
    ShowPage(userInterface_, flags_ & kUserInterfacePage);
    ShowPage(currentDvd_, flags_ & kCurrentDvdPage);
    ShowPage(preferredDvd_, flags_ & kPreferredDvdPage);
    if (flags_ & kDvdDebugPage)
        debug_->SetDvdSource(dvd_);
    ShowPage(debug_, flags_ & kDvdDebugPage);
    if (!(flags_ & kDvdDebugPage))
        debug_->SetDvdSource(nullptr);
}

void CBmdPropertySheet::ActivatePage(CSheetPage* page) {
    // The tab signal and an explicit call can both name the same page; the second one must not
    // repeat OnSetActive.
    if (page == current_)
        return;
    if (current_)
        current_->OnKillActive();
    current_ = page;
    if (!page)
        return;
    if (!page->IsCreated()) {
        page->SetCreated(true);
        page->OnInitDialog();
    }
    page->OnSetActive();
}

void CBmdPropertySheet::OnCurrentChanged(int index) {
    if (!open_)
        return;
    // The index is -1 once the last tab is removed, which leaves no page active.
    ActivatePage(index >= 0 ? static_cast<CSheetPage*>(tabs_->widget(index)) : nullptr);
}

void CBmdPropertySheet::Create() {
    UpdatePages();
    ApplyButton()->setEnabled(false);
    // Set after UpdatePages, since adding the first tab already emits currentChanged. The direct
    // ActivatePage call below is needed because setCurrentWidget emits nothing when General
    // Playback is already current.
    open_ = true;
    if (tabs_->indexOf(general_) >= 0)
        tabs_->setCurrentWidget(general_);
    ActivatePage(static_cast<CSheetPage*>(tabs_->currentWidget()));
    show();
    PlaceWindow();
}

// Bits not named here are kept. With the default flags 0x07, Ctrl and a playing DVD give 0x27,
// then 0x67, and clearing the Preferred DVD bit leaves 0x63.
void CBmdPropertySheet::OnPropertiesCommand(bool ctrlDown, bool dvdPlaying) {
    unsigned flags = flags_;
    flags = ctrlDown ? (flags | kDvdDebugPage) : (flags & ~unsigned(kDvdDebugPage));
    if (dvdPlaying)
        flags = (flags | kUserInterfacePage | kGeneralPlaybackPage | kCurrentDvdPage) &
                ~unsigned(kPreferredDvdPage);
    else
        flags = (flags | kUserInterfacePage | kGeneralPlaybackPage | kPreferredDvdPage) &
                ~unsigned(kCurrentDvdPage);
    flags_ = flags;
    if (open_) {
        UpdatePages();
        // The current page may have gone; the tab widget's new current one is active.
        ActivatePage(static_cast<CSheetPage*>(tabs_->currentWidget()));
        raise();
        activateWindow();
    } else {
        Create();
    }
}

// A text that arrives before the debug page was first viewed in this opening is dropped, not
// queued.
intptr_t CBmdPropertySheet::OnPlayerStatus(const QString* text) {
    if (!text) {
        if (flags_ & kDvdDebugPage)
            debug_->Refresh();
    } else if (debug_->IsCreated()) {
        debug_->AddStatusMessage(*text);
    }
    return 1;
}

// Pages never viewed are skipped: their OnInitDialog has not run, so their controls hold no loaded
// settings to write back.
void CBmdPropertySheet::RunOk() {
    for (CSheetPage* page : Pages())
        if (page->IsCreated())
            page->OnOK();
}

// OK, Cancel, Escape and the title bar's close button all end here through accept() or reject().
// The place is stored while the window is still visible, and the tabs are emptied only after the
// pages have saved or cancelled.
void CBmdPropertySheet::done(int result) {
    if (!open_) {
        QDialog::done(result);
        return;
    }
    if (result == QDialog::Accepted) {
        RunOk();
    } else {
        for (CSheetPage* page : Pages())
            if (page->IsCreated())
                page->OnCancel();
    }
    StorePlace();
    open_ = false;
    QDialog::done(result);
    RemoveAllPages();
    // focusWindow_ turns null by itself if that window was deleted, and the parent then takes the
    // focus.
    QWidget* focus = focusWindow_ ? focusWindow_.data() : parentWidget();
    if (focus) {
        focus->activateWindow();
        focus->setFocus();
    }
}

void CBmdPropertySheet::RemoveAllPages() {
    if (current_)
        current_->OnKillActive();
    current_ = nullptr;
    for (CSheetPage* page :
         {static_cast<CSheetPage*>(userInterface_), static_cast<CSheetPage*>(general_),
          static_cast<CSheetPage*>(preferredDvd_), static_cast<CSheetPage*>(currentDvd_),
          static_cast<CSheetPage*>(debug_)}) {
        const int index = tabs_->indexOf(page);
        if (index >= 0)
            tabs_->removeTab(index);
        page->hide();
        page->SetCreated(false);
    }
}

void CBmdPropertySheet::StorePlace() {
    const QRect frame = frameGeometry();
    // Right and bottom are exclusive: a frame at left 100 and 400 wide stores 500, where
    // QRect::right() would give 499.
    WriteSettingRect(
        settings::kPropSheetPositionRect.name,
        {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()});
}

void CBmdPropertySheet::PlaceWindow() {
    const SettingRect stored =
        ReadSettingRect(settings::kPropSheetPositionRect.name, {-1, -1, 0, 0});
    // Both values at -1 mean that no place was stored, so the window stays where the system put
    // it.
    if (stored.left == -1 && stored.top == -1)
        return;
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    // The work area's right and bottom edges, exclusive like the stored rectangle's.
    const int workRight = work.left() + work.width();
    const int workBottom = work.top() + work.height();
    // 64-bit arithmetic keeps extreme stored coordinates from overflowing in the subtractions
    // below.
    qint64 left = stored.left;
    qint64 top = stored.top;
    const qint64 right = stored.right;
    const qint64 bottom = stored.bottom;
    // Shifts by the overhang only: in a work area 1920 wide, a stored span of 1800 to 2200 moves
    // left by 280 to 1520.
    if (right > workRight || bottom > workBottom) {
        left -= std::max<qint64>(0, right - workRight);
        top -= std::max<qint64>(0, bottom - workBottom);
    }
    // Runs second so that the top left corner wins for a window larger than the work area: a span
    // of -50 to 2000 goes to -130 above and then to 0.
    if (left < work.left() || top < work.top()) {
        left += std::max<qint64>(0, work.left() - left);
        top += std::max<qint64>(0, work.top() - top);
    }
    move(int(left), int(top));
}
