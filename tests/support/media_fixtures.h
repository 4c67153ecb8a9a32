#pragma once
// The test media files (made by tests/fixtures/make-media.sh at build time) and helpers
// to look at them. Link bmd_media_fixtures.
//
// Every video carries its frame number in a band along its top 32 rows: 16 blocks of
// equal width, block k (from the left) white for bit k of the frame number, black for 0.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace media_fixtures {

QString Dir();

// 720x480, 25 fps, 4 s: MPEG-2 video + AC-3 audio (440 Hz) in a DVD-style program stream.
QString MpegPsMpeg2Ac3();
// The same with one DVD subpicture stream: a white box (200,300)-(520,400), 1 s to 3 s.
QString MpegPsMpeg2Ac3Subpicture();
// 352x288, 25 fps, 3 s: MPEG-2 video + MPEG-1 layer II audio, program stream.
QString MpegPsMpeg2Mpa();
// 352x288, 25 fps, 3 s: MPEG-2 video + DVD LPCM audio, program stream.
QString MpegPsMpeg2Lpcm();
// 352x240, 25 fps, 3 s: MPEG-1 system stream, MPEG-1 video + layer II audio.
QString Mpeg1System();
// 3 s of MP3 audio, no video.
QString AudioOnlyMp3();
// 352x288, 25 fps, 3 s: MPEG-2 video only, program stream.
QString VideoOnlyMpeg2();
// 352x288, 25 fps, 3 s: MPEG-2 + layer II audio in Matroska (not a program stream).
QString MatroskaMpeg2();
// The first 60 % of MpegPsMpeg2Ac3(), cut in the middle of a pack.
QString Truncated();
// 64 KiB of pseudo-random bytes.
QString Garbage();
// A path in the media folder that does not exist.
QString Missing();

inline constexpr double kFrameRate = 25.0;

// The frame number shown in a packed 24-bit bottom-up DIB (as CBasicVideo hands out),
// or -1 when the band cannot be read.
int FrameNumberInDib(const uint8_t* dib, size_t size);
// The mean brightness (0..255) of a rectangle (top-down picture coordinates) of such a
// DIB, or -1 when it lies outside.
int MeanBrightnessInDib(const uint8_t* dib, size_t size, int left, int top, int right, int bottom);

// Takes away the installed decoders for a kind of data (for example "audio/x-ac3") for
// the life of the object, as if they were not installed: their rank drops to none, so
// neither automatic decoding nor the graph's own decoders pick them.
class ScopedHiddenDecoders {
public:
    explicit ScopedHiddenDecoders(const char* caps);
    ~ScopedHiddenDecoders();
    ScopedHiddenDecoders(const ScopedHiddenDecoders&) = delete;
    ScopedHiddenDecoders& operator=(const ScopedHiddenDecoders&) = delete;
    // The factories that were hidden.
    const QStringList& Hidden() const { return names_; }

private:
    QStringList names_;
    QList<unsigned> ranks_;
};

}  // namespace media_fixtures
