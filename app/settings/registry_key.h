#pragma once
// A settings key given by a root and a path, with the same value encodings as the
// free settings functions. The application object keeps one for the values it reads
// before the main dialog exists.

#include <QString>
#include <cstdint>

// Roots of settings keys. Only the current user's root has a place on this platform.
enum class HKEY : int { None = 0, CurrentUser = 1 };
inline constexpr HKEY HKEY_CURRENT_USER = HKEY::CurrentUser;

class CRegistryKey {
public:
    CRegistryKey() = default;

    HKEY SetRoot(HKEY root);
    QString SetPath(const QString& path);  // a path is kept to at most 259 characters
    HKEY Root() const { return root_; }
    const QString& Path() const { return path_; }

    bool WriteString(const char* name, const QString& text, bool scramble = false) const;
    bool WriteInt(const char* name, int32_t value, bool scramble = false) const;
    QString ReadString(const char* name, const QString& defaultText, bool scramble = false) const;
    int32_t ReadInt(const char* name, int32_t defaultValue, bool scramble = false) const;
    bool ReadBinary(const char* name, void* buffer, int* count) const;

private:
    QString File() const;

    QString path_;
    HKEY root_ = HKEY::None;
};
