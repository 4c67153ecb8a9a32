#pragma once
// The stored form of a system font choice: the 60-byte font record of the oSystemFont
// setting (height, width, escapement, orientation, weight as 32-bit little-endian
// integers; italic, underline, strike-out, character set and four precision and family
// bytes; a 32-byte NUL-terminated face name). Height, weight, italic, underline,
// strike-out and face name carry over to a Qt font; the other fields are written with
// their neutral values.

#include <QByteArray>
#include <QFont>
#include <optional>

inline constexpr int kLogFontSize = 60;

// A negative height is the character height in pixels, a positive one the cell height.
QByteArray LogFontFromFont(const QFont& font);
// Nothing when the record is not 60 bytes long.
std::optional<QFont> FontFromLogFont(const QByteArray& record);

// The font of a structure setting such as oSystemFont; nothing when the setting is
// missing or not a 60-byte record.
std::optional<QFont> ReadFontSetting(const char* name);
// Writes the 60-byte record of font to a structure setting.
bool WriteFontSetting(const char* name, const QFont& font);
