/*
 * Turns event parameters into sizes and text and writes a size back, treating a zero parameter as
 * nothing to read or write.
 */
#include "player/event_params.h"

namespace event_params {

QSize RectSizeOf(intptr_t param) {
    if (!param)
        return {};
    const auto* values = reinterpret_cast<const int32_t*>(param);
    // Corners {10, 20, 330, 260} give 320 x 240.
    return QSize(values[2] - values[0], values[3] - values[1]);
}

void WriteVideoArea(intptr_t param, QSize size) {
    if (!param)
        return;
    auto* area = reinterpret_cast<int32_t*>(param);
    area[0] = size.width();
    area[1] = size.height();
}

QString TextOf(intptr_t param) {
    return param ? QString::fromLocal8Bit(reinterpret_cast<const char*>(param)) : QString();
}

}  // namespace event_params
