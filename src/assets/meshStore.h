// meshStore: all geometry of the show, in fixed-capacity static arrays.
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
//   const int32_t t = meshTriangleCount[slot];
//   const float* p = meshPositions[slot][meshTriangles[slot][0][0]];
//   const FlatTriangle& r = flatMeshes[2].triangles[0];
//   setFlatFirstTexture(1, 2004);   // scenes re-texture a flat slot
//
// After loading everything here is read-only apart from the flat slots'
// first-texture number, which some scenes change before drawing.
#pragma once

#include <cstdint>

inline constexpr int32_t kMeshSlotCount = 80;
inline constexpr int32_t kMeshMaxVertices = 12000;
inline constexpr int32_t kMeshMaxTriangles = 7600;
inline constexpr int32_t kNormalSlotCount = 11;
inline constexpr int32_t kFlatSlotCount = 6;
inline constexpr int32_t kFlatMaxTriangles = 2499;

// Indexed slots: x, y, z per vertex (12-byte stride), u, v per vertex
// (8-byte stride), a, b, c per triangle (6 bytes), in resource order.
extern float meshPositions[kMeshSlotCount][kMeshMaxVertices][3];
extern float meshTexCoords[kMeshSlotCount][kMeshMaxVertices][2];
extern uint16_t meshTriangles[kMeshSlotCount][kMeshMaxTriangles][3];
extern int32_t meshTriangleCount[kMeshSlotCount];
extern int32_t meshVertexCount[kMeshSlotCount];
// Run k of the slot's material list is drawn with meshFirstTexture + k + 1.
extern int32_t meshFirstTexture[kMeshSlotCount];

// Smooth per-vertex normals of the 32-bit meshes.
extern float meshNormals[kNormalSlotCount][kMeshMaxVertices][3];

// One corner of a flat triangle: position, then texture coordinate.
struct FlatCorner {
    float x, y, z, u, v;
};

// 24 floats: corners A, B, C, then the normals of A, B and C.
struct FlatTriangle {
    FlatCorner corner[3];
    float normal[3][3];
};

// 60000 floats: a 24-float header (float 0 the triangle count, float 6 the
// first texture number, the rest unused), then up to 2499 triangles.
struct FlatMesh {
    float header[24];
    FlatTriangle triangles[kFlatMaxTriangles];
};

inline constexpr int32_t kFlatHeaderTriangleCount = 0;
inline constexpr int32_t kFlatHeaderFirstTexture = 6;

extern FlatMesh flatMeshes[kFlatSlotCount];

inline int32_t flatTriangleCount(int32_t flatSlot) {
    return int32_t(flatMeshes[flatSlot].header[kFlatHeaderTriangleCount]);
}
inline int32_t flatFirstTexture(int32_t flatSlot) {
    return int32_t(flatMeshes[flatSlot].header[kFlatHeaderFirstTexture]);
}
inline void setFlatFirstTexture(int32_t flatSlot, int32_t textureNumber) {
    flatMeshes[flatSlot].header[kFlatHeaderFirstTexture] = float(textureNumber);
}
