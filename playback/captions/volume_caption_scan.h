#pragma once
// Whether bytes of a program stream carry closed-caption user data (DVD "CC" or A/53);
// the disc reader searches the start of each title set's video with it.

#include <cstddef>
#include <string>

namespace captions {

bool StreamHasCaptionData(const unsigned char* data, std::size_t size);

}  // namespace captions
