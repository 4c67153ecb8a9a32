/*
 * Writes small jackets to disk, text and bitmaps, so that loading can be tested against real
 * files. The text starts as a list of lines, which a test may edit before they are joined and
 * written. The bitmaps go where those lines point, so both must be written for the same folder. A
 * second set of bitmaps, under the names the built-in jackets use, has other sizes, which lets a
 * test tell from an image's size which set it came from.
 */
#include "tests/jacket/core/jacket_fixture.h"

#include <QFile>
#include <QImage>

#include "tests/jacket/core/bmp_writer.h"

namespace jacket_fixture {

// Fields are separated by tabs. Id 22 is commented out and so must keep its default record, and
// the backslash before the bracket keeps that glyph line from being taken for a section heading.
QStringList JacketLines() {
    return {
        "[Brenlo Jacket Info]",
        "Name: Test Jacket",
        "",
        "[Background Panel]",
        "Bitmaps\\Panel.bmp",
        "0\tPanel_Size\t60, 30\t0, 0\t0, 0",
        "[Button Controls]",
        "; bitmap",
        "Bitmaps\\Buttons.bmp",
        "1\tPlay\t20, 10\t0, 0\t2, 2\t0x8000",
        "3\tStop\t20, 10\t20, 0\t24, 2",
        ";22\tHelp\t20, 10\t40, 0\t46, 2",
        "[Info Controls]",
        "Bitmaps\\Panel.bmp",
        "61\tTime\t30, 8\t10, 20\t10, 20\t0x4000",
        "[Slider Controls]",
        "bitmaps\\SLIDERS.BMP",  // differs in case from the file on disk
        "91\tPosition\t40, 6\t0, 0\t5, 14\t4, 6\t0, 10",
        "[Non-Client Areas]",
        "Bitmaps/NcBitmap.bmp",
        "111\tLeft_Edge\t3, 20\t0, 0",
        "119\tClose\t8, 7\t3, 0",
        "[Text Characters]",
        "C:\\Program Files\\Brenlo\\BrenloDVD Player\\Jackets\\Bitmaps\\Text.bmp",
        "0\t4, 6\t0, 0",
        "1\t4, 6\t4, 0",
        "\\[_play\t5, 6\t8, 0",
        ";\tnot a glyph",
        " _space\t2, 6\t13, 0",
        "[Client-Non-Panel Areas]",
        "Bitmaps\\Weave.bmp",
        "--\tFill Pattern\t8, 8\t0, 0",
    };
}

bool WriteJacket(const QString& path, const QStringList& lines, const QByteArray& lineEnd) {
    QByteArray data;
    // The last line gets a line end too. Characters outside Latin-1 would be lost here.
    for (const QString& line : lines) data += line.toLatin1() + lineEnd;
    return bmp_writer::WriteFile(path, data);
}

QByteArray SolidBitmap(int width, int height, unsigned rgb) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(0xFF000000u | rgb);
    // A key-coloured bottom-right pixel, as jacket bitmaps have.
    image.setPixel(width - 1, height - 1, qRgb(255, 0, 255));
    bmp_writer::Encoding e;
    return bmp_writer::Encode(image, e);
}

QStringList WriteJacketBitmaps(const QString& folder) {
    QDir(folder).mkpath("Bitmaps");
    // No two sizes are alike, so a bitmap loaded for the wrong section shows. Panel.bmp serves two
    // sections.
    const struct {
        const char* name;
        int w, h;
        unsigned rgb;
    } files[] = {
        {"Panel.bmp", 61, 31, 0x203040},   {"Buttons.bmp", 60, 40, 0x405060},
        {"Sliders.bmp", 50, 20, 0x607080}, {"NcBitmap.bmp", 20, 30, 0x8090A0},
        {"Weave.bmp", 8, 8, 0xA0B0C0},
    };
    QStringList names;
    for (const auto& f : files) {
        bmp_writer::WriteFile(folder + "/Bitmaps/" + f.name, SolidBitmap(f.w, f.h, f.rgb));
        names << f.name;
    }
    // The text bitmap is named by a drive path: it lies in the jacket's own folder.
    bmp_writer::WriteFile(folder + "/Text.bmp", SolidBitmap(16, 7, 0xC0D0E0));
    names << "Text.bmp";
    return names;
}

void WriteBuiltInBitmaps(const QString& folder) {
    // Large enough for the built-in records: the last button ends at 950 + 38 = 988 of 989.
    const struct {
        const char* name;
        int w, h;
    } files[] = {
        {"Buttons.bmp", 989, 81},     {"Panel-Advanced.bmp", 518, 88},
        {"Panel-Basic.bmp", 296, 88}, {"Sliders.bmp", 300, 80},
        {"NcBitmap.bmp", 80, 70},     {"TextCharacters.bmp", 184, 44},
        {"WeavePattern.bmp", 96, 96},
    };
    for (const auto& f : files)
        bmp_writer::WriteFile(folder + "/" + f.name, SolidBitmap(f.w, f.h, 0x336699));
}

}  // namespace jacket_fixture
