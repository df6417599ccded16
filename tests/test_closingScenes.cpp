// The missile ascent and the last three scenes, checked through what their
// frames leave behind: the exhaust pool, the primitives a frame hands to
// OpenGL, the state it leaves and the pixels of the frame.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "assets/ids.h"
#include "sceneFixture.h"
#include "glFeedback.h"
#include "math/random.h"
#include "platform/clock.h"
#include "render/particles.h"
#include "scenes/scenes.h"
#include "shell/timeline.h"
#include "platform/showClock.h"
#include "math/showState.h"

namespace {

class ClosingScenes : public SceneTest {
protected:
    // Sum of red and green over a w x h block (fog adds only blue).
    static double redGreen(int x0, int y0, int w, int h) {
        std::vector<unsigned char> p(size_t(w) * size_t(h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        double sum = 0;
        for (size_t i = 0; i < p.size(); i += 4) sum += p[i] + p[i + 1];
        return sum;
    }
    static std::vector<unsigned char> wholeFrame() {
        std::vector<unsigned char> p(800 * 600 * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }
    // Billboards after the frame's last point: with no particle alive these
    // are the explosion chain, drawn last. A billboard faces the camera, so
    // its pieces share one depth; explosions sit at different depths.
    static int32_t billboardsAfterLastPoint(const std::vector<FeedbackPrimitive>& prims) {
        std::vector<float> depths;
        for (const FeedbackPrimitive& p : prims) {
            if (p.kind == GL_POINT_TOKEN) {
                depths.clear();
            } else if (p.kind == GL_POLYGON_TOKEN && !p.vertices.empty()) {
                const float z = p.vertices[0].z;
                if (std::none_of(depths.begin(), depths.end(), [z](float d) { return std::fabs(d - z) < 1e-6f; }))
                    depths.push_back(z);
            }
        }
        return int32_t(depths.size());
    }
    static int32_t polygonCount(const std::vector<FeedbackPrimitive>& prims) {
        return int32_t(std::count_if(prims.begin(), prims.end(), [](const FeedbackPrimitive& p) {
            return p.kind == GL_POLYGON_TOKEN;
        }));
    }
};

// The exhaust's target points (start + 2 x drift) of pool 1, emitted at t.
std::vector<Vector3> exhaustTargets(int32_t t) {
    std::vector<Vector3> out;
    for (const Particle& p : show.particles.pools[1].records) {
        if (p.lifetime > 0 && p.startTime == float(t))
            out.push_back({p.start.x + 2 * p.drift.x, p.start.y + 2 * p.drift.y, p.start.z + 2 * p.drift.z});
    }
    return out;
}

TEST_F(ClosingScenes, TheAscentExhaustFillsTheRiseSinceThePreviousFrameAndNeverStartsFromTheOrigin) {
    // A first frame (the show's previous frame was another scene's): the
    // stretch collapses onto the point 0.66 below the missile, nothing
    // reaches back to the origin.
    show.clock.previousShowTime = 12345;
    show.clock.showTime = 89000;
    frame(sceneMissileAscent, 1000, 980);
    std::vector<Vector3> first = exhaustTargets(1000);
    ASSERT_EQ(first.size(), 20u);
    for (const Vector3& p : first) {
        EXPECT_NEAR(p.y, 0.001f * 1000 - 2 - 0.66f, 1e-4f);
        EXPECT_NEAR(p.x, 0.0f, 1e-5f);
        EXPECT_NEAR(p.z, -1.0f, 1e-5f);
    }
    // The next frame continues it: 16 particles spanning the 16 ms rise.
    show.clock.previousShowTime = 89000;
    show.clock.showTime = 89016;
    frame(sceneMissileAscent, 1016, 1000);
    std::vector<Vector3> next = exhaustTargets(1016);
    ASSERT_EQ(next.size(), 16u);
    float low = 1e9f, high = -1e9f;
    for (const Vector3& p : next) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    EXPECT_NEAR(low, -1.0f - 0.66f, 1e-4f);            // below the previous position
    EXPECT_NEAR(high, -0.984f - 0.66f - 0.001f, 1e-4f);  // one step below the current one
    // A clock left ahead emits nothing and divides by nothing.
    show.clock.previousShowTime = 89016;
    show.clock.showTime = 89032;
    resetParticlePools();
    frame(sceneMissileAscent, 1032, 1040);
    EXPECT_TRUE(exhaustTargets(1032).empty());
}

// Unit 0 is on REPLACE when the exploding Earth starts (every lightmapped
// draw leaves it so); the fade must still show, and REPLACE must be back
// after each frame.
TEST_F(ClosingScenes, TheEarthFadesInFromBlackDuringTheFirstSecond) {
    struct Case {
        int32_t t;
        double low, high;  // red + green of the Earth as a share of full colour
    };
    // The cloud layer's blend squares source and destination, both scaled
    // by the fade's grey c, so the picture goes with c squared.
    const Case cases[] = {{1, 0.0, 0.01}, {500, 0.1, 0.35}, {999, 0.95, 1.05}};
    auto earthAt = [&](int32_t t) {
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        resetParticlePools();
        frame(sceneExplodingEarth, t, t);
        GLint mode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        EXPECT_EQ(mode, GL_REPLACE) << "t = " << t;
        // A block of the globe left of the centre, clear of the explosions.
        return redGreen(240, 250, 80, 100);
    };
    frame(sceneExplodingEarth, 999, 999);  // leaves the colour as the show's frames do
    // Full colour from 1000 ms on (the shake starts at 1001).
    const double full = earthAt(1000);
    ASSERT_GT(full, 80.0 * 100 * 40) << "the globe is lit at full colour";
    const double shaken = earthAt(1001) / full;
    EXPECT_GT(shaken, 0.8);
    EXPECT_LT(shaken, 1.25);
    for (const Case& c : cases) {
        const double share = earthAt(c.t) / full;
        EXPECT_GE(share, c.low) << "t = " << c.t;
        EXPECT_LE(share, c.high) << "t = " << c.t;
    }
}

TEST_F(ClosingScenes, ExplosionsJoinTheChainEvery100MsAndLive400Ms) {
    struct Case {
        int32_t t;
        int32_t drawn;  // explosions alive at t
    };
    // 0 alone at 1001; 0..3 at 1399; 0 gone at 1400; 32..34 at 4500, 35
    // joins at 4501; none yet at 1000.
    const Case cases[] = {{1000, 0}, {1001, 1}, {1101, 2}, {1399, 4}, {1400, 3}, {4500, 3}, {4501, 4}};
    for (const Case& c : cases) {
        resetParticlePools();
        const auto prims = captureFeedback([&] { frame(sceneExplodingEarth, c.t, c.t); });
        EXPECT_EQ(billboardsAfterLastPoint(prims), c.drawn) << "t = " << c.t;
        GLint texture = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        if (c.t == 1001) {
            EXPECT_EQ(texture, tex::kFireballFrames) << "explosion 0 starts on its first frame";
        }
    }
}

TEST_F(ClosingScenes, BlackFogThickensInTheLastSecondButNotAtItsEnds) {
    struct Case {
        int32_t t;
        float blue;     // fog colour's blue left by the frame
        float density;  // fog density left by the frame
    };
    const Case cases[] = {{4000, 0.4f, 0.2f}, {4500, 0.0f, 1.5f}, {4999, 0.0f, 2.997f}, {5000, 0.4f, 0.2f}};
    for (const Case& c : cases) {
        resetParticlePools();
        frame(sceneExplodingEarth, c.t, c.t);
        GLfloat colour[4] = {};
        GLfloat density = 0;
        glGetFloatv(GL_FOG_COLOR, colour);
        glGetFloatv(GL_FOG_DENSITY, &density);
        EXPECT_NEAR(colour[2], c.blue, 1e-3f) << "t = " << c.t;
        EXPECT_NEAR(density, c.density, 1e-3f) << "t = " << c.t;
    }
    // Under density 3 nothing but the additive explosions is left.
    resetParticlePools();
    frame(sceneExplodingEarth, 4999, 4999);
    EXPECT_LT(redGreen(0, 0, 800, 600), 800.0 * 600 * 2 * 8);
}

TEST_F(ClosingScenes, TheFigureCutsBetweenItsThreeSettings) {
    struct Case {
        int32_t t;
        bool starSphere;  // the space setting's background fills the corners
        bool lit;         // the lit setting turns lighting on, depth LEQUAL
    };
    const Case cases[] = {{5000, true, false}, {5001, false, false}, {10000, false, false}, {10001, false, true}};
    for (const Case& c : cases) {
        glDisable(GL_LIGHTING);
        glDepthFunc(GL_LESS);
        frame(sceneFigureAndFlower, c.t, c.t - 20);
        const std::vector<unsigned char> p = wholeFrame();
        size_t lit = 0;
        for (size_t i = 0; i < p.size(); i += 4) lit += p[i] + p[i + 1] + p[i + 2] > 30;
        const double share = double(lit) / (800.0 * 600.0);
        EXPECT_EQ(c.starSphere, share > 0.9) << "t = " << c.t << ", share lit " << share;
        if (!c.starSphere) {
            EXPECT_LT(share, 0.5) << "t = " << c.t;
        }
        GLint depthFunc = 0;
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        EXPECT_EQ(c.lit, glIsEnabled(GL_LIGHTING) == GL_TRUE) << "t = " << c.t;
        EXPECT_EQ(c.lit, depthFunc == GL_LEQUAL) << "t = " << c.t;
        GLint front = 0;
        glGetIntegerv(GL_FRONT_FACE, &front);
        EXPECT_EQ(front, GL_CW);
    }
    glDisable(GL_LIGHTING);
    glDepthFunc(GL_LESS);
}

// In space the figure's trails are emitted as in the opening (the clockwise
// front faces then cull their billboards); the other settings emit none.
TEST_F(ClosingScenes, TheFigureEmitsOrbitTrailsOnlyInSpace) {
    for (int32_t t : {2500, 7500, 12500}) {
        resetParticlePools();
        frame(sceneFigureAndFlower, t, t - 120);  // ten steps of 12 ms
        int32_t n = 0;
        for (const Particle& p : show.particles.pools[0].records) n += p.lifetime > 0 && p.startTime == float(t);
        EXPECT_EQ(n, t <= 5000 ? 40 : 0) << "t = " << t;
    }
    glDisable(GL_LIGHTING);
    glDepthFunc(GL_LESS);
}

// The figure has thousands of triangles and the flower some dozens seen
// from the camera; a frame without one of them hands OpenGL that many
// fewer polygons than its neighbour a millisecond away.
TEST_F(ClosingScenes, FigureAndFlowerAreAbsentAtTheirExactBoundaries) {
    auto polygonsAt = [&](int32_t t) {
        const auto prims = captureFeedback([&] { frame(sceneFigureAndFlower, t, t - 1); });
        return polygonCount(prims);
    };
    struct Case {
        int32_t before, at;  // at has the model(s) missing that before has
        int32_t atLeast;     // polygons missing at least
        int32_t atMost;      // and at most
    };
    const Case cases[] = {
        {12999, 13000, 1000, 100000},  // neither figure nor flower
        {14199, 14200, 20, 400},       // no flower, the figure stays
        {14399, 14400, 1000, 100000},  // no figure, the flower stays
    };
    for (const Case& c : cases) {
        const int32_t missing = polygonsAt(c.before) - polygonsAt(c.at);
        EXPECT_GE(missing, c.atLeast) << "t = " << c.at;
        EXPECT_LE(missing, c.atMost) << "t = " << c.at;
        const int32_t back = polygonsAt(c.at + 1) - polygonsAt(c.at);
        EXPECT_GE(back, c.atLeast) << "back at t = " << c.at + 1;
    }
    glDisable(GL_LIGHTING);
    glDepthFunc(GL_LESS);
}

// The end title runs through the timeline, as in the show: unit 0 arrives
// on REPLACE and the window's entry pops the texture state saved at
// start-up, MODULATE, under which the title's grey level tints the picture.
class EndTitle : public ClosingScenes {
protected:
    void SetUp() override {
        ClosingScenes::SetUp();
        useVirtualClock(0);
        showStartTick = 0;
        glClearColor(0, 0, 0, 0);  // black from the launcher scene on
        // Use up a push an earlier test left, then save MODULATE as start-up did.
        enter(192001);
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glPushAttrib(GL_TEXTURE_BIT);
        noteTextureAttribPushed();
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        enter(192001);
    }
    static void enter(uint32_t t) {
        resetTimeline();
        show.clock.previousShowTime = 192000;
        at(t);
    }
    static void at(uint32_t t) {
        setVirtualTicks(t);
        runShowFrame();
    }
    // Red + green + blue of the title strip (rows 301..336) or the band
    // column i (4 pixels from x 272 + 4i, rows 263..298).
    static double title() { return sumRgb(272, 301, 256, 36); }
    static double column(int i) { return sumRgb(272 + 4 * i, 263, 4, 36); }
    static double sumRgb(int x0, int y0, int w, int h) {
        std::vector<unsigned char> p(size_t(w) * size_t(h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        double sum = 0;
        for (size_t i = 0; i < p.size(); i += 4) sum += p[i] + p[i + 1] + p[i + 2];
        return sum;
    }
};

TEST_F(EndTitle, TheTitleFadesInAndOutOverHalfASecond) {
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_MODULATE) << "restored by the window's entry";
    at(192500);
    const double full = title();
    ASSERT_GT(full, 256.0 * 36 * 30) << "the title strip shows";
    struct Case {
        uint32_t showTime;
        double level;  // grey level / 255
    };
    const Case cases[] = {{192250, 127}, {192499, 254}, {192500, 255}, {198501, 254}, {198750, 127}};
    for (const Case& c : cases) {
        at(c.showTime);
        EXPECT_NEAR(title() / full, c.level / 255.0, 0.02) << "show time " << c.showTime;
    }
}

TEST_F(EndTitle, BothEndsAreAllBlack) {
    for (uint32_t t : {192001u, 199000u}) {
        at(t);
        const std::vector<unsigned char> p = wholeFrame();
        size_t lit = 0;
        for (size_t i = 0; i < p.size(); i += 4) lit += (p[i] | p[i + 1] | p[i + 2]) != 0;
        EXPECT_EQ(lit, 0u) << "show time " << t;
    }
}

TEST_F(EndTitle, TheGlintSweepsOutAndBackOverTheDarkBand) {
    // Before 536 ms the band is dark (the glint is ten columns left of it).
    at(192535);
    for (int i = 0; i < 63; ++i) EXPECT_EQ(column(i), 0.0) << "column " << i;
    // Each column at full brightness, with the glint on it (g = i at
    // 500 + 36 (i + 10) ms); then all of them with the glint at g = 30:
    // 255 out to two columns away, then 219, 183, ... 39, then dark.
    std::vector<double> full(63, 0.0);
    for (int i = 18; i <= 42; ++i) {
        at(192000u + uint32_t(500 + 36 * (i + 10)));
        full[size_t(i)] = column(i);
    }
    at(193940);
    int checked = 0;
    for (int i = 18; i <= 42; ++i) {
        const int d = std::abs(i - 30);
        const double expected = d <= 3 ? 255.0 : (d <= 9 ? 363.0 - 36.0 * d : 0.0);
        if (expected == 0.0) {
            EXPECT_EQ(column(i), 0.0) << "column " << i;
        } else if (full[size_t(i)] > 300) {  // enough of the picture to weigh
            EXPECT_NEAR(column(i) / full[size_t(i)], expected / 255.0, 0.04) << "column " << i;
            ++checked;
        }
    }
    EXPECT_GE(checked, 6);
    const double onGlint = full[30] > 300 ? full[30] : full[29];
    // Past the band's right end (g 72 to 74 and back) the band is dark.
    at(195500);
    for (int i = 0; i < 63; ++i) EXPECT_EQ(column(i), 0.0) << "column " << i;
    // Going out and coming back through g = 40 draws identical frames,
    // and so do two frames within one 36 ms step.
    at(194300);
    const std::vector<unsigned char> out = wholeFrame();
    at(196748);
    EXPECT_TRUE(out == wholeFrame()) << "g = 40 on the way back";
    at(194335);
    EXPECT_TRUE(out == wholeFrame()) << "same step";
    EXPECT_GT(onGlint, 0.0);
}

}  // namespace
