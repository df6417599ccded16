// The first 33 seconds, checked through what a frame leaves behind: the
// morph buffer, the particle pools, the clock store and the pixels.
#include <algorithm>
#include <cmath>

#include <vector>

#include "assets/assetStore.h"
#include "assetFixture.h"
#include "assets/meshStore.h"
#include "math/random.h"
#include "render/effects.h"
#include "render/meshDraw.h"
#include "render/particles.h"
#include "scenes/scenes.h"
#include "shell/headlessShow.h"
#include "platform/showClock.h"
#include "math/showState.h"

namespace {

class OpeningScenes : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(ensureAssetsLoaded());
        resetParticlePools();
    }
    // One frame of a scene at scene time t, the previous frame at `last`.
    static void frame(void (*scene)(), int32_t t, int32_t last) {
        show.clock.sceneTime = t;
        show.clock.lastSceneTime = last;
        scene();
    }
    // Particles of `pool` emitted at time t with this lifetime (any when < 0).
    static int32_t emittedAt(int32_t pool, int32_t t, float lifetime = -1.0f) {
        int32_t n = 0;
        for (const Particle& p : show.particles.pools[pool].records)
            if (p.lifetime > 0 && p.startTime == float(t) && (lifetime < 0 || p.lifetime == lifetime)) ++n;
        return n;
    }
    static double brightness(int x0, int y0, int w, int h) {
        double sum = 0;
        for (int y = y0; y < y0 + h; y += 4)
            for (int x = x0; x < x0 + w; x += 4) {
                const Rgba p = framePixel(x, y);
                sum += p.r + p.g + p.b;
            }
        return sum / double((w / 4) * (h / 4));
    }
};

// How far the last morph lies from the folded pose (slot 25) towards the
// unfolded one (slot 26), measured on the vertex that moves most.
double unfoldFraction() {
    int32_t best = 0, axis = 0;
    float bestDistance = 0;
    for (int32_t v = 0; v < assets.meshes.vertexCount[25]; ++v) {
        for (int32_t k = 0; k < 3; ++k) {
            const float d = std::fabs(assets.meshes.positions[26][v][k] - assets.meshes.positions[25][v][k]);
            if (d > bestDistance) {
                bestDistance = d;
                best = v;
                axis = k;
            }
        }
    }
    if (bestDistance == 0) return -1;
    return (morphVertices[best][axis] - assets.meshes.positions[25][best][axis]) /
           (assets.meshes.positions[26][best][axis] - assets.meshes.positions[25][best][axis]);
}

TEST_F(OpeningScenes, TheSatelliteSnapsBackAndUnfoldsAgainAtEachMorphWindow) {
    struct Case {
        int32_t t;
        double fraction;
    };
    const Case cases[] = {{1501, 1.0 / 2500}, {2750, 0.5}, {4000, 1.0}, {6001, 1.0 / 2000},
                          {7000, 0.5},        {8001, 1.0 / 2000},       {9999, 1999.0 / 2000}};
    for (const Case& c : cases) {
        frame(sceneSatelliteOrbit, c.t, c.t - 20);
        const double f = unfoldFraction();
        ASSERT_GE(f, -0.5) << "the two satellite poses are identical";
        EXPECT_NEAR(f, c.fraction, 1e-3) << "t = " << c.t;
    }
}

TEST_F(OpeningScenes, TrailsEmitOneParticlePer12MsAndCarryTheRemainder) {
    frame(sceneSatelliteOrbit, 5000, 4875);  // 125 ms: ten per emitter, 5 ms carried
    EXPECT_EQ(emittedAt(0, 5000), 4 * 10);
    EXPECT_EQ(show.clock.lastSceneTime, 4995);
    resetParticlePools();
    frame(sceneSatelliteOrbit, 5008, 4995);  // 13 ms: one each, 1 ms carried
    EXPECT_EQ(emittedAt(0, 5008), 4);
    EXPECT_EQ(show.clock.lastSceneTime, 5007);
    resetParticlePools();
    frame(sceneSatelliteOrbit, 5010, 5007);  // 3 ms: nothing yet
    EXPECT_EQ(emittedAt(0, 5010), 0);
    EXPECT_EQ(show.clock.lastSceneTime, 5007);
    resetParticlePools();
    frame(sceneSatelliteOrbit, 12000, 11880);  // still emitted after 11.5 s
    EXPECT_EQ(emittedAt(0, 12000), 40);
}

TEST_F(OpeningScenes, TheSunShowsOnlyInsideItsWindow) {
    // The sun sweeps from the upper right (1.25 x its path point in screen
    // coordinates); look where it would be, with and without it.
    struct Case {
        int32_t t;
        int32_t pathTime;  // where on its path to look
        bool sun;
    };
    const Case cases[] = {{7300, 7301, false}, {7301, 7301, true}, {7500, 7500, true},
                          {7699, 7699, true},  {7700, 7699, false}};
    for (const Case& c : cases) {
        const float e = float(c.pathTime - 7300);
        const float cx = 1.25f * (0.8f - 0.004f * e), cy = 1.25f * (0.8f - 0.001f * e);
        const int x = std::clamp(int((cx + 1) * 400) - 20, 0, 760);
        const int y = std::clamp(int((cy + 1) * 300) - 20, 0, 560);
        frame(sceneSatelliteOrbit, 7200, 7180);
        const double without = brightness(x, y, 40, 40);
        frame(sceneSatelliteOrbit, c.t, c.t - 20);
        const double b = brightness(x, y, 40, 40);
        if (c.sun) {
            EXPECT_GT(b, without + 100) << "t = " << c.t;
        } else {
            EXPECT_LT(b, without + 60) << "t = " << c.t;
        }
    }
}

TEST_F(OpeningScenes, JetsAndTheStrikeRunOnlyInsideTheirWindows) {
    struct Case {
        int32_t t;
        bool jets;    // jet trails in pool 0
        bool strike;  // the second aircraft's exhaust in pool 1
    };
    const Case cases[] = {{7000, false, false}, {7001, true, false},  {9999, true, false},
                          {10000, false, false}, {13000, false, false}, {13001, false, true},
                          {15499, false, true},  {15999, false, false}, {16000, false, false}};
    for (const Case& c : cases) {
        resetParticlePools();
        frame(sceneWarshipAtSea, c.t, c.t - 16);
        EXPECT_EQ(c.jets, emittedAt(0, c.t) > 0 && !c.strike && c.t < 13000) << "t = " << c.t;
        EXPECT_EQ(c.strike, emittedAt(1, c.t, 75.0f) > 0) << "t = " << c.t;
    }
}

TEST_F(OpeningScenes, JetSmokeGainsOneParticlePerMillisecond) {
    for (int32_t dt : {1, 16, 33}) {
        resetParticlePools();
        frame(sceneWarshipAtSea, 14000, 14000 - dt);
        EXPECT_EQ(emittedAt(0, 14000, 400.0f), dt) << dt << " ms frame";
        EXPECT_EQ(emittedAt(1, 14000, 75.0f), dt) << dt << " ms frame";
    }
    resetParticlePools();
    frame(sceneWarshipAtSea, 14000, 14010);  // a clock left ahead emits nothing
    EXPECT_EQ(emittedAt(0, 14000, 400.0f), 0);
}

// Offline replays run one after another in one process: the opening must
// not inherit a later scene's particles, clear colour or lightmap scroll.
TEST_F(OpeningScenes, AReplayAfterALaterSceneDrawsTheSameOpeningFrame) {
    const uint32_t generator = showRandState();
    auto satelliteFrame = [] {
        rewindShow();
        frame(sceneSatelliteOrbit, 5000, 4980);
        std::vector<unsigned char> pixels(800 * 600 * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    const std::vector<unsigned char> clean = satelliteFrame();
    frame(sceneWarshipAtSea, 14000, 13980);  // smoke and exhaust ahead of 5000 ms
    glActiveTextureARB(GL_TEXTURE1_ARB);
    editTextureMatrix(0.3f, 0.3f);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glClearColor(0.2f, 0.3f, 0.15f, 1.0f);
    const std::vector<unsigned char> replayed = satelliteFrame();
    setShowRandState(generator);
    EXPECT_TRUE(clean == replayed);
}

}  // namespace
