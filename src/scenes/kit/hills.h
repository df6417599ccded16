// hills: the hill terrain of the dogfight and the helicopter formation.
//
// List 3 is the terrain built from the height picture, textured with
// LANDSHAFT on unit 0 and the cloud-shadow lightmap on unit 1, which
// drifts at `rate` per millisecond in s and t:
//
//   drawHillTerrain(t, 0.0002f);
#pragma once

#include <cstdint>

// Culling on with clockwise front faces, LANDSHAFT under REPLACE on unit 0,
// the lightmap under MODULATE on unit 1 scrolled to rate * t, list kTerrain, then
// unit 1 off. Unit 1's texture matrix keeps the scroll afterwards.
void drawHillTerrain(int32_t t, float rate);
