// water: the rippling sea grid the sea scenes share.
//
// The grid is 63 x 63 vertices over x -4.84..5.08 and z -5..4.92, its
// heights taken from one frame of waterHeightFrames. Its positions are built
// into morphVertices (no morph is in use while the sea is drawn), its
// texture coordinates (0.015 (p + 1), 0.015 q) serve both texture units, and
// 7688 triangles are drawn with one indexed call. The caller sets up the
// two units' textures, environments and texture matrices first:
//
//   glActiveTextureARB(GL_TEXTURE0_ARB); ...bind the sea, scroll it...
//   glActiveTextureARB(GL_TEXTURE1_ARB); ...bind the mirror or lightmap...
//   drawWaterSurface(t / 100);
#pragma once

#include <cstdint>

inline constexpr int32_t kWaterSide = 63;
inline constexpr int32_t kWaterVertices = kWaterSide * kWaterSide;
inline constexpr int32_t kWaterTriangles = 2 * (kWaterSide - 1) * (kWaterSide - 1);

// The table frame that serves `frame`: frames past the last one (a scene's
// final millisecond can ask for frame 200) show the last, and none before 0.
int32_t clampWaterFrame(int32_t frame);
// Builds the grid of wave frame `frame` (clamped) and draws it. Leaves the
// vertex array on morphVertices, unit 0's texture-coordinate array on the
// grid's coordinates, unit 1's texture-coordinate array off (the grid's
// array is too short for any mesh drawn later) and client unit 0 current.
void drawWaterSurface(int32_t frame);
