// angles: the show's one conversion from degrees to radians.
//
// The camera paths, orbits and scatter angles were designed with 1/57
// (0.01754386) per degree, not pi/180; everything that turns degrees into
// radians for a sine or cosine goes through deg57 so the pictures stay
// exactly as designed.
//
//   const float a = deg57(0.18f * u);   // u ms at 0.18 degrees a ms
#pragma once

inline constexpr float kRadiansPerDegree57 = 0.01754386f;

inline float deg57(float degrees) { return degrees * kRadiansPerDegree57; }
