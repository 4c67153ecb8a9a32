#pragma once
// The benchmark's media, made with ffmpeg on first use and kept in the build folder:
// 720x480 MPEG-2 + AC-3 in a DVD-style program stream, 25 fps, GOPs of 15 frames. The
// frame number is drawn in a band of 16 blocks along the top 32 rows.

#include <QString>

namespace bench_media {

inline constexpr double kFrameRate = 25.0;

// 20 s, for CPU per playback second.
QString LongClip();
// 8 s, for opening and seeking.
QString ShortClip();

}  // namespace bench_media
