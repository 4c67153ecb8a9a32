// bmd_artwork_generator: makes the built-in artwork of the player.
//
//   bmd_artwork_generator --res <res folder> [--preview <folder>] [--jackets <folder>]
//
// writes res/bitmaps/*.BMP (the jacket bitmaps and the numbered pictures) and
// res/icons/*.png, and with --preview renders PNG previews of both jackets into the
// folder. The glyph cells of TEXTCHARACTERS.BMP are read from the built-in jacket texts
// (res/jackets/ unless --jackets names another folder).

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

#include "artwork.h"
#include "bmp_file.h"
#include "preview.h"

namespace {

bool Check(bool ok, const QString& what) {
    if (!ok)
        std::fprintf(stderr, "bmd_artwork_generator: cannot write %s\n", qPrintable(what));
    return ok;
}

// Reads a written bitmap back and compares it pixel by pixel with what was meant.
bool ReadsBack(const QString& path, const QImage& meant) {
    const QImage back = QImage(path).convertToFormat(QImage::Format_RGB32);
    const QImage want = meant.convertToFormat(QImage::Format_RGB32);
    if (back.size() != want.size())
        return false;
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if ((back.pixel(x, y) & 0xFFFFFF) != (want.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

bool WriteChecked24(const QImage& image, const QString& path) {
    return Check(WriteBmp24(image, path) && ReadsBack(path, image), path);
}

bool WriteChecked8(const QImage& image, const QString& path) {
    return Check(WriteBmp8(image, path) && ReadsBack(path, image), path);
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
    parser.addOption(resOption);
    parser.addOption(jacketsOption);
    parser.addOption(previewOption);
    parser.process(app);
    if (!parser.isSet(resOption) && !parser.isSet(previewOption))
        parser.showHelp(2);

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
        if (same == cells.end())
            std::fprintf(stderr,
                         "bmd_artwork_generator: warning: the basic jacket's glyph '%c' differs\n",
                         b.character);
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
    QMap<int, QImage> smallIcons = MakeLanguageFlags();
    smallIcons.insert(MakeParentalLevelIcons());

    bool ok = true;
    if (parser.isSet(resOption)) {
        const QString bitmaps = parser.value(resOption) + "/bitmaps";
        QDir().mkpath(bitmaps);
        const QList<std::pair<QString, const QImage*>> jacketBitmaps = {
            {"BUTTONS.BMP", &art.buttons},
            {"PANEL-ADVANCED.BMP", &art.panelAdvanced},
            {"PANEL-BASIC.BMP", &art.panelBasic},
            {"SLIDERS.BMP", &art.sliders},
            {"NCBITMAP.BMP", &art.nc},
            {"TEXTCHARACTERS.BMP", &art.text.bitmap},
            {"WEAVEPATTERN.BMP", &art.weave},
        };
        for (const auto& [name, image] : jacketBitmaps)
            ok &= WriteChecked24(*image, bitmaps + "/" + name);
        ok &= WriteChecked8(splash, bitmaps + "/461.BMP");
        ok &= WriteChecked8(humongous, bitmaps + "/424.BMP");
        ok &= WriteChecked8(MakePaletteBitmap(appPalette), bitmaps + "/479.BMP");
        ok &= WriteChecked24(busy, bitmaps + "/356.BMP");
        ok &= WriteChecked24(aboutPicture, bitmaps + "/502.BMP");
        ok &= WriteChecked24(aboutEmblem, bitmaps + "/507.BMP");

        const QString icons = parser.value(resOption) + "/icons";
        QDir().mkpath(icons);
        for (int size : kAppIconSizes)
            ok &= Check(appIcons[size].save(QString("%1/128-%2.png").arg(icons).arg(size)),
                        "128 icon");
        for (auto it = smallIcons.begin(); it != smallIcons.end(); ++it)
            ok &= Check(it.value().save(QString("%1/%2.png").arg(icons).arg(it.key())), "icon");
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
