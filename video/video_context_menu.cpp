/*
 * Builds the video window's context menu from a fixed table, storing each command id in its action
 * so that the chosen action can be turned back into a command.
 */
#include "video/video_context_menu.h"

#include <QAction>
#include <QMenu>

namespace {

struct MenuItem {
    int id;  // 0: a separator
    const char* text;
};

// Table order is menu order, and the ampersand marks the mnemonic letter.
constexpr MenuItem kItems[] = {
    {ID_VIDEO_BRING_PLAYER_TO_TOP, "Bring Player to &Top"},
    {0, nullptr},
    {ID_VIDEO_ZOOM_50, "Zoom &50%"},
    {ID_VIDEO_ZOOM_100, "Zoom &100%"},
    {ID_VIDEO_ZOOM_200, "Zoom &200%"},
    {ID_VIDEO_FULL_WINDOW, "Zoom Full &Window"},
    {ID_VIDEO_FULL_SCREEN, "Zoom Full &Screen"},
    {0, nullptr},
    {ID_VIDEO_ASPECT_4_3, "4:3 Aspect Ratio"},
    {ID_VIDEO_ASPECT_16_9, "16:9 Aspect Ratio"},
};

}  // namespace

QMenu* CreateVideoContextMenu(QWidget* parent, const VideoMenuEnables& enables) {
    // The parent owns the menu; with a null parent the caller has to delete it.
    auto* menu = new QMenu(parent);
    for (const MenuItem& item : kItems) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromLatin1(item.text));
        action->setData(item.id);
        // Only these two entries depend on the enables; the others stay enabled.
        if (item.id == ID_VIDEO_BRING_PLAYER_TO_TOP)
            action->setEnabled(enables.bringPlayerToTop);
        if (item.id == ID_VIDEO_ZOOM_50)
            action->setEnabled(enables.zoom50);
    }
    return menu;
}

int VideoMenuCommandId(const QAction* action) {
    // Zero means no command: a null action, as when a menu is dismissed, or one without an id,
    // such as a separator.
    return action ? action->data().toInt() : 0;
}
