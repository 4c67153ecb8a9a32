#pragma once
// Moving the start of a DVD subpicture unit later, keeping its end where it was.
//
// A subpicture unit (SPU) carries its own timing: control sequences, each with a delay
// after the unit's time stamp (in 1024/90000 s ticks) and commands such as "start
// display" and "stop display". After a seek that lands inside a subtitle, the unit that
// began before the target is shown from the target on: its time stamp moves to the
// target, and every delay shrinks by the same amount so that it still ends on time.

#include <cstdint>
#include <vector>

namespace bmd::graph_internal {

// Shrinks every control sequence delay of the unit by `ticks` (never below 0). False when
// the unit is malformed or stops displaying within those ticks (it is over by then); the
// unit is left as it was in that case.
bool ShiftSubpictureStart(std::vector<uint8_t>& spu, uint32_t ticks);

// Ticks (1024/90000 s) in a time span.
uint32_t SubpictureTicks(uint64_t nanoseconds);

}  // namespace bmd::graph_internal
