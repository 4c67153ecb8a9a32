#pragma once
// The one adapter between the control unit's event parameters, which travel as
// pointer-sized integers, and typed values. Nothing else in the panel casts a pointer
// to or from an integer.

#include <QSize>
#include <QString>
#include <cstdint>

namespace event_params {

QSize RectSizeOf(intptr_t param);                 // EV_VIDEO_RECT: the rectangle's size
void WriteVideoArea(intptr_t param, QSize size);  // EV_VIDEO_AREA_WANTED
QString TextOf(intptr_t param);                   // EV_STATUS_TEXT

}  // namespace event_params
