#pragma once
// The video windows' context menu (menu 327): its command ids, which the View menu
// shares, and the menu itself.

#include <QPoint>

class QMenu;
class QWidget;

inline constexpr int ID_VIDEO_BRING_PLAYER_TO_TOP = 32776;
inline constexpr int ID_VIDEO_ZOOM_50 = 32790;
inline constexpr int ID_VIDEO_ZOOM_100 = 32791;
inline constexpr int ID_VIDEO_ZOOM_200 = 32792;
inline constexpr int ID_VIDEO_FULL_WINDOW = 32793;
inline constexpr int ID_VIDEO_FULL_SCREEN = 32794;
inline constexpr int ID_VIDEO_ASPECT_4_3 = 32797;
inline constexpr int ID_VIDEO_ASPECT_16_9 = 32798;

struct VideoMenuEnables {
    bool bringPlayerToTop = true;
    bool zoom50 = true;
};

// Builds the menu with its items' command ids as their data; the caller owns it.
QMenu* CreateVideoContextMenu(QWidget* parent, const VideoMenuEnables& enables);
// The command id of a menu action, 0 for none.
int VideoMenuCommandId(const class QAction* action);
