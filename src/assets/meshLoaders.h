// meshLoaders: the mesh resource formats and the parsers that fill the
// mesh store (assets/meshStore.h).
//
// Mesh resource, 16-bit: T (u16), V (u16), V vertices of x, z, y (16-bit,
// unsigned for indexed slots, signed for flat slots) and u, v (bytes / 256),
// then T triangles of three u16 indices; 4 + 8V + 6T bytes. The 32-bit
// variant stores each coordinate as a u32 scaled by 1/65535; 4 + 14V + 6T
// bytes. A triangle-order resource is T u16 values.
//
//   openMeshResource(24);
//   loadIndexedMesh(35, 1000.0f, 1, 1, 1);   // centre x, y and z
//   openMaterialResource(24);                // then assets/materials.h
//
// Centre flags count only when they equal 1: the axis is moved so that the
// middle of its bounding box (running max from 0, running min from 5000)
// lies at 0. Every parser checks the resource against its format (exact
// length, counts within the capacities, indices below V, incidence room)
// before it writes anything; on a fault it records an error naming the
// resource (assets/resourceStream.h) and returns false.
#pragma once

#include <cstdint>

#include "math/vector.h"

struct ModelEntry {
    int32_t model;
    int32_t resourceId;   // mesh; the material list is resourceId + 1
    int32_t bits;         // 16 or 32
    int32_t triangles;
    int32_t vertices;
    int32_t runs;
};

inline constexpr int32_t kModelCount = 79;
extern const ModelEntry modelTable[kModelCount];
// The entry of a model number, or nullptr for models that do not exist.
const ModelEntry* findModelEntry(int32_t model);

inline constexpr int32_t kTriangleOrderResourceBase = 432;

// Selectors: open the resource, false (and an error) when it is missing
// or the model does not exist.
bool openMeshResource(int32_t model);
bool openMaterialResource(int32_t model);
bool openTriangleOrderResource(int32_t order);

// 16-bit variant into indexed slot `slot`; no normals.
bool loadIndexedMesh(int32_t slot, float scale, int32_t centreX, int32_t centreY, int32_t centreZ);
// 32-bit variant into indexed slot `slot`, smooth normals into
// assets.meshes.normals[normalSlot] (computed before centring).
bool loadSmoothMesh(int32_t slot, float scale, int32_t centreX, int32_t centreY, int32_t centreZ,
                    int32_t normalSlot);
// 16-bit variant, signed coordinates, into flat slot `flatSlot` with
// smooth per-corner normals.
bool loadFlatMesh(int32_t flatSlot, float scale, int32_t centreX, int32_t centreY, int32_t centreZ);
// Exchanges triangle p with triangle j - 1 for p = 0..T-1, j read from the
// open triangle order; j = T + 1 addresses the zeroed record past the end.
bool applyTriangleOrder(int32_t slot);

// A sphere of radius 4 from ring `firstRing` to ring 9 (rings 0.4 high,
// segments of 20 degrees) into flat slot `flatSlot`; the first generated
// triangle is dropped, so rings -10..9 give 719 triangles and -2..9 give
// 431. First texture 2000, one material run from triangle 0.
void buildSphereMesh(int32_t flatSlot, int32_t firstRing);
// The sphere's normal at (segment, ring), into sphereNormal: the plain
// average of four unit face normals around the point.
void sphereVertexNormal(int32_t segment, int32_t ring);
extern Vector3 sphereNormal;

// Returns the normal-averaging scratch (written before every read) to the
// system once loading is done.
void releaseMeshLoadingScratch();
