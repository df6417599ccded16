// The radar post, the tunnel march, the tank column and the building strike,
// checked through the frames they leave: pixels and depth of headless frames,
// the particle pools, the generator and the recorded OpenGL state.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "assets/ids.h"
#include "assetFixture.h"
#include "math/random.h"
#include "platform/clock.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "render/particles.h"
#include "scenes/kit/radarBuilding.h"
#include "scenes/scenes.h"
#include "shell/headlessShow.h"
#include "shell/timeline.h"
#include "math/showState.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

class MiddleScenes : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(ensureAssetsLoaded());
        resetParticlePools();
        // The dogfight leaves the clear colour white for the tunnel and the column.
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override { glClearColor(0.0f, 0.0f, 0.0f, 0.0f); }

    // One frame at scene time t with nothing emitted (the previous frame at t).
    static void still(void (*scene)(), int32_t t) {
        resetParticlePools();
        show.clock.sceneTime = t;
        show.clock.lastSceneTime = t;
        scene();
    }
    static std::vector<unsigned char> pixels() {
        std::vector<unsigned char> p(size_t(kWidth) * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }
    // Mean absolute difference per colour channel over the picture above
    // the inset.
    static double difference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        double sum = 0;
        int n = 0;
        for (int y = 160; y < kHeight; y += 2)
            for (int x = 0; x < kWidth; x += 2)
                for (int c = 0; c < 3; ++c, ++n) {
                    const size_t i = (size_t(y) * kWidth + size_t(x)) * 4 + size_t(c);
                    sum += std::abs(int(a[i]) - int(b[i]));
                }
        return sum / n;
    }
    static double brightness(int x0, int y0, int w, int h) {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y0 + h; y += 2)
            for (int x = x0; x < x0 + w; x += 2, ++n) {
                const Rgba p = framePixel(x, y);
                sum += p.r + p.g + p.b;
            }
        return sum / n;
    }
    static int32_t startedAt(int32_t pool, float t) {
        int32_t n = 0;
        for (const Particle& p : show.particles.pools[pool].records)
            if (p.lifetime > 0 && p.startTime == t) ++n;
        return n;
    }
};

// Where no shot covers a millisecond the last shot's view stays: the frame
// continues the one before it (not a frame under the inset's 2D projection),
// while at a real cut the picture changes.
TEST_F(MiddleScenes, UncoveredMillisecondsContinueTheViewAndCutsChangeIt) {
    struct Case {
        const char* scene;
        void (*draw)();
        int32_t before, at;
        bool continues;
    };
    const Case cases[] = {
        {"tunnel", sceneTunnelMarch, 2999, 3000, true},   {"tunnel", sceneTunnelMarch, 3000, 3001, false},
        {"tunnel", sceneTunnelMarch, 4499, 4500, true},   {"tunnel", sceneTunnelMarch, 4500, 4501, false},
        {"tunnel", sceneTunnelMarch, 5999, 6000, true},   {"tunnel", sceneTunnelMarch, 6000, 6001, false},
        {"tunnel", sceneTunnelMarch, 7499, 7500, true},   {"tunnel", sceneTunnelMarch, 7500, 7501, false},
        {"tunnel", sceneTunnelMarch, 8999, 9000, true},   {"tunnel", sceneTunnelMarch, 9000, 9001, false},
        {"tunnel", sceneTunnelMarch, 9999, 10000, true},  {"column", sceneTankColumn, 2499, 2500, true},
        {"column", sceneTankColumn, 2500, 2501, false},   {"column", sceneTankColumn, 4999, 5000, true},
    };
    for (const Case& c : cases) {
        still(c.draw, c.before);
        const std::vector<unsigned char> before = pixels();
        still(c.draw, c.at);
        const double d = difference(before, pixels());
        if (c.continues) {
            EXPECT_LT(d, 4.0) << c.scene << " " << c.before << " -> " << c.at;
        } else {
            EXPECT_GT(d, 10.0) << c.scene << " " << c.before << " -> " << c.at;
        }
    }
}

// The forest stands around the clearing: in the side view the band above the
// horizon is covered by trees (depth written) across the whole width. Trees
// placed by a texture matrix left selected would all stand at the origin.
TEST_F(MiddleScenes, TheColumnsForestSurroundsTheClearing) {
    still(sceneTankColumn, 3000);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    std::vector<float> depth(size_t(kWidth) * kHeight);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    int covered = 0, columns = 0;
    for (int x = 0; x < kWidth; x += 8, ++columns) {
        bool tree = false;
        for (int y = kHeight - 80; y < kHeight && !tree; ++y) tree = depth[size_t(y) * kWidth + size_t(x)] < 1.0f;
        if (tree) ++covered;
    }
    EXPECT_GT(covered, columns * 3 / 4) << "tree-covered columns along the top of the side view";
}

// The echo renders 50 ms in the past, so its first frames run at scene
// times -49 .. -1: the antenna stays on the first pose pair, and the frames
// raise no error.
TEST_F(MiddleScenes, TheEchoOfTheFirstFiftyMillisecondsStaysOnTheFirstPose) {
    for (int32_t t = 1; t <= 49; ++t) {
        EXPECT_EQ(radarPoseSlot(t - 50), 43) << "t = " << t;
        EXPECT_EQ(radarNextPoseSlot(t - 50), 44) << "t = " << t;
    }
    EXPECT_EQ(radarPoseSlot(790), 50);
    EXPECT_EQ(radarNextPoseSlot(790), 43);
    for (int32_t t : {1, 2, 25, 49, 50}) {
        show.clock.echoFrameParity = 1;  // this frame renders the echo
        show.clock.sceneTime = t;
        show.clock.lastSceneTime = t - 1;
        sceneRadarPost();
        show.clock.sceneTime = t;
        sceneBuildingStrike();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "t = " << t;
    }
}

// The tunnel reads its scaled clock: one show millisecond at 45004 is two
// scaled ones, so 5 spark pairs and one spray pair per lamp start at 5; the
// window's last frame runs at 10000. The first frame, behind a clock left
// ahead by the dogfight, emits nothing.
TEST_F(MiddleScenes, TheTunnelEmitsOnItsScaledClock) {
    const uint32_t generator = showRandState();
    rewindShow();
    useVirtualClock(0);
    showStartTick = 0;
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    show.clock.lastSceneTime = 7000;
    renderShowFrameAt(45001);
    EXPECT_EQ(show.clock.sceneTime, 1);
    EXPECT_EQ(startedAt(0, 1.0f) + startedAt(1, 1.0f), 0);
    renderShowFrameAt(45003);
    EXPECT_EQ(show.clock.sceneTime, 3);
    renderShowFrameAt(45004);
    EXPECT_EQ(show.clock.sceneTime, 5);
    EXPECT_EQ(startedAt(0, 5.0f), 10);  // int((5 - 3) x 2.5) pairs
    EXPECT_EQ(startedAt(1, 5.0f), 12);  // (5 - 3) / 2 per lamp, six lamps a side
    // Steps of 500 ms let each frame's particles die before the next frame
    // fills the pools again.
    renderShowFrameAt(52000);
    renderShowFrameAt(52500);
    renderShowFrameAt(52999);
    EXPECT_EQ(show.clock.sceneTime, 9998);
    renderShowFrameAt(53000);
    EXPECT_EQ(show.clock.sceneTime, 10000);
    EXPECT_EQ(startedAt(0, 10000.0f), 10);
    EXPECT_EQ(startedAt(1, 10000.0f), 12);
    rewindShow();
    setShowRandState(generator);
}

// The missile strikes at 2500: up to then the building stands at the
// centre; from 2501 the explosion piles its sprite there.
TEST_F(MiddleScenes, TheBuildingBurstsOnlyAfterTheStrike) {
    struct Case {
        int32_t t;
        bool burst;
    };
    const Case cases[] = {{2400, false}, {2500, false}, {2600, true}, {2700, true}};
    double intact = 0;
    for (const Case& c : cases) {
        show.clock.echoFrameParity = 0;
        still(sceneBuildingStrike, c.t);
        const double b = brightness(340, 240, 120, 120);
        if (!c.burst) {
            intact = b;
        } else {
            EXPECT_GT(b, intact + 150) << "t = " << c.t;
        }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Film scratches: full-height uniform grey columns on every column frame,
// and exactly their 20 draws from the generator per frame.
TEST_F(MiddleScenes, FilmScratchesCrossEveryColumnFrame) {
    for (int32_t t : {1, 1000, 2500, 2501, 4000, 5000}) {
        const uint32_t before = showRandState();
        still(sceneTankColumn, t);
        const uint32_t after = showRandState();
        setShowRandState(before);
        for (int k = 0; k < 20; ++k) showRand();
        EXPECT_EQ(showRandState(), after) << "t = " << t << ": ten scratches, two draws each";
        int lines = 0;
        const std::vector<unsigned char> p = pixels();
        for (int x = 0; x < kWidth; ++x) {
            const size_t i0 = (size_t(kHeight - 1) * kWidth + size_t(x)) * 4;
            const int grey = p[i0];
            bool uniform = p[i0 + 1] == grey && p[i0 + 2] == grey && grey <= 128;
            for (int y = 170; y < kHeight && uniform; y += 7) {
                const size_t i = (size_t(y) * kWidth + size_t(x)) * 4;
                uniform = p[i] == grey && p[i + 1] == grey && p[i + 2] == grey;
            }
            if (uniform) ++lines;
        }
        EXPECT_GE(lines, 5) << "t = " << t;
    }
}

// The strike's fog thickens to 0.3 while the building stands and burns and
// is back to 0.05 at the scene's last millisecond.
TEST_F(MiddleScenes, TheStrikeFogLiftsAtTheLastMillisecond) {
    const struct {
        int32_t t;
        float fog;
    } cases[] = {{2400, 0.3f}, {2551, 0.3f}, {2999, 0.3f}, {3000, 0.05f}};
    for (const auto& c : cases) {
        still(sceneBuildingStrike, c.t);
        GLfloat density = 0;
        glGetFloatv(GL_FOG_DENSITY, &density);
        EXPECT_FLOAT_EQ(density, c.fog) << "t = " << c.t;
    }
}

// The radar post renders its delayed view on every second frame only: the
// ghost in the screen copy is fresh on one frame and reused on the next.
TEST_F(MiddleScenes, TheRadarPostsGhostIsRenewedEverySecondFrame) {
    auto ghost = [] {
        std::vector<unsigned char> p(512 * 512 * 4);
        glBindTexture(GL_TEXTURE_2D, tex::kScreenCopy);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    };
    show.clock.echoFrameParity = 0;
    int32_t t = 1000;
    for (int frame = 0; frame < 4; ++frame, t += 100) {
        const std::vector<unsigned char> before = ghost();
        const bool renews = show.clock.echoFrameParity == 1;  // advanced to 0 this frame
        still(sceneRadarPost, t);
        const bool changed = ghost() != before;
        EXPECT_EQ(changed, renews) << "t = " << t;
    }
}

}  // namespace
