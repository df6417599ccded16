/*
 * Gives the show its millisecond ticks and sleeps, either from the monotonic clock or from a
 * virtual counter that only sleeps and setVirtualTicks move; file-scope flags pick which source
 * every call uses.
 */
#include "platform/clock.h"

#include <ctime>

namespace {
bool virtualClock = false;
uint32_t virtualTicks = 0;
}  // namespace

uint32_t tickCount() {
    if (virtualClock) return virtualTicks;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Truncating to 32 bits wraps after 49 days; callers subtract unsigned.
    return uint32_t(uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u);
}

void sleepMilliseconds(uint32_t ms) {
    if (virtualClock) {
        // A virtual sleep returns at once, only adding to the ticks.
        virtualTicks += ms;
        return;
    }
    timespec wait{time_t(ms / 1000u), long(ms % 1000u) * 1000000L};
    // An interrupted nanosleep writes the unslept remainder back into wait, so the loop sleeps
    // just what is left.
    while (nanosleep(&wait, &wait) != 0) {
    }
}

void useVirtualClock(uint32_t startTicks) {
    virtualClock = true;
    virtualTicks = startTicks;
}

void setVirtualTicks(uint32_t ticks) { virtualTicks = ticks; }
void useRealClock() { virtualClock = false; }
bool virtualClockInUse() { return virtualClock; }
