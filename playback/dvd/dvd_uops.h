#pragma once
// The prohibited user operations of a disc's program chain or navigation packet as
// one mask, bit i for the i-th operation in the order the disc stores them (the same
// layout libdvdnav reports).

#include <dvdread/ifo_types.h>

#include <cstdint>

namespace dvd {

std::uint32_t ProhibitedUopMask(const user_ops_t& u);

}  // namespace dvd
