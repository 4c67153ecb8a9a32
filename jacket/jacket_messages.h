#pragma once
// String ids of the jacket engine's messages (texts in res/strings.cpp).

inline constexpr int IDS_JACKET_BUTTONS_BITMAP_FAILED = 4101;
inline constexpr int IDS_JACKET_SECTION_MISSING = 4102;
inline constexpr int IDS_JACKET_TEXT_BITMAP_FAILED = 4103;
inline constexpr int IDS_JACKET_SLIDERS_BITMAP_FAILED = 4104;
inline constexpr int IDS_JACKET_NONCLIENT_BITMAP_FAILED = 4105;
inline constexpr int IDS_JACKET_FILL_BITMAP_FAILED = 4106;
// "The bitmap %1 could not be created: %2"
inline constexpr int IDS_BITMAP_CREATE_FAILED = 4107;
inline constexpr int IDS_BITMAP_HEADER_DAMAGED = 4108;
inline constexpr int IDS_BITMAP_KIND_UNSUPPORTED = 4109;
inline constexpr int IDS_BITMAP_TOO_LARGE = 4110;
inline constexpr int IDS_BITMAP_PIXELS_MISSING = 4111;
inline constexpr int IDS_BITMAP_NOT_A_FILE = 4112;
inline constexpr int IDS_BITMAP_NOT_OPENED = 4113;
