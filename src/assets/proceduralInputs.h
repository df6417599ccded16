// proceduralInputs: the numbers some display lists are built from.
//
// Heights of the hill terrain (taken from the LANDSHAFT picture), two small
// bump tables that ripple the grass and the sea patch, and four sets of tree
// positions scattered with the show's generator. All are filled once while
// loading and only read afterwards.
//
//   buildTerrainHeight(landshaftRgb);  // while the picture is decoded
//   buildRingTreePoints();             // draws from showRand()
//   ...
//   float h = assets.inputs.terrainHeight[r][c];   // r along x, c along z
//
// The tree builders draw from showRand(); calling them in the load order
// (ring, forest, airfield, meadow, with the other tables in between) is what
// keeps every run's trees in the same places.
#pragma once

#include <cstdint>

#include "math/vector.h"

inline constexpr int32_t terrainSize = 128;
inline constexpr int32_t terrainPictureSize = 256;
inline constexpr int32_t ringTreeRecords = 80;
inline constexpr int32_t forestTreeCount = 200;
inline constexpr int32_t airfieldTreeCount = 200;
inline constexpr int32_t meadowTreeCount = 100;
// Every tree stands at this height.
inline constexpr float treeBaseHeight = -0.28f;

struct ProceduralInputs {
    // Terrain heights, r along x and c along z; the lists use [0..63][0..63].
    float terrainHeight[terrainSize][terrainSize];
    // (sin 2i + cos 2j) * 0.03 - 0.03: small hills on the grass patches.
    float grassBump[20][20];
    // A dimple in the middle of the sea patch: sin(distance from (4, 4)) * 0.3 - 0.3.
    float seaBump[8][8];
    // 80 records of three points each; point p of record k lies on ring angle 4.5k + p.
    Vector3 ringTreePoints[ringTreeRecords][3];
    Vector3 forestTreePoints[forestTreeCount];
    Vector3 airfieldTreePoints[airfieldTreeCount];
    Vector3 meadowTreePoints[meadowTreeCount];
};

// Fills terrainHeight from the decoded 256 x 256 picture: packed RGB bytes,
// 3 per pixel, rows in file order (bottom-up), so pixel (column a, file row b)
// starts at byte 3 * (256 * b + a). Brighter is lower: 1.5 - grey / 64,
// averaged over 2 x 2 pixels.
void buildTerrainHeight(const uint8_t* rgbPixels);
void buildGrassBump();
void buildSeaBump();
// The four tree sets; each draws from showRand().
void buildRingTreePoints();
void buildForestTreePoints();
void buildAirfieldTreePoints();
void buildMeadowTreePoints();

// Keep rules of the scattered tree sets (exposed so the edges can be tested).
bool keepForestTree(float x, float z);
bool keepAirfieldTree(float x, float z);
bool keepMeadowTree(float x, float z);
