// 91.5 to 105 s, on a clock slowed to 8/9 (sceneTime 0 to 12000): the grass
// field with its trees under a drifting lightmap. Ten tanks stand in a line
// on the near side (five from list kTanksFacingBack, five more that rise through three
// key frames one after the other), five desert tanks on the far side. A
// helicopter passes over, the far line is hit and vanishes tank by tank in
// shell bursts, then the near line is hit and one of its tanks is thrown up
// and tilted. Ten shots, the last four shaken; film scratches and the inset
// over every frame.
#include <cmath>
#include <initializer_list>

#include "assets/ids.h"
#include "math/camera.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "render/effects.h"
#include "render/meshDraw.h"
#include "render/particles.h"
#include "scenes/kit/frame.h"
#include "scenes/groundBattles.h"
#include "scenes/kit/rotor.h"
#include "scenes/scenes.h"
#include "scenes/kit/shake.h"
#include "scenes/kit/shotMath.h"
#include "math/showState.h"

namespace {

constexpr float kNearTankY = -0.3f;
constexpr float kNearTankZ = 1.5f;

// x of position i in list kTanksFacingSide's line, where the animated and the lifted
// tanks stand.
float nearTankX(int32_t i) { return -2.25f + 1.5f * float(i); }

void shotPullBackRolling(int32_t, int32_t t) {
    setPerspective(0.0f);
    cameraLookAt(0, 0, -3.5f, 0, 0, 1, 0, 1, 0);
    show.view.camera.move(0, 0, -0.002f * float(t));
    show.view.camera.roll(0.02f * float(t));
}

void shotTrackNearTanks(int32_t w, int32_t t) {
    setPerspective(0.0f);
    cameraLookAt(-3, 0, 0, -3, 0, 1, 0, 1, 0);
    show.view.camera.move(-0.003f * float(t - w), 0, 0);
}

void shotLowTiltingUp(int32_t w, int32_t t) {
    setPerspective(0.0f);
    cameraLookAt(0.2f, -0.3f, 1.3f, 1, -0.3f, 1.3f, 0, 1, 0);
    show.view.camera.pitch(0.1f * float(t - w));
}

// A zoom pulse: the field of view swells by up to 30 degrees and back.
void shotZoomPulse(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(30.0f * std::sin(0.001f * 3.1415927f * u));
    cameraLookAt(0, 0, 0.5f, 0, 0, 1, 0, 1, 0);
    show.view.camera.move(0.0029f * u - 0.3f, 0, 0);
    show.view.camera.move(0, 0, -0.001f * u);
    show.view.camera.yaw(-0.1f * u);
}

void shotTrackFarLine(int32_t w, int32_t t) {
    setPerspective(0.0f);
    cameraLookAt(-2, 0, -0.5f, -2, 0, -1, 0, 1, 0);
    show.view.camera.move(0.002f * float(t - w), 0, 0);
    show.view.camera.yaw(3);
}

void shotRiseAndAdvance(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(0.0f);
    cameraLookAt(-3.5f, 0, 1.5f, 3, 0, 1.5f, 0, 1, 0);
    show.view.camera.move(0, 0.0003f * u, 0);
    show.view.camera.move(0, 0, -0.003f * u);
}

// Runs along the far line as it is hit, jolted in the first 100 ms of each
// 300 ms blast.
void shotFarLineUnderFire(int32_t w, int32_t t) {
    setPerspective(0.0f);
    cameraLookAt(-2, -0.15f, 0, -2, -0.15f, -1, 0, 1, 0);
    show.view.camera.move(0.00266f * float(t - w), 0, 0);
    if (t % 300 < 100) shakeCamera(ShakeAxes::RightThenUp);
    show.view.camera.yaw(3);
}

void shotRightBlast(int32_t w, int32_t t) {
    setPerspective(0.0f);
    cameraLookAt(2.5f, 0.1f, 0.5f, 2.25f, -0.15f, 1.5f, 0, 1, 0);
    if ((t - w) % 400 < 100) shakeCamera(ShakeAxes::RightThenUp);
}

void shotLeftBlast(int32_t w, int32_t t) {
    setPerspective(0.0f);
    cameraLookAt(-2.5f, 0.1f, 0.5f, -2.25f, -0.15f, 1.5f, 0, 1, 0);
    if ((t - w) % 400 < 100) shakeCamera(ShakeAxes::RightThenUp);
}

// The selector hands this shot 10900, not 11300: its jolts run from 11600
// to 11799.
void shotTankLiftedByBlast(int32_t w, int32_t t) {
    setPerspective(0.0f);
    cameraLookAt(-1, 0.1f, 1.5f, 0.75f, -0.15f, 1.6f, 0, 1, 0);
    if ((t - w) % 700 < 200) shakeCamera(ShakeAxes::RightThenUp);
}

// The first window opens at -1 so that t = 0, the scene's first frame, is
// shotPullBackRolling: the view left by the previous scene is a space camera under the
// inset's 2D projection and would show nothing of the field.
const ShotWindow tankBattleShotTable[] = {
    {-1, 2000, 0, shotPullBackRolling},
    {2000, 4000, shotTrackNearTanks},
    {4000, 5000, shotLowTiltingUp},
    {5000, 6000, shotZoomPulse},
    {6000, 8000, shotTrackFarLine},
    {8000, 9000, shotRiseAndAdvance},
    {9000, 10500, shotFarLineUnderFire},
    {10500, 10900, shotRightBlast},
    {10900, 11300, shotLeftBlast},
    {11300, 12000, 10900, shotTankLiftedByBlast},
};

void selectTankBattleShot() { runShot(tankBattleShotTable, show.clock.sceneTime); }

// One or two of the tank-line lists under the scrolling lightmap.
void drawLightmappedLists(GLuint first, GLuint second = 0) {
    scrollLightmap(tex::kLightmap, 0.001f, 0.001f);
    glCallList(first);
    if (second != 0) glCallList(second);
    endLightmap();
}

// Key frame 2 of the near tank at position i.
void drawNearTank(int32_t i) {
    drawMeshWholeLightmapArrays(slot::kTankAimed, {{nearTankX(i), kNearTankY, kNearTankZ}, {0, 270, 0}, 2},
                                tex::kLightmap);
}

// The far tank at position i; its lightmap scroll is whatever unit 1's
// texture matrix holds, the previous frame's ground scroll.
void drawFarTank(int32_t i) {
    drawMeshWholeLightmapArrays(slot::kDesertTank, {{float(i) - 2.0f, -0.3f, -1.7f}, {0, -90, 0}, 2}, tex::kLightmap);
}

// Each near tank in turn (400 ms apiece from 2000) goes from key frame 0 to
// 1 in 200 ms and on to 2 in the next 200 ms, then keeps key frame 2.
void drawAnimatedNearTanks(int32_t t) {
    const int32_t k = (t - 2000) / 400;
    for (int32_t i = 0; i < 5; ++i) {
        if (k == i) {
            const int32_t d = t - (2000 + 400 * i);
            if (d <= 200) bindMorphVertices({slot::kTank, slot::kTankTurned, 200, d});
            else bindMorphVertices({slot::kTankTurned, slot::kTankAimed, 200, d - 200});
        } else {
            bindMeshArrays(k < i ? slot::kTank : slot::kTankAimed);
        }
        drawMeshWholeLightmap(slot::kTank, {{nearTankX(i), kNearTankY, kNearTankZ}, {0, 270, 0}, 2}, tex::kLightmap);
    }
}

// Crosses from x = 2 to -2; from 5001 on it is drawn at half size.
void drawHelicopter(int32_t t) {
    bindRotorFrame(t - 4000);
    const float scale = t <= 5000 ? 1.0f : 0.5f;
    drawMeshWholeLightmap(slot::kHelicopter, {{2.0f - 0.002f * float(t - 4000), 0, 1.3f}, {0, 0, 0}, scale},
                          tex::kLightmap);
}

// The near line under fire: tank 2 is thrown up 0.1 and tilted 30 degrees
// over the last 700 ms, and a shell burst opens at each of the three hits.
void drawNearLineHit(int32_t t) {
    drawLightmappedLists(dlist::kTanksFacingBack);
    for (int32_t i : {0, 1, 3, 4}) drawNearTank(i);
    if (t < 11300) {
        drawNearTank(2);
    } else {
        const float u = float(t - 11300);
        drawMeshWholeLightmapArrays(slot::kTankAimed,
                                    {{0.75f, -0.3f + 0.00014285714f * u, 1.5f}, {0, 270, 0.042857144f * u}, 2},
                                    tex::kLightmap);
    }
    if (t <= 10900) drawShellBurst({2.5f, -0.3f, 1.7f}, {0, -90, 0}, 0.005f * float(t - 10500));
    else if (t <= 11300) drawShellBurst({-2.5f, -0.3f, 1.7f}, {0, -90, 0}, 0.005f * float(t - 10900));
    else drawShellBurst({0.35f, -0.3f, 1.8f}, {0, -90, 0}, 0.0028571428f * float(t - 11300));
}

// Additive sprites of one texture; several at one point add up to a brighter
// flash. With depthOff they show through the tanks and the trees.
void drawSprites(int32_t texture, float size, bool depthOff, const Vector3* points, int32_t count) {
    if (depthOff) glDisable(GL_DEPTH_TEST);
    beginAdditiveSprites(texture, size);
    for (int32_t i = 0; i < count; ++i) drawBillboard(points[i]);
    glDisable(GL_BLEND);
    if (depthOff) glEnable(GL_DEPTH_TEST);
}

// Six sprites at one point.
void drawSixAt(int32_t texture, float size, bool depthOff, const Vector3& p) {
    const Vector3 points[6] = {p, p, p, p, p, p};
    drawSprites(texture, size, depthOff, points, 6);
}

// Sprites stepping 0.02 back along x and z from p, at one height.
void drawStaggered(int32_t texture, float size, const Vector3& p, int32_t count) {
    Vector3 points[6];
    for (int32_t i = 0; i < count; ++i)
        points[i] = {p.x - 0.02f * float(i), p.y, p.z - 0.02f * float(i)};
    drawSprites(texture, size, false, points, count);
}

// Hit flashes and explosions of the time window.
void drawSpritesOfWindow(int32_t t) {
    if (t > 6000 && t <= 8000) {
        const int32_t k = (t - 6000) / 400;
        drawSixAt(tex::kImpactFrames + (t % 400) / 33, 0.05f, true, {float(k) - 2.25f, -0.23f, -1.2f});
    } else if (t > 8000 && t <= 9000) {
        const int32_t m = t % 250;
        const int32_t texture = tex::kImpactFrames + int32_t(1.6f * float(m)) / 33;
        const float x0 = 1.5f * float((t - 8000) / 250) - 3.0f;
        const Vector3 a{x0 + 0.517f, -0.27f, 1.5f}, b{x0 + 1.38f, -0.27f, 0.95f};
        const Vector3 points[12] = {a, a, a, a, a, a, b, b, b, b, b, b};
        drawSprites(texture, 0.1f, true, points, 12);
    } else if (t > 9000 && t <= 10500) {
        const int32_t k = (t - 9000) / 300;
        drawSixAt(tex::kFireballFrames + (t % 300) / 22, 0.5f, false, {float(k) - 2.23f, -0.23f, -1.3f});
    } else if (t > 10500 && t <= 10900) {
        drawStaggered(tex::kFireballFrames + ((t - 10500) % 400) / 28, 0.5f, {2.25f, -0.23f, 1.5f}, 6);
    } else if (t > 10900 && t <= 11300) {
        drawStaggered(tex::kFireballFrames + ((t - 10900) % 400) / 28, 0.5f, {-2.5f, -0.23f, 1.7f}, 6);
    } else if (t > 11300 && t <= 12000) {
        drawStaggered(tex::kFireballFrames + ((t - 11300) % 700) / 48, 0.7f, {0.35f, -0.23f, 1.8f}, 3);
    }
}

}  // namespace

// Tanks (and the helicopter) of the time window. The first window takes
// t = 0 as well, like the first shot.
void drawTankBattleVehicles(int32_t t) {
    if (t >= 0 && t <= 2000) {
        drawLightmappedLists(dlist::kTanksFacingBack, dlist::kTanksFacingSide);
    } else if (t <= 4000) {
        drawLightmappedLists(dlist::kTanksFacingBack);
        drawAnimatedNearTanks(t);
    } else if (t <= 6000) {
        drawLightmappedLists(dlist::kTanksFacingBack);
        for (int32_t i = 0; i < 5; ++i) drawNearTank(i);
        drawHelicopter(t);
    } else if (t <= 8000) {
        for (int32_t i = 0; i < 5; ++i) drawFarTank(i);
    } else if (t <= 9000) {
        drawLightmappedLists(dlist::kTanksFacingBack);
        for (int32_t i = 0; i < 5; ++i) drawNearTank(i);
    } else if (t <= 10500) {
        // The far tanks go one by one, each inside a burst; at 10500 all
        // are gone and a fresh burst opens at x 2.77 where no tank stands.
        const int32_t k = (t - 9000) / 300;
        for (int32_t i = k; i < 5; ++i) drawFarTank(i);
        drawShellBurst({float(k) - 2.23f, -0.3f, -1.7f}, {0, -90, 0}, float((t - 9000) % 300) * 0.0033333334f);
    } else if (t <= 12000) {
        drawNearLineHit(t);
    }
}

void sceneTankBattle() {
    const int32_t t = show.clock.sceneTime;
    beginSceneFrame(SceneFrameVariant::NicePolygons);
    selectTankBattleShot();
    setupSceneFog(0, 0, 0.2f, 0.3f, 0.2f);
    drawSkyDome(false);
    // Clockwise front faces, as list kMeadow leaves them: the first frame culls
    // with the winding of every later one, whatever the scene before left
    // (counter-clockwise would cull the whole field away).
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    drawTankBattleVehicles(t);
    scrollLightmap(tex::kLightmap, 0.001f, 0.001f);
    glCallList(dlist::kMeadow);
    endLightmap();
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    drawSpritesOfWindow(t);
    glPopMatrix();
    drawFilmScratches();
    drawFramedInset(tex::kScreenCopy);
    presentSceneFrame(ClockStore::Plain);
}
