// Screen and scene effects, seen through what they hand to OpenGL (feedback
// mode reports every drawn primitive with its window position and colour)
// and through the pixels they leave.
#include <cmath>
#include <vector>

#include "assets/assetStore.h"
#include "assets/dataTables.h"
#include "glFeedback.h"
#include "glTestEnv.h"
#include "math/random.h"
#include "render/effects.h"
#include "math/showState.h"

namespace {

// Identity transforms with an 800 x 600 viewport: window x = 400 (X + 1).
void identityView() {
    // Identity projection and modelview map clip x from -1 to 1 onto window x 0 to 800 and y onto
    // 0 to 600, so X = -0.5 lands at window 200, X = 0 at 400 and X = 0.5 at 600.
    glViewport(0, 0, 800, 600);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// With lighting, fog, blending and depth test off, feedback reports the colours the effect sets,
// unchanged; with culling and depth test off, every primitive reaches feedback whichever way it
// faces.
class EffectsTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        identityView();
        glDisable(GL_LIGHTING);
        glDisable(GL_FOG);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glShadeModel(GL_SMOOTH);
    }
};

// Lets tests check that an effect hands the matrix mode back as GL_MODELVIEW, which later drawing
// code relies on.
GLenum matrixMode() {
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    return GLenum(mode);
}

// Each form of editTextureMatrix replaces the texture matrix rather than multiplying onto it: the
// rotation wipes the translation, and the bare call leaves the identity. The unchanged stack depth
// shows that no push is left unpopped.
TEST_F(EffectsTest, TextureMatrixEditsEndInModelviewMode) {
    glActiveTextureARB(GL_TEXTURE1_ARB);
    GLint depthBefore = 0;
    glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &depthBefore);
    editTextureMatrix(0.25f, -0.5f);
    EXPECT_EQ(matrixMode(), GLenum(GL_MODELVIEW));
    GLfloat m[16];
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    EXPECT_FLOAT_EQ(m[12], 0.25f);
    EXPECT_FLOAT_EQ(m[13], -0.5f);
    EXPECT_FLOAT_EQ(m[0], 1.0f);

    editTextureMatrix([] { glRotatef(90.0f, 0, 0, 1); });
    EXPECT_EQ(matrixMode(), GLenum(GL_MODELVIEW));
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    EXPECT_NEAR(m[1], 1.0f, 1e-6);  // the rotation replaced the translation
    EXPECT_FLOAT_EQ(m[12], 0.0f);

    editTextureMatrix();
    EXPECT_EQ(matrixMode(), GLenum(GL_MODELVIEW));
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f);
    GLint depthAfter = 0;
    glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore);
    // Later tests draw on texture unit 0, so the active unit is put back.
    glActiveTextureARB(GL_TEXTURE0_ARB);
}

TEST_F(EffectsTest, FilmScratchesAreTenFullHeightLines) {
    // The saved state lets the test replay the same draws and predict every scratch.
    const uint32_t state = showRandState();
    const auto prims = captureFeedback([] { drawFilmScratches(); });
    ASSERT_EQ(prims.size(), 10u);
    setShowRandState(state);
    for (const FeedbackPrimitive& p : prims) {
        // Each scratch takes two draws in this order, position then grey. A draw of 8192 gives X =
        // 8192 / 16384 - 1 = -0.5, so window x 200.
        const int a = showRand();
        const float grey = float(showRand()) / 65536.0f;
        const float x = 400.0f * (float(a) / 16384.0f);  // window x of a / 16384 - 1
        ASSERT_EQ(p.vertices.size(), 2u);
        EXPECT_NEAR(p.vertices[0].x, x, 1e-3);
        EXPECT_NEAR(p.vertices[1].x, x, 1e-3);
        // A 600-pixel span means the line runs from y = -1 to 1, the full viewport height.
        EXPECT_NEAR(std::fabs(p.vertices[1].y - p.vertices[0].y), 600.0f, 1e-3);
        EXPECT_NEAR(p.vertices[0].r, grey, 1e-6);
    }
    // Twenty draws per call, no more.
    setShowRandState(state);
    drawFilmScratches();
    const uint32_t afterCall = showRandState();
    setShowRandState(state);
    for (int i = 0; i < 20; ++i) showRand();
    EXPECT_EQ(afterCall, showRandState());
    // These are the states drawFilmScratches leaves behind: depth test off and 2D texturing on.
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

// The flag's local point (i, j) back from a window position: drawn under an
// orthographic view of [-0.05, 0.05] on x and y, after the flag's 0.2 scale.
struct FlagPoint {
    int i, j;
    float x;
};
// Window position is undone through the ortho view and the 0.2 scale. Window x 400 gives local x
// 0. Local z 0.02 gives i = 0 and 0.2 gives i = 9. Local y 0.065 gives j = 0, and each 0.015 step
// adds one to j.
std::vector<FlagPoint> capturedFlag(int32_t time) {
    show.clock.sceneTime = -1;  // the flag moves with the time it is given, not the clock
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.05, 0.05, -0.05, 0.05, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const auto prims = captureFeedback([time] { drawFlag(0, 0, 0, 0, time); });
    std::vector<FlagPoint> points;
    for (const auto& p : prims) {
        for (const auto& v : p.vertices) {
            const float x = (v.x / 800.0f * 0.1f - 0.05f) / 0.2f;
            const float y = (v.y / 600.0f * 0.1f - 0.05f) / 0.2f;
            const float z = (1.0f - 2.0f * v.z) / 0.2f;  // window depth (1 - eye z) / 2, eye z = 0.2 Z
            // Rounding to the nearest index absorbs the small float error that feedback
            // coordinates carry.
            points.push_back({int(std::lround(z / 0.02f - 1.0f)),
                              int(std::lround((y - 0.065f) / 0.015f)), x});
        }
    }
    return points;
}

TEST_F(EffectsTest, FlagWavesAndHoldsItsFixedEdge) {
    const auto atZero = capturedFlag(0);
    // A 9 x 9 grid of quads with four corners each gives at least 324 vertices.
    EXPECT_GE(atZero.size(), 81u * 4u);
    int seen = 0;
    for (const FlagPoint& p : atZero) {
        if (p.i == 0 && p.j == 0) { EXPECT_NEAR(p.x, 0.0f, 1e-5); ++seen; }
        if (p.i == 1 && p.j == 0) {
            EXPECT_NEAR(p.x, 0.08f * std::sin(0.1754386f), 1e-5);
            ++seen;
        }
    }
    EXPECT_GT(seen, 1);
    for (int32_t time : {0, 137, 2500, 4999}) {
        int fixed = 0;
        bool moving = false;
        for (const FlagPoint& p : capturedFlag(time)) {
            EXPECT_TRUE(p.i >= 0 && p.i <= 9 && p.j >= 0 && p.j <= 9);
            // The edge at i = 9 must stay at x = 0 at every sampled time, and the free edge at i =
            // 0 must swing past 0.01, so the wave never stops.
            if (p.i == 9) { EXPECT_NEAR(p.x, 0.0f, 1e-7) << time; ++fixed; }
            if (p.i == 0 && std::fabs(p.x) > 0.01f) moving = true;
        }
        EXPECT_GT(fixed, 0);
        EXPECT_TRUE(moving) << time;
    }
    // capturedFlag replaced the projection, so the identity view is restored for later tests.
    identityView();
}

TEST_F(EffectsTest, GlowConesFadeToHalfIntensity) {
    struct Case {
        int32_t intensity;
        float wide;
    };
    // The wide end gets half the intensity in integer division: 255 gives 127, 1 gives 0 and 200
    // gives 100.
    for (const Case c : {Case{255, 127.0f}, Case{1, 0.0f}, Case{200, 100.0f}}) {
        SCOPED_TRACE(c.intensity);
        // Red cone along +X from x = -0.5: the narrow ring at window x 200,
        // the wide ring at 600, the disc at 400.
        const auto red = captureFeedback([&] { drawRedGlowCone(-0.5f, 0, 0, 0.1f, 0.3f, 1.0f, c.intensity); });
        ASSERT_EQ(red.size() >= 12u, true);
        int narrow = 0, wide = 0, disc = 0;
        for (const auto& p : red) {
            for (const auto& v : p.vertices) {
                EXPECT_EQ(v.g, 0.0f);
                EXPECT_EQ(v.b, 0.0f);
                // The cone runs one unit along +X from x = -0.5, so the narrow ring sits at window
                // x 200, the wide ring at 600 and the disc at 400.
                if (std::fabs(v.x - 200.0f) < 0.5f) { EXPECT_FLOAT_EQ(v.r * 255.0f, float(c.intensity)); ++narrow; }
                if (std::fabs(v.x - 600.0f) < 0.5f) { EXPECT_FLOAT_EQ(v.r * 255.0f, c.wide); ++wide; }
                if (std::fabs(v.x - 400.0f) < 0.5f) { EXPECT_FLOAT_EQ(v.r * 255.0f, float(c.intensity)); ++disc; }
            }
        }
        EXPECT_GT(narrow, 0);
        EXPECT_GT(wide, 0);
        EXPECT_GT(disc, 0);
        // The red cone leaves additive blending (ONE, ONE) switched on.
        GLint src = 0, dst = 0;
        glGetIntegerv(GL_BLEND_SRC, &src);
        glGetIntegerv(GL_BLEND_DST, &dst);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(src, GL_ONE);
        EXPECT_EQ(dst, GL_ONE);

        // Cyan beam tilted -90 about X so it runs along +Y on screen.
        const auto cyan =
            captureFeedback([&] { drawCyanBeamCone(0, -0.5f, 0, 0.1f, 0.3f, 1.0f, c.intensity, -90.0f); });
        int bright = 0, dim = 0;
        for (const auto& p : cyan) {
            for (const auto& v : p.vertices) {
                EXPECT_EQ(v.r, 0.0f);
                EXPECT_EQ(v.g, v.b);
                // After the -90 degree tilt the narrow end sits at y = -0.5 and the wide end at
                // 0.5, which are window y 150 and 450.
                if (std::fabs(v.y - 150.0f) < 0.5f) { EXPECT_FLOAT_EQ(v.g * 255.0f, float(c.intensity)); ++bright; }
                if (std::fabs(v.y - 450.0f) < 0.5f) { EXPECT_FLOAT_EQ(v.g * 255.0f, c.wide); ++dim; }
            }
        }
        EXPECT_GT(bright, 0);
        EXPECT_GT(dim, 0);
        glGetIntegerv(GL_BLEND_SRC, &src);
        glGetIntegerv(GL_BLEND_DST, &dst);
        // The cyan beam leaves its own blend factors, SRC_COLOR and DST_COLOR, in place of the red
        // cone's.
        EXPECT_EQ(src, GL_SRC_COLOR);
        EXPECT_EQ(dst, GL_DST_COLOR);
    }
    // Both cones leave blending on, and the fixture's settings are restored by hand here.
    glDisable(GL_BLEND);
}

TEST_F(EffectsTest, ShellBurstFliesApartAndDarkens) {
    // The burst reads its shapes from the shell table, so the table is filled first.
    buildShellTriangles();
    for (float fraction : {0.0f, 1.0f}) {
        SCOPED_TRACE(fraction);
        const auto prims = captureFeedback([&] { drawShellBurst({0, 0, 0}, {0, 0, 0}, fraction); });
        ASSERT_EQ(prims.size(), size_t(shellTriangleCount));
        const float shade = 1.0f - fraction;
        for (size_t t = 0; t < prims.size(); ++t) {
            const ShellTriangle& tri = assets.tables.shellTriangles[t];
            ASSERT_EQ(prims[t].vertices.size(), 3u);
            for (int c = 0; c < 3; ++c) {
                const FeedbackVertex& v = prims[t].vertices[c];
                EXPECT_EQ(v.r, shade);
                // Each corner moves by 3 * fraction * direction. With direction parts below 0.2, a
                // corner drifts at most 0.6 by fraction 1, while its shade falls from 1 to 0.
                const float wx = 400.0f * (tri.corners[c].x + 3.0f * fraction * tri.direction.x + 1.0f);
                const float wy = 300.0f * (tri.corners[c].y + 3.0f * fraction * tri.direction.y + 1.0f);
                // Feedback may start a triangle at any corner; compare as a set.
                bool found = false;
                for (const auto& w : prims[t].vertices) {
                    found |= std::fabs(w.x - wx) < 1e-2f && std::fabs(w.y - wy) < 1e-2f;
                }
                EXPECT_TRUE(found) << t << " corner " << c;
            }
        }
        // The burst switches blending off and leaves the current colour's red at 1, so later
        // drawing does not inherit the darkened shade.
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[0], 1.0f);
    }
}

}  // namespace
