// cityFlight: what the city flight's three files share (frame and camera
// in cityFlight.cpp, the chase up to 9.5 s in cityChaseEarly.cpp, the chase
// from 9.5 s in cityChaseLate.cpp).
//
// The chase functions draw in the scene's camera space (no extra scale);
// they may rewrite sceneTime, which the rest of the frame then sees.
#pragma once

#include <cmath>
#include <cstdint>

#include "assets/ids.h"
#include "math/showState.h"
#include "scenes/kit/shotMath.h"

// The chase's clock: the picture freezes at kFreezeTime, runs in slow
// motion and fast forward from kMotionRestTime, and the late chase, with its
// street blasts, takes over after kLateChaseStart.
constexpr int32_t kFreezeTime = 6500;
constexpr int32_t kMotionRestTime = 8000;
constexpr int32_t kLateChaseStart = 9500;


// Where the slow motion leaves the two street blasts for the chase after 9.5 s.
void resetGroundBlasts();
// The blasts as the normal run leaves them at the end of the frame before t
// (one frame per millisecond from 9501 on); for runs that enter late.
void catchUpGroundBlasts(int32_t t);
// The street blasts of one frame at t: re-placed ahead of the missile when
// older than 400 ms, then drawn.
void drawGroundBlasts(int32_t t);

// The chase for sceneTime up to kLateChaseStart (the freeze, slow motion
// and fast forward rewrite sceneTime).
void drawCityChaseEarly(int32_t t);
// The chase for sceneTime above kLateChaseStart.
void drawCityChaseLate(int32_t t);

// The weave, roll and pitch moves of the chase. Products are taken in
// single precision and their sines and remainders in double, as the moves
// were tuned.
// The jet's rise and fall about its flight height, +-0.2.
inline float jetWeave(int32_t tau) { return float(0.2 * std::sin(double(0.003f * float(tau)))); }
// The missile's rise and fall, +-0.3, ahead of the jet's in phase.
inline float missileWeave(int32_t tau) {
    return float(0.3 * std::sin(double(0.003f * float(tau)) + 1.18));
}
// The jet's banking: a triangle wave between -10 and 10 at `rate` per millisecond.
inline float jetBank(int32_t tau, float rate) {
    return float(fold(std::fmod(double(rate * float(tau)), 40.0), 20.0) - 10.0);
}
// The missile's rocking: a triangle wave between 0 and 20.
inline float missileRock(int32_t tau) {
    return float(fold(std::fmod(double(0.03f * float(tau)), 40.0), 20.0));
}
// The missile's nodding: a triangle wave between 0 and 90 degrees of pitch.
inline float missileNod(int32_t u) {
    return float(fold(std::fmod(double(0.09f * float(u)), 180.0), 90.0));
}

// The jet down the street at tau: height offset a, roll r, afterburner f.
void drawCityJet(int32_t tau, float a, float r, int32_t f);
// The cruise missile behind it at tau: height offset c, pitch p.
void drawCityMissile(int32_t tau, float c, float p);
// A rocket of the salvo at (x0, z0) climbing (s = 1) or sinking (s = -1),
// w ms into its flight, at height y.
void drawCityRocket(float x0, float z0, float s, int32_t w, float y);
// An additive explosion sprite: texture tex::kFireballFrames + frame as one billboard of
// `size` at (x, y, z), fog off around it (and the depth test when asked).
void drawExplosionSprite(int32_t frame, float size, float x, float y, float z, bool depthOff);
