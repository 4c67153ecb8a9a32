/*
 * Builds the panel menu as a tree of actions that carry command ids, and keeps it up to date while
 * it lives. CPanelMenu builds the tree once from the settings, then before each showing replaces
 * the recent files and applies the enabling. A chosen action is turned back into its id by
 * CommandOf and leaves as CommandChosen. The helpers find the File and DVD pop-ups by position, so
 * the order of the top-level entries matters.
 */
#include "player/menus/panel_menu.h"

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "player/menus/command_ids.h"

#include <QAction>

namespace {

struct Entry {
    int command;  // 0: separator
    const char* label;
    const char* hint;
};

void AddEntry(QMenu& menu, const Entry& entry) {
    if (entry.command == 0) {
        menu.addSeparator();
        return;
    }
    QString text = QString::fromLatin1(entry.label);
    // The hint is only text after a tab; no shortcut is set on the action, so the key itself has
    // to be handled elsewhere.
    if (entry.hint && *entry.hint)
        text += '\t' + QString::fromLatin1(entry.hint);  // shown as the hint column
    QAction* action = menu.addAction(text);
    action->setData(entry.command);
}

void AddEntries(QMenu& menu, std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) AddEntry(menu, e);
}

// Relies on File being the first entry of the panel menu; gives null for an empty menu.
QMenu* FilePopup(const QMenu& panelMenu) {
    const QList<QAction*> actions = panelMenu.actions();
    return actions.isEmpty() ? nullptr : actions.first()->menu();
}

bool IsRecentFileCommand(int command) {
    return command >= cmd::kFirstRecentFile &&
           command < cmd::kFirstRecentFile + cmd::kRecentFileCount;
}

}  // namespace

QStringList RecentFileMenuEntries() {
    QStringList entries;
    if (ReadSettingInt(settings::kDisplayRecentFileList.name,
                       settings::kDisplayRecentFileListWhenMenuRebuilt) == 0)
        return entries;
    const char* names[] = {settings::kRecentFile1.name, settings::kRecentFile2.name,
                           settings::kRecentFile3.name, settings::kRecentFile4.name};
    for (const char* name : names) {
        const QString file = ReadSettingString(name, QString());
        // The list ends at the first gap: with files 1 and 3 set and 2 empty, only file 1 is
        // listed.
        if (file.isEmpty())
            break;
        entries.append(file);
    }
    return entries;
}

PanelMenuState PanelMenuStateFromSettings() {
    PanelMenuState state;
    state.openStream = ReadSettingInt(settings::kEnableRivulet.name, 0) != 0;
    state.recentFiles = RecentFileMenuEntries();
    return state;
}

// The top-level order File, View, DVD, Help is relied on by FilePopup (entry 0) and
// ApplyMenuEnabling (entry 2); a pop-up inserted before DVD would shift the greying to another
// one.
std::unique_ptr<QMenu> BuildPanelMenu(const PanelMenuState& state, QWidget* parent) {
    auto menu = std::make_unique<QMenu>(parent);

    QMenu* file = menu->addMenu("&File");
    AddEntries(*file, {{cmd::kOpenFile, "&Open File...", "CTRL+F3"},
                       {cmd::kPlayDvd, "Play &DVD", "CTRL+D"},
                       {cmd::kPlayVideoCd, "Play Video&CD", "CTRL+C"}});
    if (state.openStream)
        AddEntry(*file, {cmd::kOpenStream, "Open S&tream", "CTRL+T"});
    // SetRecentFileEntries below removes this closing separator and adds one again only when there
    // are recent files, so the File pop-up never ends in a bare separator.
    AddEntries(*file, {{cmd::kClose, "&Close", nullptr}, {0, nullptr, nullptr}});

    QMenu* view = menu->addMenu("&View");
    QMenu* zoom = view->addMenu("&Zoom");
    AddEntries(*zoom, {{cmd::kZoom50, "Zoom &50%", "CTRL+5"},
                       {cmd::kZoom100, "Zoom &100%", "CTRL+1"},
                       {cmd::kZoom200, "Zoom &200%", "CTRL+2"},
                       {0, nullptr, nullptr},
                       {cmd::kZoomFullWindow, "Zoom Full &Window", "CTRL+3"},
                       {cmd::kZoomFullScreen, "Zoom Full &Screen", "CTRL+4"}});
    AddEntries(*view, {{cmd::kToggleViewMode, "&Toggle View Mode", "CTRL+W"},
                       {cmd::kToggleJacket, "Toggle &Jacket", "CTRL+J"},
                       {cmd::kPropertiesMenu, "&Properties/Settings...", "ALT+ENTER"}});

    QMenu* dvd = menu->addMenu("&DVD");
    AddEntries(*dvd, {{cmd::kDvdRootMenu, "&Root Menu", "CTRL+R"},
                      {cmd::kDvdTitleMenu, "&Title Menu", nullptr},
                      {cmd::kDvdAudioMenu, "&Audio Menu", nullptr},
                      {cmd::kDvdSubpictureMenu, "&Subpicture", nullptr}});

    QMenu* help = menu->addMenu("&Help");
    AddEntry(*help, {cmd::kHelpTopics, "&Help Topics", "F1"});
    QMenu* web = help->addMenu("&Brenlo on the Web");
    AddEntries(*web, {{cmd::kHomePage, "&Home Page", nullptr},
                      {cmd::kDvdSupport, "&DVD Support", nullptr}});
    AddEntry(*help, {cmd::kAbout, "&About BrenloDVD Player", nullptr});

    AddEntries(*menu, {{0, nullptr, nullptr}, {cmd::kExit, "E&xit", "ALT+F4"}});

    // The recent entries must exist before the enabling is applied, since new actions start out
    // enabled and their ids can be among the disabled commands.
    SetRecentFileEntries(*menu, state.recentFiles);
    ApplyMenuEnabling(*menu, state);
    return menu;
}

// Can be called repeatedly on the same menu, because it first removes what an earlier call added.
// It takes out every separator of the File pop-up, so a separator placed there for another purpose
// would not survive.
void SetRecentFileEntries(QMenu& panelMenu, const QStringList& recentFiles) {
    QMenu* file = FilePopup(panelMenu);
    if (!file)
        return;
    // The recent entries and the File pop-up's separators go; a separator and the list
    // come back when there is a list.
    for (QAction* action : file->actions())
        if (action->isSeparator() || IsRecentFileCommand(CommandOf(action))) {
            file->removeAction(action);
            delete action;
        }
    if (recentFiles.isEmpty())
        return;
    file->addSeparator();
    for (int i = 0; i < recentFiles.size() && i < cmd::kRecentFileCount; ++i) {
        QString name = recentFiles[i];
        // A single ampersand would mark a mnemonic and vanish from the name: "R&B.vob" as the
        // first file becomes "&1 R&&B.vob", shown as "1 R&B.vob" with 1 as its key.
        name.replace('&', "&&");
        // The name is filled in last, so a "%1" inside a file name is not taken for a placeholder.
        QAction* action = file->addAction(QString("&%1 %2").arg(i + 1).arg(name));
        action->setData(cmd::kFirstRecentFile + i);
    }
}

void ApplyMenuEnabling(QMenu& panelMenu, const PanelMenuState& state) {
    const QList<QAction*> top = panelMenu.actions();
    if (top.size() > 2)
        top[2]->setEnabled(state.dvdEnabled);  // the DVD pop-up
    // Walks the pop-ups recursively; a std::function lets the lambda call itself. Entries are set
    // both ways, so a command no longer in disabledCommands is enabled again. Entries without a
    // command are left alone.
    std::function<void(QMenu&)> apply = [&](QMenu& menu) {
        for (QAction* action : menu.actions()) {
            if (QMenu* sub = action->menu())
                apply(*sub);
            else if (const int command = CommandOf(action))
                action->setEnabled(!state.disabledCommands.contains(command));
        }
    };
    apply(panelMenu);
}

int CommandOf(const QAction* action) {
    if (!action || action->menu() || action->isSeparator())
        return 0;
    // An action that was given no data yields 0 here too.
    return action->data().toInt();
}

// Searches depth first and returns the first match. The command should not be 0, because
// separators read as 0 and would match.
QAction* FindCommand(const QMenu& menu, int command) {
    for (QAction* action : menu.actions()) {
        if (QMenu* sub = action->menu()) {
            if (QAction* found = FindCommand(*sub, command))
                return found;
        } else if (CommandOf(action) == command) {
            return action;
        }
    }
    return nullptr;
}

QPoint PanelMenuPosition(const QWidget& menuButton) {
    return menuButton.mapToGlobal(menuButton.rect().center());
}

CPanelMenu::CPanelMenu(QWidget* owner) : QObject(owner), owner_(owner) {}

CPanelMenu::~CPanelMenu() = default;

void CPanelMenu::Load() {
    // Later calls keep the existing menu, so pointers from Menu() stay valid and the signals are
    // connected only once.
    if (menu_)
        return;
    menu_ = BuildPanelMenu(PanelMenuStateFromSettings(), owner_);
    // A QMenu also emits triggered for actions chosen in its submenus, so this one connection
    // covers the whole tree.
    connect(menu_.get(), &QMenu::triggered, this, [this](QAction* action) {
        if (const int command = CommandOf(action))
            emit CommandChosen(command);
    });
    connect(menu_.get(), &QMenu::aboutToHide, this, &CPanelMenu::Closed);
}

void CPanelMenu::Popup(QPoint position, const QSet<int>& disabledCommands, bool dvdEnabled) {
    Load();
    // Only the enabling fields are filled, as ApplyMenuEnabling reads nothing else; the recent
    // files are passed separately.
    PanelMenuState state;
    state.dvdEnabled = dvdEnabled;
    state.disabledCommands = disabledCommands;
    SetRecentFileEntries(*menu_, RecentFileMenuEntries());
    ApplyMenuEnabling(*menu_, state);
    menu_->popup(position);
}
