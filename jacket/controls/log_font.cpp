/*
 * Converts between a QFont and a fixed 60-byte little-endian record, and moves that record to and
 * from the settings store. Writing builds the record from a zero-filled buffer and sets the fields
 * Qt knows; reading checks the length first, then applies each field to a default font, so fields
 * without a usable value keep Qt's defaults.
 */
#include "jacket/controls/log_font.h"

#include "app/settings/settings_store.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kHeight = 0;
constexpr int kWeight = 16;
constexpr int kItalic = 20;
constexpr int kUnderline = 21;
constexpr int kStrikeOut = 22;
constexpr int kCharSet = 23;
constexpr int kFaceName = 28;
constexpr int kFaceNameSize = 32;
constexpr unsigned char kDefaultCharSet = 1;

void PutInt(QByteArray& bytes, int offset, qint32 value) {
    qToLittleEndian<qint32>(value, bytes.data() + offset);
}

qint32 GetInt(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

}  // namespace

QByteArray LogFontFromFont(const QFont& font) {
    QByteArray record(kLogFontSize, '\0');
    int pixels = font.pixelSize();
    // A font sized in points reports a pixel size of -1; QFontInfo then supplies the size that is
    // really used.
    if (pixels <= 0)
        pixels = QFontInfo(font).pixelSize();
    PutInt(record, kHeight, -pixels);
    PutInt(record, kWeight, font.weight());
    record[kItalic] = font.italic() ? 1 : 0;
    record[kUnderline] = font.underline() ? 1 : 0;
    record[kStrikeOut] = font.strikeOut() ? 1 : 0;
    record[kCharSet] = static_cast<char>(kDefaultCharSet);
    // Cutting at 31 bytes leaves at least one zero of the filled buffer behind the name as its
    // terminator. Characters outside Latin-1 do not survive the conversion.
    const QByteArray face = font.family().toLatin1().left(kFaceNameSize - 1);
    std::memcpy(record.data() + kFaceName, face.constData(), face.size());
    return record;
}

std::optional<QFont> FontFromLogFont(const QByteArray& record) {
    if (record.size() != kLogFontSize)
        return std::nullopt;
    QFont font;
    const QByteArray faceField = record.mid(kFaceName, kFaceNameSize);
    const QByteArray face = faceField.left(faceField.indexOf('\0'));
    if (!face.isEmpty())
        font.setFamily(QString::fromLatin1(face));
    const qint32 height = GetInt(record, kHeight);
    if (height < 0) {
        font.setPixelSize(-height);
    } else if (height > 0) {
        // A cell height includes the internal leading: scale it down to the character
        // height of this face.
        QFont probe = font;
        probe.setPixelSize(height);
        const QFontMetrics metrics(probe);
        const int cell = metrics.ascent() + metrics.descent();
        // If a probe font of 20 pixels has a cell of 24, the result is 20 * 20 / 24 = 16 pixels,
        // whose cell is then close to the 20 asked for.
        const int character = cell > 0 ? height * height / cell : height;
        font.setPixelSize(std::max(1, character));
    }
    const qint32 weight = GetInt(record, kWeight);
    // A weight of 0 or less keeps the default; larger values are clamped to 1 to 1000, the range
    // Qt accepts.
    if (weight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    font.setItalic(record[kItalic] != 0);
    font.setUnderline(record[kUnderline] != 0);
    font.setStrikeOut(record[kStrikeOut] != 0);
    return font;
}

std::optional<QFont> ReadFontSetting(const char* name) {
    QByteArray record(kLogFontSize, '\0');
    int count = record.size();
    if (!ReadSettingBinary(name, record.data(), &count) || count != kLogFontSize)
        return std::nullopt;
    return FontFromLogFont(record);
}

bool WriteFontSetting(const char* name, const QFont& font) {
    const QByteArray record = LogFontFromFont(font);
    return WriteSettingBinary(name, record.constData(), static_cast<int>(record.size()));
}
