// meshStore: all geometry of the show, in fixed-capacity arrays of the
// asset store (assets/assetStore.h).
//
// Three kinds of storage sit side by side and are filled once while loading:
//
//   - indexed slots 0..79: shared vertices (position, uv) and triangles of
//     three 16-bit vertex indices; drawn with vertex arrays or as morph
//     targets (render/meshDraw.h);
//   - normal slots 0..10: a smooth unit normal per vertex of the indexed slot
//     the 32-bit loader paired them with;
//   - flat slots 0..5: self-contained triangle records with per-corner
//     normals for immediate-mode drawing. Flat slot k always uses material
//     list k (assets/materials.h).
//
//   const int32_t t = assets.meshes.triangleCount[slot];
//   const float* p = assets.meshes.positions[slot][assets.meshes.triangles[slot][0][0]];
//   const FlatTriangle& r = assets.meshes.flat[2].triangles[0];
//   setFlatFirstTexture(1, tex::kCosmos - 1);   // scenes re-texture a flat slot
//
// After loading everything here is read-only. The flat slots' first-texture
// numbers, which some scenes change before drawing, are show state
// (math/showState.h).
#pragma once

#include <cstdint>

#include "math/showState.h"

inline constexpr int32_t kMeshSlotCount = 80;
inline constexpr int32_t kMeshMaxVertices = 12000;
inline constexpr int32_t kMeshMaxTriangles = 7600;
inline constexpr int32_t kNormalSlotCount = 11;
inline constexpr int32_t kFlatMaxTriangles = 2499;

// One corner of a flat triangle: position, then texture coordinate.
struct FlatCorner {
    float x, y, z, u, v;
};

// 24 floats: corners A, B, C, then the normals of A, B and C.
struct FlatTriangle {
    FlatCorner corner[3];
    float normal[3][3];
};

// 60000 floats: a 24-float header (float 0 the triangle count, the rest
// unused), then up to 2499 triangles.
struct FlatMesh {
    float header[24];
    FlatTriangle triangles[kFlatMaxTriangles];
};

inline constexpr int32_t kFlatHeaderTriangleCount = 0;

// All geometry: indexed slots (x, y, z per vertex, 12-byte stride; u, v per
// vertex, 8-byte stride; a, b, c per triangle, 6 bytes; in resource order),
// the smooth per-vertex normals of the 32-bit meshes, and the flat slots.
struct MeshStore {
    float positions[kMeshSlotCount][kMeshMaxVertices][3];
    float texCoords[kMeshSlotCount][kMeshMaxVertices][2];
    uint16_t triangles[kMeshSlotCount][kMeshMaxTriangles][3];
    int32_t triangleCount[kMeshSlotCount];
    int32_t vertexCount[kMeshSlotCount];
    // Run k of the slot's material list is drawn with firstTexture + k + 1.
    int32_t firstTexture[kMeshSlotCount];
    float normals[kNormalSlotCount][kMeshMaxVertices][3];
    FlatMesh flat[kFlatSlotCount];
};

// The flat slots' first textures are show state: loading sets them, the
// space scenes re-texture the star sphere before drawing it.
inline int32_t flatFirstTexture(int32_t flatSlot) { return show.meshes.flatFirstTexture[flatSlot]; }
inline void setFlatFirstTexture(int32_t flatSlot, int32_t textureNumber) {
    show.meshes.flatFirstTexture[flatSlot] = textureNumber;
}
