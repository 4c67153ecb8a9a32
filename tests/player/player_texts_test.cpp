/*
 * Checks the helpers that compose the time display, sort dropped text and addresses into accepted
 * and refused names, and rewrite media names. The functions are called directly, without a panel,
 * and tables pair each input with its expected result. Dropped names and stream addresses meet in
 * the same question, which schemes the player takes: a name goes through the scheme mapping before
 * it is tested as a stream address.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QMimeData>
#include <QUrl>

#include "player/open_media_helpers.h"
#include "player/time_text.h"

namespace {

TEST(TimeTexts, eachModeComposesItsTextAndDescription) {
    struct Case {
        int mode;
        int64_t position, duration;
        QTime now;
        const char* text;
        const char* description;  // null: the description stays
    };
    // Milliseconds are cut off, not rounded: 3723999 is 1 h, 2 min, 3 s and 999 ms and shows
    // 01:02:03. Remaining is duration less position, so 10999 - 1500 = 9499 shows 9 seconds, and a
    // position past the end shows zero. An unknown position of -1 shows zero as well. The clock
    // counts 12 hours, so hour 0 is 12 AM and 13 is 01 PM, and its text ends in a space.
    const Case cases[] = {
        {TIME_MODE_ELAPSED, 3723999, 7200000, {}, "01:02:03", "ELAPSED"},
        {TIME_MODE_ELAPSED, -1, -1, {}, "00:00:00", "ELAPSED"},
        {TIME_MODE_REMAINING, 1500, 10999, {}, "00:00:09", "REMAINING"},
        {TIME_MODE_REMAINING, 0, 0, {}, "00:00:00", "REMAINING"},
        {TIME_MODE_REMAINING, 5000, 1000, {}, "00:00:00", "REMAINING"},
        {TIME_MODE_CLOCK, 0, 0, QTime(0, 30, 5), "12:30:05 ", "AM"},
        {TIME_MODE_CLOCK, 0, 0, QTime(13, 5, 0), "01:05:00 ", "PM"},
        {TIME_MODE_CLOCK, 0, 0, QTime(12, 0, 0), "12:00:00 ", "PM"},
        {TIME_MODE_CLOCK, 0, 0, QTime(11, 59, 59), "11:59:59 ", "AM"},
        {23, 1000, 2000, {}, "", nullptr},
    };
    for (const Case& c : cases) {
        const TimeTexts texts = ComposeTimeTexts(c.mode, c.position, c.duration, c.now);
        EXPECT_EQ(texts.text, QString::fromLatin1(c.text)) << c.mode;
        // A null QString differs from an empty one: null tells the caller to leave the description
        // as it is, which is what the unknown mode 23 expects.
        if (c.description)
            EXPECT_EQ(texts.description, QString::fromLatin1(c.description)) << c.mode;
        else
            EXPECT_TRUE(texts.description.isNull());
    }
}

TEST(TimeTexts, threeClicksFromElapsedGoThroughClockAndRemainingBack) {
    EXPECT_EQ(NextTimeMode(TIME_MODE_ELAPSED), TIME_MODE_CLOCK);
    EXPECT_EQ(NextTimeMode(TIME_MODE_CLOCK), TIME_MODE_REMAINING);
    EXPECT_EQ(NextTimeMode(TIME_MODE_REMAINING), TIME_MODE_ELAPSED);
    // An unknown mode moves on as elapsed does, so a bad stored value returns to the cycle with
    // one click.
    EXPECT_EQ(NextTimeMode(7), TIME_MODE_CLOCK);
}

TEST(DroppedNames, filesBecomePathsStreamsStayAndOtherSchemesAreRefused) {
    struct Case {
        const char* text;
        QStringList names;
        QStringList rejected;
    };
    // A file address loses its scheme and its %20 becomes a space, while a path without a scheme
    // passes unchanged. Blank text gives neither a name nor a refusal, so there is nothing to
    // report.
    const Case cases[] = {
        {"file:///films/a%20b.mpg", {QStringLiteral("/films/a b.mpg")}, {}},
        {"/films/plain.mpg", {QStringLiteral("/films/plain.mpg")}, {}},
        {"http://example.org/live.ts", {QStringLiteral("http://example.org/live.ts")}, {}},
        {"udp://239.255.42.42:5004", {QStringLiteral("udp://239.255.42.42:5004")}, {}},
        {"gopher://example.org/x", {}, {QStringLiteral("gopher://example.org/x")}},
        {"   ", {}, {}},
    };
    for (const Case& c : cases) {
        const DroppedNames dropped = NamesFromText(QString::fromUtf8(c.text));
        EXPECT_EQ(dropped.names, c.names) << c.text;
        EXPECT_EQ(dropped.rejected, c.rejected) << c.text;
    }
}

TEST(DroppedNames, aUriListKeepsItsOrder) {
    QMimeData data;
    // The refused address stands between accepted ones, to show that taking it out does not
    // disturb the order of the rest.
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/a.mpg")), QUrl(QStringLiteral("http://h/s")),
                  QUrl(QStringLiteral("smb://h/x")),
                  QUrl::fromLocalFile(QStringLiteral("/c.mpg"))});
    const DroppedNames dropped = NamesFromMimeData(&data);
    EXPECT_EQ(dropped.names, (QStringList{QStringLiteral("/a.mpg"), QStringLiteral("http://h/s"),
                                          QStringLiteral("/c.mpg")}));
    EXPECT_EQ(dropped.rejected, QStringList{QStringLiteral("smb://h/x")});
    // Null data is allowed and gives an empty list, just as data without addresses does.
    EXPECT_TRUE(NamesFromMimeData(nullptr).names.isEmpty());
    QMimeData empty;
    EXPECT_TRUE(NamesFromMimeData(&empty).names.isEmpty());
}

TEST(MediaNames, aRelativeNameBecomesAbsoluteAndAddressesStay) {
    // A relative name is resolved against the folder that is current at the time of the call.
    EXPECT_EQ(AbsoluteMediaName(QStringLiteral("x.mpg")),
              QDir::current().absoluteFilePath("x.mpg"));
    EXPECT_EQ(AbsoluteMediaName(QStringLiteral("/a/x.mpg")), QStringLiteral("/a/x.mpg"));
    EXPECT_EQ(AbsoluteMediaName(QStringLiteral("http://h/s")), QStringLiteral("http://h/s"));
    // Only the scheme changes; address and port are kept.
    EXPECT_EQ(MapStreamScheme(QStringLiteral("rivulet://239.1.2.3:5000")),
              QStringLiteral("udp://239.1.2.3:5000"));
    EXPECT_EQ(MapStreamScheme(QStringLiteral("http://h/s")), QStringLiteral("http://h/s"));
    // The letter case of the scheme does not matter. The rivulet scheme is not a stream address
    // until MapStreamScheme has turned it into udp, so the mapping has to come first.
    EXPECT_TRUE(IsStreamAddress(QStringLiteral("UDP://239.1.2.3:5000")));
    EXPECT_FALSE(IsStreamAddress(QStringLiteral("rivulet://239.1.2.3:5000")));
    EXPECT_FALSE(IsStreamAddress(QStringLiteral("/films/a.mpg")));
}

}  // namespace
