/*
 * Walks the start of a program stream from one start code to the next and notes the first video,
 * audio and subpicture stream it meets. Packs and packets are stepped over by their sizes, and
 * where no start code is found the walk goes on byte by byte. Packet payloads are located only to
 * read a substream id or to search the video for its picture size. The file variant reads a
 * limited prefix and hands it to the same parser.
 */
#include "playback/graph/mpeg_stream_probe.h"

#include <QFile>
#include <algorithm>

namespace bmd::graph_internal {

namespace {

constexpr size_t kMaxLeadingBytes = 64 * 1024;

// The bound covers the fourth byte as well, so callers may read the code at i + 3 after a true
// result.
bool StartCodeAt(const uint8_t* d, size_t size, size_t i) {
    return i + 3 < size && d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 1;
}

// Offset of the payload of a PES packet that begins at `p` (its start code), or 0 when
// the header is malformed. `end` is the end of the packet.
size_t PesPayloadOffset(const uint8_t* d, size_t p, size_t end) {
    size_t i = p + 6;
    if (i >= end)
        return 0;
    if ((d[i] & 0xC0) == 0x80) {  // MPEG-2 packet header
        if (i + 3 > end)
            return 0;
        // The third header byte counts the optional bytes after it: with p = 0 and a count of 5,
        // the payload begins at 6 + 3 + 5 = 14. A packet without payload gives 0.
        const size_t payload = i + 3 + d[i + 2];
        return payload < end ? payload : 0;
    }
    // MPEG-1 packet header: stuffing, optional buffer size, time stamps.
    while (i < end && d[i] == 0xFF) ++i;
    if (i < end && (d[i] & 0xC0) == 0x40)
        i += 2;
    if (i >= end)
        return 0;
    // The time stamp field is 5 bytes for one stamp, 10 for two, or the single byte 0x0F for none.
    if ((d[i] & 0xF0) == 0x20)
        i += 5;
    else if ((d[i] & 0xF0) == 0x30)
        i += 10;
    else if (d[i] == 0x0F)
        i += 1;
    else
        return 0;
    return i < end ? i : 0;
}

void LookForSequenceHeader(const uint8_t* d, size_t begin, size_t end, MpegStreams& s) {
    for (size_t i = begin; i + 7 < end; ++i) {
        if (d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 1 && d[i + 3] == 0xB3) {
            // Width and height are 12 bits each, packed into three bytes: 2D 02 40 gives 0x2D0 =
            // 720 and 0x240 = 576.
            s.width = (d[i + 4] << 4) | (d[i + 5] >> 4);
            s.height = ((d[i + 5] & 0x0F) << 8) | d[i + 6];
            return;
        }
    }
}

}  // namespace

std::optional<MpegStreams> ProbeMpegProgramStream(const uint8_t* d, size_t size) {
    size_t i = 0;
    while (i < size && i < kMaxLeadingBytes && !(StartCodeAt(d, size, i) && d[i + 3] == 0xBA)) ++i;
    if (!(StartCodeAt(d, size, i) && d[i + 3] == 0xBA))
        return std::nullopt;
    MpegStreams s;
    // Set only by a pack header of a known form, because the pack start code alone can turn up by
    // chance in other data.
    bool packs = false;
    while (i + 4 <= size) {
        if (!StartCodeAt(d, size, i)) {
            ++i;  // lost: find the next start code
            continue;
        }
        const uint8_t code = d[i + 3];
        if (code == 0xBA) {
            if (i + 5 > size)
                break;
            if ((d[i + 4] & 0xC0) == 0x40) {  // MPEG-2 pack header
                if (i + 14 > size)
                    break;
                // The low three bits of the last fixed byte count stuffing bytes: 0xFA adds 2, for
                // 16 bytes in all.
                i += 14 + (d[i + 13] & 0x07);
            } else if ((d[i + 4] & 0xF0) == 0x20) {  // MPEG-1 pack header
                i += 12;
            } else {
                i += 4;
                continue;
            }
            packs = true;
            continue;
        }
        if (code == 0xB9) {  // end of the program stream
            break;
        }
        if (code < 0xBB) {  // not a packet: a start code inside data we lost track of
            i += 4;
            continue;
        }
        if (i + 6 > size)
            break;
        const size_t length = (size_t(d[i + 4]) << 8) | d[i + 5];
        // A last packet cut off by the end of the data is still examined up to there; the step
        // below uses the full length and so ends the loop.
        const size_t end = std::min(size, i + 6 + length);
        if (code >= 0xE0 && code <= 0xEF) {
            if (s.video_id < 0)
                s.video_id = code;
            // Later packets of the same stream are searched too, until one holds a sequence
            // header.
            if (code == s.video_id && s.width == 0)
                if (size_t payload = PesPayloadOffset(d, i, end))
                    LookForSequenceHeader(d, payload, end, s);
        } else if (code >= 0xC0 && code <= 0xDF) {
            if (s.audio_id < 0) {
                s.audio_id = code;
                s.audio_kind = AudioKind::kMpeg;
            }
        } else if (code == 0xBD) {
            if (size_t payload = PesPayloadOffset(d, i, end)) {
                // In private stream 1 the first payload byte tells the substream. Audio found
                // earlier, of whatever kind, keeps its place.
                const uint8_t sub = d[payload];
                if (sub >= 0x20 && sub <= 0x3F && s.subpicture_id < 0) {
                    s.subpicture_id = sub;
                } else if (sub >= 0x80 && sub <= 0x87 && s.audio_id < 0) {
                    s.audio_id = sub;
                    s.audio_kind = AudioKind::kAc3;
                } else if (sub >= 0xA0 && sub <= 0xA7 && s.audio_id < 0) {
                    s.audio_id = sub;
                    s.audio_kind = AudioKind::kLpcm;
                }
            }
        }
        i += 6 + length;
    }
    if (!packs)
        return std::nullopt;
    return s;
}

std::optional<MpegStreams> ProbeMpegProgramStreamFile(const QString& path, size_t max_bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.read(static_cast<qint64>(max_bytes));
    return ProbeMpegProgramStream(reinterpret_cast<const uint8_t*>(data.constData()),
                                  static_cast<size_t>(data.size()));
}

}  // namespace bmd::graph_internal
