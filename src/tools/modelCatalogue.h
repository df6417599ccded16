// modelCatalogue: where the load sequence puts every model and image, for
// the offline review tools (not used by the show itself).
//
// Every model the show loads sits in one indexed slot or one flat slot,
// textured by one material list from one texture base, as plain runs (run k
// drawn with base + k + 1) or as one atlas (base + 1). Model 25 is loaded
// twice, as flat slot 5 and as indexed slot 43. The models are grouped into
// families: the frames or poses of one thing (the warship's eight rocking
// poses, the soldier's twelve walk frames), named as the art bible names
// them.
//
//   const ModelPlacement* p = findModelPlacement(13, MeshStorage::Indexed);
//   p->slot;                          // 27
//   for (int32_t i = 0; i < kModelFamilyCount; ++i)
//       modelFamilies[i].frameCount;  // frames of "warship" ...
//   uploadedTextureFor("GRASS.BMP");  // 2002, 0 when only in an atlas
//   imageInMaterialLists("T90_1.BMP");
//
// The table is checked against the loaded store by the tests (slot counts,
// texture bases), so a change to the load sequence shows up there.
#pragma once

#include "assets/fixedTextures.h"

#include <cstdint>
#include <string>
#include <vector>

enum class MeshStorage { Indexed, Flat };
enum class MaterialKind { Plain, Atlas, AtlasUnscaled };

// One model as the load sequence stores it.
struct ModelPlacement {
    int32_t model;
    MeshStorage storage;
    int32_t slot;          // indexed slot, or flat slot
    int32_t materialList;  // a flat slot always uses the list of its number
    int32_t textureBase;
    MaterialKind materials;
    bool uploads;          // the material loader uploaded the textures
};

inline constexpr int32_t kModelPlacementCount = 80;
extern const ModelPlacement modelPlacements[kModelPlacementCount];

// The placement of `model` in that kind of storage, or nullptr.
const ModelPlacement* findModelPlacement(int32_t model, MeshStorage storage);

inline constexpr int32_t kFamilyMaxFrames = 13;

struct FamilyFrame {
    int32_t model;
    MeshStorage storage;
};

// The frames of one model as the show uses them together.
struct ModelFamily {
    const char* name;        // file-name part, e.g. "warship"
    const char* title;       // heading, e.g. "WARSHIP"
    bool culledClockwise;    // the show draws it with culling on, GL_CW fronts
    int32_t atlasSlot;       // the show binds this slot's atlas instead of each frame's own (-1)
    int32_t frameCount;
    FamilyFrame frames[kFamilyMaxFrames];
};

inline constexpr int32_t kModelFamilyCount = 21;
extern const ModelFamily modelFamilies[kModelFamilyCount];

// The image uploaded under a fixed texture number 1999..2060, or nullptr.

// The texture number that holds the catalogue image `name` after loading:
// a fixed number, or a texture of a plain material list (one that a later
// atlas has not replaced). 0 when the image is only in an atlas or nowhere.
// Reads the loaded material lists.
int32_t uploadedTextureFor(const char* name);

// True when a loaded material list (plain or atlas) names the image.
bool imageInMaterialLists(const char* name);

// Catalogue images that no fixed texture number and no loaded material
// list uses, in catalogue order: images the show never shows.
std::vector<std::string> unusedCatalogueImages();
