#include "playback/dvd/dvd_disc_id.h"

#include <dvdread/dvd_reader.h>

#include <memory>

namespace dvd {

std::string DiscIdOfVolume(const std::string& volume) {
    if (volume.empty())
        return {};
    const std::unique_ptr<dvd_reader_t, decltype(&DVDClose)> reader(DVDOpen(volume.c_str()),
                                                                    &DVDClose);
    if (!reader)
        return {};
    unsigned char id[16] = {};
    if (DVDDiscID(reader.get(), id) != 0)
        return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * sizeof id);
    for (const unsigned char byte : id) {
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 0xF]);
    }
    return text;
}

}  // namespace dvd
