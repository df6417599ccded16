#include "tools/modelCatalogue.h"

#include <cstring>
#include <map>
#include <string>

#include "assets/fixedTextures.h"
#include "assets/materials.h"
#include "assets/textureCatalogue.h"

namespace {

constexpr MeshStorage I = MeshStorage::Indexed;
constexpr MeshStorage F = MeshStorage::Flat;
constexpr MaterialKind P = MaterialKind::Plain;
constexpr MaterialKind A = MaterialKind::Atlas;
constexpr MaterialKind U = MaterialKind::AtlasUnscaled;



}  // namespace

// In load order, so that a later row wins where two load into one texture.
const ModelPlacement modelPlacements[kModelPlacementCount] = {
    {46, F, 0, 0, 2340, P, true},
    {1, I, 39, 80, 2100, P, true},   {0, I, 38, 80, 2100, P, true},   {3, I, 40, 80, 2100, P, true},
    {4, I, 41, 80, 2100, P, true},   {5, I, 42, 80, 2100, P, true},
    {7, F, 2, 2, 2140, P, true},
    {11, I, 25, 81, 2160, P, true},  {12, I, 26, 81, 2160, P, false},
    {13, I, 27, 82, 2180, P, true},  {14, I, 28, 82, 2180, P, false}, {15, I, 29, 82, 2180, P, false},
    {16, I, 30, 82, 2180, P, false}, {17, I, 31, 82, 2180, P, false}, {18, I, 32, 82, 2180, P, false},
    {19, I, 33, 82, 2180, P, false}, {20, I, 34, 82, 2180, P, false},
    {21, I, 0, 21, 2200, A, true},   {22, I, 8, 22, 2220, U, true},   {23, I, 7, 23, 2240, A, true},
    {24, I, 35, 83, 2260, P, true},
    {25, F, 5, 5, 2280, P, true},
    {25, I, 43, 84, 2280, P, true},  {26, I, 44, 84, 2280, P, true},  {27, I, 45, 84, 2280, P, true},
    {28, I, 46, 84, 2280, P, true},  {29, I, 47, 84, 2280, P, true},  {30, I, 48, 84, 2280, P, true},
    {31, I, 49, 84, 2280, P, true},  {32, I, 50, 84, 2280, P, true},
    {33, F, 3, 3, 2300, P, true},
    {34, I, 9, 77, 2320, P, true},   {35, I, 10, 77, 2320, P, false}, {36, I, 11, 77, 2320, P, false},
    {37, I, 12, 77, 2320, P, false}, {38, I, 13, 77, 2320, P, false}, {39, I, 14, 77, 2320, P, false},
    {40, I, 15, 77, 2320, P, false}, {41, I, 16, 77, 2320, P, false}, {42, I, 17, 77, 2320, P, false},
    {43, I, 18, 77, 2320, P, false}, {44, I, 19, 77, 2320, P, false}, {45, I, 20, 77, 2320, P, false},
    {47, I, 36, 79, 2360, P, true},
    {48, I, 1, 48, 2200, A, false},  {49, I, 2, 49, 2200, A, false},
    {50, F, 4, 4, 2380, P, true},
    {51, I, 51, 78, 2400, P, true},  {52, I, 52, 78, 2400, P, true},  {53, I, 53, 78, 2400, P, true},
    {54, I, 54, 78, 2400, P, true},  {55, I, 55, 78, 2400, P, true},  {56, I, 56, 78, 2400, P, true},
    {57, I, 57, 78, 2400, P, true},  {58, I, 58, 78, 2400, P, true},
    {59, I, 21, 59, 2420, U, true},  {60, I, 22, 60, 2440, U, true},  {61, I, 23, 61, 2460, U, true},
    {62, I, 24, 62, 2480, U, true},
    {65, I, 3, 65, 2540, A, true},   {66, I, 4, 66, 2540, A, false},  {67, I, 5, 67, 2540, A, false},
    {68, I, 6, 68, 2560, U, true},
    {69, I, 59, 70, 2600, P, true},
    {70, I, 60, 49, 2800, P, true},
    {71, I, 61, 71, 2800, P, false}, {72, I, 62, 71, 2800, P, false}, {73, I, 63, 71, 2800, P, false},
    {74, I, 64, 71, 2800, P, false}, {75, I, 65, 71, 2800, P, false}, {76, I, 66, 71, 2800, P, false},
    {77, I, 67, 71, 2800, P, false}, {78, I, 68, 71, 2800, P, false},
    {79, I, 69, 72, 3000, P, true},  {80, I, 70, 72, 3000, P, false}, {81, I, 71, 72, 3000, P, false},
    {82, I, 72, 72, 3000, P, false}, {83, I, 73, 72, 3000, P, false}, {84, I, 74, 72, 3000, P, false},
    {85, I, 75, 72, 3000, P, false},
};

// Which families the show culls (clockwise fronts) follows where each is
// seen: everything but the satellite, the sentry figure and the ascent
// missile is culled in at least one scene. The city blocks are all drawn
// with the atlas of block type 3, which holds every cell the others use.
const ModelFamily modelFamilies[kModelFamilyCount] = {
    {"launcher", "MOBILE MISSILE LAUNCHER", true, -1, 5, {{1, I}, {0, I}, {3, I}, {4, I}, {5, I}}},
    {"fir-tree", "FIR TREE", true, -1, 1, {{7, F}}},
    {"satellite", "SATELLITE", false, -1, 2, {{11, I}, {12, I}}},
    {"warship", "WARSHIP", true, -1, 8,
     {{13, I}, {14, I}, {15, I}, {16, I}, {17, I}, {18, I}, {19, I}, {20, I}}},
    {"tank", "MAIN BATTLE TANK", true, -1, 3, {{21, I}, {48, I}, {49, I}}},
    {"jet", "JET FIGHTER", true, -1, 1, {{22, I}}},
    {"enemy-aircraft", "ENEMY AIRCRAFT / CRUISE MISSILE", true, -1, 1, {{23, I}}},
    {"lighthouse", "LIGHTHOUSE", true, -1, 1, {{24, I}}},
    {"radar-post", "RADAR POST / LOW BUILDING", true, -1, 9,
     {{25, I}, {26, I}, {27, I}, {28, I}, {29, I}, {30, I}, {31, I}, {32, I}, {25, F}}},
    {"ascent-missile", "ASCENT MISSILE", false, -1, 1, {{33, F}}},
    {"soldier", "SOLDIER", true, -1, 12,
     {{34, I}, {35, I}, {36, I}, {37, I}, {38, I}, {39, I}, {40, I}, {41, I}, {42, I}, {43, I},
      {44, I}, {45, I}}},
    {"ceiling-fan", "CEILING FAN", true, -1, 1, {{46, F}}},
    {"sentry", "SENTRY FIGURE WITH TORCH", false, -1, 1, {{47, I}}},
    {"small-missile", "SMALL MISSILE / ROCKET", true, -1, 1, {{50, F}}},
    {"carrier", "AIRCRAFT CARRIER", true, -1, 8,
     {{51, I}, {52, I}, {53, I}, {54, I}, {55, I}, {56, I}, {57, I}, {58, I}}},
    {"city-blocks", "CITY STREET BLOCKS", true, 24, 4, {{59, I}, {60, I}, {61, I}, {62, I}}},
    {"helicopter", "ATTACK HELICOPTER", true, -1, 3, {{65, I}, {66, I}, {67, I}}},
    {"second-tank", "SECOND TANK TYPE", true, -1, 1, {{68, I}}},
    {"space-figure", "FIGURE IN SPACE", true, -1, 1, {{69, I}}},
    {"figure", "FIGURE", true, -1, 9,
     {{70, I}, {71, I}, {72, I}, {73, I}, {74, I}, {75, I}, {76, I}, {77, I}, {78, I}}},
    {"flower", "FLOWER", true, -1, 7, {{79, I}, {80, I}, {81, I}, {82, I}, {83, I}, {84, I}, {85, I}}},
};

const ModelPlacement* findModelPlacement(int32_t model, MeshStorage storage) {
    for (const ModelPlacement& p : modelPlacements)
        if (p.model == model && p.storage == storage) return &p;
    return nullptr;
}

int32_t uploadedTextureFor(const char* name) {
    // Replay the uploads in load order: the last one into a number wins, and
    // an atlas replaces whatever a plain list put under its number.
    std::map<int32_t, std::string> holds;
    for (int32_t n = 1999; fixedTextureName(n); ++n) holds[n] = fixedTextureName(n);
    for (const ModelPlacement& p : modelPlacements) {
        if (!p.uploads) continue;
        if (p.materials != MaterialKind::Plain) {
            holds[p.textureBase + 1] = std::string();
            continue;
        }
        const MaterialList& list = materialTable[p.materialList];
        // List 49 is read twice (a tank's atlas, then the figure's runs):
        // only the figure's plain load uploads from it, and it is the last.
        for (int32_t k = 0; k < list.runCount && k < kMaterialMaxRuns; ++k)
            holds[p.textureBase + k + 1] = list.names[k];
    }
    for (const auto& [number, held] : holds)
        if (held == name) return number;
    return 0;
}

bool imageInMaterialLists(const char* name) {
    for (const ModelPlacement& p : modelPlacements) {
        const MaterialList& list = materialTable[p.materialList];
        for (int32_t k = 0; k < list.runCount && k < kMaterialMaxRuns; ++k)
            if (std::strcmp(list.names[k], name) == 0) return true;
    }
    return false;
}

std::vector<std::string> unusedCatalogueImages() {
    std::vector<std::string> unused;
    for (const CatalogueEntry& e : textureCatalogue) {
        bool fixed = false;
        for (int32_t n = 1999; fixedTextureName(n); ++n) fixed = fixed || std::strcmp(fixedTextureName(n), e.name) == 0;
        if (!fixed && !imageInMaterialLists(e.name)) unused.push_back(e.name);
    }
    return unused;
}
