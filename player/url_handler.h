#pragma once
// Whether the desktop has a program for web addresses: the menu's web pages are grey
// without one. The desktop's default-application lists and caches are read as the
// freedesktop.org MIME applications rules place them.

#include <QProcessEnvironment>
#include <QString>

// True when an application is named for x-scheme-handler/<scheme> in a mimeapps.list,
// defaults.list or mimeinfo.cache of the user's or the system's folders, and its desktop
// file exists; or when BROWSER names a program.
bool HasUrlHandler(const QString& scheme, const QProcessEnvironment& environment);
