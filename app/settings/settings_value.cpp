/*
 * Converts between typed values and what the file holds, with no file access of its own. The
 * decoders check the stored type first, and integers pass through the text decoder.
 */
#include "app/settings/settings_value.h"

#include "app/settings/settings_store.h"

#include <cstring>

namespace settings_value {

QString EncodeText(const QString& text, bool scramble) {
    if (!scramble)
        return text;
    // Latin-1 maps each byte to the character of the same number, so 0x96 becomes U+0096 and
    // `DecodeText` can recover it exactly.
    return QString::fromLatin1(ScrambleText(text.toUtf8()));
}

QString DecodeText(const QVariant& stored, const QString& defaultText, bool scramble) {
    if (stored.typeId() != QMetaType::QString)
        return defaultText;
    if (!scramble)
        return stored.toString();
    return QString::fromUtf8(ScrambleText(stored.toString().toLatin1()));
}

int32_t DecodeInt(const QVariant& stored, int32_t defaultValue, bool scramble) {
    // The empty default makes missing and empty values alike, so both yield `defaultValue`; a
    // stored "0" still yields 0.
    const QString text = DecodeText(stored, QString(), scramble);
    if (text.isEmpty())
        return defaultValue;
    return DecimalTextToInt(text.toUtf8());
}

bool DecodeBinary(const QVariant& stored, void* buffer, int* count) {
    if (!buffer || !count || *count < 0 || stored.typeId() != QMetaType::QByteArray)
        return false;
    const QByteArray raw = stored.toByteArray();
    // Checked before the copy, so a refused value leaves both `buffer` and `*count` untouched.
    if (raw.size() > *count)
        return false;
    std::memcpy(buffer, raw.constData(), raw.size());
    *count = static_cast<int>(raw.size());
    return true;
}

}  // namespace settings_value
