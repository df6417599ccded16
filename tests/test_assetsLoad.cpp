// The whole load sequence on the embedded artwork, the loading screen, and
// the embedded resources against the formats and counts the show demands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "assets/assetStore.h"
#include "assetFixture.h"
#include "assets/loadingScreen.h"
#include "assets/materials.h"
#include "assets/meshLoaders.h"
#include "assets/meshStore.h"
#include "assets/resourceStream.h"
#include "assets/textureCatalogue.h"
#include "assets/textures.h"
#include "platform/gl.h"
#include "platform/resources.h"

namespace {

// The generator's state once loading has drawn every random number it uses
// (ring, forest, airfield and meadow trees, stars, orbit emitters, water
// frames, barrels), measured once; any change to the order or number of
// draws shows up here.
constexpr uint32_t kRandStateAfterLoading = 754131352u;

// Indexed slot of every model the load sequence puts into one.
struct ModelSlot {
    int32_t model, slot;
};
constexpr ModelSlot kIndexedSlots[] = {
    {1, 39},  {0, 38},  {3, 40},  {4, 41},  {5, 42},  {11, 25}, {12, 26}, {13, 27}, {14, 28},
    {15, 29}, {16, 30}, {17, 31}, {18, 32}, {19, 33}, {20, 34}, {21, 0},  {22, 8},  {23, 7},
    {24, 35}, {25, 43}, {26, 44}, {27, 45}, {28, 46}, {29, 47}, {30, 48}, {31, 49}, {32, 50},
    {34, 9},  {35, 10}, {36, 11}, {37, 12}, {38, 13}, {39, 14}, {40, 15}, {41, 16}, {42, 17},
    {43, 18}, {44, 19}, {45, 20}, {47, 36}, {48, 1},  {49, 2},  {51, 51}, {52, 52}, {53, 53},
    {54, 54}, {55, 55}, {56, 56}, {57, 57}, {58, 58}, {59, 21}, {60, 22}, {61, 23}, {62, 24},
    {65, 3},  {66, 4},  {67, 5},  {68, 6},  {69, 59}, {70, 60}, {71, 61}, {72, 62}, {73, 63},
    {74, 64}, {75, 65}, {76, 66}, {77, 67}, {78, 68}, {79, 69}, {80, 70}, {81, 71}, {82, 72},
    {83, 73}, {84, 74}, {85, 75},
};

bool isAtlasModel(int32_t model) {
    for (int32_t m : {21, 22, 23, 48, 49, 59, 60, 61, 62, 65, 66, 67, 68})
        if (m == model) return true;
    return false;
}

GLint textureWidth(GLuint number) {
    GLint w = 0;
    glBindTexture(GL_TEXTURE_2D, number);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    return w;
}

void solidTexture(GLuint number, uint8_t r, uint8_t g, uint8_t b) {
    const uint8_t texels[4 * 3] = {r, g, b, r, g, b, r, g, b, r, g, b};
    glBindTexture(GL_TEXTURE_2D, number);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}  // namespace

TEST_F(AssetTest, EverySlotHoldsItsModelsCounts) {
    for (const ModelSlot& ms : kIndexedSlots) {
        const ModelEntry* entry = findModelEntry(ms.model);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(assets.meshes.triangleCount[ms.slot], entry->triangles) << "model " << ms.model;
        EXPECT_EQ(assets.meshes.vertexCount[ms.slot], entry->vertices) << "model " << ms.model;
    }
    // Flat slots: ceiling fan, star sphere, tree, ascent missile, small missile, radar post.
    const int32_t flatCounts[6] = {184, 719, 92, 224, 272, 1176};
    for (int32_t f = 0; f < 6; ++f) EXPECT_EQ(flatTriangleCount(f), flatCounts[f]) << f;
    EXPECT_EQ(flatFirstTexture(0), 2340);
    EXPECT_EQ(assets.meshes.firstTexture[69], 3000);
    EXPECT_EQ(assets.meshes.firstTexture[60], 2800);
    EXPECT_EQ(assets.meshes.firstTexture[1], 2200);
}

TEST_F(AssetTest, LoadingRaisesNoOpenGLError) { EXPECT_EQ(glErrorAfterAssets, GLenum(GL_NO_ERROR)); }

TEST_F(AssetTest, FixedTexturesHaveTheirImagesSizes) {
    const struct {
        GLuint number;
        const char* image;
    } cases[] = {{1999, "PATRON.BMP"}, {2001, "CLOUDS.BMP"}, {2011, "LANDSHAFT.BMP"}, {2012, "EXP0.BMP"},
                 {2031, "EXP19.BMP"},  {2036, "TONNEL.BMP"}, {2052, "EXPL15.BMP"}, {2058, "LIGHTMAP_V.BMP"},
                 {2060, "END.BMP"}};
    for (const auto& c : cases) EXPECT_EQ(textureWidth(c.number), findCatalogueEntry(c.image)->width) << c.image;
    EXPECT_EQ(textureWidth(2061), 512);
}

TEST_F(AssetTest, Texture2421HoldsTheAtlasOfModel59) {
    // Not the 21st texture of the carrier's list: the city block atlas
    // uploaded later under the same number.
    ASSERT_EQ(textureWidth(2421), 512);
    std::vector<uint8_t> texels(512 * 512 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    const MaterialList& blocks = assets.materials[59];
    ASSERT_TRUE(decodeCatalogueImage(blocks.names[0]));
    const int32_t w = bitmapWidth;
    EXPECT_EQ(blocks.runs[0].textureWidth, w);
    for (int32_t r = 0; r < w; ++r)
        for (int32_t c = 0; c < w; ++c)
            ASSERT_EQ(0, std::memcmp(&texels[size_t(3 * (c * 512 + r))], pixelBuffer + 3 * (r * w + c), 3))
                << r << "," << c;
}

TEST_F(AssetTest, List49HoldsTheRunsOfModel70) {
    // List 49 first held the runs of tank frame 49; model 70 replaced them.
    const MaterialList& loaded = assets.materials[49];
    ASSERT_TRUE(openMaterialResource(70));
    ASSERT_TRUE(loadMeshMaterials(76, 79, 0, 0));  // the same resource into a spare list
    const MaterialList& reference = assets.materials[76];
    ASSERT_EQ(loaded.runCount, findModelEntry(70)->runs);
    ASSERT_EQ(loaded.runCount, reference.runCount);
    for (int32_t k = 0; k <= loaded.runCount; ++k)
        EXPECT_EQ(loaded.runs[k].firstTriangle, reference.runs[k].firstTriangle) << k;
    for (int32_t k = 0; k < loaded.runCount; ++k) EXPECT_STREQ(loaded.names[k], reference.names[k]);
}

TEST_F(AssetTest, SoldierFramesAreAnchoredAtTheirReferenceVertex) {
    const int32_t t = assets.materials[77].runs[1].firstTriangle;
    for (int32_t slot = 9; slot <= 20; ++slot) {
        const float* p = assets.meshes.positions[slot][assets.meshes.triangles[slot][t - 1][0]];
        EXPECT_EQ(p[0], 0.0f) << slot;
        EXPECT_EQ(p[1], 0.0f) << slot;
        EXPECT_EQ(p[2], 0.0f) << slot;
    }
}

TEST_F(AssetTest, LoadingDrewFromTheGeneratorInAFixedOrder) {
    // Loading starts from state 1 and draws a fixed sequence, so the state
    // afterwards is the same on every run (and scenes continue from it).
    EXPECT_NE(randStateAfterAssets, 1u);
    EXPECT_EQ(randStateAfterAssets, kRandStateAfterLoading);
}

TEST_F(GlTest, LoadingFramePutsPictureAndBlocksInPlace) {
    // The picture blue, the blocks red: where each lands in the 800 x 600 frame.
    solidTexture(2000, 0, 0, 255);
    solidTexture(1999, 255, 0, 0);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_BLEND);
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glColor3f(1.0f, 1.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    drawLoadingScreen(33);

    const auto colour = [](int x, int y) {
        const Rgba p = framePixel(x, y);
        return p.r == 255 && p.b == 0 ? 'R' : p.b == 255 && p.r == 0 ? 'B' : p.r + p.g + p.b == 0 ? '.' : '?';
    };
    // Block i covers pixels 302 + 6i .. 306 + 6i across and rows 190..204.
    for (int32_t i = 0; i < 33; ++i) {
        EXPECT_EQ(colour(302 + 6 * i, 197), 'R') << i;
        EXPECT_EQ(colour(306 + 6 * i, 190), 'R') << i;
        EXPECT_EQ(colour(306 + 6 * i, 204), 'R') << i;
        EXPECT_EQ(colour(307 + 6 * i, 197), 'B') << i;  // the gap
    }
    EXPECT_EQ(colour(301, 197), 'B');
    EXPECT_EQ(colour(500, 197), 'B');  // a 34th block is not drawn
    EXPECT_EQ(colour(304, 189), 'B');
    EXPECT_EQ(colour(304, 205), 'B');
    // The picture: 512 x 512 pixels in the middle, black around it.
    EXPECT_EQ(colour(144, 44), 'B');
    EXPECT_EQ(colour(655, 555), 'B');
    EXPECT_EQ(colour(143, 300), '.');
    EXPECT_EQ(colour(656, 300), '.');
    EXPECT_EQ(colour(400, 43), '.');
    EXPECT_EQ(colour(400, 556), '.');

    // Left: 2D projection, modelview mode, depth test off.
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_FLOAT_EQ(projection[0], 1.0f);
    EXPECT_FLOAT_EQ(projection[5], 1.0f);
    EXPECT_FLOAT_EQ(projection[10], -1.0f);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));

    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    // Put the real pictures back for whoever runs next.
    ASSERT_TRUE(decodeCatalogueImage("LOADING.BMP"));
    uploadTexture(2000);
    ASSERT_TRUE(decodeCatalogueImage("PATRON.BMP"));
    uploadTexture(1999);
}

// The embedded artwork against the catalogue and the model table: sizes,
// counts, names and formats, each resource on its own.
TEST(EmbeddedResources, ImagesHaveTheirCatalogueSizes) {
    for (const CatalogueEntry& entry : textureCatalogue) {
        clearAssetError();
        ASSERT_TRUE(decodeCatalogueImage(entry.name)) << assetErrorText();
        EXPECT_EQ(bitmapWidth, entry.width) << entry.name;
        EXPECT_EQ(bitmapHeight, entry.height) << entry.name;
    }
}

TEST(EmbeddedResources, MeshesAndListsHaveTheirTableCounts) {
    for (const ModelEntry& entry : modelTable) {
        clearAssetError();
        const EmbeddedBytes mesh = findResource(entry.resourceId);
        ASSERT_NE(mesh.data, nullptr) << "model " << entry.model;
        const size_t perVertex = entry.bits == 32 ? 14 : 8;
        EXPECT_EQ(mesh.size, 4 + perVertex * size_t(entry.vertices) + 6 * size_t(entry.triangles))
            << "model " << entry.model;
        ASSERT_TRUE(openMeshResource(entry.model));
        const bool parsed = entry.bits == 32 ? loadSmoothMesh(79, 1.0f, 0, 0, 0, 10) : loadIndexedMesh(79, 1.0f, 0, 0, 0);
        EXPECT_TRUE(parsed) << assetErrorText();
        EXPECT_EQ(assets.meshes.triangleCount[79], entry.triangles);
        EXPECT_EQ(assets.meshes.vertexCount[79], entry.vertices);

        ASSERT_TRUE(openMaterialResource(entry.model));
        const bool listRead = isAtlasModel(entry.model) ? loadMeshMaterialsAtlas(76, 79, 0, 0)
                                                        : loadMeshMaterials(76, 79, 0, 0);
        EXPECT_TRUE(listRead) << assetErrorText();
        EXPECT_EQ(assets.materials[76].runCount, entry.runs) << "model " << entry.model;
        EXPECT_TRUE(checkRunsFitMesh(76, entry.triangles, entry.resourceId + 1)) << assetErrorText();
    }
    clearAssetError();
}

TEST(EmbeddedResources, TriangleOrdersFitTheirCityBlocks) {
    for (int32_t order = 0; order < 4; ++order) {
        const ModelEntry* block = findModelEntry(59 + order);
        const EmbeddedBytes r = findResource(kTriangleOrderResourceBase + order);
        ASSERT_NE(r.data, nullptr) << order;
        ASSERT_EQ(r.size, 2 * size_t(block->triangles)) << order;
        for (int32_t p = 0; p < block->triangles; ++p) {
            const int32_t j = r.data[2 * p] | (r.data[2 * p + 1] << 8);
            ASSERT_GE(j, 1) << order << " at " << p;
            ASSERT_LE(j, block->triangles + 1) << order << " at " << p;
        }
    }
}
