/*
 * Gives each panel control and menu command a distinct integer, which DispatchCommand uses as a
 * case label or as the bounds of a range. Two equal values among the case labels would not
 * compile, but a new id that falls inside a range is caught by the range test before the switch
 * sees it. A button and a menu entry for the same action have separate ids, and the dispatch
 * brings them together.
 */
#pragma once
// The command ids of the player panel: its buttons, sliders and fields (which are also
// their control ids) and the menu commands that reach the panel's command dispatch.

// Buttons.
inline constexpr int IDC_PLAY = 1016;
inline constexpr int IDC_PAUSE = 1028;
inline constexpr int IDC_STOP = 1017;
inline constexpr int IDC_SEEK_BACK = 1157;
inline constexpr int IDC_SEEK_FORWARD = 1158;
inline constexpr int IDC_SLOW_FORWARD = 1033;
inline constexpr int IDC_FAST_FORWARD = 1020;
inline constexpr int IDC_REWIND = 1018;
inline constexpr int IDC_PREVIOUS = 1149;
inline constexpr int IDC_NEXT = 1150;
inline constexpr int IDC_DVD_UP = 1004;
inline constexpr int IDC_DVD_DOWN = 1001;
inline constexpr int IDC_DVD_LEFT = 1002;
inline constexpr int IDC_DVD_RIGHT = 1003;
inline constexpr int IDC_DVD_SELECT = 1000;
inline constexpr int IDC_DVD_ROOT_MENU = 1156;
inline constexpr int IDC_DVD_RESUME = 1022;
inline constexpr int IDC_AUDIO_TRACK = 1005;
inline constexpr int IDC_SUBTITLE_TRACK = 1006;
inline constexpr int IDC_VIEW = 1024;
inline constexpr int IDC_PROPERTIES = 1027;
inline constexpr int IDC_HELP = 1026;
inline constexpr int IDC_VOLUME = 1023;
inline constexpr int IDC_MENU = 1054;
inline constexpr int IDC_TOGGLE_JACKET = 1185;
inline constexpr int IDC_EJECT = 1029;
inline constexpr int IDC_CAPTURE = 1151;

// Sliders.
inline constexpr int IDC_POSITION_SLIDER = 1091;
// DispatchCommand has no case for the slider ids and returns false for them.
inline constexpr int IDC_BALANCE_SLIDER = 1178;
inline constexpr int IDC_VOLUME_SLIDER = 1179;

// Info fields.
inline constexpr int IDC_TIME_TEXT = 1180;
// The field ids have no case in DispatchCommand either; they only identify the controls.
inline constexpr int IDC_STATE_GLYPH = 1182;
inline constexpr int IDC_AUDIO_TEXT = 1144;
inline constexpr int IDC_SUBTITLE_TEXT = 1145;
inline constexpr int IDC_SUBTITLE_GLYPH = 1192;
inline constexpr int IDC_TITLE_TEXT = 1186;
inline constexpr int IDC_CHAPTER_TEXT = 1187;
inline constexpr int IDC_ANGLE_TEXT = 1190;
inline constexpr int IDC_SCAN_RATE_TEXT = 1047;
inline constexpr int IDC_PARENTAL_TEXT = 1191;
inline constexpr int IDC_TIME_DESCRIPTION = 1181;
inline constexpr int IDC_CC_GLYPH = 1193;
inline constexpr int IDC_AUDIO_GLYPH = 1194;

// Dialog commands that only return the focus to the panel (Enter and Escape).
inline constexpr int IDOK_COMMAND = 1;
// Both ids have their own case in DispatchCommand, which sets the focus and does not end the
// dialog.
inline constexpr int IDCANCEL_COMMAND = 2;

// Menu commands.
inline constexpr int ID_ABOUT = 16;
inline constexpr int ID_OPEN_FILE = 32770;
inline constexpr int ID_EXIT = 32771;
inline constexpr int ID_CLOSE = 32772;
inline constexpr int ID_PROPERTIES = 32773;
inline constexpr int ID_HOME_PAGE = 32774;
inline constexpr int ID_DVD_SUPPORT = 32775;
inline constexpr int ID_TOGGLE_VIEW = 32777;
inline constexpr int ID_ROOT_MENU = 32782;
// This id and the other track, chapter and angle menu ids are passed on unchanged, so each needs a
// handler under its own number.
inline constexpr int ID_TITLE_MENU = 32784;
inline constexpr int ID_AUDIO_MENU = 32786;
inline constexpr int ID_ANGLE_MENU = 32787;
inline constexpr int ID_HELP_TOPICS = 32789;
inline constexpr int ID_ZOOM_50 = 32790;
inline constexpr int ID_ZOOM_100 = 32791;
inline constexpr int ID_ZOOM_200 = 32792;
inline constexpr int ID_ZOOM_FULL_WINDOW = 32793;
inline constexpr int ID_ZOOM_FULL_SCREEN = 32794;
inline constexpr int ID_OPEN_STREAM = 32795;
inline constexpr int ID_ASPECT_4_3 = 32797;
inline constexpr int ID_ASPECT_16_9 = 32798;
inline constexpr int ID_TOGGLE_JACKET = 32799;
inline constexpr int ID_PLAY_VIDEO_CD = 32803;
inline constexpr int ID_CHAPTER_MENU = 32804;
inline constexpr int ID_SUBPICTURE_MENU = 32816;
inline constexpr int ID_PLAY_DVD = 32817;
inline constexpr int ID_RECENT_FILE_FIRST = 33792;
// Inclusive, as are the other LAST ids: 33792 to 33795 makes four recent files.
inline constexpr int ID_RECENT_FILE_LAST = 33795;
inline constexpr int ID_AUDIO_STREAM_FIRST = 33824;
inline constexpr int ID_AUDIO_STREAM_LAST = 33832;
// Must stay directly below ID_SUBTITLE_STREAM_FIRST, because the dispatch tests from here to
// ID_SUBTITLE_STREAM_LAST as one range: 33856 for off, then 32 streams.
inline constexpr int ID_SUBTITLE_OFF = 33856;
inline constexpr int ID_SUBTITLE_STREAM_FIRST = 33857;
inline constexpr int ID_SUBTITLE_STREAM_LAST = 33888;
inline constexpr int ID_ANGLE_FIRST = 33920;
inline constexpr int ID_ANGLE_LAST = 33929;
