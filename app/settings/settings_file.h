#pragma once
// One open-use-close access to a settings INI file. Each call of the settings store
// makes one of these, so a value written anywhere is seen by the next reader.

#include <QString>
#include <QVariant>

namespace settings_file {

// The stored value, or an invalid QVariant when the file or the value is missing or
// the file cannot be read.
QVariant Read(const QString& file, const QString& name);

// Stores one value. Other processes may write the same file at the same moment; their
// values are kept (the file is locked, re-read and merged). A damaged file is set
// aside as "<file>.damaged" and replaced by one holding this value and every value
// that could still be read from it.
bool Write(const QString& file, const QString& name, const QVariant& value);

}  // namespace settings_file
