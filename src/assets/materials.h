// materials: the material lists that texture every mesh, run by run.
//
// A mesh is textured by runs of consecutive triangles; its material-list
// resource (the one right after the mesh resource) names each run's texture
// and the triangle where the run starts. With texture base B, run k is
// drawn with texture B + k + 1; B itself is never a texture of the list. The
// two atlas loaders instead pack all textures of a mesh into one 512 x 512
// nearest-filtered texture B + 1 and move the mesh's uv into its cells.
//
//   openMaterialResource(24);                    // assets/meshLoaders.h
//   loadMeshMaterials(mats::kLighthouse, slot::kLighthouse, tex::kLighthouseBase, 1);
//   assets.materials[mats::kLighthouse].runs[1].firstTriangle;  // where run 1 starts
//
// Upload flags count only when they equal 1; without upload the list is
// still read and the base still recorded, so animation frames share the
// textures their first frame uploaded. Plain loads end the run table with
// an end marker (firstTriangle 0 after the last run); atlas loads do not.
//
// The loaders validate what they read (counts, name lengths, run order,
// atlas limits) and on a fault record an error naming the resource
// (assets/resourceStream.h) and return false.
#pragma once

#include <cstdint>

inline constexpr int32_t kMaterialListCount = 85;
inline constexpr int32_t kMaterialRunSlots = 249;   // runs plus the end marker
inline constexpr int32_t kMaterialMaxRuns = 200;    // room for names
inline constexpr int32_t kTextureNameSize = 13;     // 12 characters and the NUL
inline constexpr int32_t kAtlasCells = 16;
inline constexpr int32_t kAtlasMaxImageWidth = 128;

struct MaterialRun {
    int16_t firstTriangle;   // first triangle of the run
    uint16_t textureWidth;   // catalogue width of the run's image, set when it is decoded
};

struct MaterialList {
    uint16_t runCount;
    MaterialRun runs[kMaterialRunSlots];
    char names[kMaterialMaxRuns][kTextureNameSize];
};


// Each loader reads the material list the caller has just opened.
// Fills `list` and stores the base as flat slot `list`'s first texture.
bool loadFlatMaterials(int32_t list, int32_t textureBase, int32_t upload);
// Fills `list` and sets assets.meshes.firstTexture[slot].
bool loadMeshMaterials(int32_t list, int32_t slot, int32_t textureBase, int32_t upload);
// Fills `list`, sets assets.meshes.firstTexture[slot], always moves the slot's uv into
// a 4 x 4 atlas of 128-pixel cells; with upload builds the atlas from the
// images enlarged to their cell and uploads it as textureBase + 1.
bool loadMeshMaterialsAtlas(int32_t list, int32_t slot, int32_t textureBase, int32_t upload);
// As loadMeshMaterialsAtlas, but each image keeps its own size in the top
// left of its cell and the uv is scaled by width / 512.
bool loadMeshMaterialsAtlasUnscaled(int32_t list, int32_t slot, int32_t textureBase, int32_t upload);

// True when every run of `list` starts inside a mesh of `triangleCount`
// triangles; otherwise records an error naming `resourceId`. Lists read
// before their mesh are checked with this once the mesh is in.
bool checkRunsFitMesh(int32_t list, int32_t triangleCount, int32_t resourceId);
