// shake: the camera jolts of the battle scenes.
//
// A jolt moves the camera along two of its axes by offsets drawn from the
// show's generator, r * (2a / 32768) - a with r in 0..32767, so each lies in
// -a..+a. The first draw goes to the first axis named. Shots call it after
// their look-at and refinements:
//
//   cameraLookAt(eye, target, up);
//   if (t % 300 < 100) shakeCamera(ShakeAxes::RightThenUp);
//
// The amplitudes the scenes use are 0.05 (factor 3.0517578e-6) and 0.1
// for the strong shake (factor 6.1035157e-6); both products are exact in
// single precision.
#pragma once

enum class ShakeAxes {
    RightThenUp,  // move(j1, 0, 0), then move(0, j2, 0)
    BackThenUp,   // move(0, 0, j1), then move(0, j2, 0)
    UpThenBack,   // move(0, j1, 0), then move(0, 0, j2)
};

constexpr float kShakeAmplitude = 0.05f;
constexpr float kStrongShakeAmplitude = 0.1f;

// One offset in -amplitude..+amplitude from the next value of the generator.
float shakeOffset(float amplitude);
// Two offsets drawn in order, applied to the camera along `axes`.
void shakeCamera(ShakeAxes axes, float amplitude = kShakeAmplitude);
