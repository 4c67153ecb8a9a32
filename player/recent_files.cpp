/*
 * Keeps the recent names as a fixed row of four settings, with empty strings for unused places.
 * The two list functions work on copies and touch no settings; AddToRecentFiles joins them to the
 * store by reading all four, changing the list and writing all four back.
 */
#include "player/recent_files.h"

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"

namespace {

constexpr int kCount = 4;
const settings::SettingInfo* const kEntries[kCount] = {
    &settings::kRecentFile1, &settings::kRecentFile2, &settings::kRecentFile3,
    &settings::kRecentFile4};

// Brings a list of any length to exactly four entries, so that the callers can index and remove
// without checking the size.
QStringList Padded(QStringList list) {
    while (list.size() < kCount) list << QString();
    while (list.size() > kCount) list.removeLast();
    return list;
}

}  // namespace

// With a, b, c, d listed, opening C gives C, a, b, d, in the new spelling; opening e gives e, a,
// b, c. One entry goes out before the new one comes in, so the length stays four.
QStringList WithRecentFile(QStringList list, const QString& name) {
    list = Padded(std::move(list));
    int found = -1;
    for (int i = 0; i < kCount; ++i)
        if (!list[i].isEmpty() && list[i].compare(name, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    if (found >= 0)
        list.removeAt(found);
    else
        list.removeLast();
    list.prepend(name);
    return list;
}

QStringList WithoutRecentFile(QStringList list, int index) {
    list = Padded(std::move(list));
    // An index outside 0 to 3 removes nothing, but the list still comes back padded.
    if (index < 0 || index >= kCount)
        return list;
    list.removeAt(index);
    list << QString();
    return list;
}

QStringList ReadRecentFiles() {
    QStringList list;
    for (const auto* entry : kEntries) list << ReadSettingString(entry->name, QString());
    return list;
}

void WriteRecentFiles(const QStringList& list) {
    const QStringList padded = Padded(list);
    for (int i = 0; i < kCount; ++i) WriteSettingString(kEntries[i]->name, padded[i]);
}

void AddToRecentFiles(const QString& name) {
    if (ReadSettingInt(settings::kDisplayRecentFileList.name, 1) == 0)
        return;
    WriteRecentFiles(WithRecentFile(ReadRecentFiles(), name));
}

QStringList RecentFilesForMenu() {
    QStringList shown;
    if (ReadSettingInt(settings::kDisplayRecentFileList.name,
                       settings::kDisplayRecentFileListWhenMenuRebuilt) == 0)
        return shown;
    for (const QString& name : ReadRecentFiles()) {
        // Names behind a gap are not shown, even if their settings are filled.
        if (name.isEmpty())
            break;
        shown << name;
    }
    return shown;
}

QString RecentStartFolder() {
    const QString first = ReadSettingString(
        settings::kRecentFile1.name, QString::fromLatin1(settings::kRecentFile1AsStartFolder));
    // "/media/film.avi" gives "/media"; a name without a slash gives an empty string.
    const int cut = first.lastIndexOf(QLatin1Char('/'));
    return cut < 0 ? QString() : first.left(cut);
}
