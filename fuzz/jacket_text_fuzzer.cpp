// Feeds arbitrary bytes to the jacket text reader the way the loader does: every section
// searched from the top, its bitmap-name line, its control or glyph lines.

#include <cstddef>
#include <cstdint>

#include "jacket/jacket_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    jacket_text::LineReader reader(text);
    static std::array<JacketControlInfo, kJacketControlCount> records;
    static std::array<GlyphInfo, 128> glyphs;
    const struct {
        const char* header;
        int first, last;
        bool sliders;
    } sections[] = {
        {"[Button Controls]", 1, 60, false},  {"[Non-Client Areas]", 111, 130, false},
        {"[Info Controls]", 61, 90, false},   {"[Background Panel]", 0, 0, false},
        {"[Slider Controls]", 91, 110, true},
    };
    for (const auto& s : sections) {
        if (!jacket_text::FindSection(reader, s.header))
            continue;
        const QByteArray name = jacket_text::ReadBitmapName(reader, true);
        if (name.size() >= kJacketNameLength)
            __builtin_trap();
        jacket_text::ReadControlLines(reader, s.first, s.last, s.sliders, records);
    }
    for (const auto& r : records) {
        // Every name stays a terminated string inside its field.
        bool terminated = false;
        for (char c : r.name) terminated = terminated || c == '\0';
        if (!terminated)
            __builtin_trap();
    }
    if (jacket_text::FindSection(reader, "[Client-Non-Panel Areas]"))
        jacket_text::ReadBitmapName(reader, true);
    if (jacket_text::FindSection(reader, "[Text Characters]")) {
        jacket_text::ReadBitmapName(reader, false);
        reader.Next();
        jacket_text::ReadGlyphLines(reader, glyphs);
        if (glyphs[0].character != 0)
            __builtin_trap();
    }
    return 0;
}
