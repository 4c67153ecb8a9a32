#include "playback/dvd/dvd_disc_id.h"

#include "playback/dvd/dvd_disc_tables.h"

namespace dvd {

std::string DiscIdOfVolume(const std::string& volume) {
    if (volume.empty())
        return {};
    // libdvdread computes it in the disc reader, along with the tables.
    CDiscTables::Failure failure = CDiscTables::Failure::kNone;
    std::string error;
    const std::unique_ptr<CDiscTables> tables = CDiscTables::Read(volume, &failure, &error);
    return tables ? tables->discId : std::string();
}

}  // namespace dvd
