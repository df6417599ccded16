/*
 * Runs the show's asset load as a fixed table of steps. Each step decodes and uploads named
 * textures, or opens a model's resources, parses its mesh and material list into a slot, and
 * checks that the list's runs fit the mesh. The results land in the shared asset store (written
 * through loadingAssets()) and the decode buffers; one decoded picture also gives the terrain its
 * heights. After each step the loading screen is redrawn with that step's progress; generated
 * scenery follows, then the frame-copy textures are sized. releaseLoadingMemory then hands back
 * the buffers and scratch space that loading used.
 */
#include "render/loadAssets.h"

#include <malloc.h>

#include <cstdio>

#include "assets/assetStore.h"
#include "assets/dataTables.h"
#include "assets/fixedTextures.h"
#include "assets/ids.h"
#include "assets/loadingScreen.h"
#include "assets/materials.h"
#include "assets/meshLoaders.h"
#include "assets/meshStore.h"
#include "assets/proceduralInputs.h"
#include "assets/resourceStream.h"
#include "render/scenery.h"
#include "assets/textureCatalogue.h"
#include "assets/textures.h"
#include "platform/display.h"
#include "platform/frameScale.h"
#include "platform/gl.h"
#include "platform/quitPoll.h"
#include "platform/resources.h"

namespace {

// Centre flags of the load table.
constexpr int32_t kNone[3] = {0, 0, 0};
// Each array holds the centre flags for x, y and z in that order and is passed straight to
// loadIndexedMesh; kXZ and kY set only the axes they name.
constexpr int32_t kAll[3] = {1, 1, 1};
constexpr int32_t kXZ[3] = {1, 0, 1};
constexpr int32_t kY[3] = {0, 1, 0};

// Chooses which of the three material-list loaders meshMaterials calls.
enum class Materials { Plain, Atlas, AtlasUnscaled };

// A failed decode returns false before anything is uploaded; otherwise the image just decoded goes
// to `textureNumber`.
bool uploadNamed(const char* name, uint32_t textureNumber) {
    if (!decodeCatalogueImage(name)) return false;
    uploadTexture(textureNumber);
    return true;
}

// The resource id that run checks and anchor errors are reported against: the model entry's
// resourceId plus one.
int32_t materialResource(int32_t model) { return findModelEntry(model)->resourceId + 1; }

// The && short-circuits, so a resource that fails to open is never parsed.
bool indexedMesh(int32_t model, int32_t slot, float scale, const int32_t (&centre)[3]) {
    return openMeshResource(model) && loadIndexedMesh(slot, scale, centre[0], centre[1], centre[2]);
}

bool smoothMesh(int32_t model, int32_t slot, float scale, int32_t normalSlot) {
    return openMeshResource(model) && loadSmoothMesh(slot, scale, 1, 1, 1, normalSlot);
}

bool flatMesh(int32_t model, int32_t flatSlot, float scale) {
    return openMeshResource(model) && loadFlatMesh(flatSlot, scale, 1, 1, 1);
}

bool flatMaterials(int32_t model, int32_t list, int32_t base) {
    return openMaterialResource(model) && loadFlatMaterials(list, base, 1);
}

// `upload` is passed on as 1 or 0; the return after the switch is reached only for a value outside
// the three kinds.
bool meshMaterials(int32_t model, Materials kind, int32_t list, int32_t slot, int32_t base,
                   bool upload) {
    if (!openMaterialResource(model)) return false;
    const int32_t flag = upload ? 1 : 0;
    switch (kind) {
        case Materials::Plain: return loadMeshMaterials(list, slot, base, flag);
        case Materials::Atlas: return loadMeshMaterialsAtlas(list, slot, base, flag);
        case Materials::AtlasUnscaled: return loadMeshMaterialsAtlasUnscaled(list, slot, base, flag);
    }
    return false;
}

// An indexed model with its material list read after the mesh.
bool indexedModel(int32_t model, int32_t slot, float scale, const int32_t (&centre)[3],
                  Materials kind, int32_t list, int32_t base, bool upload) {
    // The mesh is parsed first because the run check needs triangleCount[slot], which parsing
    // sets; any failure ends the chain.
    return indexedMesh(model, slot, scale, centre) &&
           meshMaterials(model, kind, list, slot, base, upload) &&
           checkRunsFitMesh(list, assets.meshes.triangleCount[slot], materialResource(model));
}

// A flat model whose list is read before the mesh.
bool flatModelListFirst(int32_t model, int32_t flatSlot, float scale, int32_t base) {
    // Here the list is read first, but the run check still comes last, once flatTriangleCount can
    // count the parsed mesh.
    return flatMaterials(model, flatSlot, base) && flatMesh(model, flatSlot, scale) &&
           checkRunsFitMesh(flatSlot, flatTriangleCount(flatSlot), materialResource(model));
}

// A 32-bit model whose list is read before the mesh.
bool smoothModel(int32_t model, int32_t slot, int32_t normalSlot, float scale, int32_t list,
                 int32_t base, bool upload) {
    // Always reads a plain list, and passes normalSlot to the 32-bit loader with centre flags 1,
    // 1, 1.
    return meshMaterials(model, Materials::Plain, list, slot, base, upload) &&
           smoothMesh(model, slot, scale, normalSlot) &&
           checkRunsFitMesh(list, assets.meshes.triangleCount[slot], materialResource(model));
}

// Moves a soldier frame so that its reference vertex (first corner of the
// triangle before run 1 of list 77) sits at the origin. The point is copied
// first: it is one of the vertices being moved.
bool anchorSoldierFrame(int32_t model, int32_t slot) {
    const MaterialList& m = assets.materials[mats::kSoldier];
    // A list with fewer than two runs gives t = 0, which fails the check below, so such a list is
    // reported rather than read.
    const int32_t t = m.runCount >= 2 ? m.runs[1].firstTriangle : 0;
    if (t < 1 || t > assets.meshes.triangleCount[slot]) {
        reportResourceErrorFor(materialResource(model),
                               "run 1 must start inside the mesh after triangle 0 (the soldier's "
                               "reference vertex is the first corner of the triangle before it)");
        return false;
    }
    // Example: if run 1 starts at triangle 40, the reference is corner 0 of triangle 39.
    const float* reference = assets.meshes.positions[slot][assets.meshes.triangles[slot][t - 1][0]];
    const float p[3] = {reference[0], reference[1], reference[2]};
    // Every vertex up to vertexCount[slot] is shifted by the copied point, writing through
    // loadingAssets(), so the reference itself ends at (0, 0, 0).
    for (int32_t i = 0; i < assets.meshes.vertexCount[slot]; ++i)
        for (int32_t a = 0; a < 3; ++a) loadingAssets().meshes.positions[slot][i][a] -= p[a];
    return true;
}

// Uploads the fixed textures first .. last in number order.
bool uploadFixedRange(int32_t first, int32_t last) {
    // `last` is included; the first failure stops the range, and textures already uploaded stay.
    for (int32_t n = first; n <= last; ++n)
        if (!uploadNamed(fixedTextureName(n), uint32_t(n))) return false;
    return true;
}

// Steps 2 to 4: the fixed textures, tex::kFirstFixed onwards (assets/ids.h).
bool loadLoadingPicture() { return uploadFixedRange(tex::kLoadingPicture, tex::kLoadingPicture) &&
                                 uploadFixedRange(tex::kCartridge, tex::kCartridge); }

bool loadSkyAndSpaceTextures() {
    // Clouds through ensign are uploaded first; the landscape is handled separately because its
    // decoded pixels also feed the terrain.
    if (!uploadFixedRange(tex::kClouds, tex::kEnsign)) return false;
    // The terrain's heights are read from the catalogue-size picture that
    // becomes tex::kLandscape (or whose detailed twin does): the ground has
    // the same shape with either image set.
    if (!decodeClassicImage(fixedTextureName(tex::kLandscape))) return false;
    if (bitmapWidth != terrainPictureSize || bitmapHeight != terrainPictureSize) {
        reportResourceError("is %d x %d pixels; the terrain needs %d x %d", bitmapWidth,
                            bitmapHeight, terrainPictureSize, terrainPictureSize);
        return false;
    }
    // Heights come from the classic decode and are built before any detailed decode, so the
    // terrain does not depend on the image set.
    buildTerrainHeight(pixelBuffer);
    if (detailedImagesInUse() && !decodeCatalogueImage(fixedTextureName(tex::kLandscape))) return false;
    // Uploads whichever landscape picture was decoded last: the detailed one when that set is in
    // use, otherwise the classic one checked above.
    uploadTexture(tex::kLandscape);
    return true;
}

bool loadEffectTextures() {
    if (!uploadFixedRange(tex::kImpactFrames, tex::kLastFixed)) return false;
    // The blank frame texture is made after the fixed range, through its own upload call.
    uploadFrameTexture(tex::kBlankFrame);
    return true;
}

// Step 5: sky dome, ceiling fan, star sphere, launcher poses, fir tree.
bool loadFirstMeshes() {
    // Both spheres are generated, not read; the sky dome's display list is compiled right after
    // its sphere is built.
    buildSphereMesh(flatSlot::kSkySphere, -2);
    compileSkyDomeList();
    if (!flatModelListFirst(46, flatSlot::kCeilingFan, 4000.0f, tex::kCeilingFanBase)) return false;
    buildSphereMesh(flatSlot::kStarSphere, -10);
    // Model number and slot for each launcher pose; all five share one material list and texture
    // base, and each one uploads.
    static const int32_t kLauncher[5][2] = {{1, slot::kLauncherFlat},
                                              {0, slot::kLauncherRaised1},
                                              {3, slot::kLauncherRaised2},
                                              {4, slot::kLauncherRaised3},
                                              {5, slot::kLauncherUpright}};
    for (const auto& [model, slot] : kLauncher)
        if (!indexedModel(model, slot, 20000.0f, kXZ, Materials::Plain, mats::kLauncher, tex::kLauncherBase, true)) return false;
    return flatModelListFirst(7, flatSlot::kFirTree, 4000.0f, tex::kFirTreeBase);
}

bool loadSatellite() {
    // Both satellite poses read the same list into the same texture base; only the folded pose
    // uploads, and the unfolded pose reuses those textures.
    return indexedModel(11, slot::kSatelliteFolded, 4000.0f, kAll, Materials::Plain, mats::kSatellite, tex::kSatelliteBase, true) &&
           indexedModel(12, slot::kSatelliteUnfolded, 4000.0f, kAll, Materials::Plain, mats::kSatellite, tex::kSatelliteBase, false);
}

bool loadWarship() {
    // Models 13 onwards go into consecutive warship slots; only pose 0 uploads the shared
    // textures.
    for (int32_t i = 0; i < slot::kWarshipPoses; ++i)
        if (!indexedModel(13 + i, slot::kWarship + i, 6000.0f, kAll, Materials::Plain, mats::kWarship, tex::kWarshipBase, i == 0))
            return false;
    return true;
}

bool loadTankJetAircraftLighthouse() {
    // The tank, jet and aircraft use the atlas loaders (the jet the unscaled one); the lighthouse
    // uses a plain list.
    return indexedModel(21, slot::kTank, 20000.0f, kY, Materials::Atlas, mats::kTank, tex::kTankBase, true) &&
           indexedModel(22, slot::kJet, 50000.0f, kAll, Materials::AtlasUnscaled, mats::kJet, tex::kJetBase, true) &&
           indexedModel(23, slot::kEnemyAircraft, 15000.0f, kAll, Materials::Atlas, mats::kEnemyAircraft, tex::kEnemyAircraftBase, true) &&
           indexedModel(24, slot::kLighthouse, 1000.0f, kAll, Materials::Plain, mats::kLighthouse, tex::kLighthouseBase, true);
}

bool loadRadarPostAndAscentMissile() {
    // Model 25 twice: as a flat mesh (its list read after it) and indexed.
    if (!flatMesh(25, flatSlot::kRadarPost, 4000.0f) ||
        !flatMaterials(25, flatSlot::kRadarPost, tex::kRadarPostBase) ||
        !checkRunsFitMesh(flatSlot::kRadarPost, flatTriangleCount(flatSlot::kRadarPost), materialResource(25)))
        return false;
    // The frames start at model 25 again, so frame 0 is the model the flat mesh came from; every
    // frame uses list mats::kRadarPost and the same texture base.
    for (int32_t i = 0; i < slot::kRadarPostFrames; ++i)
        if (!indexedModel(25 + i, slot::kRadarPost + i, 4000.0f, kAll, Materials::Plain, mats::kRadarPost,
                          tex::kRadarPostBase, true))
            return false;
    return flatModelListFirst(33, flatSlot::kAscentMissile, 1000.0f, tex::kAscentMissileBase);
}

bool loadSoldier() {
    // Each frame is anchored right after it loads, because anchorSoldierFrame reads run starts
    // from mats::kSoldier, which that frame's indexedModel call has just filled.
    for (int32_t i = 0; i < slot::kSoldierFrames; ++i)
        if (!indexedModel(34 + i, slot::kSoldier + i, 4000.0f, kNone, Materials::Plain, mats::kSoldier,
                          tex::kSoldierBase, i == 0) ||
            !anchorSoldierFrame(34 + i, slot::kSoldier + i))
            return false;
    return true;
}

bool loadSentryAndTankFrames() {
    // The turned and aimed tank frames reuse tex::kTankBase without uploading, so they rely on
    // step 8 having uploaded the tank's textures.
    return indexedModel(47, slot::kSentry, 4000.0f, kAll, Materials::Plain, mats::kSentry, tex::kSentryBase, true) &&
           indexedModel(48, slot::kTankTurned, 20000.0f, kY, Materials::Atlas, mats::kTankTurned, tex::kTankBase, false) &&
           indexedModel(49, slot::kTankAimed, 20000.0f, kY, Materials::Atlas, mats::kTankAimed, tex::kTankBase, false);
}

bool loadMissileAndCarrier() {
    if (!flatModelListFirst(50, flatSlot::kMissile, 4000.0f, tex::kMissileBase)) return false;
    for (int32_t i = 0; i < slot::kCarrierFrames; ++i)
        if (!indexedModel(51 + i, slot::kCarrier + i, 2000.0f, kXZ, Materials::Plain, mats::kCarrier, tex::kCarrierBase,
                          true))
            return false;
    return true;
}

bool loadCityBlocks() {
    // Block i reads model 59 + i into its own list, with a texture base kCityBlockBaseStep * i
    // past the first block's.
    for (int32_t i = 0; i < 4; ++i)
        if (!indexedModel(59 + i, slot::kCityBlocks + i, 1000.0f, kXZ, Materials::AtlasUnscaled, mats::kCityBlocks + i,
                          tex::kCityBlockBase + tex::kCityBlockBaseStep * i,
                          true))
            return false;
    // Triangle orders are applied only after all four blocks are loaded, order i to block i.
    for (int32_t order = 0; order < 4; ++order)
        if (!openTriangleOrderResource(order) || !applyTriangleOrder(slot::kCityBlocks + order)) return false;
    return true;
}

bool loadHelicopterTankFigureFlower() {
    // The three helicopter models each have their own list but share one texture base, which only
    // the first uploads.
    if (!indexedModel(65, slot::kHelicopter, 4000.0f, kAll, Materials::Atlas, mats::kHelicopter, tex::kHelicopterBase, true) ||
        !indexedModel(66, slot::kHelicopter + 1, 4000.0f, kAll, Materials::Atlas, mats::kHelicopter + 1, tex::kHelicopterBase,
                      false) ||
        !indexedModel(67, slot::kHelicopter + 2, 4000.0f, kAll, Materials::Atlas, mats::kHelicopter + 2, tex::kHelicopterBase,
                      false) ||
        !indexedModel(68, slot::kDesertTank, 2000.0f, kY, Materials::AtlasUnscaled, mats::kDesertTank, tex::kDesertTankBase,
                      true) ||
        !smoothModel(69, slot::kSuitFigure, 0, 300000.0f, mats::kSuitFigure, tex::kSuitFigureBase, true) ||
        !smoothModel(70, slot::kFigureRest, 1, 45000.0f, mats::kFigureRest, tex::kFigureBase, true))
        return false;
    // Figure poses take normal slots 2 onwards, after the suit figure's 0 and the resting figure's
    // 1, and reuse the figure textures without uploading.
    for (int32_t i = 0; i < slot::kFigurePoses; ++i)
        if (!smoothModel(71 + i, slot::kFigure + i, 2 + i, 45000.0f, mats::kFigure, tex::kFigureBase, false))
            return false;
    // Only stage 0 uploads the flower textures.
    for (int32_t i = 0; i < slot::kFlowerStages; ++i)
        if (!indexedModel(79 + i, slot::kFlower + i, 3000.0f, kXZ, Materials::Plain, mats::kFlower, tex::kFlowerBase,
                          i == 0))
            return false;
    return true;
}

// One load step: the function to run and the loading-screen block count drawn once it succeeds.
struct LoadStep {
    bool (*run)();
    int32_t progress;
};

// The table's order is the load order; progress counts up from 2 to 14.
constexpr LoadStep kSteps[] = {
    {loadLoadingPicture, 2},
    {loadSkyAndSpaceTextures, 3},
    {loadEffectTextures, 4},
    {loadFirstMeshes, 5},
    {loadSatellite, 6},
    {loadWarship, 7},
    {loadTankJetAircraftLighthouse, 8},
    {loadRadarPostAndAscentMissile, 9},
    {loadSoldier, 10},
    {loadSentryAndTankFrames, 11},
    {loadMissileAndCarrier, 12},
    {loadCityBlocks, 13},
    {loadHelicopterTankFigureFlower, 14},
};

}  // namespace

// Returns false with an empty `error` when the user quits, and false with a message on failure, so
// a caller can tell the two apart. Returns true only when every step and the scenery finish with
// no asset error pending.
bool loadAssets(std::string& error) {
    clearAssetError();
    // The image set follows the full render size (or the user's --art).
    useImageSetFor(renderFrameWidth());
    glEnable(GL_TEXTURE_2D);
    for (const LoadStep& step : kSteps) {
        if (quitRequestedWhileBusy()) {  // the user left on the loading screen
            error.clear();
            return false;
        }
        // A step can return true and still leave an error pending, so both are checked; a plain
        // false with nothing pending is reported as "loading stopped".
        if (!step.run() || assetErrorPending()) {
            error = assetErrorPending() ? assetErrorText() : "loading stopped";
            return false;
        }
        drawLoadingScreen(step.progress);
    }
    // Steps 15 to 23: the generated tables and the display lists, with the
    // loading screens 16 to 33.
    loadGeneratedScenery();
    // Scenery reports failure only through the pending error, so that is all that is checked after
    // it.
    if (assetErrorPending()) {
        error = assetErrorText();
        return false;
    }
    // Runs last, so the frame-copy textures made during loading are given the frame's size.
    fitFrameCopyTextures();
    return true;
}

void fitFrameCopyTextures() {
    // The scenes copy 512 x 512 blocks of an 800 x 600 frame; a live show
    // drawing below its full size keeps the full size's textures.
    const int32_t side = scaledPixelsAt(512, renderFrameWidth());
    // The current 2D binding is saved here and restored at the end, so callers keep the texture
    // they had bound.
    GLint binding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    // Example: at 800 x 600 the side is 512. A texture that does not exist yet is skipped rather
    // than created.
    for (const uint32_t copy : {uint32_t(tex::kScreenCopy), uint32_t(tex::kBlankFrame)}) {
        if (!glIsTexture(copy)) continue;
        glBindTexture(GL_TEXTURE_2D, copy);
        sampleOnlyLevel(0);  // the picture a resize carries over is level 0's
        resizeSquareTexture(copy, side);
        fitHalfLevel(copy);
    }
    glBindTexture(GL_TEXTURE_2D, GLuint(binding));
}

void releaseLoadingMemory() {
    releasePages(pixelBuffer, sizeof pixelBuffer);
    releasePages(atlasBuffer, sizeof atlasBuffer);
    releaseImageScratch();
    releaseMeshLoadingScratch();
    releaseWaterScratch();
    releaseResourcePages();
    // malloc_trim is glibc's; the argument 0 asks it to keep no extra padding at the top of the
    // heap.
    malloc_trim(0);  // and the heap loading freed (the driver's upload copies among it)
}
