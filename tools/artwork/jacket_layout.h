#pragma once
// The control records of the two built-in jackets, as far as the artwork depends on
// them: where each image lies in its bitmap and where the control sits on the panel.
// The jacket texts in res/jackets/ carry the same numbers.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace layout {

inline constexpr int kButtonWidth = 38;
inline constexpr int kButtonHeight = 20;
inline constexpr QSize kButtonsBitmap{989, 81};

inline constexpr unsigned kNeverShow = 0x1;
inline constexpr unsigned kOrientVertically = 0x4;
inline constexpr unsigned kCenterHorizontally = 0x2000;
inline constexpr unsigned kCenterVertically = 0x4000;
inline constexpr unsigned kEndEllipsis = 0x8;

// What a button image shows.
enum class Symbol {
    Play,
    Pause,
    Stop,
    SeekBack,
    SeekForward,
    SlowForward,
    FastForward,
    Rewind,
    Previous,
    Next,
    Up,
    Down,
    Left,
    Right,
    Select,
    RootMenu,
    Resume,
    AudioTrack,
    SubtitleTrack,
    ViewMode,
    Properties,
    Help,
    Volume,
    Menu,
    ToggleJacket,
    Eject
};

struct ButtonImage {
    int id;
    QString name;
    Symbol symbol;
    int bitmapX;  // in BUTTONS.BMP, row 0
};

// The 26 images of BUTTONS.BMP, left to right. Help (id 22) takes the one free slot;
// its jacket line is commented out, so no built-in panel shows it.
const QList<ButtonImage>& ButtonImages();

struct Control {
    int id;
    QString name;
    QRect app;      // App Pos and Size
    QPoint bitmap;  // Bitmap Pos
    QRect thumb;    // sliders: thumb position in SLIDERS.BMP and thumb size
    unsigned flags;
};

struct Jacket {
    QString title;
    QString panelFile;
    QSize panel;  // client size of the panel; its bitmap is one pixel larger each way
    QList<Control> buttons;
    QList<Control> infos;
    QList<Control> sliders;
};

const Jacket& Advanced();
const Jacket& Basic();

struct FramePiece {
    int id;
    QString name;
    QRect rect;  // in NCBITMAP.BMP; caption buttons: one state, four stacked
};

const QList<FramePiece>& FramePieces();
inline constexpr QSize kNcBitmap{77, 63};

}  // namespace layout
