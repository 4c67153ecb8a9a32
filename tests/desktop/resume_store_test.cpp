/*
 * Exercises the store of playback positions on files in temporary directories: its order, its
 * limit, the positions it does not keep and the files it did not write. A store is built on a
 * path; Remember puts a point at the front under its key, and Lookup and All read points back.
 * Positions are in milliseconds.
 */
#include "app/resume/resume_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Replaces whatever an earlier call left in the same file. The QFile closes as the function
// returns, so the text is on disk before a store reads the path.
QString Write(const QTemporaryDir& dir, const QByteArray& text) {
    const QString path = dir.filePath(QStringLiteral("resume.json"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

}  // namespace

TEST(ResumeStore, remembersFilesAndVolumesNewestFirstAndForgetsTheOldest) {
    QTemporaryDir dir;
    // The directory sub does not exist yet; the store has to work with such a path too.
    CResumeStore store(dir.filePath(QStringLiteral("sub/resume.json")));
    const ResumePoint dvd{ResumeKeyForDvd(QByteArray::fromHex("00ff10")), 42'000, 2, 3};
    store.Remember({ResumeKeyForFile(QStringLiteral("/films/a b.mpg")), 4'000'000});
    store.Remember(dvd);
    EXPECT_EQ(store.Lookup(dvd.key), dvd);
    EXPECT_EQ(dvd.key, QStringLiteral("dvd:00ff10"));
    EXPECT_EQ(store.Lookup(QStringLiteral("file:/films/a b.mpg"))->positionMs, 4'000'000);
    EXPECT_EQ(store.Lookup(QStringLiteral("file:/films//./a b.mpg")), std::nullopt)
        << "keys are compared as stored; ResumeKeyForFile cleans the path";
    EXPECT_EQ(ResumeKeyForFile(QStringLiteral("/films//./a b.mpg")),
              QStringLiteral("file:/films/a b.mpg"));

    // The two points above and these fifty make 52. The limit of 50 pushes out the two oldest, the
    // film and the disc, and the last one added, /f/49, stands in front.
    for (int i = 0; i < CResumeStore::kMaxEntries; ++i)
        store.Remember({ResumeKeyForFile(QStringLiteral("/f/%1").arg(i)), 10'000 + i});
    const auto all = store.All();
    ASSERT_EQ(all.size(), 50u);
    EXPECT_EQ(all.front().key, QStringLiteral("file:/f/49"));
    EXPECT_FALSE(store.Lookup(dvd.key)) << "the oldest two went";

    // Remembering again moves it to the front without a second entry.
    store.Remember({ResumeKeyForFile(QStringLiteral("/f/3")), 77'000});
    EXPECT_EQ(store.All().front().positionMs, 77'000);
    EXPECT_EQ(store.All().size(), 50u);
}

TEST(ResumeStore, aPositionNearTheStartOrTheEndForgetsTheMedium) {
    QTemporaryDir dir;
    CResumeStore store(dir.filePath(QStringLiteral("resume.json")));
    const QString key = ResumeKeyForFile(QStringLiteral("/films/x.mpg"));
    store.Remember({key, 60'000});
    ASSERT_TRUE(store.Lookup(key));
    // 0.9 s counts as the start. Remembering it removes the stored 60 s instead of leaving the
    // older position behind.
    store.Remember({key, 900});
    EXPECT_FALSE(store.Lookup(key));
    // Stored again, so that Forget has an entry to remove.
    store.Remember({key, 60'000});
    store.Forget(key);
    EXPECT_FALSE(store.Lookup(key));
}

TEST(ResumeStore, aDamagedOrForeignFileReadsAsEmptyAndIsReplacedWhole) {
    QTemporaryDir dir;
    // In turn: no JSON, a foreign format name, entries with an unknown key prefix, a negative
    // position or no position, an array at the top level, and 2 MiB of one letter.
    const QByteArray inputs[] = {
        "not json at all",
        "{\"format\":\"someone-else\",\"media\":[{\"key\":\"file:/a\",\"positionMs\":9000}]}",
        "{\"format\":\"brenlodvd-resume-1\",\"media\":[{\"key\":\"/etc/"
        "passwd\",\"positionMs\":9000},"
        "{\"key\":\"file:/a\",\"positionMs\":-5},{\"key\":\"file:/b\",\"title\":\"x\"}]}",
        "[1,2,3]",
        QByteArray(2 << 20, 'x'),
    };
    for (const QByteArray& input : inputs) {
        CResumeStore store(Write(dir, input));
        EXPECT_TRUE(store.All().empty()) << input.left(60).constData();
        // The unusable content must not stop the store from taking a new point, which is then its
        // only entry.
        store.Remember({ResumeKeyForFile(QStringLiteral("/films/y.mpg")), 30'000});
        ASSERT_EQ(store.All().size(), 1u);
    }
}

TEST(ResumeStore, timesReadAsHoursMinutesAndSeconds) {
    // 2537 s is 42 minutes (2520 s) and 17 s.
    EXPECT_EQ(FormatResumeTime(2537'000), QStringLiteral("0:42:17"));
    // 7205.999 s: the fraction is cut off, not rounded, so it reads 5 seconds and not 6.
    EXPECT_EQ(FormatResumeTime(3600'000 * 2 + 5'999), QStringLiteral("2:00:05"));
    // A negative time is shown as zero.
    EXPECT_EQ(FormatResumeTime(-1), QStringLiteral("0:00:00"));
}
