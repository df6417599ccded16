// Scenery: the compile-time shapes and the display lists, checked by
// drawing them headless and reading the frame back.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "assets/assetStore.h"
#include "assetFixture.h"
#include "assets/meshStore.h"
#include "render/scenery.h"
#include "render/sceneryHelpers.h"
#include "glTestEnv.h"
#include "platform/gl.h"
#include "render/meshDraw.h"

namespace {

constexpr int frameWidth = 800;
constexpr int frameHeight = 600;

// Orthographic view of the box [-w, w] x [-h, h] (h = 0.75 w), looking down
// -z, depth range z in [-1, 1] mapped to window depth (1 - z) / 2.
void frontView(float w) {
    glViewport(0, 0, frameWidth, frameHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-w, w, -0.75f * w, 0.75f * w, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Orthographic view from above: screen x = world x, screen up = world -z,
// x in [-w, w], z in [-0.75 w, 0.75 w], higher y nearer.
void topView(float w) {
    glViewport(0, 0, frameWidth, frameHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-w, w, -0.75f * w, 0.75f * w, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
}

// Window pixel of world (a, b) under a view of half-width w.
int pixelX(float a, float w) { return int(std::lround((a + w) / (2.0f * w) * frameWidth)); }
int pixelY(float b, float w) { return int(std::lround((b + 0.75f * w) / (1.5f * w) * frameHeight)); }

// Plain white drawing into a cleared black frame with depth.
void plainWhiteFrame() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glColor3ub(255, 255, 255);
}

float depthAt(int x, int y) {
    float d = 0.0f;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
    return d;
}

bool covered(int x, int y) {
    const Rgba p = framePixel(x, y);
    return p.r + p.g + p.b > 0;
}

}  // namespace

using SceneryShapes = GlTest;

TEST_F(SceneryShapes, OpenBoxesShowTheirBackOrFrontFace) {
    struct Case { void (*draw)(float, float, float); float faceZ; const char* what; };
    const Case cases[] = {{drawOpenBoxBack, -0.1f, "back"}, {drawOpenBoxFront, 0.1f, "front"}};
    for (const Case& c : cases) {
        frontView(0.2f);
        plainWhiteFrame();
        c.draw(0.0f, 0.0f, 0.0f);
        // Seen along -z only the end face shows: its depth tells which it is.
        EXPECT_NEAR(depthAt(400, 300), (1.0f - c.faceZ) / 2.0f, 1e-3f) << c.what;
        EXPECT_TRUE(covered(pixelX(0.095f, 0.2f), pixelY(0.095f, 0.2f))) << c.what;
        EXPECT_FALSE(covered(pixelX(0.105f, 0.2f), 300)) << c.what;
        EXPECT_FALSE(covered(400, pixelY(-0.105f, 0.2f))) << c.what;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    // Moved box: centred at (0.05, -0.02, 0.3), front face at z = 0.4.
    frontView(0.2f);
    plainWhiteFrame();
    drawOpenBoxFront(0.05f, -0.02f, 0.3f);
    EXPECT_NEAR(depthAt(pixelX(0.05f, 0.2f), pixelY(-0.02f, 0.2f)), 0.3f, 1e-3f);
    EXPECT_TRUE(covered(pixelX(0.145f, 0.2f), pixelY(-0.02f, 0.2f)));
    EXPECT_FALSE(covered(pixelX(-0.06f, 0.2f), pixelY(-0.02f, 0.2f)));
}

TEST_F(SceneryShapes, CylinderStandsUprightOrLiesTilted) {
    const float w = 0.2f;
    // Upright: from above, the top cap is an octagon of corner radius 0.08
    // at height 0.08 (window depth (1 - 0.08 / 10) / 2 under topView).
    topView(w);
    plainWhiteFrame();
    drawCylinder8(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(depthAt(pixelX(0.0f, w), pixelY(0.0f, w)), (1.0f - 0.008f) / 2.0f, 1e-4f);
    EXPECT_TRUE(covered(pixelX(0.075f, w), pixelY(0.0f, w)));
    EXPECT_FALSE(covered(pixelX(0.06f, w), pixelY(0.06f, w))) << "outside the octagon's 45-degree edge";
    EXPECT_FALSE(covered(pixelX(0.085f, w), pixelY(0.0f, w)));
    // Tilted 90 degrees about x, moved to (0.02, 0.1, 0): lying along z, seen
    // from above as a 0.16 x 0.16 side, its top at y = 0.18.
    plainWhiteFrame();
    GLint depthBefore = 0, depthAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    drawCylinder8(0.02f, 0.1f, 0.0f, 90.0f);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore) << "the cylinder pops what it pushes";
    EXPECT_TRUE(covered(pixelX(0.08f, w), pixelY(0.06f, w)));
    EXPECT_TRUE(covered(pixelX(-0.04f, w), pixelY(-0.075f, w)));
    EXPECT_FALSE(covered(pixelX(0.02f, w), pixelY(0.085f, w)));
    EXPECT_NEAR(depthAt(pixelX(0.02f, w), pixelY(0.0f, w)), (1.0f - 0.18f / 10.0f) / 2.0f, 1e-4f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// ---- the display lists, after the real load ----

namespace {

// Every list the load compiles.
constexpr GLuint sceneryLists[] = {1,   2,   3,   4,   6,   7,   8,   29,  51,  53,  55,
                                   58,  66,  67,  151, 157, 173, 200, 201, 300, 301, 302,
                                   303, 310, 311, 312, 400, 401, 402, 498, 499};

// The whole frame's colours, bottom row first.
std::vector<unsigned char> readFrame() {
    std::vector<unsigned char> pixels(size_t(frameWidth) * frameHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frameWidth, frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Stands a small red cross-shaped marker in for the fir tree (list 498) so a
// view from above shows where each tree of a list stands; both windings, so
// it shows whatever front face a list sets. restoreFirTree puts the real tree
// back exactly as loading compiled it.
constexpr float markerHalf = 0.02f;
void useTreeMarker() {
    glNewList(dlist::kFirTree, GL_COMPILE);
    glDisable(GL_TEXTURE_2D);
    glColor3ub(255, 0, 0);
    glBegin(GL_QUADS);
    const float s = markerHalf;
    glVertex3f(-s, 0.0f, -s);
    glVertex3f(-s, 0.0f, s);
    glVertex3f(s, 0.0f, s);
    glVertex3f(s, 0.0f, -s);
    glVertex3f(-s, 0.0f, -s);
    glVertex3f(s, 0.0f, -s);
    glVertex3f(s, 0.0f, s);
    glVertex3f(-s, 0.0f, s);
    glEnd();
    glColor3ub(255, 255, 255);
    glEndList();
}
void restoreFirTree() {
    glNewList(dlist::kFirTree, GL_COMPILE);
    drawTriangleMeshTwoUnits(2, 0.0f, 0.0f, 0.0f);
    glEndList();
}

// World (x, z) of the centre of window pixel (i, j) under topView(w).
void worldOfPixel(int i, int j, float w, float& x, float& z) {
    x = -w + (float(i) + 0.5f) * (2.0f * w / frameWidth);
    z = -(-0.75f * w + (float(j) + 0.5f) * (1.5f * w / frameHeight));
}

// Calls `list` from above in plain white with tree markers, and returns the
// world (x, z) of every red pixel.
std::vector<std::pair<float, float>> treePixels(GLuint list, float w) {
    topView(w);
    plainWhiteFrame();
    glFrontFace(GL_CCW);
    useTreeMarker();
    glCallList(list);
    restoreFirTree();
    const std::vector<unsigned char> frame = readFrame();
    std::vector<std::pair<float, float>> red;
    for (int j = 0; j < frameHeight; ++j) {
        for (int i = 0; i < frameWidth; ++i) {
            const unsigned char* p = &frame[4 * (size_t(j) * frameWidth + i)];
            if (p[0] == 255 && p[1] == 0 && p[2] == 0) {
                float x, z;
                worldOfPixel(i, j, w, x, z);
                red.emplace_back(x, z);
            }
        }
    }
    return red;
}

}  // namespace

using SceneryLists = AssetTest;

TEST_F(SceneryLists, AllThirtyOneListsExistAndTheGeneratorEndsAtAFixedState) {
    for (const GLuint n : sceneryLists) EXPECT_TRUE(glIsList(n)) << n;
    int count = 0;
    for (GLuint n = 1; n < 500; ++n) count += glIsList(n) ? 1 : 0;
    EXPECT_EQ(count, 31);
    // Pinned: every random draw of loading happens in the show's order.
    EXPECT_EQ(randStateAfterAssets, 754131352u);
    EXPECT_EQ(spaceSphereTextureAfterAssets, 2004) << "list 1 leaves the earth texture on the sphere";
}

TEST_F(SceneryLists, SpaceListLeavesOneMatrixPerCall) {
    frontView(1.0f);
    GLint before = 0, after = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &before);
    glCallList(dlist::kSpaceAndEarth);
    glCallList(dlist::kSpaceAndEarth);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
    EXPECT_EQ(after, before + 2);
    glPopMatrix();
    glPopMatrix();
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(SceneryLists, ListsLeaveTheirStateBehind) {
    frontView(1.0f);
    plainWhiteFrame();
    glFrontFace(GL_CCW);
    glCallList(dlist::kMeadow);
    GLint front = 0;
    glGetIntegerv(GL_FRONT_FACE, &front);
    EXPECT_EQ(front, GL_CW) << "the meadow leaves clockwise front faces";
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));

    glEnable(GL_LIGHTING);
    glCallList(dlist::kGroundShadow);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));

    glCallList(dlist::kGlowStrips);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

    glActiveTextureARB(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_2D);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glDisable(GL_TEXTURE_2D);
    glCallList(dlist::kGrassWithTrees);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "list 4 turns unit 1 off after the grass";
    glActiveTextureARB(GL_TEXTURE0_ARB);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(SceneryLists, EveryListRunsWithoutAnError) {
    frontView(4.0f);
    for (const GLuint n : sceneryLists) {
        plainWhiteFrame();
        glPushMatrix();
        glCallList(n);
        if (n == dlist::kSpaceAndEarth) glPopMatrix();
        glPopMatrix();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "list " << n;
    }
}

TEST_F(SceneryLists, GrassPatchSpansFromMinusFourToThreePointSix) {
    const float w = 6.0f;
    topView(w);
    plainWhiteFrame();
    glCallList(dlist::kGrassPatch);
    struct Probe { float x, z; bool drawn; };
    for (const Probe p : {Probe{-3.95f, -3.95f, true}, Probe{3.55f, 3.55f, true}, Probe{0.0f, 0.0f, true},
                          Probe{-4.05f, 0.0f, false}, Probe{3.65f, 0.0f, false}, Probe{0.0f, 3.65f, false},
                          Probe{0.0f, -4.05f, false}})
        EXPECT_EQ(covered(pixelX(p.x, w), pixelY(-p.z, w)), p.drawn) << p.x << ", " << p.z;
    // The first corner (grassBump[0][0] = 0) lies at height -0.4.
    EXPECT_NEAR(depthAt(pixelX(-3.99f, w), pixelY(3.99f, w)), (1.0f + 0.4f / 10.0f) / 2.0f, 2e-4f);
}

TEST_F(SceneryLists, TerrainAndItsShadowFollowTheHeightTable) {
    // A view whose pixel centres fall on the terrain's grid points: grid
    // point (a, b) at x = 0.25 a - 8, z = 0.25 b - 8 shows at pixel
    // (80 + 10 a, 620 - 10 b); 40 pixels per unit, half a pixel shifted.
    const float shift = 0.5f / 40.0f;
    glViewport(0, 0, frameWidth, frameHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-10.0 - shift, 10.0 - shift, -7.5 - shift, 7.5 - shift, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    struct Case { GLuint list; float raise; };
    for (const Case c : {Case{dlist::kTerrain, 0.0f}, Case{dlist::kTerrainShadow, 0.05f}}) {
        plainWhiteFrame();
        glColor4f(1.0f, 1.0f, 1.0f, 0.0f);   // passes the shadow's alpha test
        glCallList(c.list);
        int checked = 0;
        for (int a = 1; a < 63; a += 5) {
            for (int b = 3; b < 63; b += 5) {
                const float height = (1.0f - 2.0f * depthAt(80 + 10 * a, 620 - 10 * b)) * 10.0f;
                EXPECT_NEAR(height, assets.inputs.terrainHeight[a][b] + c.raise, 2e-3f) << c.list << " at " << a << "," << b;
                ++checked;
            }
        }
        EXPECT_GT(checked, 100);
        // Outside x in [-8, 7.75] nothing is drawn.
        EXPECT_FALSE(covered(70, 300));
        EXPECT_FALSE(covered(80 + 10 * 63 + 5, 300));
        EXPECT_TRUE(covered(80 + 10 * 63 - 5, 300));
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // The heights differ along the two axes, or the test above proves little.
    EXPECT_NE(assets.inputs.terrainHeight[10][30], assets.inputs.terrainHeight[30][10]);
}

TEST_F(SceneryLists, TreesStandOutsideTheirClearings) {
    struct Case {
        GLuint list;
        float w;
        int minimumPixels;
        bool (*clearing)(float x, float z);   // where no tree may stand
        const char* what;
    };
    const Case cases[] = {
        {dlist::kForest, 6.0f, 200, [](float, float z) { return std::fabs(z) < 0.5f - markerHalf - 0.02f; }, "forest"},
        {dlist::kAirfield, 6.0f, 200,
         [](float x, float z) {
             const float az = std::fabs(z);
             return az < 0.7f - 0.04f || (az > 0.7f + 0.04f && az < 1.4f - 0.04f && x > -0.2f + 0.04f);
         },
         "airfield"},
        {dlist::kMeadow, 6.0f, 100, [](float, float z) { return std::fabs(z) < 2.0f - 0.04f; }, "meadow"},
        {dlist::kRingForest, 6.0f, 240,
         [](float x, float z) {
             const float r = std::sqrt(x * x + z * z);
             return r < 3.0f - 0.04f || r > 4.0f + 0.04f;
         },
         "ring"},
        {dlist::kGrassWithTrees, 6.0f, 80,
         [](float x, float z) {
             const float r = std::sqrt(x * x + z * z);
             return r < 3.0f - 0.04f || r > 4.0f + 0.04f;
         },
         "grass with trees"},
    };
    for (const Case& c : cases) {
        const auto red = treePixels(c.list, c.w);
        // Each marker covers about 2 x 2 pixels at 80 pixels per unit.
        EXPECT_GE(int(red.size()), c.minimumPixels) << c.what;
        int inside = 0;
        for (const auto& [x, z] : red) inside += c.clearing(x, z) ? 1 : 0;
        EXPECT_EQ(inside, 0) << c.what << ": trees inside the clearing";
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(SceneryLists, AirfieldStripsAndTheirEdges) {
    const float w = 5.0f;
    topView(w);
    plainWhiteFrame();
    useTreeMarker();   // trees become small red crosses, off the strips
    glCallList(dlist::kAirfield);
    restoreFirTree();
    struct Probe { float x, z; bool drawn; const char* what; };
    for (const Probe p : {Probe{-3.9f, 0.45f, true, "runway"}, Probe{3.9f, -0.45f, true, "runway"},
                          Probe{2.0f, 1.15f, true, "apron"}, Probe{2.0f, -1.15f, true, "apron"},
                          Probe{-1.0f, 0.6f, false, "beside the runway"}, Probe{2.0f, 1.3f, false, "past the apron"},
                          Probe{-0.1f, 1.0f, false, "left of the apron"}}) {
        const Rgba c = framePixel(pixelX(p.x, w), pixelY(-p.z, w));
        EXPECT_EQ(c.r == 255 && c.g == 255 && c.b == 255, p.drawn) << p.what << " " << p.x << ", " << p.z;
    }
}

TEST_F(SceneryLists, TunnelEndsAreDarkAndDarkBlue) {
    struct Case { float lookX; Rgba colour; };
    for (const Case c : {Case{-1.0f, {0, 0, 10, 255}}, Case{1.0f, {0, 0, 0, 255}}}) {
        glViewport(0, 0, frameWidth, frameHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60.0, 4.0 / 3.0, 0.05, 20.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0.0, 0.4, 0.0, c.lookX, 0.4, 0.0, 0.0, 1.0, 0.0);
        plainWhiteFrame();
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glCallList(dlist::kTunnel);
        const Rgba p = framePixel(400, 300);
        EXPECT_EQ(p.r, c.colour.r) << c.lookX;
        EXPECT_EQ(p.g, c.colour.g) << c.lookX;
        EXPECT_EQ(p.b, c.colour.b) << c.lookX;
    }
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

TEST_F(SceneryLists, GlowStripsAddDarkBlue) {
    const float w = 4.0f;
    topView(w);
    plainWhiteFrame();
    glFrontFace(GL_CCW);
    glCallList(dlist::kGlowStrips);
    for (const float z : {0.79f, -0.79f}) {
        const Rgba p = framePixel(pixelX(0.0f, w), pixelY(-z, w));
        EXPECT_EQ(p.r, 0);
        EXPECT_EQ(p.g, 0);
        EXPECT_EQ(p.b, 128) << z;
    }
    EXPECT_FALSE(covered(pixelX(0.0f, w), pixelY(0.0f, w)));
    EXPECT_FALSE(covered(pixelX(3.1f, w), pixelY(-0.79f, w)));
}
