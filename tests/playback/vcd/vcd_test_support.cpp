/*
 * Makes the discs that a VideoCD reader must refuse, mostly by copying a good image and changing
 * bytes of its .bin. FileSector() looks up a file's sector in the undamaged source, Form1Byte()
 * turns that into a byte of the .bin, and CopyImage() applies the change to the copy. This works
 * because copy and source share one layout, so edits inside a sector must not change the length.
 * BadDiscs() pairs each recipe with part of the expected reason.
 */
#include "tests/playback/vcd/vcd_test_support.h"

#include <cdio/cdio.h>
#include <cdio/iso9660.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace vcd_test {

QString Image(const char* name) {
    return QStringLiteral(BMD_VCD_FIXTURES) + QLatin1Char('/') + QLatin1String(name);
}

// `source` must end in .cue, since the name of its .bin is derived from it. An empty string comes
// back when a file cannot be opened.
QString CopyImage(const QString& dir, const char* source, const char* name,
                  const std::function<void(QByteArray& bin)>& edit) {
    QFile cue(Image(source));
    QFile bin(QString(Image(source)).replace(QStringLiteral(".cue"), QStringLiteral(".bin")));
    if (!cue.open(QIODevice::ReadOnly) || !bin.open(QIODevice::ReadOnly))
        return {};
    QByteArray cueText = cue.readAll();
    // The sheet names its .bin, so without this the copy would still refer to the source's bytes
    // instead of the edited ones.
    cueText.replace(QByteArray(source).replace(".cue", ".bin"), QByteArray(name) + ".bin");
    QByteArray binBytes = bin.readAll();
    if (edit)
        edit(binBytes);
    const QString cuePath = QDir(dir).filePath(QLatin1String(name) + QStringLiteral(".cue"));
    QFile outCue(cuePath);
    QFile outBin(QDir(dir).filePath(QLatin1String(name) + QStringLiteral(".bin")));
    if (!outCue.open(QIODevice::WriteOnly) || !outBin.open(QIODevice::WriteOnly))
        return {};
    outCue.write(cueText);
    outBin.write(binBytes);
    return cuePath;
}

// A result of -1 covers both an image that does not open and a path that is not on it.
std::int64_t FileSector(const QString& cue, const char* path) {
    CdIo_t* cdio = cdio_open(cue.toLocal8Bit().constData(), DRIVER_BINCUE);
    if (!cdio)
        return -1;
    std::int64_t lsn = -1;
    if (iso9660_stat_t* stat = iso9660_fs_stat(cdio, path)) {
        lsn = stat->lsn;
        iso9660_stat_free(stat);
    }
    cdio_destroy(cdio);
    return lsn;
}

namespace {

// Writes big-endian 16 bits at a byte of the image.
void Put16(QByteArray& bin, std::int64_t at, int value) {
    bin[qsizetype(at)] = char((value >> 8) & 0xFF);
    bin[qsizetype(at + 1)] = char(value & 0xFF);
}

QString MissingBin(const QString& dir) {
    const QString cue = dir + QStringLiteral("/missing.cue");
    QFile file(cue);
    file.open(QIODevice::WriteOnly);
    file.write("FILE \"missing.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
    return cue;
}

QString Truncated(const QString& dir) {
    // The expected reason is "outside the disc", so the first two thirds must still be enough for
    // the image to open.
    return CopyImage(dir, "simple.cue", "truncated",
                     [](QByteArray& bin) { bin.truncate(bin.size() * 2 / 3); });
}

QString RandomBytes(const QString& dir) {
    return CopyImage(dir, "simple.cue", "random", [](QByteArray& bin) {
        // The fixed seed gives the same bytes on every run.
        QRandomGenerator random(15);
        for (qsizetype i = 0; i < bin.size(); ++i) bin[i] = char(random.bounded(256));
    });
}

// Nothing is copied: the path is that of the shared fixture itself, so a test must not write to
// it.
QString DataImage(const QString&) {
    return Image("data.iso");
}

QString WrongSignature(const QString& dir) {
    const std::int64_t info = FileSector(Image("simple.cue"), "/VCD/INFO.VCD;1");
    return CopyImage(dir, "simple.cue", "signature", [info](QByteArray& bin) {
        // Eight bytes replace eight, so the sectors behind them stay in place.
        bin.replace(qsizetype(Form1Byte(info, 0)), 8, "VIDEO_XX");
    });
}

// List id 2 of both LOTs points far past the end of its PSD.
QString OffsetPastEnd(const QString& dir) {
    const QString pbc = Image("pbc.cue");
    const std::int64_t lot = FileSector(pbc, "/VCD/LOT.VCD;1");
    const std::int64_t lotX = FileSector(pbc, "/EXT/LOT_X.VCD;1");
    // Both tables are damaged, so the reader meets the bad offset whichever it uses. A sector of
    // -1 is skipped. In units of 8 bytes, 0x7FF0 is byte 262016.
    return CopyImage(dir, "pbc.cue", "offset", [lot, lotX](QByteArray& bin) {
        for (std::int64_t sector : {lot, lotX})
            if (sector >= 0)
                Put16(bin, Form1Byte(sector, 4), 0x7FF0);
    });
}

// The menu (list id 1, at the start of both PSDs) claims 99 selections.
QString NinetyNineSelections(const QString& dir) {
    const QString pbc = Image("pbc.cue");
    const std::int64_t psd = FileSector(pbc, "/VCD/PSD.VCD;1");
    const std::int64_t psdX = FileSector(pbc, "/EXT/PSD_X.VCD;1");
    return CopyImage(dir, "pbc.cue", "selections", [psd, psdX](QByteArray& bin) {
        for (std::int64_t sector : {psd, psdX})
            if (sector >= 0)
                bin[qsizetype(Form1Byte(sector, 2))] = char(99);
    });
}

}  // namespace

// The recipes are stored, not run: a disc is made when a test calls `make` with its folder.
std::vector<BadDisc> BadDiscs() {
    return {{"cueNamingAMissingBin", MissingBin, "cannot be opened"},
            {"truncatedBin", Truncated, "outside the disc"},
            {"randomBytes", RandomBytes, "cannot be opened"},
            {"iso9660DataImage", DataImage, "cannot be opened"},
            {"wrongInfoSignature", WrongSignature, "not a VideoCD"},
            {"psdOffsetPastItsEnd", OffsetPastEnd, "past the end of the PSD"},
            {"ninetyNineSelections", NinetyNineSelections, "past the end of the PSD"}};
}

}  // namespace vcd_test
