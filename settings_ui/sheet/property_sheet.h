#pragma once
// CBmdPropertySheet: the one modeless settings window of the player. It is made once and
// kept; each opening shows the pages the page bits name, while playback goes on. OK and
// Cancel run every shown page's own OK or Cancel handling and close the window; Apply
// runs the OK handling and keeps it open. The window's place is remembered in
// oPropSheetPositionRect and pulled back inside the screen's work area next time.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <vector>

#include "settings_ui/sheet/sheet_ports.h"

class QDialogButtonBox;
class QPushButton;
class QTabWidget;
class CSheetPage;
class CDisplayProp;
class CBmdGuiPropPage;
class CBmdDvdNavPage;
class CBmdDvdPreferredPage;
class CBmdDvdDebug;
class IGraphFilters;
class IDvdSheetSource;

class CBmdPropertySheet : public QDialog {
    Q_OBJECT
public:
    enum PageBit : unsigned {
        kUserInterfacePage = 0x01,
        kGeneralPlaybackPage = 0x02,
        kPreferredDvdPage = 0x04,
        kDvdDebugPage = 0x20,
        kCurrentDvdPage = 0x40,
    };

    explicit CBmdPropertySheet(QWidget* parent = nullptr);
    ~CBmdPropertySheet() override;

    // ---- Collaborators (each may be missing)
    void SetRequests(const SheetRequests& requests);
    void SetNotify(const SheetNotify& notify);
    // The current graph's filters, or null when no graph is open; read whenever the
    // General Playback page becomes active.
    void SetGraphFilters(IGraphFilters* filters);
    // The open DVD, for the Current DVD and DVD Debug pages.
    void SetDvdSource(IDvdSheetSource* source);
    // What makes changed screen-saver settings take effect while the player runs.
    void SetScreenSaverApply(SheetScreenSaverApply apply);
    // The window that gets the focus when the sheet closes (else the parent).
    void SetFocusWindow(QWidget* window) { focusWindow_ = window; }

    unsigned PageFlags() const { return flags_; }
    void SetPageFlags(unsigned flags) { flags_ = flags; }
    // Adds and removes pages to match the page bits.
    void UpdatePages();
    // Opens the window: pages, General Playback current, the remembered place.
    void Create();
    bool IsOpen() const { return open_; }

    // The player's Properties command: Ctrl adds the debug page; a DVD that is loaded and
    // not stopped shows the Current DVD page instead of the Preferred DVD page. An open
    // sheet only changes its pages and comes to the front.
    void OnPropertiesCommand(bool ctrlDown, bool dvdPlaying);

    // A status text of the player (null: refresh the debug page). Always 1.
    intptr_t OnPlayerStatus(const QString* text);

    // The pages shown now, in their order.
    std::vector<CSheetPage*> Pages() const;
    QTabWidget* Tabs() const { return tabs_; }
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;
    QPushButton* ApplyButton() const;

    CDisplayProp* GeneralPage() const { return general_; }
    CBmdGuiPropPage* UserInterfacePage() const { return userInterface_; }
    CBmdDvdNavPage* CurrentDvdPage() const { return currentDvd_; }
    CBmdDvdPreferredPage* PreferredDvdPage() const { return preferredDvd_; }
    CBmdDvdDebug* DebugPage() const { return debug_; }

public slots:
    void done(int result) override;

private:
    void ShowPage(CSheetPage* page, bool wanted);
    void OnCurrentChanged(int index);
    void ActivatePage(CSheetPage* page);
    void RunOk();
    void RemoveAllPages();
    void PlaceWindow();
    void StorePlace();

    unsigned flags_ = kUserInterfacePage | kGeneralPlaybackPage | kPreferredDvdPage;
    bool open_ = false;
    QTabWidget* tabs_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    CDisplayProp* general_ = nullptr;
    CBmdGuiPropPage* userInterface_ = nullptr;
    CBmdDvdNavPage* currentDvd_ = nullptr;
    CBmdDvdPreferredPage* preferredDvd_ = nullptr;
    CBmdDvdDebug* debug_ = nullptr;
    CSheetPage* current_ = nullptr;
    IGraphFilters* filters_ = nullptr;
    IDvdSheetSource* dvd_ = nullptr;
    QPointer<QWidget> focusWindow_;
};
