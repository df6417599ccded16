/*
 * Tables where each model number is loaded: storage, slot, material list, texture base, how its
 * materials bind, and whether it uploads textures. A second table groups models into named
 * families. findModelPlacement looks up a row by model and storage. uploadedTextureFor replays the
 * uploads in table order to find which texture number ends up holding a named image.
 * imageInMaterialLists and unusedCatalogueImages check catalogue images against the fixed textures
 * and every material list. Row order in modelPlacements matters, because in the replay a later row
 * overwrites earlier uploads into the same number.
 */
#include "tools/modelCatalogue.h"

#include <cstring>
#include <map>
#include <string>

#include "assets/assetStore.h"
#include "assets/fixedTextures.h"
#include "assets/ids.h"
#include "assets/materials.h"
#include "assets/textureCatalogue.h"

namespace {

constexpr MeshStorage I = MeshStorage::Indexed;
constexpr MeshStorage F = MeshStorage::Flat;
// P, A and U choose how a row's materials bind. In the upload replay only P rows put image names
// under their numbers.
constexpr MaterialKind P = MaterialKind::Plain;
constexpr MaterialKind A = MaterialKind::Atlas;
// A and U rows are treated alike in uploadedTextureFor: each one only clears the number just after
// its texture base.
constexpr MaterialKind U = MaterialKind::AtlasUnscaled;



}  // namespace

// In load order, so that a later row wins where two load into one texture.
const ModelPlacement modelPlacements[kModelPlacementCount] = {
    {46, F, flatSlot::kCeilingFan, flatSlot::kCeilingFan, tex::kCeilingFanBase, P, true},
    {1, I, slot::kLauncherFlat, mats::kLauncher, tex::kLauncherBase, P, true},
    {0, I, slot::kLauncherRaised1, mats::kLauncher, tex::kLauncherBase, P, true},
    {3, I, slot::kLauncherRaised2, mats::kLauncher, tex::kLauncherBase, P, true},
    {4, I, slot::kLauncherRaised3, mats::kLauncher, tex::kLauncherBase, P, true},
    {5, I, slot::kLauncherUpright, mats::kLauncher, tex::kLauncherBase, P, true},
    {7, F, flatSlot::kFirTree, flatSlot::kFirTree, tex::kFirTreeBase, P, true},
    {11, I, slot::kSatelliteFolded, mats::kSatellite, tex::kSatelliteBase, P, true},
    {12, I, slot::kSatelliteUnfolded, mats::kSatellite, tex::kSatelliteBase, P, false},
    {13, I, slot::kWarship, mats::kWarship, tex::kWarshipBase, P, true},
    {14, I, slot::kWarship + 1, mats::kWarship, tex::kWarshipBase, P, false},
    {15, I, slot::kWarship + 2, mats::kWarship, tex::kWarshipBase, P, false},
    {16, I, slot::kWarship + 3, mats::kWarship, tex::kWarshipBase, P, false},
    {17, I, slot::kWarship + 4, mats::kWarship, tex::kWarshipBase, P, false},
    {18, I, slot::kWarship + 5, mats::kWarship, tex::kWarshipBase, P, false},
    {19, I, slot::kWarship + 6, mats::kWarship, tex::kWarshipBase, P, false},
    {20, I, slot::kWarship + 7, mats::kWarship, tex::kWarshipBase, P, false},
    {21, I, slot::kTank, mats::kTank, tex::kTankBase, A, true},
    {22, I, slot::kJet, mats::kJet, tex::kJetBase, U, true},
    {23, I, slot::kEnemyAircraft, mats::kEnemyAircraft, tex::kEnemyAircraftBase, A, true},
    {24, I, slot::kLighthouse, mats::kLighthouse, tex::kLighthouseBase, P, true},
    {25, F, flatSlot::kRadarPost, flatSlot::kRadarPost, tex::kRadarPostBase, P, true},
    {25, I, slot::kRadarPost, mats::kRadarPost, tex::kRadarPostBase, P, true},
    {26, I, slot::kRadarPost + 1, mats::kRadarPost, tex::kRadarPostBase, P, true},
    {27, I, slot::kRadarPost + 2, mats::kRadarPost, tex::kRadarPostBase, P, true},
    {28, I, slot::kRadarPost + 3, mats::kRadarPost, tex::kRadarPostBase, P, true},
    {29, I, slot::kRadarPost + 4, mats::kRadarPost, tex::kRadarPostBase, P, true},
    {30, I, slot::kRadarPost + 5, mats::kRadarPost, tex::kRadarPostBase, P, true},
    {31, I, slot::kRadarPost + 6, mats::kRadarPost, tex::kRadarPostBase, P, true},
    {32, I, slot::kRadarPost + 7, mats::kRadarPost, tex::kRadarPostBase, P, true},
    {33, F, flatSlot::kAscentMissile, flatSlot::kAscentMissile, tex::kAscentMissileBase, P, true},
    {34, I, slot::kSoldier, mats::kSoldier, tex::kSoldierBase, P, true},
    {35, I, slot::kSoldier + 1, mats::kSoldier, tex::kSoldierBase, P, false},
    {36, I, slot::kSoldier + 2, mats::kSoldier, tex::kSoldierBase, P, false},
    {37, I, slot::kSoldier + 3, mats::kSoldier, tex::kSoldierBase, P, false},
    {38, I, slot::kSoldier + 4, mats::kSoldier, tex::kSoldierBase, P, false},
    {39, I, slot::kSoldier + 5, mats::kSoldier, tex::kSoldierBase, P, false},
    {40, I, slot::kSoldier + 6, mats::kSoldier, tex::kSoldierBase, P, false},
    {41, I, slot::kSoldier + 7, mats::kSoldier, tex::kSoldierBase, P, false},
    {42, I, slot::kSoldier + 8, mats::kSoldier, tex::kSoldierBase, P, false},
    {43, I, slot::kSoldier + 9, mats::kSoldier, tex::kSoldierBase, P, false},
    {44, I, slot::kSoldier + 10, mats::kSoldier, tex::kSoldierBase, P, false},
    {45, I, slot::kSoldier + 11, mats::kSoldier, tex::kSoldierBase, P, false},
    {47, I, slot::kSentry, mats::kSentry, tex::kSentryBase, P, true},
    {48, I, slot::kTankTurned, mats::kTankTurned, tex::kTankBase, A, false},
    {49, I, slot::kTankAimed, mats::kTankAimed, tex::kTankBase, A, false},
    {50, F, flatSlot::kMissile, flatSlot::kMissile, tex::kMissileBase, P, true},
    {51, I, slot::kCarrier, mats::kCarrier, tex::kCarrierBase, P, true},
    {52, I, slot::kCarrier + 1, mats::kCarrier, tex::kCarrierBase, P, true},
    {53, I, slot::kCarrier + 2, mats::kCarrier, tex::kCarrierBase, P, true},
    {54, I, slot::kCarrier + 3, mats::kCarrier, tex::kCarrierBase, P, true},
    {55, I, slot::kCarrier + 4, mats::kCarrier, tex::kCarrierBase, P, true},
    {56, I, slot::kCarrier + 5, mats::kCarrier, tex::kCarrierBase, P, true},
    {57, I, slot::kCarrier + 6, mats::kCarrier, tex::kCarrierBase, P, true},
    {58, I, slot::kCarrier + 7, mats::kCarrier, tex::kCarrierBase, P, true},
    {59, I, slot::kCityBlocks, mats::kCityBlocks, tex::kCityBlockBase, U, true},
    {60, I, slot::kCityBlocks + 1, mats::kCityBlocks + 1, tex::kCityBlockBase + 1 * tex::kCityBlockBaseStep, U, true},
    {61, I, slot::kCityBlocks + 2, mats::kCityBlocks + 2, tex::kCityBlockBase + 2 * tex::kCityBlockBaseStep, U, true},
    {62, I, slot::kCityBlocks + 3, mats::kCityBlocks + 3, tex::kCityBlockBase + 3 * tex::kCityBlockBaseStep, U, true},
    {65, I, slot::kHelicopter, mats::kHelicopter, tex::kHelicopterBase, A, true},
    {66, I, slot::kHelicopter + 1, mats::kHelicopter + 1, tex::kHelicopterBase, A, false},
    {67, I, slot::kHelicopter + 2, mats::kHelicopter + 2, tex::kHelicopterBase, A, false},
    {68, I, slot::kDesertTank, mats::kDesertTank, tex::kDesertTankBase, U, true},
    {69, I, slot::kSuitFigure, mats::kSuitFigure, tex::kSuitFigureBase, P, true},
    {70, I, slot::kFigureRest, mats::kFigureRest, tex::kFigureBase, P, true},
    {71, I, slot::kFigure, mats::kFigure, tex::kFigureBase, P, false},
    {72, I, slot::kFigure + 1, mats::kFigure, tex::kFigureBase, P, false},
    {73, I, slot::kFigure + 2, mats::kFigure, tex::kFigureBase, P, false},
    {74, I, slot::kFigure + 3, mats::kFigure, tex::kFigureBase, P, false},
    {75, I, slot::kFigure + 4, mats::kFigure, tex::kFigureBase, P, false},
    {76, I, slot::kFigure + 5, mats::kFigure, tex::kFigureBase, P, false},
    {77, I, slot::kFigure + 6, mats::kFigure, tex::kFigureBase, P, false},
    {78, I, slot::kFigure + 7, mats::kFigure, tex::kFigureBase, P, false},
    {79, I, slot::kFlower, mats::kFlower, tex::kFlowerBase, P, true},
    {80, I, slot::kFlower + 1, mats::kFlower, tex::kFlowerBase, P, false},
    {81, I, slot::kFlower + 2, mats::kFlower, tex::kFlowerBase, P, false},
    {82, I, slot::kFlower + 3, mats::kFlower, tex::kFlowerBase, P, false},
    {83, I, slot::kFlower + 4, mats::kFlower, tex::kFlowerBase, P, false},
    {84, I, slot::kFlower + 5, mats::kFlower, tex::kFlowerBase, P, false},
    {85, I, slot::kFlower + 6, mats::kFlower, tex::kFlowerBase, P, false},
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

// This is a linear search that returns the first row matching both model and storage, or null if
// none does. Model 25 has both a flat and an indexed row, so the storage is needed to tell them
// apart.
const ModelPlacement* findModelPlacement(int32_t model, MeshStorage storage) {
    for (const ModelPlacement& p : modelPlacements)
        if (p.model == model && p.storage == storage) return &p;
    return nullptr;
}

// Returns the texture number that holds the image name once every upload has been replayed, or 0
// when no number holds it.
int32_t uploadedTextureFor(const char* name) {
    // Replay the uploads in load order: the last one into a number wins, and
    // an atlas replaces whatever a plain list put under its number.
    std::map<int32_t, std::string> holds;
    // Seeds the map with the fixed textures, numbered from kFirstFixed upward until
    // fixedTextureName yields a null name.
    for (int32_t n = tex::kFirstFixed; fixedTextureName(n); ++n) holds[n] = fixedTextureName(n);
    for (const ModelPlacement& p : modelPlacements) {
        // Rows with uploads false add nothing. For example, satellite 12 shares
        // tex::kSatelliteBase with 11, which does upload.
        if (!p.uploads) continue;
        if (p.materials != MaterialKind::Plain) {
            // An atlas row occupies only base + 1, and it wipes out any image name a plain list
            // left there so that name no longer matches. A later plain row can still write that
            // number again.
            holds[p.textureBase + 1] = std::string();
            continue;
        }
        // A plain row's list supplies one image name per run, uploaded at base + 1, base + 2 and
        // so on.
        const MaterialList& list = assets.materials[p.materialList];
        // List 49 is read twice (a tank's atlas, then the figure's runs):
        // only the figure's plain load uploads from it, and it is the last.
        for (int32_t k = 0; k < list.runCount && k < kMaterialMaxRuns; ++k)
            holds[p.textureBase + k + 1] = list.names[k];
    }
    // The map iterates in ascending order, so when several numbers hold the same image the lowest
    // one is returned.
    for (const auto& [number, held] : holds)
        if (held == name) return number;
    return 0;
}

// True when any row's material list names the image, whatever the row's material kind or uploads
// flag. A list shared by several rows is scanned once per row.
bool imageInMaterialLists(const char* name) {
    for (const ModelPlacement& p : modelPlacements) {
        const MaterialList& list = assets.materials[p.materialList];
        for (int32_t k = 0; k < list.runCount && k < kMaterialMaxRuns; ++k)
            if (std::strcmp(list.names[k], name) == 0) return true;
    }
    return false;
}

// Lists, in catalogue order, the catalogue images that are neither fixed textures nor named in any
// material list.
std::vector<std::string> unusedCatalogueImages() {
    std::vector<std::string> unused;
    for (const CatalogueEntry& e : textureCatalogue) {
        bool fixed = false;
        // The fixed names are rescanned for each catalogue entry. Once fixed is true, the || skips
        // the remaining comparisons.
        for (int32_t n = tex::kFirstFixed; fixedTextureName(n); ++n) fixed = fixed || std::strcmp(fixedTextureName(n), e.name) == 0;
        // A name counts as used if any material list holds it, even when its row does not upload.
        // That differs from the replay in uploadedTextureFor.
        if (!fixed && !imageInMaterialLists(e.name)) unused.push_back(e.name);
    }
    return unused;
}
