// The dogfight, the missile launcher and the helicopter formation, checked
// through what their frames leave behind: pixels, depth, the silhouette
// texture, the morph buffer, the generator's state and the GL state later
// scenes inherit.
#include <cmath>
#include <vector>

#include "assets/assetStore.h"
#include "assets/ids.h"
#include "sceneFixture.h"
#include "assets/meshStore.h"
#include "math/camera.h"
#include "math/random.h"
#include "platform/showClock.h"
#include "render/meshDraw.h"
#include "render/particles.h"
#include "scenes/scenes.h"
#include "math/showState.h"

namespace {

class HillScenes : public SceneTest {
protected:
    // Pixels of the whole frame that are near white-yellow (fire).
    static int32_t firePixels() {
        std::vector<unsigned char> p(800 * 600 * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        int32_t n = 0;
        for (size_t i = 0; i < p.size(); i += 4)
            if (p[i] > 235 && p[i + 1] > 190 && p[i + 2] < 200) ++n;
        return n;
    }
    static float depthAt(int x, int y) {
        float d = 0;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
        return d;
    }
};

// How far the last morph lies from slot `from` towards slot `to`, on the
// vertex that moves most between them.
double morphFraction(int32_t from, int32_t to) {
    int32_t best = 0, axis = 0;
    float bestDistance = 0;
    for (int32_t v = 0; v < assets.meshes.vertexCount[from]; ++v)
        for (int32_t k = 0; k < 3; ++k) {
            const float d = std::fabs(assets.meshes.positions[to][v][k] - assets.meshes.positions[from][v][k]);
            if (d > bestDistance) bestDistance = d, best = v, axis = k;
        }
    if (bestDistance == 0) return -1;
    return (morphVertices[best][axis] - assets.meshes.positions[from][best][axis]) /
           (assets.meshes.positions[to][best][axis] - assets.meshes.positions[from][best][axis]);
}

TEST_F(HillScenes, TheDogfightExplodesOnlyAfter6500AndUpTo7000) {
    struct Case {
        int32_t t;
        bool fire;
    };
    // 6000 and 6500 are the missiles' last frames before the hit.
    const Case cases[] = {{6000, false}, {6500, false}, {6501, true}, {6750, true}, {7000, true}};
    for (const Case& c : cases) {
        resetParticlePools();
        frame(sceneDogfight, c.t, c.t);  // no trails: only the fire is bright
        const int32_t n = firePixels();
        if (c.fire) {
            EXPECT_GT(n, 800) << "t = " << c.t;
        } else {
            EXPECT_LT(n, 200) << "t = " << c.t;
        }
    }
}

TEST_F(HillScenes, TheDogfightCastsSilhouettesAndLeavesTheClearColourWhite) {
    frame(sceneDogfight, 1500, 1484);
    GLfloat clear[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0] + clear[1] + clear[2] + clear[3], 4.0f) << "tunnel and tank column clear to white";
    // The silhouette texture holds the three aircraft as texels of alpha 1/255.
    std::vector<unsigned char> texels(512 * 512 * 4);
    glBindTexture(GL_TEXTURE_2D, tex::kBlankFrame);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    int32_t dark = 0;
    for (size_t i = 3; i < texels.size(); i += 4) dark += texels[i] < 26;
    EXPECT_GT(dark, 200);
    EXPECT_LT(dark, 512 * 512 / 4);
}

TEST_F(HillScenes, LauncherShotsRestartFromTheirOwnWindowStart) {
    // A reused shot one millisecond into each of its windows sees the same u.
    const struct {
        int32_t first, again;
    } cases[] = {{1, 2001}, {1001, 3001}, {9001, 10501}, {9501, 11001}, {9501, 24001}, {12001, 15501}};
    for (const auto& c : cases) {
        frame(sceneMissileLauncher, c.first, c.first);
        const Camera a = show.view.camera;
        frame(sceneMissileLauncher, c.again, c.again);
        EXPECT_NEAR(a.position.x, show.view.camera.position.x, 1e-5f) << c.again;
        EXPECT_NEAR(a.position.y, show.view.camera.position.y, 1e-5f) << c.again;
        EXPECT_NEAR(a.position.z, show.view.camera.position.z, 1e-5f) << c.again;
        EXPECT_NEAR(a.back.x, show.view.camera.back.x, 1e-5f) << c.again;
    }
    // The last millisecond of a window still runs its shot: 1000 is shotWideningFromFront
    // at its end (moved 2.1 back), 1001 shotWideningFromSide from its own eye.
    frame(sceneMissileLauncher, 1000, 1000);
    const Vector3 endOfA = show.view.camera.position;
    frame(sceneMissileLauncher, 1001, 1001);
    EXPECT_GT(std::fabs(endOfA.x - show.view.camera.position.x) + std::fabs(endOfA.z - show.view.camera.position.z), 0.5f);
}

TEST_F(HillScenes, TheLauncherErectsInFourMorphStages) {
    const struct {
        int32_t t, from, to;
        double fraction;
    } cases[] = {{6001, 39, 38, 1.0 / 3000}, {7500, 39, 38, 0.5}, {9000, 39, 38, 1.0},
                 {9001, 38, 40, 1.0 / 3000}, {10500, 38, 40, 0.5}, {13500, 40, 41, 0.5},
                 {16500, 41, 42, 0.5},       {18000, 41, 42, 1.0}};
    for (const auto& c : cases) {
        frame(sceneMissileLauncher, c.t, c.t);
        const double f = morphFraction(c.from, c.to);
        ASSERT_GE(f, -0.5) << "poses " << c.from << " and " << c.to << " are identical";
        EXPECT_NEAR(f, c.fraction, 1e-3) << "t = " << c.t;
    }
}

TEST_F(HillScenes, AtExactly8500OnlyTheLaunchersShadowShows) {
    // Where the launcher's body stands on screen at 8499 (shotCircleAtWheelHeight's end), the
    // depth at 8500 is the ground's or the sky's behind it.
    frame(sceneMissileLauncher, 8499, 8499);
    const float withLauncher = depthAt(400, 300);
    frame(sceneMissileLauncher, 8500, 8500);
    const float without = depthAt(400, 300);
    EXPECT_GT(without, withLauncher + 1e-4f);
    frame(sceneMissileLauncher, 8501, 8501);
    // The shadow pass drew it all the same.
    frame(sceneMissileLauncher, 8500, 8500);
    std::vector<unsigned char> texels(512 * 512 * 4);
    glBindTexture(GL_TEXTURE_2D, tex::kBlankFrame);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    int32_t dark = 0;
    for (size_t i = 3; i < texels.size(); i += 4) dark += texels[i] < 26;
    EXPECT_GT(dark, 2000);
}

TEST_F(HillScenes, TheWhiteOutRunsStrictlyInside28500To30000) {
    const struct {
        int32_t t;
        float density, red;
    } cases[] = {{28500, 0.15f, 0}, {28501, 0.153f, 1}, {29999, 4.647f, 1}, {30000, 0.15f, 0}};
    for (const auto& c : cases) {
        frame(sceneMissileLauncher, c.t, c.t);
        GLfloat density = 0, colour[4] = {0, 0, 0, 0};
        glGetFloatv(GL_FOG_DENSITY, &density);
        glGetFloatv(GL_FOG_COLOR, colour);
        EXPECT_NEAR(density, c.density, 1e-3f) << "t = " << c.t;
        EXPECT_EQ(colour[0], c.red) << "t = " << c.t;
    }
    frame(sceneMissileLauncher, 29999, 29999);
    const Rgba drowned = framePixel(200, 400);
    EXPECT_GT(drowned.r + drowned.g + drowned.b, 3 * 240);
}

TEST_F(HillScenes, TheFirsOfList2StandInTheirRingAcrossTheHorizon) {
    // Shot I looks along +z over the launcher: the ring of firs 3 to 4 units
    // out lines the horizon from the left edge to the right edge. Dark
    // crowns stand against the sky in the band above the grass on both
    // sides, far from the launcher in the middle (firs drawn under the
    // texture matrix instead would all stand in one clump by the launcher).
    frame(sceneMissileLauncher, 19000, 19000);
    auto darkIn = [](int x0, int x1) {
        int32_t n = 0;
        for (int y = 266; y < 283; ++y)
            for (int x = x0; x < x1; x += 2) {
                const Rgba p = framePixel(x, y);
                n += p.r + p.g + p.b < 250 && p.g > p.r;
            }
        return n;
    };
    EXPECT_GT(darkIn(0, 220), 150) << "no firs on the left";
    EXPECT_GT(darkIn(620, 800), 150) << "no firs on the right";
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(HillScenes, TheLauncherLeavesBlackClearLequalDepthAndTheDepthTestOff) {
    glDepthFunc(GL_LESS);
    frame(sceneMissileLauncher, 5000, 5000);
    GLint func = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_LESS) << "before the wireframe the depth function is the previous scene's";
    frame(sceneMissileLauncher, 7000, 7000);
    frame(sceneMissileLauncher, 12000, 12000);
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_LEQUAL);
    GLfloat clear[4] = {1, 1, 1, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0] + clear[1] + clear[2], 0.0f);
    EXPECT_EQ(clear[3], 1.0f);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << "the inset leaves the depth test off";
    show.clock.lastSceneTime = 4321;  // the launcher stores no clock
    show.clock.sceneTime = 15000;
    sceneMissileLauncher();
    EXPECT_EQ(show.clock.lastSceneTime, 4321);
}

TEST_F(HillScenes, TheFormationCutsBetween2000And2001) {
    // 2000: the first shot backs away along +x with the line at x -6, out to
    // the side; 2001: the second shot looks along the diagonal.
    frame(sceneHelicopterFormation, 2000, 1984);
    EXPECT_LT(show.view.camera.position.x, -6.5f);
    EXPECT_NEAR(show.view.camera.back.z, 0.0f, 1e-4f) << "looking along +x";
    const Vector3 firstBack = show.view.camera.back;
    frame(sceneHelicopterFormation, 2001, 1985);
    EXPECT_NEAR(show.view.camera.back.x, show.view.camera.back.z, 0.02f) << "looking along the diagonal";
    EXPECT_GT(std::fabs(firstBack.z - show.view.camera.back.z), 0.3f);
}

}  // namespace
