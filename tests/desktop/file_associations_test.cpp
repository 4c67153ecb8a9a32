/*
 * Checks how the player becomes the default for its file types: editing the text of a
 * mimeapps.list, choosing the MIME types of an extension, and reading and writing the lists on
 * disk. The disk tests run in a temporary tree named by the XDG variables, which keeps the real
 * user's lists out of play. A lookup prefers a desktop's own list to the common one and falls back
 * to the system's, while associating changes the user's list and leaves the system's alone.
 */
#include "app/desktop/file_associations.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kOurs = QStringLiteral("com.brenlo.BrenloDVD.desktop");

QString Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Makes the folders as needed and replaces an existing file. A failed ASSERT ends only this
// helper, so the calling test goes on.
void Write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A desktop of its own: the user's and the system's folders in a temporary tree.
class XdgTree : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        // The variables hold for the whole process, so each test of this fixture sets them anew to
        // its own tree before it makes a CXdgFileAssociations.
        qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
        qputenv("XDG_DATA_HOME", Path("data").toUtf8());
        qputenv("XDG_CONFIG_DIRS", Path("etc-xdg").toUtf8());
        // The system's folder stays last: the shared MIME database lives there.
        qputenv("XDG_DATA_DIRS", (Path("usr-share") + QStringLiteral(":/usr/share")).toUtf8());
        // Keeps desktop-specific lists out unless a test names a desktop itself.
        qunsetenv("XDG_CURRENT_DESKTOP");
    }
    QString Path(const char* relative) const { return root_.filePath(QString::fromUtf8(relative)); }
    QTemporaryDir root_;
};

}  // namespace

TEST(MimeAppsText, theDefaultGoesFirstAndEveryOtherLineStaysAsItWas) {
    struct Case {
        const char* before;
        const char* after;
    };
    // The player goes first, other entries follow, and an entry for it further back is moved, not
    // repeated. A new key goes after the section's last line, ahead of the blank line before the
    // next section. "[Default Applications" without its bracket is no section, so a proper one is
    // added at the end.
    const Case cases[] = {
        {"",
         "[Default Applications]\nvideo/mpeg="
         "com.brenlo.BrenloDVD.desktop;\n"},
        {"[Default Applications]\nvideo/mpeg=other.desktop;\n",
         "[Default Applications]\nvideo/mpeg=com.brenlo.BrenloDVD.desktop;other.desktop;\n"},
        {"[Default Applications]\nvideo/mpeg=other.desktop;com.brenlo.BrenloDVD.desktop;\n",
         "[Default Applications]\nvideo/mpeg=com.brenlo.BrenloDVD.desktop;other.desktop;\n"},
        // lines the player cannot parse, comments and other sections are kept
        {"# mine\n[Added Associations]\nvideo/mpeg=x.desktop;\nbroken line without equals\n",
         "# mine\n[Added Associations]\nvideo/mpeg=x.desktop;\nbroken line without equals\n\n"
         "[Default Applications]\nvideo/mpeg=com.brenlo.BrenloDVD.desktop;\n"},
        {"[Default Applications]\ntext/plain=editor.desktop\n\n[Removed Associations]\na=b\n",
         "[Default Applications]\ntext/plain=editor.desktop\nvideo/mpeg="
         "com.brenlo.BrenloDVD.desktop;\n\n[Removed Associations]\na=b\n"},
        {"[Default Applications\n=oops\n",
         "[Default Applications\n=oops\n\n[Default Applications]\nvideo/mpeg="
         "com.brenlo.BrenloDVD.desktop;\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            mimeapps::WithDefault(QString::fromUtf8(c.before), QStringLiteral("video/mpeg"), kOurs)
                .toStdString(),
            c.after)
            << c.before;
    // Blanks around the equals sign are dropped, and the last semicolon makes no empty entry.
    EXPECT_EQ(
        mimeapps::DefaultsIn(QStringLiteral("[Default Applications]\nvideo/mpeg = a.desktop;b;\n"),
                             QStringLiteral("video/mpeg")),
        (QStringList{QStringLiteral("a.desktop"), QStringLiteral("b")}));
    // An added association is not a default, so this section gives no result.
    EXPECT_TRUE(mimeapps::DefaultsIn(QStringLiteral("[Added Associations]\nvideo/mpeg=a;\n"),
                                     QStringLiteral("video/mpeg"))
                    .isEmpty());
}

TEST(PlayerMimeTypes, onlyVideoAndAudioTypesAreTakenOver) {
    EXPECT_TRUE(
        PlayerMimeTypesForExtension(QStringLiteral(".mpg")).contains(QStringLiteral("video/mpeg")));
    EXPECT_TRUE(
        PlayerMimeTypesForExtension(QStringLiteral(".mp3")).contains(QStringLiteral("audio/mpeg")));
    // Scripts and unknown extensions never become the player's.
    EXPECT_TRUE(PlayerMimeTypesForExtension(QStringLiteral(".vbs")).isEmpty());
    EXPECT_TRUE(PlayerMimeTypesForExtension(QStringLiteral(".nothing")).isEmpty());
}

TEST_F(XdgTree, associatingMakesThePlayerTheDefaultOverTheSystemsChoice) {
    Write(Path("usr-share/applications/mimeapps.list"),
          "[Default Applications]\nvideo/mpeg=system-player.desktop;\n");
    CXdgFileAssociations associations;
    EXPECT_EQ(associations.DefaultFor(QStringLiteral("video/mpeg")),
              QStringLiteral("system-player.desktop"));
    // The same object is asked before and after the files change, so it must not hold on to an
    // earlier answer.
    EXPECT_FALSE(associations.IsAssociated(QStringLiteral(".mpg")));

    Write(Path("config/mimeapps.list"), "# the user's own\n[Added Associations]\naudio/flac=x;\n");
    ASSERT_TRUE(associations.Associate(PlayerFileExtensions()));
    EXPECT_TRUE(associations.IsAssociated(QStringLiteral(".mpg")));
    EXPECT_TRUE(associations.IsAssociated(QStringLiteral(".mp3")));
    EXPECT_FALSE(associations.IsAssociated(QStringLiteral(".vbs")));
    const QString written = Read(Path("config/mimeapps.list"));
    // What the user had is still there, letter for letter, with the new section behind it.
    EXPECT_TRUE(written.startsWith(
        QStringLiteral("# the user's own\n[Added Associations]\naudio/flac=x;\n")));
    EXPECT_FALSE(written.contains(QStringLiteral("vbscript")));
    // The system's file is never touched.
    EXPECT_EQ(Read(Path("usr-share/applications/mimeapps.list")),
              QStringLiteral("[Default Applications]\nvideo/mpeg=system-player.desktop;\n"));
}

TEST_F(XdgTree, onlyAnInstalledPlayerCanBecomeTheDefault) {
    CXdgFileAssociations associations;
    EXPECT_FALSE(associations.CanAssociate());
    // The player counts as installed once its desktop file is in an applications folder; a bare
    // section header is enough here.
    Write(Path("usr-share/applications/com.brenlo.BrenloDVD.desktop"), "[Desktop Entry]\n");
    EXPECT_TRUE(associations.CanAssociate());
}

TEST_F(XdgTree, aDesktopsOwnListComesBeforeTheCommonOne) {
    // Two desktop names parted by a colon; the second, in lower case, gives gnome-mimeapps.list.
    // No list exists for the first, so it does not decide the result.
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    Write(Path("config/mimeapps.list"), "[Default Applications]\nvideo/mpeg=common.desktop;\n");
    Write(Path("config/gnome-mimeapps.list"),
          "[Default Applications]\nvideo/mpeg=gnome.desktop;\n");
    EXPECT_EQ(CXdgFileAssociations().DefaultFor(QStringLiteral("video/mpeg")),
              QStringLiteral("gnome.desktop"));
}

TEST_F(XdgTree, anUnreadableListIsLeftAloneAndReportedAsNotWritten) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file; the refusal needs an ordinary user";
    const QString list = Path("config/mimeapps.list");
    Write(list, "[Default Applications]\nvideo/mpeg=mine.desktop;\n");
    ASSERT_EQ(chmod(list.toLocal8Bit().constData(), 0), 0);
    CXdgFileAssociations associations;
    EXPECT_FALSE(associations.IsAssociated(QStringLiteral(".mpg")));
    // Writing without having read the list would lose the user's lines, so Associate has to
    // refuse.
    EXPECT_FALSE(associations.Associate(PlayerFileExtensions()));
    // Made readable again, as Read would otherwise return an empty text.
    chmod(list.toLocal8Bit().constData(), 0600);
    EXPECT_EQ(Read(list), QStringLiteral("[Default Applications]\nvideo/mpeg=mine.desktop;\n"));
}

TEST_F(XdgTree, aConfigFolderThatIsAFileGivesAFailureNotACrash) {
    // With a plain file in place of the folder, no list below it can be opened or created.
    Write(Path("config"), "not a folder");
    CXdgFileAssociations associations;
    EXPECT_FALSE(associations.IsAssociated(QStringLiteral(".mpg")));
    EXPECT_FALSE(associations.Associate(PlayerFileExtensions()));
}
