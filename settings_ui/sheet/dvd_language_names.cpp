/*
 * Maps a preferred-language list entry to its string-table name and flag icon, and a name back to
 * its index by comparing it with the loaded strings.
 */
#include "settings_ui/sheet/dvd_language_names.h"

#include "res/string_table.h"

namespace {
constexpr int kFirstNameString = 717;
// The icon numbers skip 368, so entries need a table instead of an offset.
constexpr int kFlagIcons[kDvdLanguageCount] = {367, 369, 370, 371, 372, 373,
                                               374, 375, 376, 377, 378};
}  // namespace

QString DvdLanguageName(int index) {
    if (index < 0 || index >= kDvdLanguageCount)
        return {};
    return LoadString(kFirstNameString + index);
}

QIcon DvdLanguageFlag(int index) {
    if (index < 0 || index >= kDvdLanguageCount)
        return {};
    return QIcon(QStringLiteral(":/icons/%1.png").arg(kFlagIcons[index]));
}

int DvdLanguageIndex(const QString& name) {
    for (int i = 0; i < kDvdLanguageCount; ++i)
        if (DvdLanguageName(i) == name)
            return i;
    return -1;
}
