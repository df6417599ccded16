// shotMath: what every scene's camera moves share.
//
// Shots turn degrees into radians with deg57 (math/angles.h). A shot
// selector is a table of windows lo < s <= hi, each naming its shot; the
// shot is handed the window's start, which is lo unless the row names
// another. Where no window covers s, the last shot's view stays.
//
//   const ShotWindow shots[] = {{0, 2000, shotRiseFromSea}, {2000, 4000, 1500, shotAlongDeck}};
//   runShot(shots, sceneTime);
#pragma once

#include <cstdint>

#include "math/angles.h"
#include "math/camera.h"

using Shot = void (*)(int32_t windowStart, int32_t t);

struct ShotWindow {
    int32_t lo, hi;       // the shot runs for lo < s <= hi
    int32_t windowStart;  // the start it passes to the shot
    Shot shot;

    constexpr ShotWindow(int32_t lo_, int32_t hi_, Shot shot_) : lo(lo_), hi(hi_), windowStart(lo_), shot(shot_) {}
    constexpr ShotWindow(int32_t lo_, int32_t hi_, int32_t windowStart_, Shot shot_)
        : lo(lo_), hi(hi_), windowStart(windowStart_), shot(shot_) {}
};

// Runs the shot whose window holds selection time s, evaluated at t; with
// none, loads the last shot's projection and camera again.
template <int32_t N>
void runShot(const ShotWindow (&shots)[N], int32_t s, int32_t t) {
    for (const ShotWindow& w : shots) {
        if (s > w.lo && s <= w.hi) {
            w.shot(w.windowStart, t);
            return;
        }
    }
    reapplyLastShot();
}

// The common case: the shot chosen and evaluated at the same time t.
template <int32_t N>
void runShot(const ShotWindow (&shots)[N], int32_t t) {
    runShot(shots, t, t);
}

// The triangle wave of the banking and weaving moves: v up to p, then
// folded back down (2p - v). Fed fmod(rate * t, 2p) it runs 0..p..0.
inline double fold(double v, double p) { return v <= p ? v : 2.0 * p - v; }
