/*
 * Holds the fixed geometry of the artwork as tables: where button images sit in their strip, where
 * controls sit on the two panels and which part of the frame bitmap belongs to which piece.
 * Advanced() and Basic() both start from CommonButtons() and add their own buttons, fields and
 * sliders. The four public functions build their table on the first call and then return the same
 * object by const reference. Several coordinates are written down twice, here or in the drawing
 * code, so a change to one must be carried to the other.
 */
#include "jacket_layout.h"

namespace layout {

// Sorted by place in the strip, not by id, which is why 20 comes after 22. Each bitmapX is 38 more
// than the last, so Eject, at index 25, starts at 950 and the strip must be 988 pixels wide. The
// offsets are repeated in the Button() calls below.
const QList<ButtonImage>& ButtonImages() {
    static const QList<ButtonImage> images = {
        {1, "Play", Symbol::Play, 0},
        {2, "Pause", Symbol::Pause, 38},
        {3, "Stop", Symbol::Stop, 76},
        {4, "SeekBack", Symbol::SeekBack, 114},
        {5, "SeekForward", Symbol::SeekForward, 152},
        {6, "SlowForward", Symbol::SlowForward, 190},
        {7, "FastForward", Symbol::FastForward, 228},
        {8, "Rewind", Symbol::Rewind, 266},
        {9, "Previous", Symbol::Previous, 304},
        {10, "Next", Symbol::Next, 342},
        {11, "DVDUp", Symbol::Up, 380},
        {12, "DVDDown", Symbol::Down, 418},
        {13, "DVDLeft", Symbol::Left, 456},
        {14, "DVDRight", Symbol::Right, 494},
        {15, "DVDSelect", Symbol::Select, 532},
        {16, "DVDRootMenu", Symbol::RootMenu, 570},
        {17, "DVDResume", Symbol::Resume, 608},
        {18, "DVDAudioTrack", Symbol::AudioTrack, 646},
        {19, "DVDSubtitleTrack", Symbol::SubtitleTrack, 684},
        {21, "Properties", Symbol::Properties, 722},
        {22, "Help", Symbol::Help, 760},
        {20, "ViewMode", Symbol::ViewMode, 798},
        {25, "Toggle_Jacket", Symbol::ToggleJacket, 836},
        {24, "Menu", Symbol::Menu, 874},
        {23, "Volume", Symbol::Volume, 912},
        {26, "Eject", Symbol::Eject, 950},
    };
    return images;
}

namespace {

// bitmapX must match the ButtonImages() entry with the same id. The image point is always in row
// 0, which holds the Normal face. The empty rectangle is a field that only the sliders fill.
Control Button(int id, const char* name, int bitmapX, int x, int y, unsigned flags) {
    return {id, name, QRect(x, y, kButtonWidth, kButtonHeight), QPoint(bitmapX, 0), QRect(), flags};
}

// Takes the size before the position, the reverse of QRect: Time is 69 x 14 at (307, 7). The
// position is used twice, for the rectangle and for the point where Button() puts its image
// offset.
Control Info(int id, const char* name, int cx, int cy, int x, int y, unsigned flags) {
    return {id, name, QRect(x, y, cx, cy), QPoint(x, y), QRect(), flags};
}

// Returned by value, so each jacket can append to its own copy. Some buttons share a place, such
// as Play and Pause at (2, 2), or SeekBack, SlowForward and Rewind at (2, 23); shown together they
// would cover each other. Within a group, columns are 39 apart and rows 21, one pixel more than a
// button. Volume is left out because its place differs between the jackets.
QList<Control> CommonButtons() {
    return {
        Button(1, "Play", 0, 2, 2, 0x8000),
        Button(2, "Pause", 38, 2, 2, 0x8000),
        Button(3, "Stop", 76, 41, 2, 0),
        Button(4, "SeekBack", 114, 2, 23, 0x8000),
        Button(5, "SeekForward", 152, 41, 23, 0x8000),
        Button(6, "SlowForward", 190, 2, 23, 0x8000),
        Button(7, "FastForward", 228, 41, 23, 0x8000),
        Button(8, "Rewind", 266, 2, 23, 0x8000),
        Button(9, "Previous", 304, 2, 44, 0x8000),
        Button(10, "Next", 342, 41, 44, 0x8000),
        Button(11, "DVDUp", 380, 128, 2, 0x40),
        Button(12, "DVDDown", 418, 128, 44, 0x40),
        Button(13, "DVDLeft", 456, 89, 23, 0x40),
        Button(14, "DVDRight", 494, 167, 23, 0x40),
        Button(15, "DVDSelect", 532, 128, 23, 0x40),
        Button(16, "DVDRootMenu", 570, 89, 44, 0x40),
        Button(17, "DVDResume", 608, 167, 44, 0x40),
        Button(18, "DVDAudioTrack", 646, 89, 2, 0x40),
        Button(19, "DVDSubtitleTrack", 684, 167, 2, 0x40),
        Button(20, "ViewMode", 798, 216, 44, 0),
        Button(21, "Properties", 722, 216, 23, 0),
        Button(24, "Menu", 874, 2, 65, 0),
        Button(25, "Toggle_Jacket", 836, 255, 44, 0),
    };
}

// Used by both jackets, so a change here moves the slider in both.
Control PositionSlider() {
    return {91, "Position", QRect(40, 67, 258, 18), QPoint(3, 0), QRect(83, 41, 11, 18), 0};
}

}  // namespace

const Jacket& Advanced() {
    // The lambda runs once, on the first call; C++ guards this initialisation against concurrent
    // callers.
    static const Jacket jacket = [] {
        Jacket j;
        j.title = "Advanced DVD Jacket";
        j.panelFile = "PANEL-ADVANCED.BMP";
        j.panel = QSize(517, 87);
        j.buttons = CommonButtons();
        // Has the same place as Toggle_Jacket, so without kNeverShow the two would overlap.
        j.buttons.append(Button(23, "Volume", 912, 255, 44, kNeverShow));
        j.buttons.append(Button(26, "Eject", 950, 255, 23, 0));
        j.infos = {
            Info(61, "Time", 69, 14, 307, 7, 0x4000),
            Info(62, "Playback_State", 9, 10, 297, 9, 0x6002),
            Info(63, "DVD_Audio_Track", 125, 14, 325, 24, 0x4048),
            Info(64, "DVD_Subtitle_Track", 125, 14, 325, 40, 0x4048),
            Info(65, "Subtitles_On", 20, 14, 301, 37, 0x6042),
            Info(66, "DVD_Title", 75, 14, 301, 54, 0x6040),
            Info(67, "DVD_Chapter", 101, 14, 302, 70, 0x6040),
            Info(68, "DVD_Angle", 75, 14, 413, 56, 0x6040),
            Info(69, "Scan_Rate", 34, 14, 478, 31, 0),
            Info(70, "Parental_Level", 80, 14, 413, 70, 0x6040),
            Info(71, "Time_Field_Desc.", 95, 14, 379, 7, 0x4000),
            Info(72, "Closed_Captions", 15, 14, 494, 6, 0x6042),
            Info(73, "Audio_On", 20, 14, 301, 24, 0x6042),
        };
        // Balance and Volume lie directly below each other, at y 4 to 11 and 12 to 19. They share
        // the 8 x 8 rectangle at (83, 62) but have separate image points.
        j.sliders = {
            PositionSlider(),
            {92, "Balance", QRect(216, 4, 79, 8), QPoint(1, 40), QRect(83, 62, 8, 8), 0},
            {93, "Volume", QRect(216, 12, 79, 8), QPoint(1, 56), QRect(83, 62, 8, 8), 0},
        };
        return j;
    }();
    return jacket;
}

const Jacket& Basic() {
    static const Jacket jacket = [] {
        Jacket j;
        j.title = "Basic DVD Jacket";
        j.panelFile = "PANEL-BASIC.BMP";
        j.panel = QSize(295, 87);
        j.buttons = CommonButtons();
        // Takes the place that Eject has in the Advanced jacket, clear of Toggle_Jacket at (255,
        // 44).
        j.buttons.append(Button(23, "Volume", 912, 255, 23, 0));
        j.infos = {Info(61, "Timer", 79, 14, 224, 6, 0x4000)};
        j.sliders = {PositionSlider()};
        return j;
    }();
    return jacket;
}

// Rectangles within the bitmap that MakeNcBitmap() paints. A caption entry covers only the first
// of its four images, the Normal one; the others follow at y 20, 34 and 48.
const QList<FramePiece>& FramePieces() {
    static const QList<FramePiece> pieces = {
        {111, "Left_Edge", QRect(0, 6, 3, 50)},  {112, "Right_Edge", QRect(3, 6, 3, 50)},
        {113, "Top_Edge", QRect(0, 0, 50, 3)},   {114, "Bottom_Edge", QRect(0, 3, 50, 3)},
        {115, "Top_Left", QRect(6, 6, 3, 3)},    {116, "Top_Right", QRect(9, 6, 3, 3)},
        {117, "Bottom_Left", QRect(6, 9, 3, 3)}, {118, "Bottom_Right", QRect(9, 9, 3, 3)},
        {119, "Close", QRect(60, 6, 16, 14)},    {120, "Minimize", QRect(12, 6, 16, 14)},
        {121, "Maximize", QRect(44, 6, 16, 14)}, {122, "Restore", QRect(28, 6, 16, 14)},
    };
    return pieces;
}

}  // namespace layout
