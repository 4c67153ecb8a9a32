#pragma once
// The player as the desktop's default for its file types. The desktop keeps the
// defaults in mimeapps.list files (XDG MIME applications): the user's own in
// $XDG_CONFIG_HOME, then the desktop's and the system's. The player's desktop entry id
// stands where a registry class name would.

#include <QString>
#include <QStringList>

class IFileAssociations {
public:
    virtual ~IFileAssociations() = default;
    // True when the desktop knows the player's entry (it was installed), so that it can
    // become a default at all. A player run from its build folder cannot.
    virtual bool CanAssociate() = 0;
    // True when the desktop opens files with this extension (".mpg") with the player.
    virtual bool IsAssociated(const QString& extension) = 0;
    // Makes the player the default for every extension's type. False when the user's
    // mimeapps.list could not be written.
    virtual bool Associate(const QStringList& extensions) = 0;
};

// The extensions the player offers to take over, in the order it offers them.
QStringList PlayerFileExtensions();

// The MIME types of an extension that the player may become the default for: none for an
// extension no MPEG type claims (the shared MIME database's ".vbs" is VBScript, ".mpv"
// has no type of its own), so no other kind of file is ever taken over.
QStringList PlayerMimeTypesForExtension(const QString& extension);

// The XDG implementation over the user's and the system's mimeapps.list files.
class CXdgFileAssociations : public IFileAssociations {
public:
    explicit CXdgFileAssociations(
        QString desktopId = QStringLiteral("com.brenlo.BrenloDVD.desktop"));
    bool CanAssociate() override;
    bool IsAssociated(const QString& extension) override;
    bool Associate(const QStringList& extensions) override;

    // The default desktop id for a type as the XDG rules find it, "" when none is set.
    QString DefaultFor(const QString& mimeType) const;
    // The mimeapps.list files in the order they are consulted.
    static QStringList MimeAppsFiles();

private:
    QString desktopId_;
};

// Pure edits of a mimeapps.list text, so that every line the player does not own stays
// as it was (comments, other sections, lines it cannot parse).
namespace mimeapps {
// The desktop ids of "type=a.desktop;b.desktop;" in [Default Applications], or empty.
QStringList DefaultsIn(const QString& text, const QString& mimeType);
// The text with `desktopId` first in the type's default list; a missing section or
// key is added.
QString WithDefault(const QString& text, const QString& mimeType, const QString& desktopId);
}  // namespace mimeapps
