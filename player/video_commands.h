#pragma once
// The one adapter between the numeric protocol of the control unit (event parameters and
// video window requests travel as pointer-sized integers) and typed values. Nothing else
// in the panel casts a pointer to or from an integer.

#include <QSize>
#include <QString>
#include <cstdint>

#include "player/player_frame.h"

namespace video_protocol {

// Event parameters.
QSize VideoSizeOf(intptr_t param);                // EV_FILE_OPENED, EV_DVD_OPENED, EV_VCD_OPENED
VideoRect RectOf(intptr_t param);                 // EV_VIDEO_RECT
void WriteVideoArea(intptr_t param, QSize size);  // EV_VIDEO_AREA_WANTED
QString TextOf(intptr_t param);                   // EV_STATUS_TEXT

// Video window requests.
void RequestWindowPosition(const IPlayerFrame::RequestEntry& entry, const VideoPosition& position,
                           int32_t viewMode);

}  // namespace video_protocol
