#pragma once
// Command ids of the panel's menus and keys: the panel buttons' dialog ids, the menu
// commands and the ranges of the track pop-ups and the recent-file entries.

namespace cmd {

// Panel buttons (their dialog control ids are their commands).
inline constexpr int kDvdSelect = 1000;
inline constexpr int kDvdDown = 1001;
inline constexpr int kDvdLeft = 1002;
inline constexpr int kDvdRight = 1003;
inline constexpr int kDvdUp = 1004;
inline constexpr int kAudioTrackPopup = 1005;
inline constexpr int kSubtitlePopup = 1006;
inline constexpr int kPlay = 1016;
inline constexpr int kStop = 1017;
inline constexpr int kRewind = 1018;
inline constexpr int kFastForward = 1020;
inline constexpr int kDvdResume = 1022;
inline constexpr int kVolume = 1023;
inline constexpr int kView = 1024;
inline constexpr int kHelp = 1026;
inline constexpr int kProperties = 1027;
inline constexpr int kPause = 1028;
inline constexpr int kEject = 1029;
inline constexpr int kMenuButton = 1054;
inline constexpr int kPrevious = 1149;
inline constexpr int kNext = 1150;
inline constexpr int kDvdRootMenuButton = 1156;
inline constexpr int kSeekBack = 1157;
inline constexpr int kSeekForward = 1158;
inline constexpr int kToggleJacketButton = 1185;

// Menu commands.
inline constexpr int kAbout = 16;
inline constexpr int kOpenFile = 32770;
inline constexpr int kExit = 32771;
inline constexpr int kClose = 32772;
inline constexpr int kPropertiesMenu = 32773;
inline constexpr int kHomePage = 32774;
inline constexpr int kDvdSupport = 32775;
inline constexpr int kToggleViewMode = 32777;
inline constexpr int kDvdRootMenu = 32782;
inline constexpr int kDvdTitleMenu = 32784;
inline constexpr int kDvdAudioMenu = 32786;
inline constexpr int kHelpTopics = 32789;
inline constexpr int kZoom50 = 32790;
inline constexpr int kZoom100 = 32791;
inline constexpr int kZoom200 = 32792;
inline constexpr int kZoomFullWindow = 32793;
inline constexpr int kZoomFullScreen = 32794;
inline constexpr int kOpenStream = 32795;
inline constexpr int kToggleJacket = 32799;
inline constexpr int kPlayVideoCd = 32803;
inline constexpr int kDvdSubpictureMenu = 32816;
inline constexpr int kPlayDvd = 32817;

// Recent files: 33792 (newest) to 33795.
inline constexpr int kFirstRecentFile = 33792;
inline constexpr int kRecentFileCount = 4;

// Track pop-ups: audio 33824 + stream, subtitles 33856 ("No Subtitles") and 33857 + stream,
// angles 33920 + (angle - 1).
inline constexpr int kFirstAudioTrack = 33824;
inline constexpr int kAudioTrackCount = 8;
inline constexpr int kNoSubtitles = 33856;
inline constexpr int kFirstSubtitle = 33857;
inline constexpr int kSubtitleCount = 32;
inline constexpr int kFirstAngle = 33920;
inline constexpr int kAngleCount = 9;

}  // namespace cmd
