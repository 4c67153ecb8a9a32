// The jacket text rules: the CR LF line reader, sections, control lines and glyph lines.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include "jacket/jacket_text.h"

namespace {

using jacket_text::LineReader;

// Drains the reader until it reports no further line, which can be the end of the text or a line
// it refuses to read. Each line is copied into its own QByteArray, so the returned list does not
// depend on the reader after it goes out of scope.
QList<QByteArray> AllLines(const QByteArray& data) {
    LineReader reader(data);
    QList<QByteArray> lines;
    while (const auto line = reader.Next()) lines.append(line->toByteArray());
    return lines;
}

// One text and the exact lines it must yield. The name becomes the last part of the generated
// test's name, so it must be unique within its suite and hold only letters, digits and
// underscores.
struct LineCase {
    const char* name;
    QByteArray data;
    QList<QByteArray> lines;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would describe the case by a dump of its bytes instead of its name.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class LineReaderCases : public ::testing::TestWithParam<LineCase> {};

// Comparing whole lists checks the count as well, so a surplus line at the end fails just as a
// wrong or absent one does.
TEST_P(LineReaderCases, yieldsTheExpectedLines) {
    EXPECT_EQ(AllLines(GetParam().data), GetParam().lines);
}

// A line may take 260 bytes with its CR LF: 258 characters plus 2 still fit, while 259 plus 2 make
// 261. An overlong line is not skipped but ends the reading, so the "z" after it never appears.
// The NUL case passes its length of 10 explicitly, because QByteArray would otherwise stop at the
// NUL and the text behind it would not reach the reader.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineReaderCases,
    ::testing::Values(
        LineCase{"crLf", "a\r\nbb\r\n\r\nccc\r\n", {"a", "bb", "", "ccc"}},
        LineCase{"bareLfYieldsNothing", "a\nbb\nccc\n", {}},
        LineCase{"lastLineWithoutCrLfIsNotRead", "a\r\nb", {"a"}},
        LineCase{"crAloneDoesNotEndALine", "a\rb\r\nc\r\n", {"a\rb", "c"}},
        LineCase{"lfInsideALineStays", "a\nb\r\n", {"a\nb"}}, LineCase{"empty", "", {}},
        LineCase{"longestLine", QByteArray(258, 'x') + "\r\nz\r\n", {QByteArray(258, 'x'), "z"}},
        // CR inside the 260 bytes, LF beyond: no further line.
        LineCase{"lineOf259", QByteArray(259, 'x') + "\r\nz\r\n", {}},
        LineCase{"overlongLineEndsTheText", "a\r\n" + QByteArray(400, 'x') + "\r\nz\r\n", {"a"}},
        LineCase{"nulEndsTheLineText", QByteArray("ab\0cd\r\nz\r\n", 10), {"ab", "z"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The header is matched anywhere in a line, so the comment opens the section and the line after it
// supplies the bitmap name. The records then come from what follows the comment, not from the real
// section.
TEST(JacketSections, theFirstLineContainingTheHeaderCountsEvenInAComment) {
    const QByteArray data =
        "; see [Button Controls] below\r\nfake.bmp\r\n1 A 1, 1 1, 1 1, 1\r\n"
        "[Button Controls]\r\nreal.bmp\r\n2 B 2, 2 2, 2 2, 2\r\n";
    LineReader reader(data);
    ASSERT_TRUE(jacket_text::FindSection(reader, "[Button Controls]"));
    EXPECT_EQ(jacket_text::ReadBitmapName(reader, true), "fake.bmp");
    // Value-initialised, so an empty name later on means that no line was stored for that id.
    std::array<JacketControlInfo, kJacketControlCount> records{};
    jacket_text::ReadControlLines(reader, 1, 60, false, records);
    // Reading stops at the real header, a line beginning with "[".
    EXPECT_EQ(records[1].Name(), "A");
    EXPECT_EQ(records[2].Name(), "");
}

// The sections are asked for in the opposite order to the text, which works only if a search does
// not continue from the reader's current position.
TEST(JacketSections, sectionsMayStandInAnyOrderAndEachSearchStartsAtTheTop) {
    const QByteArray data = "[Slider Controls]\r\ns.bmp\r\n[Button Controls]\r\nb.bmp\r\n";
    LineReader reader(data);
    ASSERT_TRUE(jacket_text::FindSection(reader, "[Button Controls]"));
    EXPECT_EQ(jacket_text::ReadBitmapName(reader, true), "b.bmp");
    // The reader has already consumed the last line here, so finding this earlier header requires
    // FindSection to go back to the top.
    ASSERT_TRUE(jacket_text::FindSection(reader, "[Slider Controls]"));
    EXPECT_EQ(jacket_text::ReadBitmapName(reader, true), "s.bmp");
    EXPECT_FALSE(jacket_text::FindSection(reader, "[Info Controls]"));
}

// An empty name has two sources: an empty line, which is taken as the name and not passed over,
// and a text with no line left. The name also ends at a bare LF, although the line reader itself
// keeps that LF inside the line: "A.bmp\nrest" gives "A.bmp".
TEST(JacketSections, bitmapNameLineSkipsCommentsButTakesAnEmptyLine) {
    struct Case {
        QByteArray body;
        bool skipComments;
        QByteArray name;
    } cases[] = {
        {"; c\r\n;d\r\nB.bmp\r\n", true, "B.bmp"},
        {"; c\r\nB.bmp\r\n", false, "; c"},
        {"\r\nB.bmp\r\n", true, ""},
        {"", true, ""},
        {"C:\\Jackets\\Bitmaps\\W.bmp\r\n", true, "C:\\Jackets\\Bitmaps\\W.bmp"},
        {"A.bmp\nrest\r\n", true, "A.bmp"},
    };
    for (const Case& c : cases) {
        const QByteArray data = "[X]\r\n" + c.body;
        LineReader reader(data);
        // A failed ASSERT returns from the whole test, so the remaining cases would not run.
        ASSERT_TRUE(jacket_text::FindSection(reader, "[X]"));
        EXPECT_EQ(jacket_text::ReadBitmapName(reader, c.skipComments), c.name) << c.body.data();
    }
}

// A record with every field set to something a parser would not leave by accident. A field still
// at 7 was not written, and flags of 1 can be told apart from flags reset to 0.
JacketControlInfo Default() {
    JacketControlInfo r;
    std::strcpy(r.name, "default");
    r.appX = r.appY = r.cx = r.cy = 7;
    r.thumbX = r.thumbY = r.thumbCx = r.thumbCy = 7;
    r.bitmapX = r.bitmapY = 7;
    r.flags = 0x1;
    return r;
}

// One control line and the record it must produce. The id must be the one written in the line,
// since it selects the record that is inspected; slider chooses both the id range and whether
// thumb fields are parsed.
struct ControlCase {
    const char* name;
    QByteArray line;
    bool slider;
    int id;
    // Expected: name, cx, cy, bitmapX, bitmapY, appX, appY, thumbCx, thumbCy, thumbX,
    // thumbY, flags.
    const char* recordName;
    // Same order as the pairs on the line: size, bitmap position, application position, then thumb
    // size and thumb position.
    std::array<int, 10> numbers;
    quint32 flags;
};

void PrintTo(const ControlCase& c, std::ostream* os) {
    *os << c.name;
}

class ControlLines : public ::testing::TestWithParam<ControlCase> {};

// Fields are stored from left to right, and the first one that does not parse ends the line.
// Numbers beyond that point keep their previous values, but flags become 0 even when the line
// never reaches them.
TEST_P(ControlLines, storeTheFieldsUpToTheFirstMismatch) {
    const ControlCase& c = GetParam();
    // The bitmap line is deliberately not consumed before the control lines are read. It does not
    // start with a number, so it counts as id 0, which lies outside both ranges used here and
    // changes no record.
    const QByteArray data = "[S]\r\nbitmap.bmp\r\n" + c.line + "\r\n";
    LineReader reader(data);
    ASSERT_TRUE(jacket_text::FindSection(reader, "[S]"));
    std::array<JacketControlInfo, kJacketControlCount> records;
    records.fill(Default());
    // The range must contain the case's id, otherwise the line would be skipped and the record
    // would keep its defaults.
    const int first = c.slider ? 91 : 1;
    const int last = c.slider ? 110 : 60;
    jacket_text::ReadControlLines(reader, first, last, c.slider, records);
    const JacketControlInfo& r = records[c.id];
    EXPECT_EQ(r.Name(), c.recordName);
    // Must list the fields in the same order as ControlCase::numbers, as the two arrays are
    // compared element by element.
    const std::array<int, 10> actual = {r.cx,   r.cy,      r.bitmapX, r.bitmapY, r.appX,
                                        r.appY, r.thumbCx, r.thumbCy, r.thumbX,  r.thumbY};
    EXPECT_EQ(actual, c.numbers);
    EXPECT_EQ(r.flags, c.flags);
}

// Must equal the number that Default() puts into the fields.
constexpr int D = 7;  // a field the line did not reach keeps its previous value

// In "38 , 20" the blank before the comma stops parsing after cx = 38, so cy and later numbers
// stay 7. Coordinates are decimal and flags hexadecimal with an optional prefix; too large values
// are held at the type's maximum. In "sliderWithoutThumb" the flags "0x4" stand where the thumb
// width is expected: decimal reading takes the "0" and stops at the "x", giving thumbCx 0, the
// other thumb fields untouched and flags 0.
INSTANTIATE_TEST_SUITE_P(
    Jacket, ControlLines,
    ::testing::Values(
        ControlCase{"full",
                    "1\tPlay\t38, 20\t0, 0\t2, 2\t0x8000",
                    false,
                    1,
                    "Play",
                    {38, 20, 0, 0, 2, 2, D, D, D, D},
                    0x8000},
        ControlCase{"noFlagsGivesZero",
                    "3\tStop\t38, 20\t76, 0\t41, 2",
                    false,
                    3,
                    "Stop",
                    {38, 20, 76, 0, 41, 2, D, D, D, D},
                    0},
        ControlCase{"hexWithoutPrefix",
                    "4 X 1, 2 3, 4 5, 6 6042",
                    false,
                    4,
                    "X",
                    {1, 2, 3, 4, 5, 6, D, D, D, D},
                    0x6042},
        ControlCase{"upperCasePrefix",
                    "4 X 1, 2 3, 4 5, 6 0XfF",
                    false,
                    4,
                    "X",
                    {1, 2, 3, 4, 5, 6, D, D, D, D},
                    0xFF},
        ControlCase{"dashIsNoFlags",
                    "4 X 1, 2 3, 4 5, 6 -",
                    false,
                    4,
                    "X",
                    {1, 2, 3, 4, 5, 6, D, D, D, D},
                    0},
        ControlCase{"onlySizeAndBitmap",
                    "5 Left_Edge 3, 50 0, 6",
                    false,
                    5,
                    "Left_Edge",
                    {3, 50, 0, 6, D, D, D, D, D, D},
                    0},
        ControlCase{"blankBeforeCommaStopsAfterCx",
                    "6 Y 38 , 20 0, 0 2, 2 0x1",
                    false,
                    6,
                    "Y",
                    {38, D, D, D, D, D, D, D, D, D},
                    0},
        ControlCase{"blanksAfterCommaAreFree",
                    "6 Y 38,20 1,\t\t2 3,    4 0x10",
                    false,
                    6,
                    "Y",
                    {38, 20, 1, 2, 3, 4, D, D, D, D},
                    0x10},
        ControlCase{"nameOnly", "7 Lonely", false, 7, "Lonely", {D, D, D, D, D, D, D, D, D, D}, 0},
        ControlCase{"negativeNumbers",
                    "8 N -1, -2 -3, -4 -5, -6",
                    false,
                    8,
                    "N",
                    {-1, -2, -3, -4, -5, -6, D, D, D, D},
                    0},
        ControlCase{"leadingBlanksBeforeId",
                    "   9 Z 1, 1 1, 1 1, 1 2",
                    false,
                    9,
                    "Z",
                    {1, 1, 1, 1, 1, 1, D, D, D, D},
                    2},
        ControlCase{"hugeNumberIsHeld",
                    "9 Z 99999999999, 1 1, 1 1, 1 FFFFFFFFFF",
                    false,
                    9,
                    "Z",
                    {2147483647, 1, 1, 1, 1, 1, D, D, D, D},
                    0xFFFFFFFF},
        ControlCase{"slider",
                    "91\tPosition\t258, 18\t3, 0\t40, 67\t11, 18\t83, 41",
                    true,
                    91,
                    "Position",
                    {258, 18, 3, 0, 40, 67, 11, 18, 83, 41},
                    0},
        ControlCase{"sliderWithFlags",
                    "92 Balance 79, 8 1, 40 216, 4 8, 8 83, 62 0x4",
                    true,
                    92,
                    "Balance",
                    {79, 8, 1, 40, 216, 4, 8, 8, 83, 62},
                    0x4},
        ControlCase{"sliderWithoutThumb",
                    "93 Volume 79, 8 1, 56 216, 12 0x4",
                    true,
                    93,
                    "Volume",
                    {79, 8, 1, 56, 216, 12, 0, D, D, D},
                    0},
        // A plain line read as a slider line: the flags count as the thumb's width.
        ControlCase{"plainLineInSliderSection",
                    "94 P 1, 2 3, 4 5, 6 12",
                    true,
                    94,
                    "P",
                    {1, 2, 3, 4, 5, 6, 12, D, D, D},
                    0}),
    [](const auto& info) { return std::string(info.param.name); });

// Comments, blank lines and ids outside 1 to 60 are passed over without ending the section, so the
// valid lines for id 2 behind them are still read. Only the next header ends it, which leaves id 3
// at its default.
TEST(JacketControlLinesRules, idsOutsideTheSectionsRangeAndCommentsAreSkipped) {
    const QByteArray data =
        "[Button Controls]\r\nButtons.bmp\r\n"
        "61 Time 69, 14 307, 7 307, 7 0x4000\r\n"  // an info id in the button section
        ";22 Help 38, 20 760, 0 216, 2\r\n"
        "0 Zero 1, 1 1, 1 1, 1\r\n"
        "131 Out 1, 1 1, 1 1, 1\r\n"
        "-5 Neg 1, 1 1, 1 1, 1\r\n"
        "99999999999 Huge 1, 1 1, 1 1, 1\r\n"
        "-99999999999 Tiny 1, 1 1, 1 1, 1\r\n"
        "\r\n"
        "2 Pause 38, 20 38, 0 2, 2 0x8000\r\n"
        "2 PauseAgain 10, 10 10, 10 10, 10\r\n"
        "[Next]\r\n"
        "3 Stop 38, 20 76, 0 41, 2\r\n";
    LineReader reader(data);
    ASSERT_TRUE(jacket_text::FindSection(reader, "[Button Controls]"));
    std::array<JacketControlInfo, kJacketControlCount> records;
    records.fill(Default());
    jacket_text::ReadControlLines(reader, 1, 60, false, records);
    for (int id : {0, 22, 61, 130, 3}) EXPECT_EQ(records[id].Name(), "default") << id;
    // A later line with the same id overwrites the earlier record.
    EXPECT_EQ(records[2].Name(), "PauseAgain");
    EXPECT_EQ(records[2].cx, 10);
    // The second line for id 2 has no flags, so the 0x8000 of the first one must not survive.
    EXPECT_EQ(records[2].flags, 0u);
}

// With the range 0 to 0, the bitmap line itself is accepted as id 0 because it has no leading
// number. Parsing then stops before the name, so the sole effect is that the flags are cleared.
TEST(JacketControlLinesRules, thePanelSectionsBitmapLineSetsOnlyThePanelFlags) {
    const QByteArray data = "[Background Panel]\r\n; bitmap\r\nPanel-Basic.bmp\r\n";
    LineReader reader(data);
    ASSERT_TRUE(jacket_text::FindSection(reader, "[Background Panel]"));
    std::array<JacketControlInfo, kJacketControlCount> records;
    records.fill(Default());
    jacket_text::ReadControlLines(reader, 0, 0, false, records);
    EXPECT_EQ(records[0].Name(), "default");
    EXPECT_EQ(records[0].cx, 7);
    EXPECT_EQ(records[0].flags, 0u);
    // Record 1 keeps its default flags, which shows that the clearing is confined to the accepted
    // id.
    EXPECT_EQ(records[1].flags, 1u);
}

// One glyph line and the table entry it must define. A code of -1 stands for a line that defines
// nothing.
struct GlyphCase {
    const char* name;
    QByteArray line;
    int code;
    GlyphInfo glyph;
};

void PrintTo(const GlyphCase& c, std::ostream* os) {
    *os << c.name;
}

class GlyphLines : public ::testing::TestWithParam<GlyphCase> {};

// Checks the whole table and not just the defined entry, so a line that also writes to another
// character's slot fails.
TEST_P(GlyphLines, defineTheirCharacter) {
    const GlyphCase& c = GetParam();
    const QByteArray data = "[Text Characters]\r\nText.bmp\r\n" + c.line + "\r\n";
    LineReader reader(data);
    ASSERT_TRUE(jacket_text::FindSection(reader, "[Text Characters]"));
    // Consumes the bitmap line. Left in place, "Text.bmp" would be read as a glyph line for 'T',
    // because a line with a character and no numbers still defines that character.
    reader.Next();
    std::array<GlyphInfo, 128> glyphs;
    // Filled with stale values on purpose: the entries not named by the line are expected to be
    // blank, so ReadGlyphLines has to clear the table before it fills it.
    glyphs.fill(GlyphInfo{9, 9, 9, 9, 'q'});
    jacket_text::ReadGlyphLines(reader, glyphs);
    for (int i = 0; i < 128; ++i) {
        const GlyphInfo& g = glyphs[i];
        // A code of -1 matches no index, so all 128 entries are then expected to be blank.
        const GlyphInfo expected = i == c.code ? c.glyph : GlyphInfo{};
        EXPECT_EQ(g.character, expected.character) << i;
        EXPECT_EQ(g.width, expected.width) << i;
        EXPECT_EQ(g.height, expected.height) << i;
        EXPECT_EQ(g.x, expected.x) << i;
        EXPECT_EQ(g.y, expected.y) << i;
    }
}

// The first byte is the character, and text attached to it, as in "+_Subtitle_on", is ignored. A
// backslash makes the next byte literal, which is how '[' and ';' can be defined at all. A leading
// blank is itself the character here, whereas control lines skip blanks before the id. "Q 7 , 11
// 1, 1" stores the width 7 and stops at the blank before the comma, leaving the rest 0. Bytes
// above 127 have no slot in the table.
INSTANTIATE_TEST_SUITE_P(
    Jacket, GlyphLines,
    ::testing::Values(
        GlyphCase{"digit", "0\t7, 11\t0, 0", '0', {7, 11, 0, 0, '0'}},
        GlyphCase{"suffixedIcon", "+_Subtitle_on\t18, 10\t45, 33", '+', {18, 10, 45, 33, '+'}},
        GlyphCase{"escapedBracket", "\\[_play\t9, 10\t0, 33", '[', {9, 10, 0, 33, '['}},
        GlyphCase{"escapedSemicolon", "\\;\t3, 11\t73, 22", ';', {3, 11, 73, 22, ';'}},
        GlyphCase{"escapedLetter", "\\A 7, 11 1, 2", 'A', {7, 11, 1, 2, 'A'}},
        GlyphCase{"escapedBackslash", "\\\\ 5, 5 1, 1", '\\', {5, 5, 1, 1, '\\'}},
        GlyphCase{"blankGlyph", " _space\t4, 11\t76, 22", ' ', {4, 11, 76, 22, ' '}},
        GlyphCase{"escapedBlank", "\\  4, 11 76, 22", ' ', {4, 11, 76, 22, ' '}},
        GlyphCase{"partialKeepsZeros", "Q 7 , 11 1, 1", 'Q', {7, 0, 0, 0, 'Q'}},
        GlyphCase{"sizeOnly", "R 7, 11", 'R', {7, 11, 0, 0, 'R'}},
        GlyphCase{"characterOnly", "S", 'S', {0, 0, 0, 0, 'S'}},
        // Skipped lines: nothing is defined.
        GlyphCase{"highByteSkipped", "\xE9 7, 11 0, 0", -1, {}},
        GlyphCase{"escapedHighByteSkipped", "\\\xE9 7, 11 0, 0", -1, {}},
        GlyphCase{"unescapedSemicolonIsAComment", ";\t3, 11\t73, 22", -1, {}},
        GlyphCase{"unescapedBracketEndsTheSection", "[_play\t9, 10\t0, 33", -1, {}},
        GlyphCase{"loneBackslashSkipped", "\\", -1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// An unescaped ';' drops just its own line, while an unescaped '[' ends the reading.
TEST(GlyphLinesRules, noGlyphAfterAnUnescapedBracketIsDefined) {
    const QByteArray data =
        "[Text Characters]\r\nText.bmp\r\nA 7, 11 0, 0\r\n;\t3, 11 1, 1\r\n[_play 9, 10 0, 33\r\n"
        "]_pause 9, 10 9, 33\r\n";
    LineReader reader(data);
    ASSERT_TRUE(jacket_text::FindSection(reader, "[Text Characters]"));
    reader.Next();
    std::array<GlyphInfo, 128> glyphs{};
    jacket_text::ReadGlyphLines(reader, glyphs);
    EXPECT_EQ(glyphs['A'].character, 'A');
    EXPECT_EQ(glyphs[';'].character, 0);
    EXPECT_EQ(glyphs['['].character, 0);
    // A closing bracket needs no escape, so this entry stays blank solely because reading stopped
    // at the line before it.
    EXPECT_EQ(glyphs[']'].character, 0);
}

}  // namespace
