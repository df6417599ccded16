// The city flight (141 to 170 s), checked through what its frames leave
// behind: the stored clock, particle pool 0, the camera, the street blasts
// and the pixels.
#include <cmath>
#include <set>
#include <vector>

#include "assetFixture.h"
#include "math/camera.h"
#include "render/particles.h"
#include "scenes/cityFlight.h"
#include "scenes/scenes.h"
#include "platform/showClock.h"
#include "math/showState.h"

namespace {

class CityFlight : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(ensureAssetsLoaded());
        resetParticlePools();  // also marks a fresh entry into the scene
    }
    // One frame at scene time t after a frame that stored `last`.
    static void frame(int32_t t, int32_t last) {
        show.clock.sceneTime = t;
        show.clock.lastSceneTime = last;
        sceneCityFlight();
    }
    // The distinct start times of the records in pool 0 that hold a particle.
    static std::set<float> startTimes() {
        std::set<float> times;
        for (const Particle& p : show.particles.pools[0].records)
            if (p.lifetime > 0) times.insert(p.startTime);
        return times;
    }
    static int32_t recordsStartedAt(float t) {
        int32_t n = 0;
        for (const Particle& p : show.particles.pools[0].records)
            if (p.lifetime > 0 && p.startTime == t) ++n;
        return n;
    }
    // Whether any pixel of the upper three quarters of the frame (clear of
    // the inset) is lit.
    static bool upperFrameLit() {
        std::vector<unsigned char> px(800 * 450 * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 150, 800, 450, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        for (size_t i = 0; i < px.size(); i += 4)
            if (px[i] > 8 || px[i + 1] > 8 || px[i + 2] > 8) return true;
        return false;
    }
};

// The freeze pins the clock at 6500, slow motion and fast forward draw under
// their own clock and leave 8000, and the frames either side run normally.
TEST_F(CityFlight, TheClockTricksHoldExactlyAtTheirEdges) {
    struct Case {
        int32_t t, last;
        int32_t stored;   // lastSceneTime after the frame
        int32_t emitted;  // start time of every particle laid, -1 for none
    };
    const Case cases[] = {
        {6500, 6480, 6500, 6500},  {6501, 6500, 6500, -1},    {8000, 6500, 6500, -1},
        {8001, 6500, 8001, -1},    {8002, 8000, 8000, 8001},  {9000, 8000, 8000, 8750},
        {9001, 8000, 8000, 8752},  {9500, 8000, 8000, 10000}, {9501, 9481, 9501, 9501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        resetParticlePools();
        frame(c.t, c.last);
        EXPECT_EQ(show.clock.lastSceneTime, c.stored);
        const std::set<float> times = startTimes();
        if (c.emitted < 0) {
            EXPECT_TRUE(times.empty());
        } else {
            ASSERT_EQ(times.size(), 1u);
            EXPECT_EQ(*times.begin(), float(c.emitted));
        }
    }
}

// Leaving the freeze or the motion windows sends the smoke back to the
// origin, positions only; other frames leave it where it is.
TEST_F(CityFlight, TheCleanUpFollowsTheClockJumpsOnly) {
    struct Case {
        int32_t t, last;
        bool cleared;
    };
    const Case cases[] = {{8000, 6500, false}, {8001, 6500, true}, {9500, 8000, false},
                          {9501, 8000, true},  {9502, 9501, false}, {8001, 7999, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        resetParticlePools();
        show.clock.sceneTime = 0;
        emitParticle(1, 2, 3, 5, 6, 7, 0, 1e6f, 0.0f);  // record 0, alive throughout
        frame(c.t, c.last);
        const Particle& p = show.particles.pools[0].records[0];
        EXPECT_EQ(p.lifetime, 1e6f);
        EXPECT_EQ(p.startTime, 0.0f);
        if (c.cleared) {
            EXPECT_EQ(p.start.x, 0.0f);
            EXPECT_EQ(p.start.z, 0.0f);
            EXPECT_EQ(p.drift.y, 0.0f);
        } else {
            EXPECT_EQ(p.start.x, 1.0f);
            EXPECT_EQ(p.drift.y, 2.0f);
        }
    }
}

// The first slow-motion frame asks for about 24 000 particles, and the
// frame at 9501 meets 12 000 fast-forward particles started "in the
// future": the pool fills up to its 20 000 records and drops the rest,
// leaving every live record alone.
TEST_F(CityFlight, ThePoolFillsButNeverOverwritesOnTheMotionEdges) {
    frame(6600, 6500);
    frame(8002, 6500);
    EXPECT_EQ(recordsStartedAt(8001.0f), kParticlePoolSize);

    resetParticlePools();
    frame(9500, 8000);
    std::vector<int32_t> fastForward;
    for (int32_t i = 0; i < kParticlePoolSize; ++i)
        if (show.particles.pools[0].records[i].startTime == 10000.0f && show.particles.pools[0].records[i].lifetime > 0)
            fastForward.push_back(i);
    ASSERT_EQ(fastForward.size(), 12000u);  // two twin trails and the missile, 2000 ms each
    frame(9501, 8000);
    for (int32_t i : fastForward) {
        ASSERT_EQ(show.particles.pools[0].records[i].startTime, 10000.0f) << "record " << i;
        ASSERT_EQ(show.particles.pools[0].records[i].lifetime, 5.0f) << "record " << i;
    }
    EXPECT_EQ(recordsStartedAt(9501.0f), kParticlePoolSize - 12000);
}

// Millisecond 1500 lies between the first two shots: the view of 1499
// stays, camera and view mode.
TEST_F(CityFlight, TheUncoveredMillisecondKeepsThePreviousView) {
    frame(1499, 1480);
    const Vector3 eye = show.view.camera.position, back = show.view.camera.back;
    frame(1500, 1499);
    EXPECT_EQ(show.view.camera.position.x, eye.x);
    EXPECT_EQ(show.view.camera.position.y, eye.y);
    EXPECT_EQ(show.view.camera.back.x, back.x);
    EXPECT_EQ(show.view.camera.back.z, back.z);
    EXPECT_EQ(show.scenes.cityFlight.viewMode, 2);
    EXPECT_TRUE(upperFrameLit());
    frame(1501, 1500);
    EXPECT_NE(show.view.camera.position.x, eye.x);
    EXPECT_EQ(show.scenes.cityFlight.viewMode, 1);
}

// A camera outside the block map draws no blocks (and reads nothing past
// the map); the same view inside it shows the street.
TEST_F(CityFlight, BlocksOutsideTheMapAreSkipped) {
    struct Case {
        float x, z;
        bool blocks;
    };
    const Case cases[] = {{-300, 0.3f, true}, {-3000, 0.3f, false}, {300, 0.3f, false}, {-300, -100, false},
                          {-300, 2000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        SCOPED_TRACE(c.z);
        frame(1499, 1480);  // leaves the perspective the uncovered millisecond reuses
        show.scenes.cityFlight.viewMode = 2;
        show.view.camera.lookAt({c.x, 2, c.z}, {c.x + 2, 1, c.z}, {0, 1, 0});
        resetParticlePools();
        frame(1500, 1500);
        EXPECT_EQ(upperFrameLit(), c.blocks);
    }
}

// A run that enters after 9.5 s (a late start, a replay) finds the street
// blasts where a run through the slow motion has them: same start times,
// and within one 20 ms frame of flight of the same place.
TEST_F(CityFlight, ALateEntryFindsTheStreetBlastsOfTheNormalRun) {
    show.clock.lastSceneTime = 7990;
    for (int32_t t = 8002; t <= 10022; t += 20) {
        show.clock.sceneTime = t;
        sceneCityFlight();
    }
    GroundBlast normal[kGroundBlastCount];
    for (int32_t k = 0; k < kGroundBlastCount; ++k) normal[k] = show.scenes.cityFlight.groundBlasts[k];
    for (GroundBlast& blast : show.scenes.cityFlight.groundBlasts) blast = {0.0f, 0.0f};

    resetParticlePools();  // the timeline's entry into the scene
    frame(10022, 40000);   // a stale clock left by another scene
    for (int32_t k = 0; k < kGroundBlastCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(show.scenes.cityFlight.groundBlasts[k].startTime, normal[k].startTime);
        EXPECT_NEAR(show.scenes.cityFlight.groundBlasts[k].x, normal[k].x, 0.012f * 20 + 1e-3f);
        // Near the missile, not at the origin where unset entries would burst.
        EXPECT_NEAR(show.scenes.cityFlight.groundBlasts[k].x, -15.5f - 0.012f * 10022, 0.012f * 400);
    }
}

// Every window and every edge between them, played in order as the show
// would, raises no OpenGL error.
TEST_F(CityFlight, EveryWindowDrawsWithoutOpenGlErrors) {
    const int32_t edges[] = {1,     1499,  1500,  1501,  5501,  5801,  6500,  6501,  6751,  7250,  7251,
                             7501,  8001,  8002,  8251,  8351,  9000,  9001,  9500,  9501,  9601,  13001,
                             15001, 17001, 17101, 17401, 17700, 18001, 19999, 20251, 20351, 21000, 25001,
                             25251, 25501, 25751, 26001, 27500, 29000};
    while (glGetError() != GL_NO_ERROR) {
    }
    show.clock.lastSceneTime = 0;
    for (int32_t t : edges) {
        show.clock.sceneTime = t;
        sceneCityFlight();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "t = " << t;
    }
}

}  // namespace
