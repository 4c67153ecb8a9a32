#include "jacket/jacket_text.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace jacket_text {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The conversions of the jacket's scan formats over one line, with the C library's
// rules: numbers and words skip leading white space, a literal character must come next,
// a blank in the format takes any white space, none included. A conversion that does not
// match fails and the caller stops there.
class Scanner {
public:
    explicit Scanner(QByteArrayView text) : p_(text.data()), end_(text.data() + text.size()) {}

    void SkipSpace() {
        while (p_ < end_ && IsSpace(*p_)) ++p_;
    }

    bool Literal(char c) {
        if (p_ < end_ && *p_ == c) {
            ++p_;
            return true;
        }
        return false;
    }

    // "%c": one character, white space included.
    bool Char(char& out) {
        if (p_ >= end_)
            return false;
        out = *p_++;
        return true;
    }

    // "%s": a word of non-blank characters; copied into out (size bytes with its NUL).
    bool Word(char* out, std::size_t size) {
        SkipSpace();
        const char* start = p_;
        while (p_ < end_ && !IsSpace(*p_)) ++p_;
        if (p_ == start)
            return false;
        if (out) {
            const std::size_t n = std::min<std::size_t>(p_ - start, size - 1);
            std::memcpy(out, start, n);
            out[n] = '\0';
        }
        return true;
    }

    // "%d": a decimal number with an optional sign; held to the int32 range.
    bool Decimal(std::int32_t* out) {
        SkipSpace();
        const char* p = p_;
        bool negative = false;
        if (p < end_ && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        if (p >= end_ || *p < '0' || *p > '9')
            return false;
        long long value = 0;
        for (; p < end_ && *p >= '0' && *p <= '9'; ++p)
            value = std::min<long long>(value * 10 + (*p - '0'), 1LL << 40);
        p_ = p;
        if (negative)
            value = -value;
        if (out)
            *out = static_cast<std::int32_t>(std::clamp<long long>(value, INT_MIN, INT_MAX));
        return true;
    }

    // "%x": hexadecimal with or without "0x", an optional sign; held to 32 bits.
    bool Hex(std::uint32_t* out) {
        SkipSpace();
        const char* p = p_;
        bool negative = false;
        if (p < end_ && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        if (end_ - p >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && HexValue(p[2]) >= 0)
            p += 2;
        if (p >= end_ || HexValue(*p) < 0)
            return false;
        unsigned long long value = 0;
        for (; p < end_ && HexValue(*p) >= 0; ++p)
            value = std::min<unsigned long long>(value * 16 + HexValue(*p), 0xFFFFFFFFull);
        p_ = p;
        auto result = static_cast<std::uint32_t>(value);
        if (negative)
            result = 0u - result;
        if (out)
            *out = result;
        return true;
    }

    // A pair "%d, %d": the comma directly behind the first number.
    int Pair(std::int32_t* first, std::int32_t* second) {
        if (!Decimal(first))
            return 0;
        if (!Literal(','))
            return 1;
        return Decimal(second) ? 2 : 1;
    }

private:
    const char* p_;
    const char* end_;
};

// The control line formats, " %*d %s %d, %d %d, %d %d, %d %x" for the four plain
// sections and, with two more pairs for the thumb, for sliders. Fields read before the
// first mismatch are stored; flags are always stored, 0 when the line has none.
void ScanControlLine(QByteArrayView line, bool sliderLine, JacketControlInfo& record) {
    Scanner scan(line);
    std::uint32_t flags = 0;
    std::int32_t* pairs[5][2] = {
        {&record.cx, &record.cy},         {&record.bitmapX, &record.bitmapY},
        {&record.appX, &record.appY},     {&record.thumbCx, &record.thumbCy},
        {&record.thumbX, &record.thumbY},
    };
    const int pairCount = sliderLine ? 5 : 3;
    [&] {
        if (!scan.Decimal(nullptr))
            return;
        if (!scan.Word(record.name, sizeof record.name))
            return;
        for (int i = 0; i < pairCount; ++i) {
            if (scan.Pair(pairs[i][0], pairs[i][1]) != 2)
                return;
        }
        scan.Hex(&flags);
    }();
    record.flags = flags;
}

}  // namespace

std::optional<QByteArrayView> LineReader::Next() {
    if (pos_ >= data_.size())
        return std::nullopt;
    const QByteArrayView window =
        data_.sliced(pos_, std::min(kLineBufferSize, data_.size() - pos_));
    const qsizetype end = window.indexOf(QByteArrayView("\r\n"));
    if (end < 0) {
        pos_ = data_.size();
        return std::nullopt;
    }
    pos_ += end + 2;
    QByteArrayView line = window.first(end);
    const qsizetype nul = line.indexOf('\0');
    return nul < 0 ? line : line.first(nul);
}

bool IsSkipped(QByteArrayView line) {
    return line.isEmpty() || line.front() == ';';
}

bool EndsSection(QByteArrayView line) {
    return !line.isEmpty() && line.front() == '[';
}

bool FindSection(LineReader& reader, QByteArrayView header) {
    reader.Rewind();
    while (const auto line = reader.Next()) {
        if (line->contains(header))
            return true;
    }
    return false;
}

QByteArray ReadBitmapName(LineReader reader, bool skipComments) {
    while (const auto line = reader.Next()) {
        if (skipComments && !line->isEmpty() && line->front() == ';')
            continue;
        QByteArrayView name = *line;
        const qsizetype lf = name.indexOf('\n');
        if (lf >= 0)
            name = name.first(lf);
        return name.first(std::min<qsizetype>(name.size(), kJacketNameLength - 1)).toByteArray();
    }
    return QByteArray();
}

void ReadControlLines(LineReader& reader, int firstId, int lastId, bool sliderLines,
                      std::array<JacketControlInfo, kJacketControlCount>& records) {
    while (const auto line = reader.Next()) {
        if (EndsSection(*line))
            return;
        if (IsSkipped(*line))
            continue;
        std::int32_t id = 0;
        Scanner(*line).Decimal(&id);
        if (id < firstId || id > lastId || id < 0 || id >= kJacketControlCount)
            continue;
        ScanControlLine(*line, sliderLines, records[id]);
    }
}

void ReadGlyphLines(LineReader& reader, std::array<GlyphInfo, 128>& glyphs) {
    glyphs.fill(GlyphInfo{});
    while (const auto line = reader.Next()) {
        if (EndsSection(*line))
            return;
        if (IsSkipped(*line))
            continue;
        // "%c ", or "%*c%c " behind a backslash: any character may be escaped.
        unsigned char code = static_cast<unsigned char>(line->front());
        if (code == '\\')
            code = line->size() > 1 ? static_cast<unsigned char>((*line)[1]) : 0;
        if (code < 1 || code > 127)
            continue;
        GlyphInfo& glyph = glyphs[code];
        glyph.character = static_cast<char>(code);
        // " %*s %d, %d %d, %d": the first word (the character and its suffix) is skipped.
        Scanner scan(*line);
        if (!scan.Word(nullptr, 0))
            continue;
        if (scan.Pair(&glyph.width, &glyph.height) == 2)
            scan.Pair(&glyph.x, &glyph.y);
    }
}

}  // namespace jacket_text
