// 58 to 88 s: a mobile launcher stands on grass in a ring of firs and
// raises its missile from flat to upright in four morph stages of 3 s,
// watched by 25 quick shots; a glowing wireframe ghost lies over it at 6.5
// to 8.5 s, the five poses are replayed in quick cuts at 18 to 20 s, and in
// the last 1.5 s a white fog swallows the picture. Its shadow comes from a
// silhouette rendered from a fixed light camera into a 512 x 512 viewport.
// From this scene on the frame clears to black.
#include <algorithm>
#include <cmath>

#include "assets/ids.h"
#include "math/camera.h"
#include "math/random.h"
#include "platform/frameScale.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "render/screenCopyUse.h"
#include "render/effects.h"
#include "render/meshDraw.h"
#include "scenes/kit/frame.h"
#include "scenes/scenes.h"
#include "scenes/kit/shake.h"
#include "scenes/kit/shotMath.h"
#include "math/showState.h"

namespace {

constexpr float kLauncherX = 0.3f, kLauncherY = -0.4f, kLauncherZ = 0.35f;
constexpr int32_t kStageMs = 3000;
constexpr int32_t kSilhouetteSize = 512;
constexpr float kDegreesPerMs = 0.0031578948f;  // 0.18 degrees a millisecond, by 1/57

// The launcher at scene time t: one slot, or a morph between two.
struct LauncherPose {
    int32_t from, to;  // equal for a still pose
    int32_t elapsed;   // ms into the 3 s morph
};

// The erecting order of the five poses: flat (39) to upright (42).
LauncherPose launcherPose(int32_t t) {
    if (t <= 6000) return {slot::kLauncherFlat, slot::kLauncherFlat, 0};
    if (t <= 9000) return {slot::kLauncherFlat, slot::kLauncherRaised1, t - 6000};
    if (t <= 12000) return {slot::kLauncherRaised1, slot::kLauncherRaised2, t - 9000};
    if (t <= 15000) return {slot::kLauncherRaised2, slot::kLauncherRaised3, t - 12000};
    if (t <= 18000) return {slot::kLauncherRaised3, slot::kLauncherUpright, t - 15000};
    if (t <= 20000) {  // the replay: each pose for 400 ms
        const int32_t replay[5] = {slot::kLauncherFlat, slot::kLauncherRaised1, slot::kLauncherRaised2,
                                   slot::kLauncherRaised3, slot::kLauncherUpright};
        const int32_t k = std::min((t - 18000 - 1) / 400, 4);
        return {replay[k], replay[k], 0};
    }
    return {slot::kLauncherUpright, slot::kLauncherUpright, 0};
}

// The pose untextured (the silhouette pass draws it black).
void drawLauncherPlain(const LauncherPose& p) {
    if (p.from == p.to) {
        drawMesh(p.from, mats::kLauncher, {{kLauncherX, kLauncherY, kLauncherZ}, {0, 0, 0}, 1});
    } else {
        drawMorph({p.from, p.to, kStageMs, p.elapsed}, mats::kLauncher,
                  {{kLauncherX, kLauncherY, kLauncherZ}, {0, 0, 0}, 1});
    }
}

void drawLauncherLightmapped(const LauncherPose& p) {
    if (p.from == p.to) {
        drawMeshLightmapped(p.from, mats::kLauncher, {{kLauncherX, kLauncherY, kLauncherZ}, {0, 0, 0}, 1},
                            tex::kLightmap);
    } else {
        drawMorphLightmapped({p.from, p.to, kStageMs, p.elapsed}, mats::kLauncher,
                             {{kLauncherX, kLauncherY, kLauncherZ}, {0, 0, 0}, 1}, tex::kLightmap);
    }
}

void shotWideningFromFront(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(0.07f * u);
    cameraLookAt({0.3f, 0.5f, -1}, {0.3f, 0.5f, 0});
    show.view.camera.move(0, 0, -0.0021f * u);
    show.view.camera.pitch(-0.14f * u);
}

void shotWideningFromSide(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(0.05f * u);
    cameraLookAt({-0.9f, 0.2f, 0.6f}, {0, 0.2f, 0.6f});
    show.view.camera.move(0, 0, -0.0019f * u);
    show.view.camera.pitch(-0.15f * u);
}

void shotLowPanAlongSide(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(0.0f);
    cameraLookAt({-0.9f, -0.1f, 0.3f}, {0, -0.1f, 0.3f});
    show.view.camera.move(0.002f * u, 0, 0);
    show.view.camera.pitch(0.02f * u);
    show.view.camera.yaw(-0.04f * u);
}

// Down onto the launcher, then along a quarter circle of radius 1.2.
void shotQuarterArcFromAbove(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(0.0f);
    cameraLookAt({0.3f, 1.5f, -0.2f}, {0.3f, -0.2f, 0}, {0, 0, 1});
    const float v = 0.0012f * u, e = 1.2f - v;
    show.view.camera.move(0, 0, -v);
    show.view.camera.move(0, -std::sqrt(std::max(0.0f, 1.44f - e * e)), 0);
    show.view.camera.pitch(0.08f * u);
}

void shotSwingRoundRolling(int32_t w, int32_t t) {
    const float a = kDegreesPerMs * float(t - w);
    setPerspective(0.0f);
    cameraLookAt({-0.9f, -0.2f, 0.9f}, {0, -0.2f, 0.9f});
    show.view.camera.move(0, 0, 1.5f * std::cos(a) - 1);
    show.view.camera.move(-1.8f * std::sin(a), 0, 0);
    show.view.camera.yaw(57 * a);
    show.view.camera.move(0, 0.2f * (std::sin(a) + 1), 0);
    show.view.camera.roll(57 * a);
}

// The arc of shotSwingRoundRolling run backwards from angle a, nose tipping down.
void swingBack(float a) {
    setPerspective(0.0f);
    cameraLookAt({-0.9f, 0.2f, 0.9f}, {0, 0.2f, 0.9f});
    show.view.camera.move(0, 0, 1.5f * std::cos(a) - 1);
    show.view.camera.move(-1.8f * std::sin(a), 0, 0);
    show.view.camera.yaw(57 * a);
    show.view.camera.pitch(-10 * a);
}

void shotSwingBackLong(int32_t w, int32_t t) { swingBack(kDegreesPerMs * float(1000 - (t - w))); }

void shotSwingBackShort(int32_t w, int32_t t) { swingBack(kDegreesPerMs * float(500 - (t - w))); }

void shotCircleAtWheelHeight(int32_t w, int32_t t) {
    const float v = 0.18f * float(t - w), a = deg57(v), d = std::sin(a);
    setPerspective(0.0f);
    cameraLookAt({0.3f, -0.2f, 0.6f}, {0, -0.2f, 0.6f});
    show.view.camera.move(0, 0, 1.5f * std::cos(a));
    show.view.camera.move(-1.5f * d, 0, 0);
    show.view.camera.move(0, 0.1f * d, 0);
    show.view.camera.yaw(v);
    show.view.camera.roll(10 * d);
}

// 18 to 20 s: the absolute time widens the view past 720 degrees of extra
// field, which the projection takes modulo a full turn (45 to 125 degrees).
void shotWideningReplay(int32_t, int32_t t) {
    setPerspective(0.04f * float(t));
    cameraLookAt({0.3f, 0.1f, -0.7f}, {0.3f, 0.1f, 0});
}

void shotRiseBehindMissile(int32_t w, int32_t t) {
    const float u = float(t - w), v = 0.0026f * u;
    setPerspective(0.0f);
    cameraLookAt({0.3f, 0, -1.7f}, {0.3f, 0, 0});
    show.view.camera.move(0, 0, -v);
    show.view.camera.move(0, 0.5f * v, 0);
    show.view.camera.pitch(-0.12f * u);
}

void shotLookDownRolling(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(0.0f);
    cameraLookAt({0.3f, 0, -1.7f}, {0.3f, 0, 0});
    show.view.camera.move(0, 0, -2.73f);
    show.view.camera.move(0, 1.365f - 0.0013f * u, 0);
    show.view.camera.pitch(-120 - 0.04f * u);
    show.view.camera.roll(0.2f * u);
}

void shotCircleTheMissile(int32_t w, int32_t t) {
    const float u = float(t - w);
    const float a = deg57(float(0.6f * u)), d = 0.0003f * u;
    setPerspective(0.0f);
    cameraLookAt({0.3f * std::cos(a) + 0.3f, d, 0.3f * std::sin(a) + 0.65f}, {0.3f, d, 0.65f});
    show.view.camera.roll(0.03f * u);
}

// Swings round from the side, fast at first, then slowing.
void shotSwingInFromSide(int32_t w, int32_t t) {
    const float u = float(t - w);
    const float angle = float(4.64 * std::sqrt(double(std::min(u, 1000.0f))) +
                              1.32 * std::sqrt(double(std::max(u - 1000.0f, 0.0f))));
    const float a = deg57(angle);
    setPerspective(0.0f);
    cameraLookAt({1.5f * std::cos(a) - 0.5f, 1.5f * std::sin(a) + 0.2f, 0.2f}, {-0.9f, 0.2f, 0.3f});
}

void shotStraightDown(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(0.0f);
    cameraLookAt({0.3f, 2.1f, 0.6f}, {0.3f, 0.1f, 0.6f}, {1, 0, 0});
    show.view.camera.move(0, 0, -0.003f * u);
    show.view.camera.roll(0.1f * u);
}

void shotSideDriftRolling(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(15 * std::sin(deg57(u)));
    cameraLookAt({-0.9f, 0.2f, 0.6f}, {0, 0.2f, 0.6f});
    show.view.camera.move(0, 0, 0.002f * u);
    show.view.camera.move(0, 0.0001f * u, 0);
    show.view.camera.roll(-0.15f * u);
}

void shotRearDriftRolling(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(5 * std::sin(deg57(u)));
    cameraLookAt({-0.3f, 0.2f, 1.6f}, {0, 0.2f, 0.6f});
    show.view.camera.move(0, 0.0001f * u, 0);
    show.view.camera.roll(-0.15f * u);
}

void shotOrbitRolling(int32_t w, int32_t t) {
    const float u = float(t - w);
    const float v = 40 * std::sin(0.001f * u) + 8.048f * std::sqrt(u) - 180, a = deg57(v);
    setPerspective(0.0f);
    cameraLookAt({0.3f, 0.1f, 0.6f}, {0, 0.1f, 0.6f});
    show.view.camera.move(0, 0, std::cos(a));
    show.view.camera.move(-std::sin(a), 0, 0);
    show.view.camera.yaw(v);
    show.view.camera.roll(0.2f * v);
}

// Straight down onto the raised missile, tipping over to the side.
void shotTippingOverTop(int32_t w, int32_t t) {
    const float u = float(t - w);
    const float v = float(90 * std::sin(0.035211268 * std::sqrt(double(u)))), a = deg57(v);
    setPerspective(0.0f);
    cameraLookAt({0.3f, 0.5f, 0.3f}, {0.3f, 0, 0.3f}, {0, 0, -1});
    show.view.camera.move(0, 0, 0.2f * std::sin(a));
    show.view.camera.move(0, 0.5f * std::cos(a), 0);
    show.view.camera.pitch(45 - 1.5f * v);
}

// The white-out: the view breathes and the camera shakes by up to 0.2.
void shotWhiteOut(int32_t w, int32_t t) {
    const float x = 20 * std::sin(0.004f * float(t - w));
    setPerspective(x);
    cameraLookAt({-0.9f, -0.2f, 0.6f}, {0, -0.2f, 0.6f});
    const float r1 = shakeOffset(0.2f);
    const float r2 = shakeOffset(0.2f);
    const float r3 = shakeOffset(0.2f);
    show.view.camera.move(0, 0, r3);
    show.view.camera.move(0, r2, 0);
    show.view.camera.move(r1, 0, 0);
    show.view.camera.roll(x);
}

const ShotWindow launcherShots[] = {
    {0, 1000, shotWideningFromFront},
    {1000, 2000, shotWideningFromSide},
    {2000, 3000, shotWideningFromFront},
    {3000, 4000, shotWideningFromSide},
    {4000, 6500, shotSwingInFromSide},
    {6500, 8500, shotCircleAtWheelHeight},
    {8500, 9000, shotStraightDown},
    {9000, 9500, shotLowPanAlongSide},
    {9500, 10500, shotQuarterArcFromAbove},
    {10500, 11000, shotLowPanAlongSide},
    {11000, 12000, shotQuarterArcFromAbove},
    {12000, 13000, shotSwingRoundRolling},
    {13000, 14500, shotSideDriftRolling},
    {14500, 15500, shotSwingBackLong},
    {15500, 16500, shotSwingRoundRolling},
    {16500, 17000, shotSwingBackShort},
    {17000, 18000, shotRearDriftRolling},
    {18000, 20000, shotWideningReplay},
    {20000, 22000, shotOrbitRolling},
    {22000, 24000, shotTippingOverTop},
    {24000, 25000, shotQuarterArcFromAbove},
    {25000, 26000, shotRiseBehindMissile},
    {26000, 27000, shotLookDownRolling},
    {27000, 28500, shotCircleTheMissile},
    {28500, 30000, shotWhiteOut},
};

// 6.5 to 8.5 s: the morph drawn solid under a brightening blend, then again
// as a wireframe on top of itself (LEQUAL lets the lines win the depth tie;
// the function stays LEQUAL afterwards).
void drawWireframeGhost(int32_t t) {
    glBlendFunc(GL_DST_COLOR, GL_ONE);
    glEnable(GL_BLEND);
    const LauncherPose p{slot::kLauncherFlat, slot::kLauncherRaised1, t - 6000};
    drawLauncherLightmapped(p);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glLineWidth(scaledLineWidth(0.01f));
    glDepthFunc(GL_LEQUAL);
    drawLauncherLightmapped(p);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_BLEND);
}

// The ring of firs with the second lightmap added and drifting over them.
void drawTrees() {
    scrollLightmap(tex::kLightmapGlints, 0.0005f, 0.0005f, LightmapBlend::Add);
    glCallList(dlist::kRingForest);
    endLightmap();
    glDisable(GL_CULL_FACE);
}

// The main pass: sky, grass, the shadow, the launcher, the trees.
void drawLauncherSite() {
    const int32_t t = show.clock.sceneTime;
    drawSkyDome(true, -0.2f);
    scrollLightmap(tex::kLightmap, 0.0001f, 0.0001f);
    glCallList(dlist::kGrassPatch);
    endLightmap();
    glDisable(GL_DEPTH_TEST);
    noteScreenCopyRead(tex::kBlankFrame);  // the list lays the silhouette copy down
    glCallList(dlist::kGroundShadow);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    scrollLightmap(tex::kLightmap, 0.0003f, 0.0003f);
    if (t > 6500 && t < 8500) {
        drawWireframeGhost(t);
    } else if (t != 8500) {  // the cut to shotStraightDown shows the shadow alone for that millisecond
        drawLauncherLightmapped(launcherPose(t));
    }
    endLightmap();
    glDisable(GL_LIGHTING);
    drawTrees();
}

// The silhouette from the fixed light camera, in a 512 x 512 viewport; the
// clear colour turns black for good afterwards.
void renderLauncherShadow(int32_t t) {
    resizeView(scaledPixels(kSilhouetteSize), scaledPixels(kSilhouetteSize));
    renderSilhouetteTexture({-2, 2.5f, 0.35f}, {kLauncherX, kLauncherY, kLauncherZ}, {0, 1, 0}, 0, 0, false,
                            [t] { drawLauncherPlain(launcherPose(t)); });
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    resizeView(windowWidth, windowHeight);
    glClear(GL_DEPTH_BUFFER_BIT);
}

// Blue haze; in the last 1.5 s thickening white fog.
void setLauncherFog(int32_t t) {
    if (t > 28500 && t < 30000) {
        setupSceneFog(1, 1, 1, 0.3f, 0.15f + 0.003f * float(t - 28500));
    } else {
        setupSceneFog(0, 0, 0.2f, 0.3f, 0.15f);
    }
}

}  // namespace

void sceneMissileLauncher() {
    const int32_t t = show.clock.sceneTime;
    beginSceneFrame(SceneFrameVariant::WhiteDontCare);
    renderLauncherShadow(t);
    setupSceneLight(0.3f, 0.5f, 0.6f, 1.0f, 0.08f, 0.01f);  // in the light camera's eye space
    setLauncherFog(t);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    runShot(launcherShots, t);
    drawLauncherSite();
    glPopMatrix();
    drawFramedInset(tex::kScreenCopy, true, InsetDepth::OffLeftOff);
    presentSceneFrame(ClockStore::None);
}
