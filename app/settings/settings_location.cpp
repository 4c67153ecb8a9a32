/*
 * Turns a backslash-separated key path into an INI file path, or into an empty string when a
 * component is unsuitable.
 */
#include "app/settings/settings_location.h"

#include <QStandardPaths>
#include <QStringList>

QString SettingsFileForKey(const QString& keyPath) {
    QStringList parts = keyPath.split(QLatin1Char('\\'));
    if (parts.size() < 2 ||
        parts.front().compare(QLatin1String("Software"), Qt::CaseInsensitive) != 0)
        return {};
    parts.removeFirst();
    // Refusing empty, dot and slash components keeps the result below the config folder:
    // `Software\Org\App` becomes `Org/App.ini`, while `Software\..\App` is refused.
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..") ||
            part.contains(QLatin1Char('/')))
            return {};
    }
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + QLatin1Char('/') + parts.join(QLatin1Char('/')) + QLatin1String(".ini");
}
