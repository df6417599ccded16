// The model sheets: the catalogue of where every model and image lives
// checked against the loaded store, the pages a run writes, and views that
// actually show their model, framed inside the cell, without leaving state
// behind.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "assets/assetStore.h"
#include "assets/ids.h"
#include "assetFixture.h"
#include "testFolder.h"
#include "assets/materials.h"
#include "assets/meshLoaders.h"
#include "assets/meshStore.h"
#include "assets/textureCatalogue.h"
#include "assets/textures.h"
#include "platform/display.h"
#include "platform/gl.h"
#include "app/commandLine.h"
#include "tools/modelCatalogue.h"
#include "tools/modelSheet.h"

namespace {

const ModelFamily& familyNamed(const char* name) {
    for (const ModelFamily& f : modelFamilies)
        if (std::strcmp(f.name, name) == 0) return f;
    ADD_FAILURE() << "no family " << name;
    return modelFamilies[0];
}

TEST(ModelCatalogue, EveryModelPlacedOnceAndEveryPlacementInOneFamily) {
    // Model 25 is the one model stored twice (flat slot 5 and slot 43).
    std::set<std::pair<int32_t, int32_t>> placed;
    std::set<int32_t> indexedSlots, flatSlots;
    for (const ModelPlacement& p : modelPlacements) {
        ASSERT_NE(findModelEntry(p.model), nullptr) << p.model;
        EXPECT_TRUE(placed.insert({p.model, int32_t(p.storage)}).second) << p.model;
        auto& slots = p.storage == MeshStorage::Flat ? flatSlots : indexedSlots;
        EXPECT_TRUE(slots.insert(p.slot).second) << "slot used twice: " << p.slot;
        if (p.storage == MeshStorage::Flat) {
            EXPECT_EQ(p.materialList, p.slot) << p.model;
        }
    }
    for (const ModelEntry& e : modelTable)
        EXPECT_TRUE(findModelPlacement(e.model, MeshStorage::Indexed) || findModelPlacement(e.model, MeshStorage::Flat))
            << e.model;
    EXPECT_NE(findModelPlacement(25, MeshStorage::Flat), nullptr);

    std::set<std::pair<int32_t, int32_t>> inFamilies;
    std::set<std::string> names;
    for (const ModelFamily& f : modelFamilies) {
        EXPECT_TRUE(names.insert(f.name).second) << f.name;
        ASSERT_GE(f.frameCount, 1);
        ASSERT_LE(f.frameCount, kFamilyMaxFrames);
        for (int32_t i = 0; i < f.frameCount; ++i) {
            ASSERT_NE(findModelPlacement(f.frames[i].model, f.frames[i].storage), nullptr) << f.name;
            EXPECT_TRUE(inFamilies.insert({f.frames[i].model, int32_t(f.frames[i].storage)}).second)
                << f.name << " " << f.frames[i].model;
        }
    }
    EXPECT_EQ(inFamilies, placed);
    // Each texture name of assets/ids.h holds the image it is named after.
    const struct {
        int32_t texture;
        const char* image;
    } named[] = {{tex::kCartridge, "PATRON.BMP"},      {tex::kLoadingPicture, "LOADING.BMP"},
                 {tex::kClouds, "CLOUDS.BMP"},         {tex::kGrass, "GRASS.BMP"},
                 {tex::kSea, "SEA.BMP"},               {tex::kCosmos, "COSMOS.BMP"},
                 {tex::kEarth, "EARTH.BMP"},           {tex::kEarthClouds, "E_CLOUDS.BMP"},
                 {tex::kGlowAtlas, "PP1.BMP"},         {tex::kLensRing, "LENS1.BMP"},
                 {tex::kLensDisc, "LENS2.BMP"},        {tex::kEnsign, "FLAG.BMP"},
                 {tex::kLandscape, "LANDSHAFT.BMP"},   {tex::kImpactFrames, "EXP0.BMP"},
                 {tex::kImpactFrames + tex::kImpactFrameCount - 1, "EXP19.BMP"},
                 {tex::kSparkAtlas, "PP2.BMP"},        {tex::kBarrel, "BOCHKA.BMP"},
                 {tex::kSmokeAtlas, "PP3.BMP"},        {tex::kSecondFlag, "PP4.BMP"},
                 {tex::kTunnelWall, "TONNEL.BMP"},     {tex::kFireballFrames, "EXPL0.BMP"},
                 {tex::kFireballFrames + tex::kFireballFrameCount - 1, "EXPL15.BMP"},
                 {tex::kFloorTiles, "FLOOR.BMP"},      {tex::kCrate, "FORBOX.BMP"},
                 {tex::kAirfield, "AERODROM.BMP"},     {tex::kSun, "SUN.BMP"},
                 {tex::kLightmap, "LIGHTMAP.BMP"},     {tex::kLightmapFanPool, "LIGHTMAP_V.BMP"},
                 {tex::kLightmapGlints, "LIGHTMAP2.BMP"}, {tex::kEndPicture, "END.BMP"}};
    for (const auto& n : named) {
        ASSERT_NE(fixedTextureName(n.texture), nullptr) << n.image;
        EXPECT_EQ(std::string(fixedTextureName(n.texture)), n.image);
    }
    EXPECT_EQ(fixedTextureName(tex::kBlankFrame), nullptr);  // generated, not an image
    EXPECT_EQ(fixedTextureName(tex::kFirstFixed - 1), nullptr);
}

TEST(ModelSheetFiles, PagesCoverEveryFrameAndNamesAreUnique) {
    std::set<std::string> names;
    for (const ModelFamily& f : modelFamilies) {
        std::vector<int32_t> frames;
        for (const auto& page : familyPages(f)) {
            ASSERT_FALSE(page.empty());
            EXPECT_LE(int32_t(page.size()), kSheetFramesPerPage) << f.name;
            frames.insert(frames.end(), page.begin(), page.end());
        }
        ASSERT_EQ(int32_t(frames.size()), f.frameCount) << f.name;
        for (int32_t i = 0; i < f.frameCount; ++i) EXPECT_EQ(frames[size_t(i)], i) << f.name;
    }
    const std::vector<std::string> files = modelSheetFileNames();
    for (const std::string& n : files) EXPECT_TRUE(names.insert(n).second) << n;
    EXPECT_EQ(files.back(), "images.png");
    EXPECT_TRUE(names.count("model-13-warship.png"));
    EXPECT_TRUE(names.count("model-17-warship.png"));   // the second page of eight poses
    EXPECT_TRUE(names.count("model-11-satellite.png"));
    // Nine radar frames (eight poses and the flat copy) make three even pages.
    const auto radar = familyPages(familyNamed("radar-post"));
    ASSERT_EQ(radar.size(), 3u);
    EXPECT_EQ(radar[2].size(), 3u);
}

TEST(ModelSheetFiles, ModelSheetOption) {
    const char* argv[] = {"dravonteks", "--model-sheet", "sheets"};
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(parseCommandLine(3, argv, cl, error)) << error;
    EXPECT_EQ(cl.mode, RunMode::ModelSheet);
    EXPECT_EQ(cl.directory, "sheets");
    const char* bare[] = {"dravonteks", "--model-sheet"};
    EXPECT_FALSE(parseCommandLine(2, bare, cl, error));
    EXPECT_NE(std::string(usageText()).find("--model-sheet DIR"), std::string::npos);
}

using ModelCatalogueLoaded = AssetTest;

// The table says what the load sequence did: counts of the resource in the
// slot, the texture base the material loader recorded.
TEST_F(ModelCatalogueLoaded, MatchesTheLoadedStore) {
    for (const ModelPlacement& p : modelPlacements) {
        const ModelEntry* e = findModelEntry(p.model);
        ASSERT_NE(e, nullptr);
        if (p.storage == MeshStorage::Flat) {
            EXPECT_EQ(flatTriangleCount(p.slot), e->triangles) << "model " << p.model;
            EXPECT_EQ(flatFirstTexture(p.slot), p.textureBase) << "model " << p.model;
        } else {
            EXPECT_EQ(assets.meshes.triangleCount[p.slot], e->triangles) << "model " << p.model;
            EXPECT_EQ(assets.meshes.vertexCount[p.slot], e->vertices) << "model " << p.model;
            EXPECT_EQ(assets.meshes.firstTexture[p.slot], p.textureBase) << "model " << p.model;
        }
        // A list read again later (list 49: a tank's, then the figure's)
        // holds the last reading.
        const ModelPlacement* last = &p;
        for (const ModelPlacement& q : modelPlacements)
            if (q.materialList == p.materialList && &q > last) last = &q;
        EXPECT_EQ(int32_t(assets.materials[p.materialList].runCount), findModelEntry(last->model)->runs)
            << "model " << p.model;
    }
}

// Every image the sheet reads back from a texture is the image the
// catalogue decodes, so the number it shows is where the image really is.
TEST_F(ModelCatalogueLoaded, UploadedTexturesHoldTheirImages) {
    EXPECT_EQ(uploadedTextureFor("GRASS.BMP"), 2002);
    EXPECT_EQ(uploadedTextureFor("EXPL15.BMP"), 2052);
    // Texture 2421 holds the city atlas, not run 20 of the carrier's list.
    EXPECT_NE(uploadedTextureFor(assets.materials[78].names[20]), 2421);
    int32_t checked = 0;
    for (const CatalogueEntry& e : textureCatalogue) {
        const int32_t number = uploadedTextureFor(e.name);
        if (number == 0 || number == 2000) continue;   // 2000 doubles as a render target
        ASSERT_TRUE(decodeCatalogueImage(e.name)) << e.name;
        glBindTexture(GL_TEXTURE_2D, GLuint(number));
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        ASSERT_EQ(w, bitmapWidth) << e.name << " in " << number;
        ASSERT_EQ(h, bitmapHeight) << e.name << " in " << number;
        std::vector<uint8_t> texels(size_t(w) * size_t(h) * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        EXPECT_EQ(std::memcmp(texels.data(), pixelBuffer, texels.size()), 0) << e.name << " in " << number;
        ++checked;
    }
    EXPECT_GT(checked, 100);
    // An image the show never uses has no texture of its own.
    for (const std::string& name : unusedCatalogueImages()) {
        EXPECT_EQ(uploadedTextureFor(name.c_str()), 0) << name;
        EXPECT_FALSE(imageInMaterialLists(name.c_str())) << name;
    }
}

using ModelSheetView = AssetTest;

// Pixels of the frame that are not the sheet's grey.
struct Coverage {
    int32_t count = 0;
    int32_t left = kFrameWidth, right = -1, top = kFrameHeight, bottom = -1;
};
Coverage coverage(const std::vector<uint8_t>& rgba) {
    Coverage c;
    for (int32_t y = 0; y < kFrameHeight; ++y)
        for (int32_t x = 0; x < kFrameWidth; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * kFrameWidth + size_t(x)) * 4];
            if (std::abs(p[0] - kSheetBackground) + std::abs(p[1] - kSheetBackground) +
                    std::abs(p[2] - kSheetBackground) <= 3)
                continue;
            ++c.count;
            c.left = std::min(c.left, x);
            c.right = std::max(c.right, x);
            c.top = std::min(c.top, y);
            c.bottom = std::max(c.bottom, y);
        }
    return c;
}

// A plain-list model, an atlas model and a flat model, lit and unlit: the
// model covers a real part of the frame and touches none of its edges.
TEST_F(ModelSheetView, ViewsShowTheModelInsideTheFrame) {
    struct Case {
        const char* family;
        int32_t frame;
        SheetView view;
        bool lightmap;
    };
    const Case cases[] = {
        {"satellite", 1, SheetView::Front, true},   {"satellite", 1, SheetView::ThreeQuarter, false},
        {"jet", 0, SheetView::Top, true},           {"jet", 0, SheetView::Left, false},
        {"fir-tree", 0, SheetView::Right, true},    {"radar-post", 8, SheetView::Back, false},
    };
    std::vector<uint8_t> rgba(size_t(kFrameWidth) * kFrameHeight * 4);
    for (const Case& c : cases) {
        renderModelView(familyNamed(c.family), c.frame, c.view, c.lightmap, rgba.data());
        const Coverage k = coverage(rgba);
        SCOPED_TRACE(std::string(c.family) + " view " + std::to_string(int(c.view)));
        EXPECT_GT(k.count, kFrameWidth * kFrameHeight / 50);
        EXPECT_GT(k.left, 0);
        EXPECT_LT(k.right, kFrameWidth - 1);
        EXPECT_GT(k.top, 0);
        EXPECT_LT(k.bottom, kFrameHeight - 1);
        // Framed to fill: the model spans most of the width or the height.
        EXPECT_TRUE(k.right - k.left > kFrameWidth / 2 || k.bottom - k.top > kFrameHeight / 2);
    }
}

// The views with and without the lightmap differ where the lightmap is
// not white; the family's shared camera puts both in the same place.
TEST_F(ModelSheetView, LightmapChangesThePixelsNotTheOutline) {
    std::vector<uint8_t> lit(size_t(kFrameWidth) * kFrameHeight * 4), plain(lit.size());
    const ModelFamily& f = familyNamed("satellite");
    renderModelView(f, 1, SheetView::Front, true, lit.data());
    renderModelView(f, 1, SheetView::Front, false, plain.data());
    const Coverage a = coverage(lit), b = coverage(plain);
    EXPECT_NEAR(a.left, b.left, 2);
    EXPECT_NEAR(a.right, b.right, 2);
    EXPECT_NEAR(a.top, b.top, 2);
    EXPECT_NEAR(a.bottom, b.bottom, 2);
    EXPECT_NE(lit, plain);
}

// A one-sided triangle, counter-clockwise seen from the front: a culled
// draw loses it from the front and keeps it from the back. Families drawn
// without culling never report see-through pixels.
TEST_F(ModelSheetView, SeeThroughCountsWhatOnlyAnUnculledDrawFills) {
    static FlatMesh saved;
    saved = assets.meshes.flat[2];
    loadingAssets().meshes.flat[2].header[kFlatHeaderTriangleCount] = 1.0f;
    FlatTriangle& t = loadingAssets().meshes.flat[2].triangles[0];
    const FlatCorner corners[3] = {{-1, -1, 0, 0.5f, 0.5f}, {1, -1, 0, 0.5f, 0.5f}, {0, 1, 0, 0.5f, 0.5f}};
    for (int32_t k = 0; k < 3; ++k) t.corner[k] = corners[k];
    const ModelFamily& tree = familyNamed("fir-tree");
    ASSERT_TRUE(tree.culledClockwise);
    const int32_t front = seeThroughPixels(tree, 0, SheetView::Front);
    const int32_t back = seeThroughPixels(tree, 0, SheetView::Back);
    loadingAssets().meshes.flat[2] = saved;
    EXPECT_GT(front, kFrameWidth * kFrameHeight / 10);
    EXPECT_EQ(back, 0);
    EXPECT_EQ(seeThroughPixels(familyNamed("satellite"), 1, SheetView::Front), 0);
}

TEST_F(ModelSheetView, LeavesTheShowsStateAsItWas) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glViewport(10, 20, 300, 200);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslatef(0.25f, 0.0f, 0.0f);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1.0f, 2.0f, 3.0f);
    glBindTexture(GL_TEXTURE_2D, 2002);

    std::vector<uint8_t> rgba(size_t(kFrameWidth) * kFrameHeight * 4);
    renderModelView(familyNamed("warship"), 0, SheetView::ThreeQuarter, true, rgba.data());

    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    GLint front = 0, viewport[4] = {}, mode = 0, unit = 0, bound = 0;
    glGetIntegerv(GL_FRONT_FACE, &front);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &unit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(front, GL_CCW);
    EXPECT_EQ(viewport[0], 10);
    EXPECT_EQ(viewport[3], 200);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_EQ(unit, GL_TEXTURE0_ARB);
    EXPECT_EQ(bound, 2002);
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_FLOAT_EQ(m[12], 1.0f);
    EXPECT_FLOAT_EQ(m[14], 3.0f);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    EXPECT_FLOAT_EQ(m[12], 0.25f);
    glLoadIdentity();
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glDisable(GL_FOG);
    glViewport(0, 0, kFrameWidth, kFrameHeight);
}

// The files of a run: pages of a one-page and a three-page family, and the
// images sheet, as real PNG files of the sheet's width.
TEST_F(ModelSheetView, WritesThePagesOfAFamilyAndTheImagesSheet) {
    const std::filesystem::path dir = std::filesystem::path(testFolder()) / "model_sheet";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::vector<std::string> written;
    std::string error;
    for (const char* name : {"satellite", "radar-post"})
        ASSERT_TRUE(writeFamilySheets(familyNamed(name), dir.string(), written, error)) << error;
    ASSERT_TRUE(writeImagesSheet(dir.string(), error)) << error;
    std::set<std::string> onDisk;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) onDisk.insert(entry.path().filename());
    const std::set<std::string> expected = {"model-11-satellite.png", "model-25-radar-post.png",
                                            "model-28-radar-post.png", "model-31-radar-post.png", "images.png"};
    EXPECT_EQ(onDisk, expected);
    EXPECT_EQ(written.size(), 4u);
    const std::vector<std::string> all = modelSheetFileNames();
    for (const std::string& n : expected) EXPECT_NE(std::find(all.begin(), all.end(), n), all.end()) << n;
    for (const std::string& n : {std::string("model-11-satellite.png"), std::string("images.png")}) {
        std::ifstream in(dir / n, std::ios::binary);
        unsigned char head[24] = {};
        in.read(reinterpret_cast<char*>(head), sizeof head);
        EXPECT_EQ(head[1], 'P');
        const uint32_t width = uint32_t(head[16]) << 24 | uint32_t(head[17]) << 16 | uint32_t(head[18]) << 8 | head[19];
        EXPECT_GE(width, uint32_t(kSheetViewCount * kSheetCellWidth) * (n == "images.png" ? 0u : 1u)) << n;
    }
}

}  // namespace
