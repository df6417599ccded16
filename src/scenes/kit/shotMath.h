// shotMath: what every scene's camera moves share.
//
// Shots turn degrees into radians with 1/57 (deg57), not pi/180: the
// camera paths were designed with that factor. A shot selector is a table
// of windows lo < s <= hi, each naming its shot and the window start it
// passes; where no window covers s, the last shot's view stays.
//
//   const ShotWindow shots[] = {{0, 2000, 0, shotA}, {2000, 4000, 2000, shotB}};
//   runShot(shots, sceneTime, sceneTime);
#pragma once

#include <cstdint>

#include "math/camera.h"

inline float deg57(float degrees) { return degrees * 0.01754386f; }

struct ShotWindow {
    int32_t lo, hi;       // the shot runs for lo < s <= hi
    int32_t windowStart;  // the start it passes to the shot
    void (*shot)(int32_t windowStart, int32_t t);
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

// The triangle wave of the banking and weaving moves: v up to p, then
// folded back down (2p - v). Fed fmod(rate * t, 2p) it runs 0..p..0.
inline double fold(double v, double p) { return v <= p ? v : 2.0 * p - v; }
