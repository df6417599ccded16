// lighthouse: the lamp on the lighthouse rock (list kSeaAndLighthouse), shared by
// the sea scenes.
//
// Four short red cones point out from the lamp house at 45, 135, 225 and
// 315 degrees; all the red lights of the sea pulse together:
//
//   drawLighthouseBeams(blinkIntensity(t));
#pragma once

#include <cstdint>

// A triangle wave between 0 and 255 with a period of 1020 ms: dark at
// t = 0, 1020, 2040 ..., brightest at 510, 1530 ...
int32_t blinkIntensity(int32_t t);
// The four red beams of the lamp at (-2.275, 0.36, 0.75), additive. Leaves
// blending on with (GL_ONE, GL_ONE), lighting off, texturing on.
void drawLighthouseBeams(int32_t intensity);
