/*
 * Typed reads and writes of single settings are built here from three steps: find the file,
 * convert the value, and access the file. Integers travel as decimal text through the string
 * writer, and rectangles as 16 raw bytes through the binary writer. Each call resolves the path
 * and opens the file anew, so no state is shared between calls.
 */
#include "app/settings/settings_store.h"

#include "app/settings/settings_file.h"
#include "app/settings/settings_location.h"
#include "app/settings/settings_value.h"

#include <QtEndian>
#include <climits>
#include <cstring>

namespace {

// An empty path is not an error here: `settings_file::Read` then finds nothing, so readers fall
// back to their defaults, and `Write` returns false.
QString StoreFile() {
    return SettingsFileForKey(QString::fromLatin1(kSettingsKeyPath));
}

}  // namespace

QByteArray ScrambleText(QByteArray bytes) {
    for (char& c : bytes) c = static_cast<char>(static_cast<unsigned char>(c) ^ kScrambleMask);
    return bytes;
}

// " -42abc" gives -42: blanks are skipped, the sign is noted, and the digits end at "a".
int32_t DecimalTextToInt(const QByteArray& text) {
    const char* p = text.constData();
    const char* end = p + text.size();
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    int64_t value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Clamping after each digit keeps a long number from overflowing 64 bits. The limit is one
        // above INT32_MAX because "-2147483648" needs that magnitude; the positive case is cut to
        // 2147483647 below.
        if (value > int64_t(INT32_MAX) + 1)
            value = int64_t(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    return static_cast<int32_t>(value);
}

bool WriteSettingString(const char* name, const QString& text, bool scramble) {
    return settings_file::Write(StoreFile(), QString::fromLatin1(name),
                                settings_value::EncodeText(text, scramble));
}

bool WriteSettingInt(const char* name, int32_t value, bool scramble) {
    return WriteSettingString(name, QString::number(value), scramble);
}

bool WriteSettingRect(const char* name, const SettingRect& rect) {
    unsigned char bytes[16];
    // The fixed byte order and the offsets 0, 4, 8 and 12 must match `ReadSettingRect`.
    qToLittleEndian<int32_t>(rect.left, bytes);
    qToLittleEndian<int32_t>(rect.top, bytes + 4);
    qToLittleEndian<int32_t>(rect.right, bytes + 8);
    qToLittleEndian<int32_t>(rect.bottom, bytes + 12);
    return WriteSettingBinary(name, bytes, sizeof bytes);
}

bool WriteSettingBinary(const char* name, const void* bytes, int count) {
    // A null pointer is accepted only together with a count of 0.
    if (count < 0 || (count > 0 && !bytes))
        return false;
    return settings_file::Write(StoreFile(), QString::fromLatin1(name),
                                QByteArray(static_cast<const char*>(bytes), count));
}

QString ReadSettingString(const char* name, const QString& defaultText, bool scramble) {
    return settings_value::DecodeText(settings_file::Read(StoreFile(), QString::fromLatin1(name)),
                                      defaultText, scramble);
}

// The default covers a missing or empty value, not a malformed one: stored "abc" reads as 0.
int32_t ReadSettingInt(const char* name, int32_t defaultValue, bool scramble) {
    return settings_value::DecodeInt(settings_file::Read(StoreFile(), QString::fromLatin1(name)),
                                     defaultValue, scramble);
}

SettingRect ReadSettingRect(const char* name, const SettingRect& defaultRect) {
    unsigned char bytes[16];
    const QVariant stored = settings_file::Read(StoreFile(), QString::fromLatin1(name));
    if (stored.typeId() != QMetaType::QByteArray)
        return defaultRect;
    const QByteArray raw = stored.toByteArray();
    // A value shorter than a rectangle is not one.
    if (raw.size() < qsizetype(sizeof bytes))
        return defaultRect;
    // Only the first 16 bytes count; a longer value is accepted and its tail ignored, whereas
    // `ReadSettingBinary` refuses a value larger than its buffer.
    std::memcpy(bytes, raw.constData(), sizeof bytes);
    return {qFromLittleEndian<int32_t>(bytes), qFromLittleEndian<int32_t>(bytes + 4),
            qFromLittleEndian<int32_t>(bytes + 8), qFromLittleEndian<int32_t>(bytes + 12)};
}

bool ReadSettingBinary(const char* name, void* buffer, int* count) {
    return settings_value::DecodeBinary(settings_file::Read(StoreFile(), QString::fromLatin1(name)),
                                        buffer, count);
}
