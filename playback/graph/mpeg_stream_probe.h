#pragma once
// A look at the start of a file: is it an MPEG program stream (a VOB file, an MPEG-1
// system stream), and which video, audio and subpicture streams does it carry?

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace bmd::graph_internal {

enum class AudioKind { kNone, kAc3, kMpeg, kLpcm };

struct MpegStreams {
    int video_id = -1;  // PES stream id 0xE0..0xEF, -1 when none
    int audio_id = -1;  // 0xC0..0xDF (MPEG), or a private stream 1 substream id:
                        // 0x80..0x87 (AC-3), 0xA0..0xA7 (LPCM)
    AudioKind audio_kind = AudioKind::kNone;
    int subpicture_id = -1;  // private stream 1 substream id 0x20..0x3F
    int width = 0;           // from the first video sequence header, 0 when none seen
    int height = 0;
};

// Parses packs and packets of the first `max_bytes` of the data. Nothing when the data
// does not begin (after at most 64 KiB of leading bytes) with an MPEG pack header.
std::optional<MpegStreams> ProbeMpegProgramStream(const uint8_t* data, size_t size);
std::optional<MpegStreams> ProbeMpegProgramStreamFile(const QString& path,
                                                      size_t max_bytes = 4 << 20);

}  // namespace bmd::graph_internal
