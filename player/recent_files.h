#pragma once
// The recent-file list: four names, newest first, kept in sRecentFile1 to sRecentFile4.

#include <QString>
#include <QStringList>

// The list with `name` at the front: a name already listed (compared without regard to
// case) moves up, a new one pushes the oldest out. Always four entries.
QStringList WithRecentFile(QStringList list, const QString& name);
// The list without entry `index` (0-based): later entries move up, the last becomes empty.
QStringList WithoutRecentFile(QStringList list, int index);

// The four settings, read and written whole.
QStringList ReadRecentFiles();
void WriteRecentFiles(const QStringList& list);

// Records an opened name, unless bDisplayRecentFileList (default 1 here) is 0.
void AddToRecentFiles(const QString& name);
// The entries the File menu lists: up to the first empty one, none unless
// bDisplayRecentFileList (default 0 here) is set.
QStringList RecentFilesForMenu();
// The folder the Open File dialog starts in: sRecentFile1 (default ".") up to its last
// separator, empty when it has none.
QString RecentStartFolder();
