/*
 * Builds each clip by running ffmpeg on generated test signals, so no source media is needed. Make
 * reuses a finished file from an earlier run, and the two public functions remember its answer for
 * the life of the process, including the empty string that stands for failure.
 */
#include "bench/playback/bench_media.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>

namespace bench_media {

namespace {

QString Make(const char* name, int seconds) {
    const QString dir = QStringLiteral(BMD_BENCH_MEDIA_DIR);
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + QLatin1String(name);
    // A missing file has size 0 as well, so this one test covers both absent and empty files.
    if (QFileInfo(path).size() > 0)
        return path;
    // Block k shows bit k of frame number N, lowest bit at the left: 235 for one, 16 for zero.
    // Frame 5 lights blocks 0 and 2. Chroma is set to neutral 128 so that the band stays grey
    // after conversion to RGB.
    const QString band = QStringLiteral(
        "format=yuv420p,geq=lum='if(lt(Y,32),if(eq(mod(floor(N/pow(2,floor(X*16/W))),2),1),"
        "235,16),lum(X,Y))':cb='if(lt(Y,32*SH),128,cb(X,Y))':cr='if(lt(Y,32*SH),128,cr(X,Y))'");
    const QString d = QString::number(seconds);
    const QStringList args = {"-hide_banner",
                              "-loglevel",
                              "error",
                              "-nostdin",
                              "-y",
                              "-f",
                              "lavfi",
                              "-i",
                              "testsrc2=s=720x480:r=25:d=" + d,
                              "-f",
                              "lavfi",
                              "-i",
                              "sine=f=440:r=48000:d=" + d,
                              "-vf",
                              band,
                              "-c:v",
                              "mpeg2video",
                              "-b:v",
                              "3000k",
                              "-maxrate",
                              "6000k",
                              "-bufsize",
                              "1835k",
                              "-g",
                              "15",
                              "-bf",
                              "2",
                              "-c:a",
                              "ac3",
                              "-b:a",
                              "192k",
                              "-ac",
                              "2",
                              "-f",
                              "dvd",
                              path + ".part"};
    std::fprintf(stderr, "making %s ...\n", qPrintable(path));
    // ffmpeg writes under a temporary name, and only a complete clip gets the final one, so an
    // interrupted run is not taken for a finished file later. The ".part" ending hides the format,
    // hence the explicit "-f dvd" above.
    if (QProcess::execute(QStringLiteral("ffmpeg"), args) != 0 ||
        !QFile::rename(path + ".part", path)) {
        std::fprintf(stderr, "ffmpeg could not make %s\n", qPrintable(path));
        return {};
    }
    return path;
}

}  // namespace

QString LongClip() {
    static const QString path = Make("mpeg2_ac3_720x480_20s.mpg", 20);
    return path;
}

QString ShortClip() {
    static const QString path = Make("mpeg2_ac3_720x480_8s.mpg", 8);
    return path;
}

}  // namespace bench_media
