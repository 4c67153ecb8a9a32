#pragma once
// Reads a disc's tables with libdvdread (in the disc reader process only).

#include <memory>
#include <string>

#include "playback/dvd/dvd_disc_tables.h"

namespace dvdreader {

std::unique_ptr<dvd::CDiscTables> ReadDiscTables(const std::string& openPath,
                                                 dvd::CDiscTables::Failure* failure,
                                                 std::string* error);

}  // namespace dvdreader
