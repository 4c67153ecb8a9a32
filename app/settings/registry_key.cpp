/*
 * Reads and writes named values under a settings key. Each access works out the file from the
 * current root and path, then passes the raw value through the settings_value encoders or
 * decoders. Nothing is kept open between calls, so changing the root or path affects the very next
 * access.
 */
#include "app/settings/registry_key.h"

#include "app/settings/settings_file.h"
#include "app/settings/settings_location.h"
#include "app/settings/settings_store.h"
#include "app/settings/settings_value.h"

// Returns the previous root, as SetPath does the previous path, so a caller can switch for a while
// and then restore it.
HKEY CRegistryKey::SetRoot(HKEY root) {
    const HKEY previous = root_;
    root_ = root;
    return previous;
}

QString CRegistryKey::SetPath(const QString& path) {
    QString previous = path_;
    path_ = path.left(259);
    return previous;
}

QString CRegistryKey::File() const {
    // A new object has the root None, so SetRoot must be called with CurrentUser before a file
    // name results; until then the name is empty.
    return root_ == HKEY::CurrentUser ? SettingsFileForKey(path_) : QString();
}

bool CRegistryKey::WriteString(const char* name, const QString& text, bool scramble) const {
    return settings_file::Write(File(), QString::fromLatin1(name),
                                settings_value::EncodeText(text, scramble));
}

bool CRegistryKey::WriteInt(const char* name, int32_t value, bool scramble) const {
    // Integers are stored as decimal text, so 60 is written as "60" through the same encoding as
    // strings.
    return WriteString(name, QString::number(value), scramble);
}

QString CRegistryKey::ReadString(const char* name, const QString& defaultText,
                                 bool scramble) const {
    return settings_value::DecodeText(settings_file::Read(File(), QString::fromLatin1(name)),
                                      defaultText, scramble);
}

int32_t CRegistryKey::ReadInt(const char* name, int32_t defaultValue, bool scramble) const {
    return settings_value::DecodeInt(settings_file::Read(File(), QString::fromLatin1(name)),
                                     defaultValue, scramble);
}

bool CRegistryKey::ReadBinary(const char* name, void* buffer, int* count) const {
    return settings_value::DecodeBinary(settings_file::Read(File(), QString::fromLatin1(name)),
                                        buffer, count);
}
