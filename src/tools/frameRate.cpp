/*
 * Maps frame numbers of a num/den rate to millisecond show times and back in 64-bit integers,
 * after parseFrameRate has checked the rate text.
 */
#include "tools/frameRate.h"

#include "tools/wholeNumber.h"

bool parseFrameRate(const std::string& text, FrameRate& rate) {
    const size_t slash = text.find('/');
    uint32_t num = 0, den = 1;
    if (slash == std::string::npos) {
        if (!parseWhole(text, 1, 240, num)) return false;
    } else {
        if (!parseWhole(text.substr(0, slash), 1, 1000000, num)) return false;
        if (!parseWhole(text.substr(slash + 1), 1, 1000000, den)) return false;
        // A fraction above 240 frames per second fails: 500/2 does, as 500 > 2 * 240, while
        // 30000/1001 passes.
        if (uint64_t(num) > uint64_t(den) * 240u) return false;
    }
    rate = {num, den};
    return true;
}

uint32_t frameShowTime(const FrameRate& rate, uint64_t frame) {
    return uint32_t(frame * 1000u * rate.den / rate.num);
}

uint64_t firstFrameAtOrAfter(const FrameRate& rate, uint32_t t) {
    // Smallest k with floor(k * 1000 * den / num) >= t, i.e. k * 1000 * den >= t * num.
    const uint64_t perFrame = uint64_t(1000u) * rate.den;
    // This is a division rounded up. At 30000/1001 and t = 2000 it gives (60000000 + 1000999) /
    // 1001000 = 60, and frame 60 falls at 2002 ms.
    return (uint64_t(t) * rate.num + perFrame - 1) / perFrame;
}

double frameSeconds(const FrameRate& rate, uint64_t frame) {
    return double(frame) * double(rate.den) / double(rate.num);
}
