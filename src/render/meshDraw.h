// meshDraw: every way the show draws a loaded mesh.
//
// The functions read the mesh store (assets/meshStore.h) and the material
// lists (assets/materials.h) and differ along four choices: flat or indexed
// store; immediate mode or vertex arrays with one indexed draw per run;
// one texture unit, or unit 0 REPLACE with a lightmap on unit 1 (MODULATE,
// or ADD) over the same uv; the slot itself or a morph of two slots.
//
//   drawMeshLightmapped(slot::kSatelliteUnfolded, mats::kSatellite,
//                       {{0, 0, -1.3f}, {0, 90, 0}, 1}, tex::kLightmap);
//   drawMorph({slot::kSoldier, slot::kSoldier + 1, 400, elapsed}, mats::kSoldier,
//             {{x, 0.12f, z}, {}, 1});
//   bindMeshArrays(slot::kHelicopter);                // whole-mesh pairing:
//   drawMeshWholeLightmap(slot::kHelicopter, {{x, y, z}, {}, 1}, tex::kLightmap);
//
// Run k of a mesh is drawn with texture firstTexture + k + 1. What each
// family draws:
//   - immediate run functions and all flat functions: every triangle;
//   - vertex-array run functions (drawMeshLightmapped, drawMorphLightmapped,
//     drawMorph, drawMesh): all but the slot's last triangle, nothing for a
//     slot of one triangle; drawMesh also skips each run's first triangle;
//   - whole-mesh functions: triangles 0..count-2 in one call, with the
//     texture that is bound.
// A full transform is push, translate, uniform scale, rotate about x, y,
// then z (degrees), draw, pop. Nothing saves or restores OpenGL state: each
// function leaves what its contract below says (the lightmapped ones leave
// unit 0 selected with REPLACE and unit 1 disabled). Morphs blend slot A
// towards slot B by elapsed / duration (unclamped) into morphVertices and
// draw with slot A's triangles and uv. All of these may be compiled into
// display lists; array data is copied at compile time.
#pragma once

#include <cstdint>

#include "math/vector.h"

inline constexpr int32_t kMorphMaxVertices = 30000;
// Blended positions of the last morph (x, y, z each).
extern float morphVertices[kMorphMaxVertices][3];

// Where a model goes: translated to `position`, scaled uniformly by
// `scale`, turned about x, then y, then z by `turn` (degrees).
struct Placement {
    Vector3 position;
    Vector3 turn;
    float scale = 1.0f;
};

// Slot `from` blended towards slot `to`, `elapsed` ms into `duration` ms
// (unclamped; a zero duration shows `from`).
struct Morph {
    int32_t from, to;
    int32_t duration, elapsed;
};

// Every model is placed the same way: push the modelview, then the
// placement. The caller pops.
void pushModelPlacement(const Placement& place);
// The start of every burst: the placement at scale 1, blending on with
// (GL_SRC_COLOR, GL_DST_COLOR) and the colour grey 1 - fraction, so the
// pieces darken as they fly. The caller draws, then pops.
void beginBurst(const Vector3& position, const Vector3& turn, float fraction);
// Flat slot, immediate, runs of list `flatSlot` on one unit; translate only.
// Leaves the last run's texture bound.
void drawTriangleMesh(int32_t flatSlot, float x, float y, float z);
// As drawTriangleMesh, the uv sent to unit 0 and unit 1.
void drawTriangleMeshTwoUnits(int32_t flatSlot, float x, float y, float z);
// Flat slot bursting outwards: each triangle moved by 5 * fraction * (x of
// its first corner, y of its second, z of its third) while it darkens to
// 1 - fraction under the (SRC_COLOR, DST_COLOR) blend. Placed at scale 1.
// Leaves blending off, colour white.
void drawTriangleMeshBurst(int32_t flatSlot, const Vector3& position, const Vector3& turn,
                           float fraction);

// Indexed, vertex arrays, runs on unit 0 with `lightmap` MODULATE on unit 1.
void drawMeshLightmapped(int32_t slot, int32_t materialList, const Placement& place, int32_t lightmap);
// Indexed, vertex arrays pointed at the slot, runs on one unit, each run
// without its first triangle. Leaves both arrays enabled.
void drawMesh(int32_t slot, int32_t materialList, const Placement& place);
// Indexed, immediate, all triangles; enables 2D texturing on the selected unit.
void drawMeshImmediate(int32_t slot, int32_t materialList, const Placement& place);
// Indexed, immediate, all triangles, runs on unit 0, lightmap MODULATE.
void drawMeshImmediateLightmapped(int32_t slot, int32_t materialList, const Placement& place,
                                  int32_t lightmap);

// Morph variants of the four above, drawn with slot `from`'s triangles and uv.
void drawMorphLightmapped(const Morph& morph, int32_t materialList, const Placement& place,
                          int32_t lightmap);
// Points the arrays at morphVertices and slot `from`'s uv itself.
void drawMorph(const Morph& morph, int32_t materialList, const Placement& place);
void drawMorphImmediate(const Morph& morph, int32_t materialList, const Placement& place);
void drawMorphImmediateLightmapped(const Morph& morph, int32_t materialList, const Placement& place,
                                   int32_t lightmap);

// Whole-mesh functions: one draw of triangles 0..count-2.
// Vertex array as already bound; the slot's first texture + 1 on unit 0, lightmap ADD.
void drawMeshWholeLightmapAdd(int32_t slot, const Placement& place, int32_t lightmap);
// Vertex array as already bound; lightmap MODULATE.
void drawMeshWholeLightmap(int32_t slot, const Placement& place, int32_t lightmap);
// Points the vertex array at the slot itself; lightmap MODULATE.
void drawMeshWholeLightmapArrays(int32_t slot, const Placement& place, int32_t lightmap);
// Arrays as already bound; binds the slot's first texture + 1 on the selected unit.
void drawMeshWhole(int32_t slot, const Placement& place);
// Immediate, binds nothing, uv to unit 0 and unit 1 (geometry for display
// lists whose callers bind the textures).
void drawMeshTwoUnitsImmediate(int32_t slot, const Placement& place);

// Disables the normal and colour arrays, enables the vertex and texture
// coordinate arrays (current client unit) and points them at the slot.
void bindMeshArrays(int32_t slot);
// The same, pointed at the morph and slot `from`'s uv.
void bindMorphArrays(const Morph& morph);
// Enables the vertex array only and points it at the morph.
void bindMorphVertices(const Morph& morph);

// Fills morphVertices with the morph's blend (exposed for tests).
void morphSlots(const Morph& morph);
