// Mesh drawing: which triangles each family draws, with which texture, and
// the OpenGL state it leaves. Test meshes are laid out so that triangle i
// covers its own cell of the 800 x 600 frame; reading one pixel per cell
// tells whether (and with which texture) the triangle was drawn.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "assets/assetStore.h"
#include "assets/materials.h"
#include "assets/meshStore.h"
#include "glTestEnv.h"
#include "platform/gl.h"
#include "render/meshDraw.h"

namespace {

// Slots, list and texture numbers the show leaves unused.
constexpr int32_t kSlotA = 79;
constexpr int32_t kSlotB = 78;
constexpr int32_t kList = 41;
constexpr int32_t kFlat = 5;  // saved and restored around each test
constexpr int32_t kBase = 9400;
// A separate texture number for the lightmap, so it never collides with the run textures kBase + 1
// to kBase + 5.
constexpr GLuint kLightmap = 9450;

// Texture kBase + 1 + k is a solid colour per run.
constexpr std::array<std::array<uint8_t, 3>, 5> kColours = {{
    {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}}};

// Five cells of 0.4 in normalised device coordinates span the whole -1..1 width; 20 triangles fill
// four rows.
constexpr int32_t kColumns = 5;

// Builds a 4 x 4 texture of one colour, so any texture coordinate samples exactly rgb.
void solidTexture(GLuint number, const std::array<uint8_t, 3>& rgb) {
    std::vector<uint8_t> texels(4 * 4 * 3);
    for (size_t i = 0; i < texels.size(); i += 3) {
        texels[i] = rgb[0];
        texels[i + 1] = rgb[1];
        texels[i + 2] = rgb[2];
    }
    glBindTexture(GL_TEXTURE_2D, number);
    // Without mipmaps the default minification filter would leave the texture incomplete; NEAREST
    // makes the single level usable and keeps the sampled bytes exact.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    // Unpack alignment goes back to the GL default 4, so later uploads elsewhere read rows as they
    // expect.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Lower-left corner of cell i in normalised device coordinates.
void cellOrigin(int32_t i, float& x, float& y) {
    // Example: i = 7 is column 2, row 1, so x = -1 + 0.8 + 0.05 = -0.15 and y = -1 + 0.4 + 0.05 =
    // -0.55.
    x = -1.0f + 0.4f * float(i % kColumns) + 0.05f;
    y = -1.0f + 0.4f * float(i / kColumns) + 0.05f;
}

// The frame pixel well inside triangle i.
Rgba cellPixel(int32_t i) {
    float x, y;
    cellOrigin(i, x, y);
    // The probe sits 0.08 in from the corner on both axes, well inside a right triangle with legs
    // of 0.3; NDC maps to window pixels by (ndc + 1) * 400 across and * 300 up, so cell 0 reads
    // pixel (52, 39).
    return framePixel(int((x + 0.08f + 1.0f) * 400.0f), int((y + 0.08f + 1.0f) * 300.0f));
}

// Slot with `count` triangles, triangle i in cell i, its own three vertices.
void buildGridSlot(int32_t slot, int32_t count) {
    // Each triangle has its own three vertices, so the vertex count is three times the triangle
    // count and triangle i uses vertices 3i to 3i + 2.
    loadingAssets().meshes.triangleCount[slot] = count;
    loadingAssets().meshes.vertexCount[slot] = 3 * count;
    loadingAssets().meshes.firstTexture[slot] = kBase;
    for (int32_t i = 0; i < count; ++i) {
        float x, y;
        cellOrigin(i, x, y);
        const float corners[3][2] = {{x, y}, {x + 0.3f, y}, {x, y + 0.3f}};
        for (int32_t c = 0; c < 3; ++c) {
            const int32_t v = 3 * i + c;
            loadingAssets().meshes.positions[slot][v][0] = corners[c][0];
            loadingAssets().meshes.positions[slot][v][1] = corners[c][1];
            loadingAssets().meshes.positions[slot][v][2] = 0.0f;
            // Every uv is the texel centre; with solid textures the colour shows which texture was
            // bound, whatever the coordinates.
            loadingAssets().meshes.texCoords[slot][v][0] = 0.5f;
            loadingAssets().meshes.texCoords[slot][v][1] = 0.5f;
            loadingAssets().meshes.triangles[slot][i][c] = uint16_t(v);
        }
    }
}

// The same grid in the flat format: each corner holds x, y, z, u, v, each normal faces +z, and the
// triangle count is stored as a float in the header.
void buildGridFlat(int32_t count) {
    FlatMesh& mesh = loadingAssets().meshes.flat[kFlat];
    mesh.header[kFlatHeaderTriangleCount] = float(count);
    setFlatFirstTexture(kFlat, kBase);
    for (int32_t i = 0; i < count; ++i) {
        float x, y;
        cellOrigin(i, x, y);
        FlatTriangle& r = mesh.triangles[i];
        r.corner[0] = {x, y, 0.0f, 0.5f, 0.5f};
        r.corner[1] = {x + 0.3f, y, 0.0f, 0.5f, 0.5f};
        r.corner[2] = {x, y + 0.3f, 0.0f, 0.5f, 0.5f};
        for (auto& n : r.normal) n[0] = 0.0f, n[1] = 0.0f, n[2] = 1.0f;
    }
}

// Writes one run per start. The runs array needs room for starts.size() + 1 entries.
void setRuns(int32_t list, const std::vector<int16_t>& starts) {
    MaterialList& m = loadingAssets().materials[list];
    m.runCount = uint16_t(starts.size());
    for (size_t k = 0; k < starts.size(); ++k) m.runs[k].firstTriangle = starts[k];
    // Clears the entry after the last run, so a start left over from an earlier, longer layout
    // does not stay behind it.
    m.runs[starts.size()].firstTriangle = 0;
}

// -1: not drawn; otherwise the run colour index the cell shows.
int32_t cellColour(int32_t i) {
    const Rgba p = cellPixel(i);
    // Black is the clear colour set in SetUp, so a black cell means its triangle was not drawn.
    if (p.r == 0 && p.g == 0 && p.b == 0) return -1;
    for (size_t k = 0; k < kColours.size(); ++k)
        if (p.r == kColours[k][0] && p.g == kColours[k][1] && p.b == kColours[k][2]) return int32_t(k);
    // 100 plus red can never equal -1 or a colour index 0 to 4, so an unexpected colour always
    // fails the comparison.
    return 100 + p.r;  // some other colour
}

std::vector<int32_t> cellColours(int32_t count) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < count; ++i) out.push_back(cellColour(i));
    return out;
}

// Expected colours: `runs` gives (first triangle, colour) spans, -1 not drawn.
std::vector<int32_t> spans(int32_t count, const std::vector<std::pair<int32_t, int32_t>>& from) {
    // Each span runs from its start to the next span's start, or to count for the last. Example:
    // count 6 with {{0,0},{5,-1}} gives 0,0,0,0,0,-1.
    std::vector<int32_t> out(size_t(count), -1);
    for (size_t s = 0; s < from.size(); ++s) {
        const int32_t end = s + 1 < from.size() ? from[s + 1].first : count;
        for (int32_t i = from[s].first; i < end; ++i) out[size_t(i)] = from[s].second;
    }
    return out;
}

// Identity projection and modelview matrices make mesh positions land directly in normalised
// device coordinates, and depth, culling, blending, fog, lighting and alpha test are off, so each
// cell shows the bare texture colour under a white MODULATE.
class MeshDrawTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // Flat mesh kFlat and material list kFlat are used by the show and by these tests, so both
        // are copied here and written back in TearDown; kSlotA, kSlotB and kList are not restored.
        savedFlat_ = assets.meshes.flat[kFlat];
        savedList_ = assets.materials[kFlat];
        for (size_t k = 0; k < kColours.size(); ++k) solidTexture(GLuint(kBase + 1 + int32_t(k)), kColours[k]);
        solidTexture(kLightmap, {255, 255, 255});
        glViewport(0, 0, 800, 600);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDisable(GL_FOG);
        glDisable(GL_LIGHTING);
        glDisable(GL_ALPHA_TEST);
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glColor3f(1.0f, 1.0f, 1.0f);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Puts both texture units back to MODULATE, unit 1 texturing off, the client arrays off and
    // unit 0 active, so whatever a drawing function left does not reach the next test; any GL
    // error raised during the test fails it here.
    void TearDown() override {
        loadingAssets().meshes.flat[kFlat] = savedFlat_;
        loadingAssets().materials[kFlat] = savedList_;
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glActiveTextureARB(GL_TEXTURE1_ARB);
        glDisable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glClientActiveTextureARB(GL_TEXTURE1_ARB);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glClientActiveTextureARB(GL_TEXTURE0_ARB);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    FlatMesh savedFlat_;
    MaterialList savedList_;
};

}  // namespace

// Every family on one table of run layouts: what the immediate functions,
// the vertex-array run functions and drawMesh draw.
TEST_F(MeshDrawTest, RunFunctionsDrawTheirTrianglesWithTheRunTextures) {
    // immediate, arrays and headless are the expected span lists for the three families below, in
    // the format spans() takes.
    struct Case {
        const char* what;
        int32_t count;
        std::vector<int16_t> runs;
        std::vector<std::pair<int32_t, int32_t>> immediate, arrays, headless;
    };
    const Case cases[] = {
        {"one triangle", 1, {0}, {{0, 0}}, {{0, -1}}, {{0, -1}}},
        {"one material", 6, {0}, {{0, 0}}, {{0, 0}, {5, -1}}, {{0, -1}, {1, 0}, {5, -1}}},
        {"runs at 0 and 10", 20, {0, 10},
         {{0, 0}, {10, 1}},
         {{0, 0}, {10, 1}, {19, -1}},
         {{0, -1}, {1, 0}, {10, -1}, {11, 1}, {19, -1}}},
        // Two runs from triangle 10: the immediate functions switch once
        // there and keep that texture to the end; the arrays skip the empty run.
        {"two runs at 10", 20, {0, 10, 10, 15},
         {{0, 0}, {10, 1}},
         {{0, 0}, {10, 2}, {15, 3}, {19, -1}},
         {{0, -1}, {1, 0}, {10, -1}, {11, 2}, {15, -1}, {16, 3}, {19, -1}}},
    };
    // The data expects these families: immediate functions draw every triangle; array functions
    // leave the last triangle undrawn; drawMesh also leaves the first triangle of each run
    // undrawn.
    enum Family { Immediate, Arrays, RunHeadsSkipped };
    const struct {
        const char* name;
        Family family;
        std::function<void()> draw;
    } functions[] = {
        {"drawMeshImmediate", Immediate, [] { drawMeshImmediate(kSlotA, kList, {{0, 0, 0}, {0, 0, 0}, 1}); }},
        {"drawMeshImmediateLightmapped", Immediate,
         [] { drawMeshImmediateLightmapped(kSlotA, kList, {{0, 0, 0}, {0, 0, 0}, 1}, kLightmap); }},
        {"drawMorphImmediate", Immediate,
         [] { drawMorphImmediate({kSlotA, kSlotA, 100, 50}, kList, {{0, 0, 0}, {0, 0, 0}, 1}); }},
        {"drawMorphImmediateLightmapped", Immediate,
         [] { drawMorphImmediateLightmapped({kSlotA, kSlotA, 100, 50}, kList, {{0, 0, 0}, {0, 0, 0}, 1}, kLightmap); }},
        {"drawTriangleMesh", Immediate, [] { drawTriangleMesh(kFlat, 0, 0, 0); }},
        {"drawTriangleMeshTwoUnits", Immediate, [] { drawTriangleMeshTwoUnits(kFlat, 0, 0, 0); }},
        {"drawMeshLightmapped", Arrays,
         [] { drawMeshLightmapped(kSlotA, kList, {{0, 0, 0}, {0, 0, 0}, 1}, kLightmap); }},
        {"drawMorphLightmapped", Arrays,
         [] { drawMorphLightmapped({kSlotA, kSlotA, 100, 50}, kList, {{0, 0, 0}, {0, 0, 0}, 1}, kLightmap); }},
        {"drawMorph", Arrays, [] { drawMorph({kSlotA, kSlotA, 100, 50}, kList, {{0, 0, 0}, {0, 0, 0}, 1}); }},
        {"drawMesh", RunHeadsSkipped, [] { drawMesh(kSlotA, kList, {{0, 0, 0}, {0, 0, 0}, 1}); }},
    };
    // Flat-mesh functions take only the flat index, so the same runs are also written into list
    // kFlat.
    for (const Case& c : cases) {
        buildGridSlot(kSlotA, c.count);
        buildGridFlat(c.count);
        setRuns(kList, c.runs);
        setRuns(kFlat, c.runs);
        for (const auto& f : functions) {
            // Each function starts on a black frame with unit 0 textured under MODULATE, because
            // an earlier function may have left texturing off or REPLACE set.
            glClear(GL_COLOR_BUFFER_BIT);
            glActiveTextureARB(GL_TEXTURE0_ARB);
            glEnable(GL_TEXTURE_2D);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            f.draw();
            const auto& expected = f.family == Immediate ? c.immediate
                                   : f.family == Arrays  ? c.arrays
                                                         : c.headless;
            EXPECT_EQ(cellColours(c.count), spans(c.count, expected)) << c.what << ": " << f.name;
        }
    }
}

// These functions ignore the runs: triangles 0 to 4 show run 0's colour and triangle 5 stays
// black.
TEST_F(MeshDrawTest, WholeMeshFunctionsDrawAllButTheLastTriangleWithTheBoundTexture) {
    buildGridSlot(kSlotA, 6);
    setRuns(kList, {0, 2});  // ignored by these functions
    const std::vector<int32_t> firstColour = spans(6, {{0, 0}, {5, -1}});
    const struct {
        const char* name;
        std::function<void()> draw;
    } functions[] = {
        {"drawMeshWhole", [] {
             bindMeshArrays(kSlotA);
             drawMeshWhole(kSlotA, {{0, 0, 0}, {0, 0, 0}, 1});
         }},
        {"drawMeshWholeLightmap", [] {
             bindMeshArrays(kSlotA);
             drawMeshWholeLightmap(kSlotA, {{0, 0, 0}, {0, 0, 0}, 1}, kLightmap);
         }},
        {"drawMeshWholeLightmapArrays", [] {
             // The vertex array is switched off first; the function is still expected to draw,
             // without an earlier bindMeshArrays.
             glDisableClientState(GL_VERTEX_ARRAY);
             drawMeshWholeLightmapArrays(kSlotA, {{0, 0, 0}, {0, 0, 0}, 1}, kLightmap);
         }},
        {"drawMeshTwoUnitsImmediate", [] {
             // This function uses whatever texture is bound, so run 0's texture is bound by hand.
             glBindTexture(GL_TEXTURE_2D, kBase + 1);
             drawMeshTwoUnitsImmediate(kSlotA, {{0, 0, 0}, {0, 0, 0}, 1});
         }},
    };
    for (const auto& f : functions) {
        glClear(GL_COLOR_BUFFER_BIT);
        f.draw();
        EXPECT_EQ(cellColours(6), firstColour) << f.name;
    }
}

// Unit 1 carries the lightmap over the red run texture on unit 0.
TEST_F(MeshDrawTest, LightmapModulatesOrAddsOnUnitOne) {
    buildGridSlot(kSlotA, 3);
    setRuns(kList, {0});
    solidTexture(kLightmap, {128, 128, 128});
    drawMeshLightmapped(kSlotA, kList, {{0, 0, 0}, {0, 0, 0}, 1}, kLightmap);
    const Rgba modulated = cellPixel(0);
    // Modulate: red 255 times grey 128/255 gives about 128, and green 0 times anything stays 0; 2
    // allows for rounding.
    EXPECT_NEAR(modulated.r, 128, 2);
    EXPECT_EQ(modulated.g, 0);

    glClear(GL_COLOR_BUFFER_BIT);
    solidTexture(kLightmap, {0, 0, 100});
    bindMeshArrays(kSlotA);
    drawMeshWholeLightmapAdd(kSlotA, {{0, 0, 0}, {0, 0, 0}, 1}, kLightmap);
    const Rgba added = cellPixel(0);
    // Add: red (255,0,0) plus (0,0,100) gives (255,0,100).
    EXPECT_EQ(added.r, 255);
    EXPECT_NEAR(added.b, 100, 2);
}

// After a lightmapped draw the expected state is unit 0 active on both server and client side,
// REPLACE and texturing on; on unit 1, texturing is off but the lightmap stays bound and its
// coordinate array stays enabled.
TEST_F(MeshDrawTest, LightmappedFunctionsLeaveUnitZeroReplaceAndUnitOneOff) {
    buildGridSlot(kSlotA, 3);
    setRuns(kList, {0});
    drawMeshLightmapped(kSlotA, kList, {{0, 0, 0}, {0, 0, 0}, 1}, kLightmap);
    GLint active = 0, clientActive = 0, env = 0, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE_ARB, &clientActive);
    EXPECT_EQ(active, GL_TEXTURE0_ARB);
    EXPECT_EQ(clientActive, GL_TEXTURE0_ARB);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    EXPECT_EQ(env, GL_REPLACE);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glClientActiveTextureARB(GL_TEXTURE1_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), kLightmap);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glClientActiveTextureARB(GL_TEXTURE0_ARB);
    // Under REPLACE the current colour does not tint the texture.
    glClear(GL_COLOR_BUFFER_BIT);
    // With black as the current colour, MODULATE would give black and read as not drawn; REPLACE
    // still gives red, index 0.
    glColor3f(0.0f, 0.0f, 0.0f);
    bindMeshArrays(kSlotA);
    drawMeshWhole(kSlotA, {{0, 0, 0}, {0, 0, 0}, 1});
    EXPECT_EQ(cellColour(0), 0);
    glColor3f(1.0f, 1.0f, 1.0f);
}

// The expected blend is a + (elapsed / duration) * (b - a), with no clamp at 1; duration 0 is
// expected to give slot A rather than a division by zero.
TEST_F(MeshDrawTest, MorphBlendsByElapsedOverDurationWithoutClamping) {
    buildGridSlot(kSlotA, 2);
    buildGridSlot(kSlotB, 2);
    // Only x is moved, by a different amount per vertex, so y must stay equal to slot A's and each
    // x checks its own fraction.
    for (int32_t v = 0; v < 6; ++v) loadingAssets().meshes.positions[kSlotB][v][0] += 0.1f * float(v + 1);
    const struct {
        int32_t elapsed;
        float f;
    } cases[] = {{0, 0.0f}, {400, 1.0f}, {800, 2.0f}, {200, 0.5f}};
    for (const auto& c : cases) {
        bindMorphVertices({kSlotA, kSlotB, 400, c.elapsed});
        for (int32_t v = 0; v < 6; ++v) {
            const float a = assets.meshes.positions[kSlotA][v][0];
            const float b = assets.meshes.positions[kSlotB][v][0];
            EXPECT_FLOAT_EQ(morphVertices[v][0], a + c.f * (b - a)) << c.elapsed;
            EXPECT_FLOAT_EQ(morphVertices[v][1], assets.meshes.positions[kSlotA][v][1]);
        }
    }
    bindMorphVertices({kSlotA, kSlotB, 400, 0});
    for (int32_t v = 0; v < 6; ++v) EXPECT_EQ(morphVertices[v][0], assets.meshes.positions[kSlotA][v][0]);
    bindMorphVertices({kSlotA, kSlotB, 400, 800});  // 2B - A
    EXPECT_NEAR(morphVertices[5][0], 2.0f * assets.meshes.positions[kSlotB][5][0] - assets.meshes.positions[kSlotA][5][0], 1e-6f);
    bindMorphVertices({kSlotA, kSlotB, 0, 300});  // nothing to blend over: slot A
    EXPECT_EQ(morphVertices[5][0], assets.meshes.positions[kSlotA][5][0]);
}

// 250 of 250 gives fraction 1, so the drawn positions are slot B's.
TEST_F(MeshDrawTest, MorphDrawsSlotBPositionsWithSlotATrianglesAndUv) {
    buildGridSlot(kSlotA, 3);
    // Slot B: every vertex moved one cell to the right; its own triangles
    // and uv are garbage that must not be used.
    buildGridSlot(kSlotB, 3);
    for (int32_t v = 0; v < 9; ++v) loadingAssets().meshes.positions[kSlotB][v][0] += 0.4f;
    // Slot B's triangles are collapsed onto vertex 0; if they were drawn nothing would show, so
    // filled cells prove slot A's indices are used.
    for (int32_t t = 0; t < 3; ++t) loadingAssets().meshes.triangles[kSlotB][t][0] = loadingAssets().meshes.triangles[kSlotB][t][1] = 0;
    setRuns(kList, {0});
    drawMorphImmediate({kSlotA, kSlotB, 250, 250}, kList, {{0, 0, 0}, {0, 0, 0}, 1});
    // Every vertex moved 0.4, one column, so cells 1 to 3 fill and cell 0 stays empty.
    EXPECT_EQ(cellColours(4), (std::vector<int32_t>{-1, 0, 0, 0}));
}

// Fraction 0 draws the triangle in place and white; blending is left disabled but the blend
// function is set to (SRC_COLOR, DST_COLOR).
TEST_F(MeshDrawTest, BurstFadesAndFliesApart) {
    buildGridFlat(1);
    setRuns(kFlat, {0});
    GLfloat colour[4];
    GLint src = 0, dst = 0;
    // Fraction 0: in place, colour white, under (SRC_COLOR, DST_COLOR) over black.
    drawTriangleMeshBurst(kFlat, {0, 0, 0}, {0, 0, 0}, 0.0f);
    EXPECT_EQ(cellColour(0), 0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[2], 1.0f);
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_SRC_COLOR);
    EXPECT_EQ(dst, GL_DST_COLOR);

    // Fraction 1 darkens to black (visible under MODULATE as nothing) ...
    glClear(GL_COLOR_BUFFER_BIT);
    // Corners chosen so the offset becomes (0.5, 0.1, 0): the moved triangle covers NDC (0.62,
    // 0.12), and the original covers (0.12, 0.02).
    FlatTriangle& r = loadingAssets().meshes.flat[kFlat].triangles[0];
    r.corner[0] = {0.1f, 0.0f, 0.0f, 0.5f, 0.5f};
    r.corner[1] = {0.2f, 0.02f, 0.0f, 0.5f, 0.5f};
    r.corner[2] = {0.1f, 0.1f, 0.0f, 0.5f, 0.5f};
    drawTriangleMeshBurst(kFlat, {0, 0, 0}, {0, 0, 0}, 1.0f);
    // At fraction 1 the colour is black, so under MODULATE the moved triangle reads red 0 even
    // where it lies.
    EXPECT_EQ(framePixel(int(1.62f * 400.0f), int(1.12f * 300.0f)).r, 0);
    // ... and under REPLACE shows where the triangle went: moved by
    // 5 x (x of its first corner, y of its second, z of its third) = (0.5, 0.1, 0).
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    drawTriangleMeshBurst(kFlat, {0, 0, 0}, {0, 0, 0}, 1.0f);
    EXPECT_EQ(framePixel(int(1.62f * 400.0f), int(1.12f * 300.0f)).r, 255);
    EXPECT_EQ(framePixel(int(1.12f * 400.0f), int(1.02f * 300.0f)).r, 0);  // the old place
}

TEST_F(MeshDrawTest, FullTransformTranslatesThenScalesThenRotates) {
    buildGridSlot(kSlotA, 2);
    setRuns(kList, {0});
    // Triangle 0 spans (-0.95..-0.65, -0.95..-0.65). Turned 180 degrees about
    // z, halved, then moved by 0.3 (unscaled): (0.625..0.775, 0.325..0.475).
    drawMeshImmediate(kSlotA, kList, {{0.3f, 0, 0}, {0, 0, 180}, 0.5f});
    // The probe is NDC (0.74, 0.44), inside the moved, turned and halved triangle 0; cell 0 at its
    // old place must be empty.
    EXPECT_EQ(framePixel(int(1.74f * 400.0f), int(1.44f * 300.0f)).r, 255);
    EXPECT_EQ(cellColour(0), -1);
}

// Each case records whether texturing and the vertex and texture-coordinate arrays are on after
// the call, starting from all three off; with a single run the run texture kBase + 1 stays bound.
TEST_F(MeshDrawTest, EachFunctionLeavesItsTexturingAndArrays) {
    buildGridSlot(kSlotA, 3);
    setRuns(kList, {0});
    const struct {
        const char* name;
        std::function<void()> draw;
        bool texturing, arrays;
    } cases[] = {
        {"drawMeshImmediate", [] { drawMeshImmediate(kSlotA, kList, {{0, 0, 0}, {0, 0, 0}, 1}); }, true, false},
        {"drawMorphImmediate", [] { drawMorphImmediate({kSlotA, kSlotA, 1, 0}, kList, {{0, 0, 0}, {0, 0, 0}, 1}); },
         false, false},
        {"drawMesh", [] { drawMesh(kSlotA, kList, {{0, 0, 0}, {0, 0, 0}, 1}); }, false, true},
        {"drawMorph", [] { drawMorph({kSlotA, kSlotA, 1, 0}, kList, {{0, 0, 0}, {0, 0, 0}, 1}); }, false, true},
    };
    for (const auto& c : cases) {
        // Switching everything off before each call shows what the function itself enables rather
        // than what the previous case left.
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        c.draw();
        EXPECT_EQ(bool(glIsEnabled(GL_TEXTURE_2D)), c.texturing) << c.name;
        EXPECT_EQ(bool(glIsEnabled(GL_VERTEX_ARRAY)), c.arrays) << c.name;
        EXPECT_EQ(bool(glIsEnabled(GL_TEXTURE_COORD_ARRAY)), c.arrays) << c.name;
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, kBase + 1) << c.name;  // the last run's texture
    }
}
