// rotor: the helicopters' blades.
//
// Mesh slots slot::kHelicopter + 0, 1 and 2 are the helicopter's three rotor key frames. With
// d = t mod 300 the blades morph 3 -> 4 for d <= 100, 4 -> 5 for
// 100 < d <= 200 and 5 -> 3 after, so they run through the key frames once
// every 300 ms. A scene binds the frame once and then draws every
// helicopter of that frame with the first frame's triangles:
//
//   bindRotorFrame(t);
//   drawMeshWholeLightmapAdd(slot::kHelicopter, x, y, z, 0, 90, 0, 0.5f, tex::kLightmapGlints);
#pragma once

#include <cstdint>

enum class RotorBind {
    Vertices,  // into morphVertices (bindMorphVertices)
    Arrays,    // morphed and bound as the vertex arrays (bindMorphArrays)
};

constexpr int32_t kRotorPeriodMs = 300;

// Binds the rotor frame of time t.
void bindRotorFrame(int32_t t, RotorBind how = RotorBind::Vertices);
