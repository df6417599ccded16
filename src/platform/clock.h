// clock: the show's millisecond tick counter.
//
// Ticks are uint32 milliseconds from a monotonic source; differences are
// taken in unsigned arithmetic so they survive wrap-around. Headless modes
// switch to a virtual clock that only moves when told, so a frame can be
// rendered at any exact show time.
#pragma once

#include <cstdint>

uint32_t tickCount();
void sleepMilliseconds(uint32_t ms);

// Virtual clock: tickCount() then returns exactly what was last set.
void useVirtualClock(uint32_t startTicks);
void setVirtualTicks(uint32_t ticks);
// Back to the monotonic source (the live show after its unseen warm-up).
void useRealClock();
bool virtualClockInUse();
