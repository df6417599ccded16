// The tank battle (91.5 to 105 s) and the airfield strike (135 to 141 s),
// checked through pixels of headless frames, the primitives OpenGL receives
// and the numbers the frames draw from the show's generator.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "assets/assetStore.h"
#include "assetFixture.h"
#include "assets/meshStore.h"
#include "glFeedback.h"
#include "math/camera.h"
#include "math/random.h"
#include "platform/clock.h"
#include "platform/showClock.h"
#include "render/particles.h"
#include "scenes/groundBattles.h"
#include "scenes/scenes.h"
#include "shell/timeline.h"
#include "math/showState.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

// The whole back buffer as RGB bytes, bottom row first.
std::vector<unsigned char> readFrame() {
    std::vector<unsigned char> p(size_t(kWidth) * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, p.data());
    return p;
}

// Which pixels hold anything but black.
std::vector<bool> litMask(const std::vector<unsigned char>& frame) {
    std::vector<bool> m(size_t(kWidth) * kHeight);
    for (size_t i = 0; i < m.size(); ++i) m[i] = frame[3 * i] + frame[3 * i + 1] + frame[3 * i + 2] > 0;
    return m;
}

// Lit pixels in rows y0..y1-1 (counted from the bottom).
int litInRows(const std::vector<bool>& mask, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < kWidth; ++x) n += mask[size_t(y) * kWidth + x] ? 1 : 0;
    return n;
}

class GroundBattles : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(ensureAssetsLoaded());
        resetParticlePools();
    }
    // One whole frame of `scene` at t, from a fixed generator state so the
    // film scratches fall alike; returns the frame's pixels.
    static std::vector<unsigned char> frame(void (*scene)(), int32_t t) {
        setShowRandState(12345);
        show.clock.sceneTime = t;
        show.clock.lastSceneTime = t - 16;
        scene();
        return readFrame();
    }
    // A black frame under a camera of the test's own, fog and culling as
    // the scene sets them around its models.
    static void ownCamera(float ex, float ey, float ez, float tx, float ty, float tz, float ux, float uy,
                          float uz) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_FOG);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        setPerspective(0.0f);
        cameraLookAt(ex, ey, ez, tx, ty, tz, ux, uy, uz);
    }
};

// --- tank battle -----------------------------------------------------------

// The scaled clock's first frame (91501, scene time 0) lies in no window of
// the literal tables; it is drawn as the first shot with the tank lists and the
// field, even when the scene before left counter-clockwise front faces
// (which would cull the whole field away). The last frame (105000, scene
// time 12000) is the last shot, unshaken.
TEST_F(GroundBattles, TheBattlesFirstAndLastFramesAreOrdinaryShots) {
    struct Case {
        uint32_t showTime;
        Vector3 eye;
    };
    const Case cases[] = {{91501, {0, 0, -3.5f}}, {105000, {-1, 0.1f, 1.5f}}};
    useVirtualClock(0);
    showStartTick = 0;
    for (const Case& c : cases) {
        resetTimeline();
        show.clock.previousShowTime = int32_t(c.showTime) - 1;
        glFrontFace(GL_CCW);
        show.view.camera.lookAt({5, 5, 5}, {0, 0, 0}, {0, 1, 0});  // a stale camera from elsewhere
        setVirtualTicks(c.showTime);
        runShowFrame();
        EXPECT_NEAR(show.view.camera.position.x, c.eye.x, 1e-4) << c.showTime;
        EXPECT_NEAR(show.view.camera.position.y, c.eye.y, 1e-4) << c.showTime;
        EXPECT_NEAR(show.view.camera.position.z, c.eye.z, 1e-4) << c.showTime;
        // The lower left of the picture is ground: green, not the black of
        // the clear colour.
        double green = 0, blue = 0;
        for (int y = 10; y < 110; y += 5)
            for (int x = 20; x < 420; x += 10) {
                const Rgba p = framePixel(x, y);
                green += p.g;
                blue += p.b;
            }
        green /= 20 * 40;
        blue /= 20 * 40;
        EXPECT_GT(green, 30) << c.showTime;
        EXPECT_GT(green, blue) << c.showTime;
    }
}

// At t = 4000 every animated near tank has finished its turn: the frame does
// not change when key frames 0 and 1 are made to look like key frame 2. At
// 3999 the last tank is still between key frames 1 and 2, so it does.
TEST_F(GroundBattles, AllAnimatedNearTanksShowKeyFrame2At4000) {
    const size_t bytes0 = size_t(assets.meshes.vertexCount[0]) * sizeof(assets.meshes.positions[0][0]);
    ASSERT_EQ(assets.meshes.vertexCount[0], assets.meshes.vertexCount[2]);
    std::vector<unsigned char> saved0(bytes0), saved1(bytes0);
    std::memcpy(saved0.data(), assets.meshes.positions[0], bytes0);
    std::memcpy(saved1.data(), assets.meshes.positions[1], bytes0);
    struct Case {
        int32_t t;
        bool changes;
    };
    for (const Case c : {Case{4000, false}, Case{3999, true}}) {
        const auto normal = frame(sceneTankBattle, c.t);
        std::memcpy(loadingAssets().meshes.positions[0], loadingAssets().meshes.positions[2], bytes0);
        std::memcpy(loadingAssets().meshes.positions[1], loadingAssets().meshes.positions[2], bytes0);
        const auto allKeyFrame2 = frame(sceneTankBattle, c.t);
        std::memcpy(loadingAssets().meshes.positions[0], saved0.data(), bytes0);
        std::memcpy(loadingAssets().meshes.positions[1], saved1.data(), bytes0);
        EXPECT_EQ(normal != allKeyFrame2, c.changes) << "t = " << c.t;
    }
}

// The helicopter passes at full size up to 5000 and at half size from 5001.
// Seen level from behind the near line, everything above the horizon is
// helicopter (the tanks stay below it), and that area shrinks to a quarter.
TEST_F(GroundBattles, TheHelicopterHalvesBetween5000And5001) {
    int above[2] = {0, 0};
    const int32_t times[2] = {5000, 5001};
    for (int k = 0; k < 2; ++k) {
        ownCamera(0, 0, -1.5f, 0, 0, 1.3f, 0, 1, 0);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        drawTankBattleVehicles(times[k]);
        glDisable(GL_CULL_FACE);
        above[k] = litInRows(litMask(readFrame()), kHeight / 2 + 2, kHeight);
    }
    ASSERT_GT(above[0], 2000);
    const double ratio = double(above[0]) / double(above[1]);
    EXPECT_GT(ratio, 3.0);
    EXPECT_LT(ratio, 5.0);
}

// The far line goes tank by tank; at 10500 all five are gone (the fresh
// burst opens at x 2.77, where no tank stands), while at 10499 the last
// tank still does.
TEST_F(GroundBattles, NoFarTankIsLeftAt10500) {
    struct Case {
        int32_t t;
        bool tankSeen;
    };
    for (const Case c : {Case{10499, true}, Case{10500, false}}) {
        // A narrow view (15 degrees) on the last far tank (x 1.6 to 1.9,
        // z -1.7 to -1.16) that leaves the burst at x 2.77 outside.
        ownCamera(1.2f, 0.0f, -0.2f, 1.75f, -0.3f, -1.43f, 0, 1, 0);
        setPerspective(-30.0f);
        show.view.camera.apply();
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        drawTankBattleVehicles(c.t);
        glDisable(GL_CULL_FACE);
        const int lit = litInRows(litMask(readFrame()), 0, kHeight);
        if (c.tankSeen) {
            EXPECT_GT(lit, 1000) << "t = " << c.t;
        } else {
            EXPECT_EQ(lit, 0) << "t = " << c.t;
        }
    }
}

// --- airfield strike -------------------------------------------------------

// Posts and lamps of the runway lights as OpenGL receives them, counted by
// colour: grey posts, lamps in red (their glow), seen from high above the
// runway's end.
struct LightCount {
    int posts = 0, lamps = 0;
    float lampRed = 0;
};
LightCount countRunwayLights(int32_t t) {
    setPerspective(0.0f);
    cameraLookAt(0, 5, 8, 0, -0.4f, 0, 0, 1, 0);
    glDisable(GL_CULL_FACE);
    const auto prims = captureFeedback([t] { drawAirfieldRunwayLights(t); });
    LightCount n;
    for (const FeedbackPrimitive& p : prims) {
        if (p.kind != GL_POLYGON_TOKEN || p.vertices.empty()) continue;
        const FeedbackVertex& v = p.vertices[0];
        if (std::fabs(v.r - 128.0f / 255) < 1e-3f && v.r == v.g && v.g == v.b) ++n.posts;
        if (v.g == 0 && v.b == 0) {
            ++n.lamps;
            n.lampRed = v.r;
        }
    }
    return n;
}

// Forty lights of six post and six lamp quads each (each quad reaches
// OpenGL's output as two triangles) while 0 < t < 4000; the
// lamps brighten over each 500 ms (red 254 at 3999, black at 3500); none at
// 4000 and after.
TEST_F(GroundBattles, RunwayLightsStandUntil3999AndAreGoneAt4000) {
    struct Case {
        int32_t t;
        int faces;
        float red;
    };
    const Case cases[] = {{1, 480, 0.0f}, {3500, 480, 0.0f}, {3999, 480, 254.0f / 255}, {4000, 0, 0}, {5500, 0, 0}};
    for (const Case& c : cases) {
        const LightCount n = countRunwayLights(c.t);
        EXPECT_EQ(n.posts, c.faces) << "t = " << c.t;
        EXPECT_EQ(n.lamps, c.faces) << "t = " << c.t;
        if (c.faces > 0) {
            EXPECT_NEAR(n.lampRed, c.red, 1e-3f) << "t = " << c.t;
        }
    }
}

// The lamps blend with what the frame last set: the frame's default up to
// 3250, the additive blend the missile smoke leaves from 3251.
TEST_F(GroundBattles, RunwayLampsBlendWithTheDefaultUntil3250ThenAdditively) {
    struct Case {
        int32_t t;
        GLint source, destination;
    };
    const Case cases[] = {{3250, GL_SRC_COLOR, GL_DST_COLOR}, {3251, GL_ONE, GL_ONE}, {3999, GL_ONE, GL_ONE}};
    for (const Case& c : cases) {
        frame(sceneAirfieldStrike, c.t);
        GLint source = 0, destination = 0;
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        EXPECT_EQ(source, c.source) << "t = " << c.t;
        EXPECT_EQ(destination, c.destination) << "t = " << c.t;
    }
}

// Row A stands turned 180 while intact (up to 5000) and turned 0 once it
// starts to blow up (5001): seen straight from above, the last aircraft of
// the row is the same picture turned half round about its centre.
TEST_F(GroundBattles, RowATurnsFrom180To0As5000Becomes5001) {
    std::vector<bool> masks[2];
    const int32_t times[2] = {5000, 5001};
    for (int k = 0; k < 2; ++k) {
        ownCamera(2.7f, 0.25f, -0.85f, 2.7f, -0.3f, -0.85f, 1, 0, 0);
        drawAirfieldParkedAircraft(times[k]);
        masks[k] = litMask(readFrame());
    }
    int lit = 0, same = 0, turned = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool a = masks[0][size_t(y) * kWidth + x];
            lit += a ? 1 : 0;
            same += a && masks[1][size_t(y) * kWidth + x] ? 1 : 0;
            turned += a && masks[1][size_t(kHeight - 1 - y) * kWidth + (kWidth - 1 - x)] ? 1 : 0;
        }
    ASSERT_GT(lit, 5000);
    EXPECT_GT(double(turned) / lit, 0.97);
    EXPECT_LT(double(same) / lit, 0.9);
}

// The formation flies along +x and is set back by 3 units at the cut from
// the first shot to the second (leader at x -1 at 2000, -3.998 at 2001);
// after 4000 no helicopter is drawn. Seen from above the runway, the lit
// pixels' mean column jumps left at the cut.
TEST_F(GroundBattles, TheFormationIsSetBackAt2001AndGoneAfter4000) {
    struct Case {
        int32_t t;
        int lit;
        double meanX;
    };
    std::vector<Case> seen;
    for (const int32_t t : {2000, 2001, 4000, 4001}) {
        ownCamera(-2.5f, 3.0f, 3.0f, -2.5f, 0.3f, 0.0f, 0, 1, 0);
        glDisable(GL_CULL_FACE);
        drawAirfieldHelicopters(t);
        const std::vector<bool> mask = litMask(readFrame());
        Case c{t, 0, 0};
        for (size_t i = 0; i < mask.size(); ++i)
            if (mask[i]) {
                ++c.lit;
                c.meanX += double(i % kWidth);
            }
        if (c.lit > 0) c.meanX /= c.lit;
        seen.push_back(c);
    }
    ASSERT_GT(seen[0].lit, 500);
    ASSERT_GT(seen[1].lit, 500);
    EXPECT_LT(seen[1].meanX, seen[0].meanX - 150) << "no set-back at the cut";
    EXPECT_GT(seen[2].lit, 500) << "the helicopters still fly at 4000";
    EXPECT_EQ(seen[3].lit, 0) << "helicopters drawn after 4000";
}

}  // namespace
