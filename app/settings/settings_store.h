#pragma once
// The player's settings: named values under one per-user key, read and written at
// the moment of use with the caller's default. Nothing is cached here.
//
// Encodings by the value name's first letter: n and b are decimal text, s is text,
// o is raw bytes (rectangles are 16 bytes, four little-endian 32-bit integers).

#include <QByteArray>
#include <QString>
#include <cstdint>

struct SettingRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const SettingRect&, const SettingRect&) = default;
};

// The one-byte mask of the scrambled values (sParentalPassword, nParentalLevel).
inline constexpr unsigned char kScrambleMask = 0xA7;

// XORs every byte with the scramble mask; the transform is its own inverse.
QByteArray ScrambleText(QByteArray bytes);

bool WriteSettingString(const char* name, const QString& text, bool scramble = false);
bool WriteSettingInt(const char* name, int32_t value, bool scramble = false);
bool WriteSettingRect(const char* name, const SettingRect& rect);
bool WriteSettingBinary(const char* name, const void* bytes, int count);

QString ReadSettingString(const char* name, const QString& defaultText, bool scramble = false);
int32_t ReadSettingInt(const char* name, int32_t defaultValue, bool scramble = false);
SettingRect ReadSettingRect(const char* name, const SettingRect& defaultRect = {});
// True when read; `count` is in/out (buffer size in, bytes read out). The buffer is
// left unchanged when the value is missing or larger than the buffer.
bool ReadSettingBinary(const char* name, void* buffer, int* count);

// The C library's decimal conversion: leading blanks and a sign, digits up to the
// first non-digit, no digits gives 0. Values beyond the 32-bit range are clamped.
int32_t DecimalTextToInt(const QByteArray& text);
