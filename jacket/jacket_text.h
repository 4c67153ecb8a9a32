#pragma once
// Reading a jacket text: the CR LF line reader with its 260-byte lines, the section
// search and the three kinds of section body (bitmap-name line, control lines, glyph
// lines). Plain data in, plain records out; no bitmaps and no windows.

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <optional>

#include "jacket/jacket_info.h"

namespace jacket_text {

// The lines of a jacket text as the reader sees them. A line ends at the first CR LF
// within the 260 bytes read from the current position; when there is none there is no
// further line, so bare LF line ends yield no lines and a last line without CR LF is
// not read. A line's text ends at its first NUL, as a C string does.
class LineReader {
public:
    explicit LineReader(QByteArrayView data) : data_(data) {}

    // Starts again at the top of the data.
    void Rewind() { pos_ = 0; }
    // The next line without its CR LF, or nothing at the end of the lines.
    std::optional<QByteArrayView> Next();

private:
    QByteArrayView data_;
    qsizetype pos_ = 0;
};

// Bytes a line may have, CR LF included.
inline constexpr qsizetype kLineBufferSize = 260;

// A line whose first character is ";" is a comment; an empty line is skipped.
bool IsSkipped(QByteArrayView line);
// A line whose first character is "[" ends the section being read.
bool EndsSection(QByteArrayView line);

// Moves reader just behind the first line, from the top, that contains header anywhere
// in it (comment lines included). False when no line does.
bool FindSection(LineReader& reader, QByteArrayView header);

// The bitmap-name line: the first line that does not begin with ";" (or, with
// skipComments false, simply the next line), cut at its first LF and at 259 bytes. Reads
// from a copy of reader, so control lines are read from just behind the header.
QByteArray ReadBitmapName(LineReader reader, bool skipComments);

// Reads control lines up to a line beginning with "[" or the end, storing the fields of
// each line whose id lies in firstId..lastId into records[id]. Slider lines carry the
// thumb columns.
void ReadControlLines(LineReader& reader, int firstId, int lastId, bool sliderLines,
                      std::array<JacketControlInfo, kJacketControlCount>& records);

// Clears glyphs, then reads glyph lines up to a line beginning with "[" or the end.
// reader stands behind the bitmap-name line.
void ReadGlyphLines(LineReader& reader, std::array<GlyphInfo, 128>& glyphs);

}  // namespace jacket_text
