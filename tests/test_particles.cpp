// Particle pools and billboards: emission into free records, the bounded
// search, what a live particle looks like on screen, and when it is gone.
#include <cstring>
#include <vector>

#include "glTestEnv.h"
#include "math/camera.h"
#include "render/particles.h"
#include "math/showState.h"

namespace {

constexpr int kAtlasSize = 64;
constexpr GLuint kAtlasTexture = 9101;  // outside the show's numbers

// A distinct colour for each atlas frame, so a pixel tells which frame shows.
Rgba frameColour(int k) { return {10 + 15 * k, 250 - 15 * k, 64, 255}; }

// Builds a 64 x 64 atlas whose 16 x 16 cell of frame k holds frameColour(k).
void makeAtlasTexture() {
    std::vector<unsigned char> texels(kAtlasSize * kAtlasSize * 4);
    for (int v = 0; v < kAtlasSize; ++v) {
        for (int u = 0; u < kAtlasSize; ++u) {
            // Frame k covers columns 16 (k mod 4) and rows counted from the top.
            const int k = (3 - v / 16) * 4 + u / 16;
            const Rgba c = frameColour(k);
            unsigned char* p = &texels[(v * kAtlasSize + u) * 4];
            p[0] = (unsigned char)c.r, p[1] = (unsigned char)c.g, p[2] = (unsigned char)c.b, p[3] = 255;
        }
    }
    glBindTexture(GL_TEXTURE_2D, kAtlasTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// World x maps to pixel 100 x + 400 and world -z to pixel 100 (-z) + 300: a
// camera straight above the origin with an orthographic 8 x 6 view.
void viewFromAbove() {
    glViewport(0, 0, 800, 600);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-4, 4, -3, 3, 0.1, 20);
    glMatrixMode(GL_MODELVIEW);
    cameraLookAt(0, 5, 0, 0, 0, 0, 0, 0, -1);
}

class ParticleTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        glActiveTextureARB(GL_TEXTURE1_ARB);
        glDisable(GL_TEXTURE_2D);
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_FOG);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        makeAtlasTexture();
        resetParticlePools();
        viewFromAbove();
        setupBillboard(0.05f);
    }
    void redraw(int32_t time) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawParticles(int32_t(kAtlasTexture), 0, time);
    }
    // Whether any pixel of the frame is not black.
    static bool frameHasLight() {
        std::vector<unsigned char> px(800 * 600 * 4);
        glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        for (size_t i = 0; i < px.size(); i += 4) {
            if (px[i] || px[i + 1] || px[i + 2]) return true;
        }
        return false;
    }
};

bool sameColour(Rgba a, Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST_F(ParticleTest, FreshPoolDrawsNothing) {
    redraw(1234);
    EXPECT_FALSE(frameHasLight());
}

// A particle from (0, 0, 0) towards (4, 0, 0), emitted at 5000 for 1000 ms:
// it slides halfway to its target and plays frames 0 to 14.
TEST_F(ParticleTest, LiveParticleSlidesAndAnimates) {
    show.clock.sceneTime = 5000;
    emitParticle(0, 0, 0, 4, 0, 0, 0, 1000.0f, 5000.0f);
    struct Case {
        int32_t time;
        int pixelX;  // -1: nothing drawn
        int frame;
    };
    const Case cases[] = {
        {5000, 400, 0},
        {5500, 500, 7},
        {5999, 600, 14},  // at 1.998, the pixel column just left of 600
        {6000, -1, 0},
        {4500, 300, 0},   // started in the future: behind the start, first frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        redraw(c.time);
        if (c.pixelX < 0) {
            EXPECT_FALSE(frameHasLight());
            continue;
        }
        const int x = c.pixelX == 600 ? 599 : c.pixelX;
        EXPECT_TRUE(sameColour(framePixel(x, 300), frameColour(c.frame)))
            << framePixel(x, 300).r << "," << framePixel(x, 300).g;
        // Nothing beyond the square's reach (5 pixels from the centre).
        EXPECT_TRUE(sameColour(framePixel(x + 8, 300), {0, 0, 0, 255}));
        EXPECT_TRUE(sameColour(framePixel(x - 8, 300), {0, 0, 0, 255}));
    }
}

TEST_F(ParticleTest, FramesAreReusedAfterExpiry) {
    show.clock.sceneTime = 100;
    emitParticle(0, 0, 0, 0, 0, 0, 0, 50.0f, 100.0f);
    emitParticle(1, 0, 0, 1, 0, 0, 0, 500.0f, 100.0f);
    const Particle* records = show.particles.pools[0].records;
    EXPECT_EQ(records[0].lifetime, 50.0f);
    EXPECT_EQ(records[1].lifetime, 500.0f);
    EXPECT_EQ(records[0].drift.x, 0.0f);
    EXPECT_EQ(records[1].start.x, 1.0f);

    show.clock.sceneTime = 150;  // the first has just expired
    setupBillboard(0.05f);
    emitParticle(2, 0, 0, 2, 0, 0, 0, 70.0f, 150.0f);
    EXPECT_EQ(records[0].start.x, 2.0f);
    EXPECT_EQ(records[0].lifetime, 70.0f);
    emitParticle(3, 0, 0, 3, 0, 0, 0, 70.0f, 150.0f);
    EXPECT_EQ(records[2].start.x, 3.0f) << "the live record 1 is skipped";
}

// A record with no positive lifetime is free at once, even when its start
// time lies ahead of the clock.
TEST_F(ParticleTest, NonPositiveLifetimeIsFree) {
    for (float lifetime : {0.0f, -5.0f}) {
        SCOPED_TRACE(lifetime);
        resetParticlePools();
        show.clock.sceneTime = 1000;
        setupBillboard(0.05f);
        emitParticle(0, 0, 0, 0, 0, 0, 0, lifetime, 1100.0f);
        redraw(1000);
        EXPECT_FALSE(frameHasLight());
        emitParticle(1, 0, 0, 1, 0, 0, 0, 300.0f, 1000.0f);
        EXPECT_EQ(show.particles.pools[0].records[0].start.x, 1.0f);
    }
}

TEST_F(ParticleTest, FullPoolDropsWithoutTouchingTheOtherPool) {
    show.clock.sceneTime = 10;
    for (int i = 0; i < kParticlePoolSize; ++i) emitParticle(float(i), 0, 0, 0, 0, 0, 0, 1000.0f, 10.0f);
    const Particle firstOfPoolOne = show.particles.pools[1].records[0];
    emitParticle(-7, 0, 0, 0, 0, 0, 0, 1000.0f, 10.0f);
    EXPECT_EQ(show.particles.scanIndex, kParticlePoolSize);
    EXPECT_EQ(std::memcmp(&show.particles.pools[1].records[0], &firstOfPoolOne, sizeof(Particle)), 0);
    EXPECT_EQ(show.particles.pools[0].records[kParticlePoolSize - 1].start.x, float(kParticlePoolSize - 1));
    // The shared index restarts with the next frame's setupBillboard; pool 1
    // still has room.
    setupBillboard(0.05f);
    EXPECT_EQ(show.particles.scanIndex, 0);
    emitParticle(5, 0, 0, 5, 0, 0, 1, 1000.0f, 10.0f);
    EXPECT_EQ(show.particles.pools[1].records[0].start.x, 5.0f);
}

TEST_F(ParticleTest, ScanIndexIsSharedBetweenPools) {
    show.clock.sceneTime = 10;
    for (int i = 0; i < 3; ++i) emitParticle(0, 0, 0, 0, 0, 0, 0, 1000.0f, 10.0f);
    emitParticle(9, 0, 0, 9, 0, 0, 1, 1000.0f, 10.0f);
    EXPECT_EQ(show.particles.pools[1].records[2].start.x, 9.0f);
}

TEST_F(ParticleTest, BillboardFacesTheCameraAndCanBeCulled) {
    const GLuint white = 9102;
    const unsigned char texel[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glEnable(GL_TEXTURE_2D);
    glColor3ub(255, 255, 255);
    struct Case {
        bool cull;
        GLenum front;
        float size;
        bool visible;
    };
    const Case cases[] = {
        {false, GL_CCW, 0.05f, true},
        {true, GL_CCW, 0.05f, true},
        {true, GL_CW, 0.05f, false},
        {false, GL_CCW, 0.0f, false},
    };
    for (const Case& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        if (c.cull) glEnable(GL_CULL_FACE); else glDisable(GL_CULL_FACE);
        glFrontFace(c.front);
        setupBillboard(c.size);
        drawBillboard(1.0f, 0.0f, -1.0f);  // pixel (500, 400)
        EXPECT_EQ(framePixel(500, 400).r == 255, c.visible) << c.cull << " " << c.size;
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

// drawParticles keeps the depth buffer untouched; the depth-writing variant
// leaves the particle's depth behind.
TEST_F(ParticleTest, DepthWritesOnlyInTheDepthWriteVariant) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    show.clock.sceneTime = 0;
    emitParticle(0, 0, 0, 0, 0, 0, 0, 1000.0f, 0.0f);
    for (bool writes : {false, true}) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (writes) drawParticlesDepthWrite(int32_t(kAtlasTexture), 0, 0);
        else drawParticles(int32_t(kAtlasTexture), 0, 0);
        float depth = 0.0f;
        glReadPixels(400, 300, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        EXPECT_EQ(depth < 1.0f, writes);
        GLboolean mask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        EXPECT_TRUE(mask);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        GLint src = 0, dst = 0;
        glGetIntegerv(GL_BLEND_SRC, &src);
        glGetIntegerv(GL_BLEND_DST, &dst);
        EXPECT_EQ(src, GL_ONE);
        EXPECT_EQ(dst, GL_ONE);
    }
    glDisable(GL_DEPTH_TEST);
}

TEST(ParticleAtlas, FramesRunRowByRowFromTheTop) {
    const float expected[3][5] = {{0, 0.0f, 1.0f, 0.25f, 0.75f},
                                  {5, 0.25f, 0.75f, 0.5f, 0.5f},
                                  {15, 0.75f, 0.25f, 1.0f, 0.0f}};
    for (const auto& e : expected) {
        const float* r = particleAtlas.frames[int(e[0])];
        EXPECT_EQ(r[0], e[1]);
        EXPECT_EQ(r[1], e[2]);
        EXPECT_EQ(r[2], e[3]);
        EXPECT_EQ(r[3], e[4]);
    }
}

}  // namespace
