#pragma once
// The panel menu: File, View, DVD and Help pop-ups and Exit, each entry's action carrying
// its command id. The DVD pop-up is entry 2 of the menu.

#include <QMenu>
#include <QPoint>
#include <QSet>
#include <QStringList>
#include <memory>

// What the menu shows besides its fixed entries.
struct PanelMenuState {
    bool openStream = false;     // "Open S&tream" is offered
    QStringList recentFiles;     // the File pop-up's recent entries, newest first (at most 4)
    bool dvdEnabled = true;      // the DVD pop-up as a whole
    QSet<int> disabledCommands;  // entries shown greyed
};

// The recent files the File pop-up lists: none unless bDisplayRecentFileList is set;
// then sRecentFile1 onwards up to the first empty one.
QStringList RecentFileMenuEntries();

// The state for the menu as the settings give it (Open Stream with bEnableRivulet, the
// recent files); the caller adds the enabling.
PanelMenuState PanelMenuStateFromSettings();

// Builds the menu. Its actions' data() are the command ids; pop-up actions have none.
std::unique_ptr<QMenu> BuildPanelMenu(const PanelMenuState& state, QWidget* parent = nullptr);

// Rebuilds the File pop-up's recent entries (commands 33792 to 33795) in a built menu.
void SetRecentFileEntries(QMenu& panelMenu, const QStringList& recentFiles);
// Greys or enables the menu's entries and its DVD pop-up.
void ApplyMenuEnabling(QMenu& panelMenu, const PanelMenuState& state);

// The command id of an action of these menus (0 for none).
int CommandOf(const QAction* action);
// The action of a command in a menu or its pop-ups; null when absent.
QAction* FindCommand(const QMenu& menu, int command);

// Where the panel menu opens: its top-left at the centre of the Menu button.
QPoint PanelMenuPosition(const QWidget& menuButton);

// The panel menu of a dialog: built once, on the first Load() (Open Stream then stays
// or goes for the life of the menu, as bEnableRivulet said), its recent files rebuilt
// from the settings whenever it is shown.
class CPanelMenu : public QObject {
    Q_OBJECT
public:
    explicit CPanelMenu(QWidget* owner);
    ~CPanelMenu() override;

    void Load();
    bool IsLoaded() const { return menu_ != nullptr; }
    QMenu* Menu() const { return menu_.get(); }

    // Rebuilds the recent entries, applies the enabling and opens the menu at position
    // without waiting; a chosen entry comes back as CommandChosen.
    void Popup(QPoint position, const QSet<int>& disabledCommands, bool dvdEnabled);

signals:
    void CommandChosen(int command);
    void Closed();

private:
    QWidget* owner_;
    std::unique_ptr<QMenu> menu_;
};
