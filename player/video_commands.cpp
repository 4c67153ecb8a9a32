/*
 * Turns the pointer-sized event parameters into sizes, rectangles and text, and a typed window
 * position back into such a number. A zero parameter gives the readers' default value and makes
 * the writer do nothing.
 */
#include "player/video_commands.h"

namespace video_protocol {

QSize VideoSizeOf(intptr_t param) {
    if (!param)
        return {};
    const auto* size = reinterpret_cast<const int32_t*>(param);
    return QSize(size[0], size[1]);
}

VideoRect RectOf(intptr_t param) {
    if (!param)
        return {};
    const auto* values = reinterpret_cast<const int32_t*>(param);
    return {values[0], values[1], values[2], values[3]};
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

void RequestWindowPosition(const IPlayerFrame::RequestEntry& entry, const VideoPosition& position,
                           int32_t viewMode) {
    if (entry) {
        // The receiver gets the address of a local copy, which is valid only until the call
        // returns.
        VideoPosition copy = position;
        entry(VIDEO_REQ_SET_WINDOW_POSITION, reinterpret_cast<intptr_t>(&copy), viewMode);
    }
}

}  // namespace video_protocol
