// Loading jackets: files with their bitmaps in their own folder, the built-in jackets,
// the success test, the failure message and the fall-back to the built-in jacket.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "jacket/jacket_info.h"
#include "tests/jacket/core/bmp_writer.h"
#include "tests/jacket/core/jacket_fixture.h"

namespace {

// Expected text of the failure message, which is one string made of these lines. They are joined
// in a fixed order: buttons, section, text, sliders, non-client, fill. Tests compare the whole
// string, so the order counts.
constexpr char kButtonsLine[] = "[Button Controls] bitmap failed to load\n";
constexpr char kSectionLine[] = "A Required Jacket Info section failed to load\n";
constexpr char kTextLine[] = "[Text Characters] bitmap failed to load\n";
constexpr char kSlidersLine[] = "[Slider Controls] bitmap failed to load\n";
constexpr char kNonClientLine[] = "[Non-Client Areas] bitmap failed to load\n";
constexpr char kFillLine[] = "[Client-Non-Panel Areas] bitmap failed to load\n";

// The record that controls start from before a jacket is read. With this flag set, a control the
// jacket does not mention stays hidden.
JacketControlInfo HiddenDefault() {
    JacketControlInfo r;
    r.flags = _NEVER_SHOW_CONTROL;
    return r;
}

// Runs each test in a current folder that holds bitmaps of the names the built-in jackets
// use, so the built-in jackets load from files when the program has no bitmap resources,
// and checks that loading never changes the current folder.
class JacketLoad : public ::testing::Test {
protected:
    // The old folder is remembered before the change, and the bitmaps are written before any test
    // can load. The sink collects messages for the whole test; nothing clears them between loads,
    // so a later check for an empty list covers the earlier loads too.
    void SetUp() override {
        ASSERT_TRUE(current_.isValid() && jackets_.isValid());
        previous_ = QDir::currentPath();
        jacket_fixture::WriteBuiltInBitmaps(current_.path());
        ASSERT_TRUE(QDir::setCurrent(current_.path()));
        jacket_.SetMessageSink([this](const QString& m) { messages_ << m; });
    }
    void TearDown() override {
        // The canonical path is used because the temporary folder may be reached through a
        // symbolic link, while the current folder is reported with links resolved.
        EXPECT_EQ(QDir::currentPath(), QDir(current_.path()).canonicalPath());
        // The fixture's temporary folders are deleted after this, so the process has to leave them
        // first.
        QDir::setCurrent(previous_);
    }

    // Returns what LoadJacket says it loaded: the path, the resource name when it fell back, or an
    // empty string when neither worked. The default record is a local that lasts for this one
    // call.
    QString Load(const QString& path, const QString& resource = "IDR_ADVANCEDJACKET") {
        const JacketControlInfo hidden = HiddenDefault();
        return jacket_.LoadJacket(&hidden, path, resource);
    }

    // A jacket folder with the fixture jacket and its bitmaps; returns the jacket's path.
    QString WriteFixture(const QStringList& lines, const QByteArray& lineEnd = "\r\n") {
        // This is not the current folder, which holds a Buttons.bmp and a Sliders.bmp of its own.
        // A loader that looked in the wrong place would find an image of another size.
        const QString folder = jackets_.filePath("Jackets");
        QDir().mkpath(folder);
        jacket_fixture::WriteJacketBitmaps(folder);
        const QString path = folder + "/Test Jacket.bji";
        EXPECT_TRUE(jacket_fixture::WriteJacket(path, lines, lineEnd));
        return path;
    }

    QTemporaryDir current_;
    QTemporaryDir jackets_;
    QString previous_;
    CJacketInfo jacket_;
    QStringList messages_;
};

TEST_F(JacketLoad, aJacketFileWithBackslashPathsLoadsItsBitmapsFromItsOwnFolder) {
    const QString path = WriteFixture(jacket_fixture::JacketLines());
    // The caller joins folder and name with "\".
    const QString named = QFileInfo(path).path() + "\\" + QFileInfo(path).fileName();
    // The path comes back exactly as it was given, backslash included, so callers can compare it
    // with what they asked for.
    EXPECT_EQ(Load(named), named);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();

    // 60 by 40 is the fixture's bitmap; the one of the same name in the current folder is 989 by
    // 81.
    EXPECT_EQ(jacket_.GetButtonsBitmap().size(), QSize(60, 40));
    EXPECT_EQ(jacket_.GetBackgroundPanelBitmap().size(), QSize(61, 31));
    // The info section names the same Panel.bmp as the background panel, hence the equal sizes.
    EXPECT_EQ(jacket_.GetInfoControlsBitmap().size(), QSize(61, 31));
    EXPECT_EQ(jacket_.GetSlidersBitmap().size(), QSize(50, 20));
    EXPECT_EQ(jacket_.GetNonClientBitmap().size(), QSize(20, 30));
    EXPECT_EQ(jacket_.GetFillBitmap().size(), QSize(8, 8));
    EXPECT_EQ(jacket_.GetTextCharactersBitmap().size(), QSize(16, 7));
    EXPECT_EQ(jacket_.GetButtonsBitmap().format(), QImage::Format_RGB32);
    // The first pixel is safe to compare because the key colour sits in the bottom right corner.
    EXPECT_EQ(jacket_.GetButtonsBitmap().pixel(0, 0) & 0xFFFFFF, 0x405060u);

    EXPECT_EQ(jacket_.GetControl(1).Name(), "Play");
    EXPECT_EQ(jacket_.GetControl(1).flags, 0x8000u);
    // A record line without a flags column gives 0. It doesn't inherit the hidden flag of the
    // default record, or the control would not appear.
    EXPECT_EQ(jacket_.GetControl(3).flags, 0u);
    // The line for 22 starts with a semicolon, so the default record is still there.
    EXPECT_EQ(jacket_.GetControl(22).flags, _NEVER_SHOW_CONTROL);
    EXPECT_EQ(jacket_.GetControl(0).cx, 60);
    // A slider line has two more pairs: the thumb's size, here 4 by 6, and its place in the
    // bitmap, here 0, 10.
    EXPECT_EQ(jacket_.GetControl(91).thumbCx, 4);
    EXPECT_EQ(jacket_.GetControl(91).thumbY, 10);
    // Non-client lines carry a size and a bitmap position and nothing else, so the application
    // position must come out as 0 and the flags too.
    EXPECT_EQ(jacket_.GetControl(111).appX, 0);
    EXPECT_EQ(jacket_.GetControl(111).flags, 0u);
    EXPECT_EQ(jacket_.GetControl(119).bitmapX, 3);
    const CBitmapFont& font = jacket_.GetBitmapFont();
    EXPECT_EQ(font.glyphs['1'].x, 4);
    // Defined by the line with the escaped bracket. The semicolon line below it in the jacket is a
    // comment, so that glyph stays undefined, which shows as character 0.
    EXPECT_EQ(font.glyphs['['].width, 5);
    EXPECT_EQ(font.glyphs[' '].x, 13);
    EXPECT_EQ(font.glyphs[';'].character, 0);
    EXPECT_EQ(font.glyphs['A'].character, 0);
}

TEST_F(JacketLoad, aJacketFileWithBareLfLinesFallsBackListingEverySection) {
    const QString path = WriteFixture(jacket_fixture::JacketLines(), "\n");
    EXPECT_EQ(Load(path), "IDR_ADVANCEDJACKET");
    // All the failures of one file are gathered in a single message. Without CR LF no section is
    // recognised, so every line of it is present.
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], QString(kButtonsLine) + kSectionLine + kTextLine + kSlidersLine +
                                kNonClientLine + kFillLine);
    // Play is 38 wide in the built-in jacket and 20 in the fixture.
    EXPECT_EQ(jacket_.GetControl(1).cx, 38) << "the built-in jacket's records";
}

// Three ways of having no file: a name that does not exist, an empty path and a folder. Each goes
// to the requested built-in jacket, here the basic one, and none counts as a damaged jacket worth
// a message.
TEST_F(JacketLoad, aJacketFileThatDoesNotOpenFallsBackSilently) {
    EXPECT_EQ(Load(jackets_.filePath("Nothing Here.bji"), "IDR_BASICJACKET"), "IDR_BASICJACKET");
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_EQ(Load(QString(), "IDR_BASICJACKET"), "IDR_BASICJACKET");
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_EQ(Load(jackets_.path(), "IDR_BASICJACKET"), "IDR_BASICJACKET") << "a folder";
    EXPECT_TRUE(messages_.isEmpty());
}

// One way to spoil the fixture, with the message it must lead to. The function may edit the lines,
// the files in the folder, or both.
struct Damage {
    const char* name;
    // Changes the fixture: returns the jacket's lines; may remove bitmaps in folder.
    void (*apply)(QStringList& lines, const QString& folder);
    QString message;
};

void PrintTo(const Damage& c, std::ostream* os) {
    *os << c.name;
}

// Takes the current folder, message list and helpers from JacketLoad and adds the parameter, so
// each case runs with a fresh jacket.
class JacketDamage : public JacketLoad, public ::testing::WithParamInterface<Damage> {};

TEST_P(JacketDamage, reportsWhatFailedAndFallsBackToTheBuiltInJacket) {
    QStringList lines = jacket_fixture::JacketLines();
    const QString folder = jackets_.filePath("Jackets");
    QDir().mkpath(folder);
    jacket_fixture::WriteJacketBitmaps(folder);
    // The damage is done after the bitmaps are written, so there is something to remove, and
    // before the lines are, so that edits reach the file.
    GetParam().apply(lines, folder);
    const QString path = folder + "/Damaged.bji";
    ASSERT_TRUE(jacket_fixture::WriteJacket(path, lines));
    EXPECT_EQ(Load(path), "IDR_ADVANCEDJACKET");
    ASSERT_FALSE(messages_.isEmpty());
    // The last message is compared, because a corrupt bitmap sends one of its own ahead of the
    // summary.
    EXPECT_EQ(messages_.back(), GetParam().message);
    // Nothing of the failed file shows through the built-in jacket.
    EXPECT_EQ(jacket_.GetControl(1).cx, 38);
    EXPECT_EQ(jacket_.GetControl(22).flags, _NEVER_SHOW_CONTROL);
    // Stop is at 41 in the built-in jacket and at 24 in the fixture.
    EXPECT_EQ(jacket_.GetControl(3).appX, 41);
}

// Takes out the heading alone. The bitmap name and records under it stay and now stand behind the
// section above, which must still load.
void RemoveLine(QStringList& lines, const QString& line) {
    lines.removeAll(line);
}

INSTANTIATE_TEST_SUITE_P(
    Jacket, JacketDamage,
    ::testing::Values(
        Damage{"missingButtonsBitmap",
               [](QStringList&, const QString& f) { QFile::remove(f + "/Bitmaps/Buttons.bmp"); },
               kButtonsLine},
        Damage{"missingSlidersBitmap",
               [](QStringList&, const QString& f) { QFile::remove(f + "/Bitmaps/Sliders.bmp"); },
               kSlidersLine},
        Damage{"missingNonClientBitmap",
               [](QStringList&, const QString& f) { QFile::remove(f + "/Bitmaps/NcBitmap.bmp"); },
               kNonClientLine},
        Damage{"missingFillBitmap",
               [](QStringList&, const QString& f) { QFile::remove(f + "/Bitmaps/Weave.bmp"); },
               kFillLine},
        Damage{"missingTextBitmap",
               [](QStringList&, const QString& f) { QFile::remove(f + "/Text.bmp"); }, kTextLine},
        Damage{"missingInfoSection",
               [](QStringList& l, const QString&) { RemoveLine(l, "[Info Controls]"); },
               kSectionLine},
        Damage{"missingPanelSection",
               [](QStringList& l, const QString&) { RemoveLine(l, "[Background Panel]"); },
               kSectionLine},
        Damage{"missingTextSection",
               [](QStringList& l, const QString&) { RemoveLine(l, "[Text Characters]"); },
               kTextLine},
        Damage{"missingFillSection",
               [](QStringList& l, const QString&) { RemoveLine(l, "[Client-Non-Panel Areas]"); },
               kFillLine},
        Damage{"missingButtonSection",
               [](QStringList& l, const QString&) { RemoveLine(l, "[Button Controls]"); },
               QString(kButtonsLine) + kSectionLine},
        // A line too long for the line buffer ends the text: the sections behind it are
        // not found.
        Damage{"overlongLine",
               [](QStringList& l, const QString&) {
                   // The line goes in before the non-client section, so the panel, button, info
                   // and slider sections are already behind the reader. Leaving out the text or
                   // fill section alone gives no section line, as the cases above show; here it
                   // comes from the missing non-client section.
                   l.insert(l.indexOf("[Non-Client Areas]"), QString(300, 'x'));
               },
               QString(kSectionLine) + kTextLine + kNonClientLine + kFillLine},
        Damage{"corruptButtonsBitmap",
               [](QStringList&, const QString& f) {
                   // The signature is right, but 19 bytes end 5 bytes into the info header.
                   bmp_writer::WriteFile(f + "/Bitmaps/Buttons.bmp", "BM and nothing else");
               },
               kButtonsLine},
        Damage{"garbageInsteadOfJacket",
               [](QStringList& l, const QString&) {
                   l.clear();
                   QByteArray junk;
                   // Values 0 to 250 in a fixed order that repeats after 251 bytes: 7, 138, 18 and
                   // so on. Each is 131 further than the last, modulo 251, so CR (13) is followed
                   // by 144 and no CR LF occurs inside the 3000 bytes.
                   for (int i = 0; i < 3000; ++i) junk.append(char((i * 131 + 7) % 251));
                   l << QString::fromLatin1(junk);
               },
               QString(kButtonsLine) + kSectionLine + kTextLine + kSlidersLine + kNonClientLine +
                   kFillLine}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JacketLoad, bitmapNamesMayBeUtf8OrSingleByteText) {
    const QString folder = jackets_.filePath("Jackets");
    QDir().mkpath(folder);
    jacket_fixture::WriteJacketBitmaps(folder);
    // In UTF-8 the sixth code point form of this letter takes two bytes, in Latin-1 the single
    // byte F6, which is not valid UTF-8 in this place.
    const QString umlaut = QString::fromUtf8("Kn\u00f6pfe.bmp");
    ASSERT_TRUE(QFile::rename(folder + "/Bitmaps/Buttons.bmp", folder + "/Bitmaps/" + umlaut));
    // One file on disk, named by two jackets whose bytes differ. Both spellings must lead to it.
    for (const QByteArray& encoded : {umlaut.toUtf8(), umlaut.toLatin1()}) {
        QByteArray text;
        for (const QString& line : jacket_fixture::JacketLines())
            text +=
                (line == "Bitmaps\\Buttons.bmp" ? "Bitmaps\\" + encoded : line.toLatin1()) + "\r\n";
        const QString path = folder + "/Named.bji";
        // Written directly, because WriteJacket turns every line into Latin-1 and would undo the
        // UTF-8 spelling.
        ASSERT_TRUE(bmp_writer::WriteFile(path, text));
        EXPECT_EQ(Load(path), path) << messages_.join("|").toStdString();
        EXPECT_EQ(jacket_.GetButtonsBitmap().size(), QSize(60, 40));
    }
}

TEST_F(JacketLoad, numbersOutOfRangeAreSkippedOrHeldAndTheJacketStillLoads) {
    QStringList lines = jacket_fixture::JacketLines();
    const qsizetype at = lines.indexOf("3\tStop\t20, 10\t20, 0\t24, 2");
    // Each insertion goes in at the same place and pushes the earlier ones down, so the file holds
    // 4, then -7, then the huge id, then Stop.
    lines.insert(at, "99999999999\tHuge\t1, 1\t1, 1\t1, 1");
    lines.insert(at, "-7\tNegative\t1, 1\t1, 1\t1, 1");
    // Negative numbers are kept as they are. 99999999999 does not fit an int and is held at
    // 2147483647. The flags are read as hexadecimal without a 0x prefix, and nine digits come out
    // as 0xFFFFFFFF.
    lines.insert(at, "4\tOdd\t-5, 99999999999\t-1, -2\t3, 4\t1FFFFFFFF");
    const QString path = WriteFixture(lines);
    EXPECT_EQ(Load(path), path);
    const JacketControlInfo& odd = jacket_.GetControl(4);
    EXPECT_EQ(odd.cx, -5);
    EXPECT_EQ(odd.cy, 2147483647);
    EXPECT_EQ(odd.bitmapY, -2);
    EXPECT_EQ(odd.flags, 0xFFFFFFFFu);
    // The whole table is searched because an id cut down to fit could land in any slot, not a
    // known one.
    for (int id = 0; id < kJacketControlCount; ++id) {
        EXPECT_NE(jacket_.GetControl(id).Name(), "Huge");
        EXPECT_NE(jacket_.GetControl(id).Name(), "Negative");
    }
}

TEST_F(JacketLoad, aCorruptBitmapIsReportedOnItsOwnBeforeTheSectionMessage) {
    const QString path = WriteFixture(jacket_fixture::JacketLines());
    // Four bytes with a valid signature. A missing file would give the summary alone; one that
    // opens and can't be decoded adds a message naming it.
    bmp_writer::WriteFile(QFileInfo(path).path() + "/Bitmaps/Sliders.bmp", "BM\x01\x02");
    Load(path);
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_TRUE(messages_[0].contains("Sliders.bmp")) << messages_[0].toStdString();
    EXPECT_EQ(messages_[1], kSlidersLine);
}

// Removing the section is a failure, removing its bitmap is not. Code that draws a loaded jacket
// must therefore expect these two images to be null.
TEST_F(JacketLoad, thePanelAndInfoBitmapsAreNotPartOfTheSuccessTest) {
    const QString path = WriteFixture(jacket_fixture::JacketLines());
    QFile::remove(QFileInfo(path).path() + "/Bitmaps/Panel.bmp");
    EXPECT_EQ(Load(path), path);
    EXPECT_TRUE(jacket_.GetBackgroundPanelBitmap().isNull());
    EXPECT_TRUE(jacket_.GetInfoControlsBitmap().isNull());
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(JacketLoad, whenNeitherTheFileNorTheBuiltInJacketLoadsTheResultIsEmpty) {
    const QString path = WriteFixture(jacket_fixture::JacketLines(), "\n");
    EXPECT_EQ(Load(path, "IDR_NOSUCHJACKET"), "");
    // The one message is about the jacket file. The unknown resource name adds none.
    EXPECT_EQ(messages_.size(), 1);
    // An empty path with an unknown resource leaves nothing to try, so the result is empty again
    // and no buttons bitmap is held.
    EXPECT_EQ(Load(QString(), "IDR_NOSUCHJACKET"), "");
    EXPECT_TRUE(jacket_.GetButtonsBitmap().isNull());
}

// IDR_TESTJACKET is a jacket text resource of the tests whose bitmaps are no resources.
TEST_F(JacketLoad, aBuiltInJacketTakesBitmapsThatAreNoResourcesFromTheCurrentFolder) {
    // The names are relative and so land in the current folder that SetUp chose, which is where a
    // built-in jacket looks after the resources.
    for (const char* name : {"TestPanel.bmp", "TestWeave.bmp", "TestButtons.bmp", "TestNc.bmp",
                             "TestText.bmp", "TestSliders.bmp"})
        bmp_writer::WriteFile(name, jacket_fixture::SolidBitmap(30, 20, 0x102030));
    EXPECT_EQ(Load(QString(), "IDR_TESTJACKET"), "IDR_TESTJACKET");
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();
    // Only the part after the last backslash counts for a built-in jacket.
    EXPECT_EQ(jacket_.GetBackgroundPanelBitmap().size(), QSize(30, 20));
    EXPECT_EQ(jacket_.GetNonClientBitmap().size(), QSize(30, 20));
    EXPECT_EQ(jacket_.GetControl(91).thumbY, 10);

    QFile::remove("TestButtons.bmp");
    // There is nothing to fall back to behind a built-in jacket, so one missing bitmap makes the
    // load fail.
    EXPECT_EQ(Load(QString(), "IDR_TESTJACKET"), "");
    // Comparing the whole list also shows that the successful load before added nothing.
    EXPECT_EQ(messages_, QStringList{kButtonsLine});
    // The image from the first load must be gone, or a failed load would leave old artwork behind.
    EXPECT_TRUE(jacket_.GetButtonsBitmap().isNull());
}

TEST_F(JacketLoad, reloadingReplacesEverythingAndTheDefaultRecordIsOptional) {
    const QString path = WriteFixture(jacket_fixture::JacketLines());
    ASSERT_EQ(Load(path), path);
    // The fixture has no record 23, so this is the default; the basic jacket loaded next does
    // define it.
    ASSERT_EQ(jacket_.GetControl(23).cx, 0);
    // Without a default record the table keeps what the last load left.
    EXPECT_EQ(jacket_.LoadJacket(nullptr, QString(), "IDR_BASICJACKET"), "IDR_BASICJACKET");
    // Each of these differs between the jackets: the fixture has Time, a slider of 40 and buttons
    // 60 wide.
    EXPECT_EQ(jacket_.GetControl(61).Name(), "Timer");
    EXPECT_EQ(jacket_.GetControl(91).cx, 258);
    EXPECT_EQ(jacket_.GetButtonsBitmap().width(), 989);
}

TEST_F(JacketLoad, setControlAndGetControlAreDirectTableAccess) {
    JacketControlInfo r = HiddenDefault();
    r.cx = 12;
    jacket_.SetControl(40, r);
    EXPECT_EQ(jacket_.GetControl(40).cx, 12);
    // 131 and -1 lie outside the table. The records set there are dropped, and reading them is
    // still allowed: 131 gives a width of 0, not the 12 just passed, and -1 gives the hidden flag.
    jacket_.SetControl(131, r);
    jacket_.SetControl(-1, r);
    EXPECT_EQ(jacket_.GetControl(131).cx, 0);
    EXPECT_EQ(jacket_.GetControl(-1).flags, _NEVER_SHOW_CONTROL);
}

// The records of the built-in jackets, as the jacket format's tables give them.
struct Record {
    // An expected control, in the order of a jacket line: size, position in the bitmap, position
    // in the application, flags. An empty name stands for an id the jacket leaves undefined.
    int id;
    const char* name;
    int cx, cy, bitmapX, bitmapY, appX, appY;
    unsigned flags;
};

// The rows without a name matter as much as the others: 22 and 27 are commented out in the jacket,
// 74 and 123 follow the last info and non-client records. All four must still be the hidden
// default. Info controls have equal bitmap and application positions, since their background is
// cut from the panel at the place where they are shown.
const Record kAdvancedRecords[] = {
    {0, "Panel_Size", 517, 87, 0, 0, 0, 0, 0},
    {1, "Play", 38, 20, 0, 0, 2, 2, 0x8000},
    {2, "Pause", 38, 20, 38, 0, 2, 2, 0x8000},
    {3, "Stop", 38, 20, 76, 0, 41, 2, 0},
    {4, "SeekBack", 38, 20, 114, 0, 2, 23, 0x8000},
    {5, "SeekForward", 38, 20, 152, 0, 41, 23, 0x8000},
    {6, "SlowForward", 38, 20, 190, 0, 2, 23, 0x8000},
    {7, "FastForward", 38, 20, 228, 0, 41, 23, 0x8000},
    {8, "Rewind", 38, 20, 266, 0, 2, 23, 0x8000},
    {9, "Previous", 38, 20, 304, 0, 2, 44, 0x8000},
    {10, "Next", 38, 20, 342, 0, 41, 44, 0x8000},
    {11, "DVDUp", 38, 20, 380, 0, 128, 2, 0x40},
    {12, "DVDDown", 38, 20, 418, 0, 128, 44, 0x40},
    {13, "DVDLeft", 38, 20, 456, 0, 89, 23, 0x40},
    {14, "DVDRight", 38, 20, 494, 0, 167, 23, 0x40},
    {15, "DVDSelect", 38, 20, 532, 0, 128, 23, 0x40},
    {16, "DVDRootMenu", 38, 20, 570, 0, 89, 44, 0x40},
    {17, "DVDResume", 38, 20, 608, 0, 167, 44, 0x40},
    {18, "DVDAudioTrack", 38, 20, 646, 0, 89, 2, 0x40},
    {19, "DVDSubtitleTrack", 38, 20, 684, 0, 167, 2, 0x40},
    {20, "ViewMode", 38, 20, 798, 0, 216, 44, 0},
    {21, "Properties", 38, 20, 722, 0, 216, 23, 0},
    {22, "", 0, 0, 0, 0, 0, 0, _NEVER_SHOW_CONTROL},
    {23, "Volume", 38, 20, 912, 0, 255, 44, 0x1},
    {24, "Menu", 38, 20, 874, 0, 2, 65, 0},
    {25, "Toggle_Jacket", 38, 20, 836, 0, 255, 44, 0},
    {26, "Eject", 38, 20, 950, 0, 255, 23, 0},
    {27, "", 0, 0, 0, 0, 0, 0, _NEVER_SHOW_CONTROL},
    {61, "Time", 69, 14, 307, 7, 307, 7, 0x4000},
    {62, "Playback_State", 9, 10, 297, 9, 297, 9, 0x6002},
    {63, "DVD_Audio_Track", 125, 14, 325, 24, 325, 24, 0x4048},
    {64, "DVD_Subtitle_Track", 125, 14, 325, 40, 325, 40, 0x4048},
    {65, "Subtitles_On", 20, 14, 301, 37, 301, 37, 0x6042},
    {66, "DVD_Title", 75, 14, 301, 54, 301, 54, 0x6040},
    {67, "DVD_Chapter", 101, 14, 302, 70, 302, 70, 0x6040},
    {68, "DVD_Angle", 75, 14, 413, 56, 413, 56, 0x6040},
    {69, "Scan_Rate", 34, 14, 478, 31, 478, 31, 0},
    {70, "Parental_Level", 80, 14, 413, 70, 413, 70, 0x6040},
    {71, "Time_Field_Desc.", 95, 14, 379, 7, 379, 7, 0x4000},
    {72, "Closed_Captions", 15, 14, 494, 6, 494, 6, 0x6042},
    {73, "Audio_On", 20, 14, 301, 24, 301, 24, 0x6042},
    {74, "", 0, 0, 0, 0, 0, 0, _NEVER_SHOW_CONTROL},
    {111, "Left_Edge", 3, 50, 0, 6, 0, 0, 0},
    {112, "Right_Edge", 3, 50, 3, 6, 0, 0, 0},
    {113, "Top_Edge", 50, 3, 0, 0, 0, 0, 0},
    {114, "Bottom_Edge", 50, 3, 0, 3, 0, 0, 0},
    {115, "Top_Left", 3, 3, 6, 6, 0, 0, 0},
    {116, "Top_Right", 3, 3, 9, 6, 0, 0, 0},
    {117, "Bottom_Left", 3, 3, 6, 9, 0, 0, 0},
    {118, "Bottom_Right", 3, 3, 9, 9, 0, 0, 0},
    {119, "Close", 16, 14, 60, 6, 0, 0, 0},
    {120, "Minimize", 16, 14, 12, 6, 0, 0, 0},
    {121, "Maximize", 16, 14, 44, 6, 0, 0, 0},
    {122, "Restore", 16, 14, 28, 6, 0, 0, 0},
    {123, "", 0, 0, 0, 0, 0, 0, _NEVER_SHOW_CONTROL},
};

// A slider record adds the thumb's size and its position in the bitmap. There is no flags field
// because ExpectSlider requires 0.
struct Slider {
    int id;
    const char* name;
    int cx, cy, bitmapX, bitmapY, appX, appY, thumbCx, thumbCy, thumbX, thumbY;
};

// Balance and Volume share one thumb image at 83, 62.
const Slider kAdvancedSliders[] = {
    {91, "Position", 258, 18, 3, 0, 40, 67, 11, 18, 83, 41},
    {92, "Balance", 79, 8, 1, 40, 216, 4, 8, 8, 83, 62},
    {93, "Volume", 79, 8, 1, 56, 216, 12, 8, 8, 83, 62},
};

void ExpectRecord(const CJacketInfo& jacket, const Record& e) {
    const JacketControlInfo& r = jacket.GetControl(e.id);
    EXPECT_EQ(r.Name(), e.name) << e.id;
    // Comparing the numbers as a list makes one failure print all of them, so a shifted column is
    // easy to recognise.
    EXPECT_EQ(std::vector<int>({r.cx, r.cy, r.bitmapX, r.bitmapY, r.appX, r.appY}),
              std::vector<int>({e.cx, e.cy, e.bitmapX, e.bitmapY, e.appX, e.appY}))
        << e.id << " " << e.name;
    EXPECT_EQ(r.flags, e.flags) << e.id << " " << e.name;
}

void ExpectSlider(const CJacketInfo& jacket, const Slider& e) {
    const JacketControlInfo& r = jacket.GetControl(e.id);
    EXPECT_EQ(r.Name(), e.name);
    EXPECT_EQ(std::vector<int>({r.cx, r.cy, r.bitmapX, r.bitmapY, r.appX, r.appY, r.thumbCx,
                                r.thumbCy, r.thumbX, r.thumbY}),
              std::vector<int>({e.cx, e.cy, e.bitmapX, e.bitmapY, e.appX, e.appY, e.thumbCx,
                                e.thumbCy, e.thumbX, e.thumbY}))
        << e.id;
    EXPECT_EQ(r.flags, 0u);
}

TEST_F(JacketLoad, theAdvancedBuiltInJacketHasItsRecords) {
    ASSERT_EQ(Load(QString(), "IDR_ADVANCEDJACKET"), "IDR_ADVANCEDJACKET")
        << messages_.join("|").toStdString();
    for (const Record& r : kAdvancedRecords) ExpectRecord(jacket_, r);
    for (const Slider& s : kAdvancedSliders) ExpectSlider(jacket_, s);
    EXPECT_EQ(jacket_.GetBitmapName(CJacketInfo::kButtons), "Buttons.bmp");
    EXPECT_EQ(jacket_.GetBitmapName(CJacketInfo::kBackgroundPanel), "Panel-Advanced.bmp");
    EXPECT_EQ(jacket_.GetBitmapName(CJacketInfo::kInfoControls), "Panel-Advanced.bmp");
    // The name is kept as the jacket writes it, folders included. These two are written with a
    // path, so just the end is checked.
    EXPECT_TRUE(
        jacket_.GetBitmapName(CJacketInfo::kTextCharacters).endsWith("\\TextCharacters.bmp"));
    EXPECT_TRUE(
        jacket_.GetBitmapName(CJacketInfo::kClientNonPanelFill).endsWith("\\WeavePattern.bmp"));
    // The glyphs: all escaped, so every icon and the blank are defined.
    const auto& glyphs = jacket_.GetBitmapFont().glyphs;
    for (char c : QByteArray("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ:./;[]{}+_!-=~` "))
        EXPECT_EQ(glyphs[c].character, c) << c;
    // The font has capitals and no small letters, so small letters must stay undefined.
    EXPECT_EQ(glyphs['a'].character, 0);
    EXPECT_GT(glyphs[' '].width, 0);
}

TEST_F(JacketLoad, theBasicBuiltInJacketHasItsRecordsAndQuirks) {
    ASSERT_EQ(Load(QString(), "IDR_BASICJACKET"), "IDR_BASICJACKET")
        << messages_.join("|").toStdString();
    // Each record is taken as a copy, since the loop changes those in which the basic jacket
    // differs and then checks them like the rest.
    for (Record r : kAdvancedRecords) {
        if (r.id >= 61 && r.id <= 73)
            continue;
        if (r.id == 0)  // no panel record line: the default, with flags 0
            r = {0, "", 0, 0, 0, 0, 0, 0, 0};
        if (r.id == 23)
            r = {23, "Volume", 38, 20, 912, 0, 255, 23, 0};
        if (r.id == 26)
            r = {26, "", 0, 0, 0, 0, 0, 0, _NEVER_SHOW_CONTROL};
        ExpectRecord(jacket_, r);
    }
    // The one info control of the basic jacket. The ids 62 to 73, skipped above, must all be
    // hidden.
    ExpectRecord(jacket_, {61, "Timer", 79, 14, 224, 6, 224, 6, 0x4000});
    for (int id = 62; id <= 73; ++id)
        ExpectRecord(jacket_, {id, "", 0, 0, 0, 0, 0, 0, _NEVER_SHOW_CONTROL});
    ExpectSlider(jacket_, kAdvancedSliders[0]);
    // The position slider is the same in both jackets; balance and volume have no slider here.
    for (int id : {92, 93}) ExpectRecord(jacket_, {id, "", 0, 0, 0, 0, 0, 0, _NEVER_SHOW_CONTROL});
    EXPECT_EQ(jacket_.GetBitmapName(CJacketInfo::kBackgroundPanel), "Panel-Basic.bmp");
    // ";" and "[_play" are unescaped: ";" is a comment and "[" ends the glyphs.
    const auto& glyphs = jacket_.GetBitmapFont().glyphs;
    for (char c : QByteArray("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ:./"))
        EXPECT_EQ(glyphs[c].character, c) << c;
    // The blank is missing as well: its line is the last of the text and so comes after the
    // bracket that ends the glyphs.
    for (char c : QByteArray(";[]{}+_!-=~` ")) EXPECT_EQ(glyphs[c].character, 0) << c;
}

// The built-in jackets in a current folder without any bitmap: everything comes from the
// program's resources, and the artwork fits the records.
TEST(BuiltInJackets, loadFromTheProgramsResourcesAndTheirBitmapsFitTheRecords) {
    // An empty current folder rules out the file fallback, so an image found here can have come
    // from the resources alone.
    QTemporaryDir empty;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(empty.path()));
    for (const char* name : {"IDR_ADVANCEDJACKET", "IDR_BASICJACKET"}) {
        SCOPED_TRACE(name);
        // A new object for each jacket, so the second can't pass on what the first one loaded.
        CJacketInfo jacket;
        QStringList messages;
        jacket.SetMessageSink([&](const QString& m) { messages << m; });
        const JacketControlInfo hidden = HiddenDefault();
        ASSERT_EQ(jacket.LoadJacket(&hidden, QString(), name), name)
            << messages.join("|").toStdString();
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(jacket.GetButtonsBitmap().size(), QSize(989, 81));
        EXPECT_EQ(jacket.GetFillBitmap().size(), QSize(96, 96));
        const bool basic = QByteArray(name) == "IDR_BASICJACKET";
        EXPECT_EQ(jacket.GetBackgroundPanelBitmap().size(),
                  basic ? QSize(296, 88) : QSize(518, 88));
        EXPECT_EQ(jacket.GetInfoControlsBitmap().size(), jacket.GetBackgroundPanelBitmap().size());
        // The right and bottom edges may touch the border of the image: a strip at 950 that is 38
        // wide ends at 988 and fits into 989.
        const auto within = [](const QImage& image, int x, int y, int w, int h) {
            return x >= 0 && y >= 0 && x + w <= image.width() && y + h <= image.height();
        };
        for (int id = 1; id <= 60; ++id) {
            const JacketControlInfo& r = jacket.GetControl(id);
            // Hidden controls are skipped; their records are all zero and describe no artwork.
            if (r.flags & _NEVER_SHOW_CONTROL)
                continue;
            // A button's states lie below one another, four in all, so 20 rows in the record need
            // 80 in the bitmap.
            EXPECT_TRUE(within(jacket.GetButtonsBitmap(), r.bitmapX, r.bitmapY, r.cx, 4 * r.cy))
                << id;
        }
        // Info controls cut their backgrounds from the panel. The basic jacket's Timer
        // (79 wide at 224) reaches 8 pixels past its 295-pixel panel, as its record says.
        for (int id = 61; id <= 90; ++id) {
            const JacketControlInfo& r = jacket.GetControl(id);
            if (r.flags & _NEVER_SHOW_CONTROL)
                continue;
            // 224 + 79 = 303 and the bitmap is 296 wide. Taking off the 8 pixels gives 295, which
            // fits; every other info control is checked at full width.
            const int width = basic && id == 61 ? r.cx - 8 : r.cx;
            EXPECT_TRUE(
                within(jacket.GetBackgroundPanelBitmap(), r.bitmapX, r.bitmapY, width, r.cy))
                << id;
        }
        for (int id = 91; id <= 110; ++id) {
            const JacketControlInfo& r = jacket.GetControl(id);
            if (r.flags & _NEVER_SHOW_CONTROL)
                continue;
            // The track and the thumb are cut from the same bitmap and must both lie inside it.
            EXPECT_TRUE(within(jacket.GetSlidersBitmap(), r.bitmapX, r.bitmapY, r.cx, r.cy)) << id;
            EXPECT_TRUE(within(jacket.GetSlidersBitmap(), r.thumbX, r.thumbY, r.thumbCx, r.thumbCy))
                << id;
        }
        for (int id = 111; id <= 122; ++id) {
            const JacketControlInfo& r = jacket.GetControl(id);
            // The caption buttons hold four state images stacked.
            const int states = id >= 119 ? 4 : 1;
            EXPECT_TRUE(
                within(jacket.GetNonClientBitmap(), r.bitmapX, r.bitmapY, r.cx, states * r.cy))
                << id;
        }
        const CBitmapFont& font = jacket.GetBitmapFont();
        // Character 0 marks an undefined glyph, so the search starts at 1 and passes over entries
        // that hold no character.
        for (int c = 1; c < 128; ++c) {
            const GlyphInfo& g = font.glyphs[c];
            if (g.character) {
                EXPECT_TRUE(within(jacket.GetTextCharactersBitmap(), g.x, g.y, g.width, g.height))
                    << char(c);
            }
        }
    }
    QDir::setCurrent(previous);
}

TEST(BuiltInJacketTexts, everyLineEndsInCrLfAndFitsTheLineBuffer) {
    for (const char* name : {":/jackets/IDR_ADVANCEDJACKET", ":/jackets/IDR_BASICJACKET"}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray data = f.readAll();
        ASSERT_TRUE(data.endsWith("\r\n")) << name;
        // Equal counts mean that each LF has a CR in front of it. A jacket with bare LF lines
        // would not load at all.
        EXPECT_EQ(data.count("\n"), data.count("\r\n")) << name;
        // Splitting takes the LF off and leaves the CR, so adding 1 gives the full stored length.
        // A line may thus have 258 characters before its CR LF.
        for (const QByteArray& line : data.split('\n')) EXPECT_LE(line.size() + 1, 260) << name;
        // Help and Capture are commented out in both.
        EXPECT_TRUE(data.contains("\r\n;22\tHelp")) << name;
        EXPECT_TRUE(data.contains("\r\n;27\tCapture")) << name;
        // The last line defines the blank glyph.
        const QList<QByteArray> lines = data.split('\n');
        // The text ends in a line end, so the last piece of the split is empty and the last real
        // line is the one before it.
        EXPECT_TRUE(lines[lines.size() - 2].startsWith(" _space")) << name;
    }
}

}  // namespace
