#include "tests/playback/vcd/vcd_test_support.h"

#include <cdio/cdio.h>
#include <cdio/iso9660.h>

#include <QDir>
#include <QFile>

namespace vcd_test {

QString Image(const char* name) {
    return QStringLiteral(BMD_VCD_FIXTURES) + QLatin1Char('/') + QLatin1String(name);
}

QString CopyImage(const QString& dir, const char* source, const char* name,
                  void (*edit)(QByteArray& bin)) {
    QFile cue(Image(source));
    QFile bin(QString(Image(source)).replace(QStringLiteral(".cue"), QStringLiteral(".bin")));
    if (!cue.open(QIODevice::ReadOnly) || !bin.open(QIODevice::ReadOnly))
        return {};
    QByteArray cueText = cue.readAll();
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

}  // namespace vcd_test
