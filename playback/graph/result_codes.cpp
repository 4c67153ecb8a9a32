/*
 * Turns result codes into English sentences by a linear search of a constant table. A code without
 * an entry gets a text that shows its hexadecimal value, so a caller receives a sentence for any
 * code. The buffer variant takes its text from the QString variant and cuts it to the space given.
 */
#include "playback/graph/result_codes.h"

#include <algorithm>
#include <cstring>

namespace {

struct ResultText {
    HRESULT hr;
    const char* text;
};

// Success codes other than S_OK have entries too, since they report partial results. The search
// takes the first match, so a second entry for the same value would never be shown. The texts are
// read as Latin-1 and must keep to that character set.
constexpr ResultText kTexts[] = {
    {S_OK, "The operation completed successfully."},
    {S_FALSE, "The operation completed, but not everything was done."},
    {E_NOTIMPL, "This operation is not supported."},
    {E_NOINTERFACE, "The requested capability is not available for this media."},
    {E_POINTER, "A required value was missing."},
    {E_ABORT, "The operation was aborted."},
    {E_FAIL, "An unspecified error occurred."},
    {E_UNEXPECTED, "An unexpected failure occurred."},
    {E_ACCESSDENIED, "Access was denied."},
    {E_OUTOFMEMORY, "There is not enough memory, or the buffer is too small."},
    {E_INVALIDARG, "A value is outside the range this operation accepts."},
    {E_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {E_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {VFW_E_INVALIDMEDIATYPE, "The specified media type is invalid."},
    {VFW_E_ALREADY_CONNECTED, "The pin is already connected."},
    {VFW_E_NO_ACCEPTABLE_TYPES, "The two pins have no media type in common."},
    {VFW_E_INVALID_DIRECTION, "The two pins have the same direction."},
    {VFW_E_NOT_CONNECTED, "The operation needs a connected pin, and the pin is not connected."},
    {VFW_E_NOT_FOUND, "The requested filter or pin was not found."},
    {VFW_E_CANNOT_CONNECT, "No combination of filters could be found to make the connection."},
    {VFW_E_CANNOT_RENDER, "No combination of filters could be found to render the stream."},
    {VFW_E_NOT_STOPPED, "The operation cannot be performed because the graph is not stopped."},
    {VFW_E_NOT_PAUSED, "The operation cannot be performed because the graph is not paused."},
    {VFW_E_NOT_RUNNING, "The operation cannot be performed because the graph is not running."},
    {VFW_E_WRONG_STATE, "The operation cannot be performed in the current state."},
    {VFW_E_TYPE_NOT_ACCEPTED, "The filter does not accept this type of stream."},
    {VFW_E_TIMEOUT, "The operation did not complete in time."},
    {VFW_E_INVALID_FILE_FORMAT, "The file format is invalid, or the file is damaged."},
    {VFW_S_STATE_INTERMEDIATE, "The graph is still changing its state."},
    {VFW_E_UNKNOWN_FILE_TYPE, "The media type of this file is not recognized."},
    {VFW_E_CANNOT_LOAD_SOURCE_FILTER, "The source for this file or address could not be opened."},
    {VFW_S_PARTIAL_RENDER, "Some of the streams in this media are in an unsupported format."},
    {VFW_E_FILE_TOO_SHORT, "The file is shorter than its format requires."},
    {VFW_E_NO_AUDIO_HARDWARE, "No sound output is available for the audio."},
    {VFW_S_VIDEO_NOT_RENDERED,
     "The file plays, but the video stream is in an unsupported format and is not shown."},
    {VFW_S_AUDIO_NOT_RENDERED,
     "The file plays, but the audio stream is in an unsupported format and is not heard."},
    {VFW_E_NOT_IN_GRAPH, "The filter is not in this graph."},
    {VFW_E_UNSUPPORTED_STREAM, "None of the streams in this media can be decoded."},
    {VFW_E_DVD_OPERATION_INHIBITED, "This operation is not allowed by the disc at this point."},
    {VFW_E_DVD_INVALIDDOMAIN, "This operation is not possible in the current part of the disc."},
    {VFW_E_DVD_NO_BUTTON, "There is no button at this place."},
    {VFW_E_DVD_GRAPHNOTREADY, "The DVD playback graph is not built yet."},
    {VFW_E_DVD_RENDERFAIL, "The DVD playback graph could not be built."},
    {VFW_E_DVD_DECNOTENOUGH, "The DVD decoders available are not sufficient."},
    {VFW_E_COPYPROT_FAILED, "The disc is copy-protected and cannot be descrambled on this system."},
    {VFW_E_DVD_MENU_DOES_NOT_EXIST, "The DVD-Video disc has no such menu."},
    {VFW_E_DVD_NO_ATTRIBUTES, "The DVD-Video disc gives no attributes for this stream."},
    {VFW_E_DVD_NO_GOUP_PGC, "There is nothing to go up to from this place on the disc."},
    {VFW_E_DVD_LOW_PARENTAL_LEVEL, "The player's parental level is too low for this title."},
    {VFW_E_DVD_NOT_IN_KARAOKE_MODE, "The DVD navigator is not in karaoke mode."},
    {VFW_E_DVD_STREAM_DISABLED, "The stream is switched off on this disc."},
    {VFW_E_DVD_INVALID_DISC, "The disc is not a valid DVD-Video disc."},
    {VFW_E_DVD_NO_RESUME_INFORMATION, "There is no place on the disc to resume playback from."},
};

}  // namespace

QString AMGetErrorText(HRESULT hr) {
    for (const auto& entry : kTexts)
        if (entry.hr == hr)
            return QString::fromLatin1(entry.text);
    // The unsigned cast makes a code with its top bit set appear as plain hex digits without a
    // minus sign. Shorter values are filled with zeros: 0x1F is shown as 0x0000001F.
    const QString hex = QString::number(static_cast<uint32_t>(hr), 16).toUpper();
    return QStringLiteral("Unknown error 0x%1.").arg(hex.rightJustified(8, QLatin1Char('0')));
}

// The size counts the terminating zero, and the result is the number of characters before it. A
// null buffer or a size of 0 writes nothing and returns 0.
uint32_t AMGetErrorText(HRESULT hr, char* buffer, uint32_t size) {
    if (!buffer || size == 0)
        return 0;
    // Latin-1 uses one byte per character, so cutting the text cannot split a character.
    const QByteArray text = AMGetErrorText(hr).toLatin1();
    // One byte is kept for the terminator: for S_OK, whose text has 37 characters, a size of 10
    // stores "The opera" and returns 9. A size of 1 stores only the terminator and returns 0.
    const uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(text.size()), size - 1);
    std::memcpy(buffer, text.constData(), n);
    // memcpy brings no terminator along, so it is written here, for whole and shortened texts
    // alike.
    buffer[n] = '\0';
    return n;
}
