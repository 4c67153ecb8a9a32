#pragma once
// The VideoCD test images (tests/fixtures/make-vcd.sh) and damaged copies of them.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

namespace vcd_test {

// A generated image by file name ("simple.cue", "pbc.cue", "data.iso").
QString Image(const char* name);

// Copies an image (its .cue and .bin) into `dir` as `name`.cue/.bin, letting `edit`
// change the .bin's bytes first. Returns the new .cue.
QString CopyImage(const QString& dir, const char* source, const char* name,
                  const std::function<void(QByteArray& bin)>& edit = {});

// The byte in a .bin where the user data of a Mode 2 Form 1 sector starts.
inline constexpr std::int64_t kRawSectorBytes = 2352;
inline constexpr std::int64_t kForm1DataStart = 24;
inline std::int64_t Form1Byte(std::int64_t lsn, std::int64_t offset) {
    return lsn * kRawSectorBytes + kForm1DataStart + offset;
}
// The sector of a file on the image's ISO 9660 track ("/EXT/PSD_X.VCD;1"); -1 when missing.
std::int64_t FileSector(const QString& cue, const char* path);

// A damaged or foreign disc: how to make it in a folder (returns what to open), and a
// piece of the reader's reason for refusing it.
struct BadDisc {
    const char* name;
    std::function<QString(const QString& dir)> make;
    const char* reason;
};
// A .cue naming a missing .bin, a truncated .bin, random bytes, an ISO 9660 data image,
// INFO.VCD with a wrong signature, a PSD offset past its end, a menu of 99 selections.
std::vector<BadDisc> BadDiscs();
// Test names and messages show the disc's name.
inline void PrintTo(const BadDisc& disc, std::ostream* out) {
    *out << disc.name;
}

}  // namespace vcd_test
