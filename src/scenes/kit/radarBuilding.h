// radarBuilding: the cross-shaped radar post on its grass patch, drawn by
// the radar post and by the building strike.
//
//   drawRadarBuilding(t, tex::kEnsign);   // antenna morph, lightmap, four flags
//   drawRadarGround();            // grass with EARTH drifting over it, 80 firs
#pragma once

#include <cstdint>

// The antenna's pose pair at t: one pose per 100 ms through the radar post's eight frames.
// Division truncates, so the echo's slightly negative times stay on 43.
int32_t radarPoseSlot(int32_t t);
int32_t radarNextPoseSlot(int32_t t);

// The building with its turning antenna (LIGHTMAP scrolling at 0.001 per ms)
// culled with clockwise fronts, then the four flags in `flagTexture`
// unculled. Leaves culling on, unit 1 off, unit 0 selected with REPLACE.
void drawRadarBuilding(int32_t t, int32_t flagTexture);
// EARTH drifting on unit 1 at 0.0003 per ms, then list kGrassWithTrees (grass and
// firs), which switches unit 1 off itself.
void drawRadarGround();
