// assetStore: everything loading builds that the show reads, in one store.
//
// Meshes, material lists, the tables scenes look things up in and the
// inputs the scenery lists are built from. Loading fills the store through
// loadingAssets(); from then on everything reads it through `assets`, which
// is const: the assets never change while the show runs. (Textures and
// display lists live in OpenGL under the names of assets/ids.h; the show's
// own changing state is math/showState.h.)
//
//   const int32_t n = assets.meshes.triangleCount[slot::kTank];
//   const MaterialList& runs = assets.materials[list];
//   loadingAssets().tables.cityMap[j][k] = 1;      // loaders and fixtures only
#pragma once

#include <cstdint>

#include "assets/dataTables.h"
#include "assets/materials.h"
#include "assets/meshStore.h"
#include "assets/proceduralInputs.h"

struct AssetStore {
    MeshStore meshes;
    // Lists 0..84; the caller picks the number (flat slot k uses list k).
    MaterialList materials[kMaterialListCount];
    DataTables tables;
    ProceduralInputs inputs;
};

// The loaded assets, read-only.
extern const AssetStore& assets;
// The same store, writable: for the loaders that fill it and for test
// fixtures that lay out their own.
AssetStore& loadingAssets();

inline int32_t flatTriangleCount(int32_t flatSlot) {
    return int32_t(assets.meshes.flat[flatSlot].header[kFlatHeaderTriangleCount]);
}
