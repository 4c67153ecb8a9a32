// The disc id of the authored volumes: the same disc gives the same id whatever form it
// is opened in or where it lies, other discs other ids, and what is no volume none.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "playback/dvd/dvd_disc_id.h"

namespace {

// The macro is joined to "/" by the compiler, so it has to be defined as a string literal.
std::string Volume(const char* name) {
    return std::string(BMD_DVD_FIXTURES_DIR "/") + name;
}

// Copies the files directly inside `from` and no subfolders, which is enough for a flat VIDEO_TS.
// QFile::copy does not overwrite, so a file already in `to` makes it fail; the copy stops there
// and what was copied before stays.
bool CopyFolder(const QString& from, const QString& to) {
    if (!QDir().mkpath(to))
        return false;
    for (const QString& name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(from + "/" + name, to + "/" + name))
            return false;
    return true;
}

TEST(DvdDiscId, isThirtyTwoHexDigitsAndTheSameForEveryFormOfTheVolume) {
    const std::string id = dvd::DiscIdOfVolume(Volume("main/DISC"));
    // Checked first with an ASSERT: a failed lookup gives "", and two failures would compare equal
    // below.
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(dvd::DiscIdOfVolume(Volume("main/DISC/VIDEO_TS")), id);
    EXPECT_EQ(dvd::DiscIdOfVolume(Volume("main.iso")), id);
}

TEST(DvdDiscId, followsTheDiscNotItsPlace) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The copy keeps the VIDEO_TS level, so that "copy" is a volume root just as "main/DISC" is.
    ASSERT_TRUE(CopyFolder(QString::fromStdString(Volume("main/DISC/VIDEO_TS")),
                           dir.filePath("copy/VIDEO_TS")));
    EXPECT_EQ(dvd::DiscIdOfVolume(dir.filePath("copy").toStdString()),
              dvd::DiscIdOfVolume(Volume("main/DISC")));
}

TEST(DvdDiscId, otherDiscsHaveOtherIds) {
    const std::string main = dvd::DiscIdOfVolume(Volume("main/DISC"));
    const std::string pal = dvd::DiscIdOfVolume(Volume("pal/DISC"));
    const std::string parental = dvd::DiscIdOfVolume(Volume("parental/DISC"));
    ASSERT_FALSE(main.empty());
    // An empty id would also differ from `main`, so the inequalities below mean something only
    // with these checks.
    EXPECT_FALSE(pal.empty());
    EXPECT_FALSE(parental.empty());
    EXPECT_NE(main, pal);
    EXPECT_NE(main, parental);  // the same titles with another information file
}

TEST(DvdDiscId, whatIsNoReadableVolumeHasNoId) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile garbage(dir.filePath("garbage.iso"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // 1 << 20 bytes, one mebibyte of a single repeated value: a file of some size with no file
    // system in it.
    garbage.write(QByteArray(1 << 20, '\x5a'));
    // Closing flushes the data, so the lookup meets the whole file.
    garbage.close();
    // The last path is the temporary folder itself, which exists but holds only the garbage image.
    for (const std::string& path :
         {std::string(), Volume("empty"), Volume("does-not-exist"),
          dir.filePath("garbage.iso").toStdString(), dir.path().toStdString()})
        EXPECT_EQ(dvd::DiscIdOfVolume(path), "") << path;
}

}  // namespace
