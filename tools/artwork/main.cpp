// bmd_artwork_generator: makes the built-in artwork of the player.
//
//   bmd_artwork_generator --res <res folder> [--preview <folder>] [--jackets <folder>]
//   bmd_artwork_generator --check <res folder> [--jackets <folder>]
//
// writes res/bitmaps/*.BMP (the jacket bitmaps and the numbered pictures) and
// res/icons/*.png, and with --preview renders PNG previews of both jackets into the
// folder. --check writes nothing: it fails when a file in the res folder is not what the
// generator makes now (stale artwork, or glyph cells of the jacket texts that changed
// without the bitmap). The glyph cells of TEXTCHARACTERS.BMP are read from the built-in
// jacket texts (res/jackets/ unless --jackets names another folder).

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "artwork.h"
#include "bmp_file.h"
#include "preview.h"

namespace {

bool Check(bool ok, const QString& what) {
    if (!ok)
        std::fprintf(stderr, "bmd_artwork_generator: cannot write %s\n", qPrintable(what));
    return ok;
}

// One file of the artwork: its path below the res folder, its picture and its form.
struct Output {
    enum Form { kBmp24, kBmp8, kPng };
    QString path;
    QImage image;
    Form form;
};

// How far a file is from the picture the generator draws now.
struct Difference {
    bool comparable = false;  // false: unreadable, another size or another bit depth
    int largest = 0;          // the largest difference of one channel of one pixel
    int pixels = 0;           // how many pixels differ at all
};

// Compares the file at path with image in the given form: same size, same bits per pixel
// for bitmaps, and each pixel's channels (with alpha for PNG).
Difference Compare(const QString& path, const QImage& image, Output::Form form) {
    Difference d;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return d;
    const QByteArray bytes = f.readAll();
    if (form != Output::kPng) {
        if (bytes.size() < 30 || !bytes.startsWith("BM"))
            return d;
        const int bitCount = quint8(bytes[28]) | (quint8(bytes[29]) << 8);
        if (bitCount != (form == Output::kBmp8 ? 8 : 24))
            return d;
    }
    const bool alpha = form == Output::kPng;
    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage back = QImage::fromData(bytes).convertToFormat(format);
    const QImage want = image.convertToFormat(format);
    if (back.isNull() || back.size() != want.size())
        return d;
    d.comparable = true;
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            const QRgb a = back.pixel(x, y), b = want.pixel(x, y);
            int most = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                 std::abs(qBlue(a) - qBlue(b))});
            if (alpha)
                most = std::max(most, std::abs(qAlpha(a) - qAlpha(b)));
            if (most > 0)
                ++d.pixels;
            d.largest = std::max(d.largest, most);
        }
    }
    return d;
}

// QPainter's raster engine rounds antialiased edges differently on different processors
// by a level or two; the committed artwork matches when no channel is further off.
constexpr int kRoundingLevels = 2;

// True when the file at path holds exactly image in the given form.
bool FileMatches(const QString& path, const QImage& image, Output::Form form) {
    const Difference d = Compare(path, image, form);
    return d.comparable && d.largest == 0;
}

// The fonts the artwork is drawn with; a substitute would change every text in it.
struct NeededFont {
    const char* family;
    const char* package;
};
const NeededFont kNeededFonts[] = {{"DejaVu Sans", "fonts-dejavu-core"},
                                   {"DejaVu Sans Condensed", "fonts-dejavu-extra"}};

bool FontsInstalled() {
    bool ok = true;
    for (const NeededFont& font : kNeededFonts) {
        if (!QFontDatabase::hasFamily(font.family)) {
            std::fprintf(stderr,
                         "bmd_artwork_generator: the font \"%s\" is not installed (Debian "
                         "package %s); the artwork is not drawn with a substitute\n",
                         font.family, font.package);
            ok = false;
        }
    }
    return ok;
}

bool Write(const Output& out, const QString& path) {
    bool written = false;
    switch (out.form) {
        case Output::kBmp24:
            written = WriteBmp24(out.image, path);
            break;
        case Output::kBmp8:
            written = WriteBmp8(out.image, path);
            break;
        case Output::kPng:
            written = out.image.save(path, "PNG");
            break;
    }
    // Read it back: what the player reads must be what was drawn.
    return Check(written && FileMatches(path, out.image, out.form), path);
}

// The position slider's channel is cut from the advanced panel but also lies on the
// basic panel; both panels must agree there, or the slider would show a seam.
bool PanelsAgreeUnderSlider(const QImage& advanced, const QImage& basic) {
    const QRect r = QRect(40, 67, 258, 18).intersected(QRect(0, 0, 295, 87));
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (advanced.pixel(x, y) != basic.pixel(x, y))
                return false;
    return true;
}

}  // namespace

const QList<int> kAppIconSizes = {16, 24, 32, 48, 64, 128, 256};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Makes the built-in artwork of BrenloDVD Player.");
    parser.addHelpOption();
    QCommandLineOption resOption(
        "res", "Write bitmaps and icons into <folder>/bitmaps and <folder>/icons.", "folder");
    QCommandLineOption previewOption("preview", "Write PNG previews into <folder>.", "folder");
    QCommandLineOption jacketsOption(
        "jackets", "Read the glyph cells from the built-in jacket texts in <folder>.", "folder",
        "res/jackets");
    QCommandLineOption checkOption(
        "check", "Write nothing; fail when the files in <folder> differ from the artwork.",
        "folder");
    parser.addOption(resOption);
    parser.addOption(checkOption);
    parser.addOption(jacketsOption);
    parser.addOption(previewOption);
    parser.process(app);
    if (!parser.isSet(resOption) && !parser.isSet(previewOption) && !parser.isSet(checkOption))
        parser.showHelp(2);
    if (!FontsInstalled())
        return 1;

    JacketBitmaps art;
    art.buttons = MakeButtons();
    art.panelAdvanced = MakePanel(layout::Advanced());
    art.panelBasic = MakePanel(layout::Basic());
    art.sliders = MakeSliders(art.panelAdvanced);
    art.nc = MakeNcBitmap();
    // The glyph cells are those of the built-in jackets' texts; the two must agree, as
    // they share the bitmap.
    const QString jackets = parser.value(jacketsOption);
    QString error;
    const QList<Glyph> cells = ReadGlyphCells(jackets + "/IDR_ADVANCEDJACKET", &error);
    if (cells.isEmpty()) {
        std::fprintf(stderr, "bmd_artwork_generator: %s\n", qPrintable(error));
        return 1;
    }
    for (const Glyph& b : ReadGlyphCells(jackets + "/IDR_BASICJACKET", &error)) {
        const auto same = std::find_if(cells.begin(), cells.end(), [&](const Glyph& a) {
            return a.character == b.character && a.rect == b.rect;
        });
        if (same == cells.end()) {
            std::fprintf(stderr,
                         "bmd_artwork_generator: the basic jacket's glyph '%c' names another cell "
                         "of the shared bitmap than the advanced jacket's\n",
                         b.character);
            return 1;
        }
    }
    art.text = MakeTextCharacters(cells);
    art.weave = MakeWeavePattern();
    if (!PanelsAgreeUnderSlider(art.panelAdvanced, art.panelBasic)) {
        std::fprintf(stderr,
                     "bmd_artwork_generator: the panels differ under the position slider\n");
        return 1;
    }

    // The splash pictures are 8-bit pictures, each on its own best palette; the
    // application palette suits all the artwork together.
    const QImage splashFull = MakeSplash(), humongousFull = MakeHumongousSplash();
    const QImage splash = ReduceToPalette(splashFull, MedianCutPalette({splashFull}, 256));
    const QImage humongous = ReduceToPalette(humongousFull, MedianCutPalette({humongousFull}, 256));
    const QList<QRgb> appPalette =
        MedianCutPalette({art.buttons, art.panelAdvanced, art.sliders, art.nc, art.text.bitmap,
                          art.weave, splashFull},
                         256);
    const QImage busy = MakeBusyPicture(), aboutPicture = MakeAboutPicture(),
                 aboutEmblem = MakeAboutEmblem();
    QMap<int, QImage> appIcons;
    for (int size : kAppIconSizes) appIcons[size] = MakeAppIcon(size);
    art.captionIcon = appIcons[16];
    QMap<int, QImage> smallIcons = MakeLanguageFlags();
    smallIcons.insert(MakeParentalLevelIcons());

    QList<Output> outputs = {
        {"bitmaps/BUTTONS.BMP", art.buttons, Output::kBmp24},
        {"bitmaps/PANEL-ADVANCED.BMP", art.panelAdvanced, Output::kBmp24},
        {"bitmaps/PANEL-BASIC.BMP", art.panelBasic, Output::kBmp24},
        {"bitmaps/SLIDERS.BMP", art.sliders, Output::kBmp24},
        {"bitmaps/NCBITMAP.BMP", art.nc, Output::kBmp24},
        {"bitmaps/TEXTCHARACTERS.BMP", art.text.bitmap, Output::kBmp24},
        {"bitmaps/WEAVEPATTERN.BMP", art.weave, Output::kBmp24},
        {"bitmaps/461.BMP", splash, Output::kBmp8},
        {"bitmaps/424.BMP", humongous, Output::kBmp8},
        {"bitmaps/479.BMP", MakePaletteBitmap(appPalette), Output::kBmp8},
        {"bitmaps/356.BMP", busy, Output::kBmp24},
        {"bitmaps/502.BMP", aboutPicture, Output::kBmp24},
        {"bitmaps/507.BMP", aboutEmblem, Output::kBmp24},
    };
    for (int size : kAppIconSizes)
        outputs.append({QString("icons/128-%1.png").arg(size), appIcons[size], Output::kPng});
    for (auto it = smallIcons.begin(); it != smallIcons.end(); ++it)
        outputs.append({QString("icons/%1.png").arg(it.key()), it.value(), Output::kPng});

    bool ok = true;
    if (parser.isSet(checkOption)) {
        for (const Output& out : outputs) {
            const QString path = parser.value(checkOption) + "/" + out.path;
            const Difference d = Compare(path, out.image, out.form);
            if (!d.comparable || d.largest > kRoundingLevels) {
                const QString how =
                    d.comparable ? QString("%1 pixels differ, by up to %2 levels of a channel")
                                       .arg(d.pixels)
                                       .arg(d.largest)
                                 : QString(
                                       "it is missing, unreadable or of another size or "
                                       "depth");
                std::fprintf(stderr,
                             "bmd_artwork_generator: %s is not what the generator makes (%s); "
                             "run bmd_artwork_generator --res res --preview docs/artwork\n",
                             qPrintable(path), qPrintable(how));
                ok = false;
            }
        }
    }
    if (parser.isSet(resOption)) {
        QDir().mkpath(parser.value(resOption) + "/bitmaps");
        QDir().mkpath(parser.value(resOption) + "/icons");
        for (const Output& out : outputs)
            ok &= Write(out, parser.value(resOption) + "/" + out.path);
    }
    if (parser.isSet(previewOption)) {
        QMap<QString, QImage> pictures;
        pictures["splash-461"] = splash.convertToFormat(QImage::Format_RGB32);
        pictures["splash-424"] = humongous.convertToFormat(QImage::Format_RGB32);
        pictures["pictures"] = PictureSheet(appIcons, smallIcons, busy, aboutPicture, aboutEmblem,
                                            MakePaletteBitmap(appPalette));
        ok &= Check(WritePreviews(art, pictures, parser.value(previewOption)), "previews");
    }
    return ok ? 0 : 1;
}
