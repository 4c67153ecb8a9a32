/*
 * Checks text fields and the fonts behind them: measuring and drawing with jacket glyphs, the
 * scrolling ticker, switching to a system font, and storing a font as a binary record. Field tests
 * create an InfoPanel, which builds one CSkinStatic for a control line, set a text and then look
 * for glyph colours in the rendered columns. The panel bitmap encodes coordinates in its pixels,
 * so a background pixel shows which place it was cut from. The process font is shared state that
 * InfoPanel's destructor switches back to glyphs.
 */
#include <gtest/gtest.h>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <QtEndian>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "jacket/controls/bitmap_text.h"
#include "jacket/controls/log_font.h"
#include "jacket/controls/skin_static.h"
#include "tests/jacket/controls/test_jacket.h"

using namespace test_jacket;

namespace {

constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kYellow = 0xFFFF00;

// Red holds x and green holds y, which fits because the 200 by 60 panel stays below 256. Blue is
// fixed at 80, so no panel pixel can be black, yellow, white or the magenta key colour.
QRgb PanelColour(int x, int y) {
    return qRgb(x, y, 80) & 0xFFFFFF;
}

// A panel bitmap whose every pixel tells where it lies.
QImage CoordinatePanel() {
    QImage panel(200, 60, QImage::Format_RGB32);
    for (int y = 0; y < panel.height(); ++y)
        for (int x = 0; x < panel.width(); ++x) panel.setPixel(x, y, PanelColour(x, y));
    return panel;
}

// A shown panel with the info controls 61 and up of a test jacket.
struct InfoPanel : QWidget {
    // The lines must be numbered from 61 without gaps, because the control number is taken from
    // the line's index.
    explicit InfoPanel(const QStringList& lines, bool withPanel = true) {
        Builder builder;
        builder.panel = withPanel ? CoordinatePanel() : QImage();
        builder.infoLines = lines;
        jacket = builder.Load();
        resize(200, 100);
        for (int i = 0; i < lines.size(); ++i) {
            auto* field = new CSkinStatic(this);
            field->ApplyJacketControl(jacket.get(), 61 + i);
            fields.push_back(field);
        }
        show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    }
    ~InfoPanel() override {
        // The process-wide font outlives the test: back to the glyphs.
        CSkinStatic::GetProcessFont().useBitmapFont = 1;
    }
    // Records presses that reach the panel, in panel coordinates, to show that a field lets them
    // through.
    void mousePressEvent(QMouseEvent* event) override { presses.push_back(event->position()); }
    std::unique_ptr<CJacketInfo> jacket;
    // Owned by the panel as its children; the index matches that of the control line.
    std::vector<CSkinStatic*> fields;
    std::vector<QPointF> presses;
};

// The columns of an image's row that have a colour.
std::vector<int> ColumnsOf(const QImage& image, int y, QRgb colour) {
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x)
        if (Rgb(image, x, y) == colour)
            columns.push_back(x);
    return columns;
}

// Range(5, 4) gives 5, 6, 7, 8.
std::vector<int> Range(int from, int count) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) v.push_back(from + i);
    return v;
}

}  // namespace

TEST(BitmapText, charactersWithoutAGlyphAreSkippedInMeasuringAndDrawing) {
    Builder builder;
    auto jacket = builder.Load();
    const GlyphTable& glyphs = jacket->GetBitmapFont().glyphs;
    EXPECT_EQ(MeasureGlyphText(glyphs, "AB"), QSize(9, 8));
    // "A" is 5 wide and "B" is 4. There is no glyph for "b", so the width is 5 + 5 = 10.
    EXPECT_EQ(MeasureGlyphText(glyphs, "AbA"), QSize(10, 8));
    // Without a single known character the height is 0 as well.
    EXPECT_EQ(MeasureGlyphText(glyphs, "xyz"), QSize(0, 0));
    const QImage bitmap = jacket->GetTextCharactersBitmap();
    EXPECT_EQ(RenderGlyphText(glyphs, bitmap, "AbA", QSize(10, 8), kKey, 100, false),
              RenderGlyphText(glyphs, bitmap, "AA", QSize(10, 8), kKey, 100, false));
}

TEST(BitmapText, aScrollingTextWrapsAroundWithItsGap) {
    // A 9-wide text ("B" at 5..8 is yellow) in a 30-wide field with a 21-pixel gap.
    Builder builder;
    auto jacket = builder.Load();
    const QImage text =
        RenderGlyphText(jacket->GetBitmapFont().glyphs, jacket->GetTextCharactersBitmap(), "AB",
                        QSize(9, 8), kKey, 30, false);
    struct Case {
        int offset;
        std::vector<int> yellow;
    };
    // The text repeats every 9 + 21 = 30 pixels and moves left by the offset. At offset 7 the "B"
    // starts at 5 - 7 = -2, so two of its columns are at 0 and 1 and the other two come in again
    // at 28 and 29.
    const Case cases[] = {{0, Range(5, 4)},
                          {3, Range(2, 4)},
                          {7, {0, 1, 28, 29}},
                          {12, Range(23, 4)},
                          {29, Range(6, 4)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        QImage frame(30, 8, QImage::Format_RGB32);
        frame.fill(Qt::black);
        ComposeScrollingText(frame, text, c.offset, 21, 0);
        EXPECT_EQ(ColumnsOf(frame, 4, kYellow), c.yellow);
    }
    // Offsets are brought into 0 to 29 from both sides: -4 + 30 = 26 and 35 - 30 = 5.
    EXPECT_EQ(WrapScrollOffset(-4, 30), 26);
    EXPECT_EQ(WrapScrollOffset(35, 30), 5);
}

TEST(SkinStatic, cutsItsBackgroundFromThePanelAndCentresItsText) {
    // The first field is centred by flag 0x2000; the second has no flags and starts its text at
    // column 0.
    InfoPanel panel({"61\tTime\t30, 8\t40, 20\t5, 30\t0x2000", "62\tState\t30, 8\t40, 30\t5, 40"});
    CSkinStatic* centred = panel.fields[0];
    CSkinStatic* left = panel.fields[1];
    EXPECT_EQ(centred->geometry(), QRect(5, 30, 30, 8));
    EXPECT_TRUE(centred->SetText("AB"));
    EXPECT_FALSE(centred->SetText("AB")) << "the same text again changes nothing";
    left->SetText("AB");

    const QImage image = centred->Render();
    EXPECT_EQ(ColumnsOf(image, 4, kYellow), Range(10 + 5, 4)) << "(30 - 9) / 2 = 10";
    // The background comes from the source point 40, 20 of the panel bitmap, not from the field's
    // place at 5, 30.
    EXPECT_EQ(Rgb(image, 0, 0), PanelColour(40, 20));
    EXPECT_EQ(Rgb(image, 10, 0), PanelColour(50, 20)) << "key pixels show the panel";
    EXPECT_EQ(CountColour(image, kKey), 0);
    EXPECT_EQ(ColumnsOf(left->Render(), 4, kYellow), Range(5, 4));

    // The window shows what the field renders.
    const QImage shown = panel.grab().toImage().copy(centred->geometry());
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), image);
}

TEST(SkinStatic, aTextTooWideEndsInThreeDotsAtTheRightEdge) {
    InfoPanel panel({"61\tTrack\t12, 8\t40, 20\t5, 30\t0x8", "62\tTrack\t12, 8\t40, 20\t5, 40"});
    // Four 4-wide glyphs make 16 pixels, too many for the 12-wide field.
    panel.fields[0]->SetText("BBBB");
    panel.fields[1]->SetText("BBBB");
    const QImage cut = panel.fields[0]->Render();
    // The dots take the last 6 columns, starting at 12 - 6 = 6.
    EXPECT_EQ(ColumnsOf(cut, 7, kWhite), (std::vector<int>{6, 8, 10}));
    EXPECT_EQ(ColumnsOf(cut, 2, kYellow), Range(0, 6)) << "the dots cover the text";
    // Without flag 0x8 the text is simply cut off at the field's edge.
    EXPECT_EQ(ColumnsOf(panel.fields[1]->Render(), 2, kYellow), Range(0, 12));
}

TEST(SkinStatic, aShortScrollingTextScrollsWithAGapAsWideAsTheField) {
    InfoPanel panel({"61\tTicker\t30, 8\t40, 20\t5, 30\t0x1000"});
    CSkinStatic* ticker = panel.fields[0];
    EXPECT_TRUE(ticker->IsScrolling());
    ticker->SetText("AB");
    // The gap fills up the field, so text and gap together are 30 wide and the text never shows
    // twice at once.
    EXPECT_EQ(ticker->Gap(), 30 - 9) << "three blanks (9) are too few";
    EXPECT_TRUE(ticker->IsScrollTimerActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticker->ScrollOffset() >= 2; }, 10000));
    // No events are processed between reading the offset and rendering, so the timer can't tick in
    // between and both see the same offset.
    const int offset = ticker->ScrollOffset();
    const QImage frame = ticker->Render();
    const int yellowStart = offset <= 5 ? 5 - offset : 30 - offset + 5;
    EXPECT_EQ(ColumnsOf(frame, 4, kYellow).front(), yellowStart);

    ticker->SetText("");
    EXPECT_FALSE(ticker->IsScrollTimerActive()) << "an empty text does not tick";
}

TEST(SkinStatic, draggingMovesTheTextAndWrapsPastItsStart) {
    InfoPanel panel({"61\tTicker\t30, 8\t40, 20\t5, 30\t0x1000"});
    CSkinStatic* ticker = panel.fields[0];
    ticker->SetText("AB");
    QWindow* window = panel.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(25, 34));
    // Read after the press, because the ticker may have moved on before it and stands still during
    // the drag.
    const int start = ticker->ScrollOffset();
    QTest::mouseMove(window, QPoint(20, 34));
    // Dragging 5 pixels left, from x 25 to 20, raises the offset by 5.
    EXPECT_EQ(ticker->ScrollOffset(), (start + 5) % 30);
    // This is start + 4 pixels right of the press at x 25, so the offset becomes start - (start +
    // 4) = -4, which wraps to 26.
    QTest::mouseMove(window, QPoint(20 + 5 + start + 4, 34));
    EXPECT_EQ(ticker->ScrollOffset(), 26) << "four pixels right of the start: the end";
    const int held = ticker->ScrollOffset();
    QTest::qWait(250);
    EXPECT_EQ(ticker->ScrollOffset(), held) << "no ticking while dragging";
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(29, 34));
    ASSERT_EQ(panel.presses.size(), 1u);
    EXPECT_EQ(panel.presses[0], QPointF(25, 34)) << "the press reaches the panel";
}

TEST(SkinStatic, aDoubleClickPausesAndResumesTheTicker) {
    InfoPanel panel({"61\tTicker\t30, 8\t40, 20\t5, 30\t0x1000"});
    CSkinStatic* ticker = panel.fields[0];
    ticker->SetText("AB");
    DoubleClick(ticker, QPoint(5, 4));
    EXPECT_TRUE(ticker->IsPaused());
    const int paused = ticker->ScrollOffset();
    // Long enough for a running ticker to move on, so an unchanged offset means it is paused.
    QTest::qWait(350);
    EXPECT_EQ(ticker->ScrollOffset(), paused);
    DoubleClick(ticker, QPoint(5, 4));
    EXPECT_FALSE(ticker->IsPaused());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticker->ScrollOffset() != paused; }, 10000));
}

TEST(SkinStatic, aFieldThatDisallowsTheSystemFontKeepsItsGlyphs) {
    // Flag 0x2 on the first field keeps it on glyphs; the second follows the process font.
    InfoPanel panel({"61\tState\t30, 14\t40, 20\t5, 30\t0x2", "62\tTime\t60, 14\t40, 20\t5, 50"});
    CSkinStatic* state = panel.fields[0];
    CSkinStatic* time = panel.fields[1];
    state->SetText("AB");
    time->SetText("AB");
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(12);
    // The font is set through one field but applies to the process, so the other field is laid out
    // again before both are checked.
    time->SetTextFont(nullptr, nullptr, &font, kTextFontProcessFont);
    state->Relayout();
    EXPECT_EQ(CSkinStatic::GetProcessFont().useBitmapFont, 0);
    EXPECT_FALSE(time->DrawsWithGlyphs());
    EXPECT_TRUE(state->DrawsWithGlyphs());
    const QImage text = time->Render();
    // Panel pixels have blue 80, so black can only come from the text.
    EXPECT_GT(CountColour(text, 0x000000), 0) << "system font text is black";
    EXPECT_EQ(CountColour(text, 0xFF00FF), 0) << "its key colour is gone";
    EXPECT_EQ(CountColour(text, kYellow), 0);
    EXPECT_GT(CountColour(state->Render(), kYellow), 0);

    // A null font brings the process back to the glyphs.
    time->SetTextFont(nullptr, nullptr, nullptr, kTextFontProcessFont);
    EXPECT_TRUE(time->DrawsWithGlyphs());
}

TEST(SkinStatic, withoutAPanelBitmapTheBackgroundIsTheFillPattern) {
    InfoPanel panel({"61\tTime\t30, 8\t40, 20\t5, 30"}, false);
    // The field has no text, so the pixel is pure background.
    EXPECT_EQ(Rgb(panel.fields[0]->Render(), 20, 2), qRgb(200, 180, 40) & 0xFFFFFF);
}

// The record has the layout of the Windows LOGFONTA structure: height at offset 0, weight at 16,
// italic, underline and strikeout bytes from 20, and the face name at 28.
TEST(LogFont, keepsItsSixtyByteFormWithTheFieldsAQtFontHas) {
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    font.setWeight(QFont::Bold);
    font.setItalic(true);
    font.setUnderline(true);
    const QByteArray record = LogFontFromFont(font);
    ASSERT_EQ(record.size(), 60);
    // A negative height stands for the character height in pixels, so pixel size 13 is stored as
    // -13.
    EXPECT_EQ(qFromLittleEndian<qint32>(record.constData()), -13);
    EXPECT_EQ(qFromLittleEndian<qint32>(record.constData() + 16), 700);
    EXPECT_EQ(record[20], 1);
    EXPECT_EQ(record[21], 1);
    EXPECT_EQ(record[22], 0);
    // The explicit length of 12 includes the zero byte that ends the 11-character name.
    EXPECT_EQ(record.mid(28, 12), QByteArray("DejaVu Sans\0", 12));

    const std::optional<QFont> back = FontFromLogFont(record);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelSize(), 13);
    EXPECT_EQ(back->weight(), QFont::Bold);
    EXPECT_TRUE(back->italic());
    EXPECT_TRUE(back->underline());
    EXPECT_EQ(back->family(), "DejaVu Sans");
    // One byte short is enough for the record to be refused.
    EXPECT_FALSE(FontFromLogFont(record.left(59)));
}

TEST(LogFont, theFontSettingHoldsTheRecordAndRefusesOtherSizes) {
    // This has to come before the write below, since it expects a setting that holds no font yet.
    EXPECT_FALSE(ReadFontSetting(settings::kSystemFont.name)) << "none by default";
    QFont font("DejaVu Serif");
    font.setPixelSize(17);
    font.setItalic(true);
    ASSERT_TRUE(WriteFontSetting(settings::kSystemFont.name, font));
    QByteArray stored(64, '\0');
    // The count goes in as the buffer's size and comes back as the number of bytes stored.
    int count = stored.size();
    ASSERT_TRUE(ReadSettingBinary(settings::kSystemFont.name, stored.data(), &count));
    EXPECT_EQ(count, 60);
    const std::optional<QFont> back = ReadFontSetting(settings::kSystemFont.name);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->family(), "DejaVu Serif");
    EXPECT_EQ(back->pixelSize(), 17);
    EXPECT_TRUE(back->italic());
    // The settings store accepts a value of 5 bytes; it is ReadFontSetting that rejects it as a
    // font.
    ASSERT_TRUE(WriteSettingBinary(settings::kSystemFont.name, "short", 5));
    EXPECT_FALSE(ReadFontSetting(settings::kSystemFont.name));
}
