#pragma once
// How settings values are encoded in the store, shared by the free functions and the
// key class. A value of the wrong type reads as missing.

#include <QString>
#include <QVariant>
#include <cstdint>

namespace settings_value {

// Plain text as it is; scrambled text as its scrambled bytes, one character per byte,
// so that every byte value survives the file.
QString EncodeText(const QString& text, bool scramble);

QString DecodeText(const QVariant& stored, const QString& defaultText, bool scramble);
int32_t DecodeInt(const QVariant& stored, int32_t defaultValue, bool scramble);
bool DecodeBinary(const QVariant& stored, void* buffer, int* count);

}  // namespace settings_value
