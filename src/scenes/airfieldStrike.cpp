// 135 to 141 s: an airfield in blue haze, a runway lined with two rows of
// blinking red lights and two aprons with four parked aircraft each. Three
// helicopters in a V come in low along the runway and at 3250 ms each fires
// two missiles; from 4000 ms the aircraft of row B blow up one every 250 ms,
// from 5000 ms those of row A, while the camera tracks along the rows and
// jolts with each blast. Film scratches and the inset over every frame.
#include <cmath>

#include "assets/ids.h"
#include "math/camera.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "render/compositeModels.h"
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

constexpr int32_t kBlastMs = 250;
constexpr float kRowAZ = -0.85f;
constexpr float kRowBZ = 0.85f;

float parkedX(int32_t i) { return 0.6f + 0.7f * float(i); }

// Forward 6 units along the view from x = 4, up 0.2, tilting 20 degrees.
void shotRunwayRiseAndBack(int32_t, int32_t t) {
    const float ft = float(t);
    setPerspective(0.0f);
    cameraLookAt(4, 0, 0, 0, 0, -0.2f, 0, 1, 0);
    show.view.camera.move(0, 0, -0.003f * ft);
    show.view.camera.move(0, 0.0001f * ft, 0);
    show.view.camera.pitch(0.01f * ft);
}

// Behind the formation.
void shotLowApproach(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(0.0f);
    cameraLookAt(0.002f * u - 4.7f, 0.2f + 0.0002f * u, 0, 0, 0.3f, 0, 0, 1, 0);
}

// Circles the point on the runway's axis that moves with the leader, from
// behind it to its side, the radius along z shrinking from 2 to 1.025.
void shotSwingRoundLeader(int32_t w, int32_t t) {
    const float u = float(t - 2000), v = float(t - w);
    const float b = v * 0.0021052631f;  // v / 475 radians
    const float cx = 0.002f * u - 4.0f;
    setPerspective(0.0f);
    cameraLookAt(cx - 0.7f * std::cos(b), 0.3f, (2.0f - 0.0013f * v) * std::sin(b), cx, 0.3f, 0, 0, 1, 0);
}

// The formation from the side as the missiles leave.
void shotMissilesLaunch(int32_t w, int32_t t) {
    const float u = float(t - 2000), s = float(t - w);
    setPerspective(0.0f);
    cameraLookAt(0.003f * s - 1.5f, 0.3f - 0.0002f * s, 1, 0.002f * u - 4.0f, 0.3f, 0, 0, 1, 0);
}

// Along row B from across the apron; a jolt in the first 100 ms of each blast.
void shotAlongNearRow(int32_t w, int32_t t) {
    const int32_t s = t - w;
    const float e = 0.3f + 0.0023f * float(s);
    setPerspective(0.0f);
    cameraLookAt(e, -0.1f, -0.6f, e, -0.1f, 0.85f, 0, 1, 0);
    show.view.camera.yaw(1);
    if (s % kBlastMs < 100) shakeCamera(ShakeAxes::RightThenUp);
}

// Along and above row A.
void shotAlongFarRow(int32_t w, int32_t t) {
    const int32_t q = t - w;
    setPerspective(0.0f);
    cameraLookAt(0.0023f * float(q) - 1.0f, 0.3f, -0.85f, 0.0023f * float(q) + 0.7f, 0.3f, -0.85f, 0, 1, 0);
    show.view.camera.pitch(-15);
    show.view.camera.yaw(1);
    if (q % kBlastMs < 100) shakeCamera(ShakeAxes::RightThenUp);
}

const ShotWindow airfieldShots[] = {
    {0, 2000, shotRunwayRiseAndBack},
    {2000, 2500, shotLowApproach},
    {2500, 3250, shotSwingRoundLeader},
    {3250, 4000, shotMissilesLaunch},
    {4000, 5000, shotAlongNearRow},
    {5000, 6000, shotAlongFarRow},
};

void drawParked(int32_t i, float z, float turn) {
    drawMeshWholeLightmapArrays(slot::kEnemyAircraft, {{parkedX(i), -0.3f, z}, {0, turn, 0}, 1}, tex::kLightmap);
}

// A row blowing up from `start`: aircraft k bursts over 250 ms under the
// fireball frames 0 to 14 (17 ms each), those before it are gone. The
// remaining aircraft stand turned 0 (row A too, which is turned 180 while
// intact).
void drawRowBlowingUp(int32_t t, int32_t start, float z, float spriteSize) {
    const int32_t k = (t - start) / kBlastMs, m = (t - start) % kBlastMs;
    for (int32_t i = k; i < 4; ++i) drawParked(i, z, 0);
    if (k > 3) return;
    drawShellBurst({parkedX(k), -0.3f, z}, {0, 0, 0}, 0.004f * float(m));
    glDisable(GL_FOG);
    beginAdditiveSprites(tex::kFireballFrames + m / 17, spriteSize);
    drawBillboard(parkedX(k), -0.3f, z);
    glDisable(GL_BLEND);
    glEnable(GL_FOG);
}

// Two missiles from each helicopter at 3250, 0.2 either side of its centre
// line, flying along +x at twice the helicopters' speed; the trail is handed
// the position 10 ms earlier. The smoke particles leave the additive blend
// in force for the runway lights.
void drawMissiles(int32_t t) {
    if (t <= 3250 || t > 4000) return;
    struct Launch {
        float x0, z;
    };
    // 1.4999999: the single-precision value just below 1.5.
    constexpr Launch launches[6] = {{1.4999999f, 0.2f}, {1.4999999f, -0.2f}, {1.9f, 0.7f},
                                    {1.9f, 0.3f},       {1.9f, -0.7f},       {1.9f, -0.3f}};
    for (const Launch& l : launches) {
        const float x = 0.004f * float(t - 3250) - l.x0;
        const float last = 0.004f * float(t - 10 - 3250) - l.x0;
        drawMissileTrailScaled({{x, 0.25f, l.z}, {last, 0.25f, l.z}, 0.15f, 5, {90, 0, 270}});
    }
    setupBillboard(0.005f);
    drawParticles(tex::kSmokeAtlas, 0, show.clock.sceneTime);
}

// One runway light: a grey six-sided post of radius r and height h, topped
// by a red funnel widening from r to R over another h, its red at 255 g,
// blended with whatever blend function is in force. Leaves blending off and
// the colour red.
void drawRunwayLight(float x, float y, float z, float r, float R, float h, float g) {
    float ring[3][7][3];
    for (int32_t n = 0; n < 7; ++n) {
        const float a = float(60 * n) * 3.1415927f * 0.0055555557f;
        const float c = std::cos(a), s = std::sin(a);
        const float radius[3] = {r, r, R};
        for (int32_t k = 0; k < 3; ++k) {
            ring[k][n][0] = x + radius[k] * c;
            ring[k][n][1] = y + float(k) * h;
            ring[k][n][2] = z + radius[k] * s;
        }
    }
    glColor3ub(128, 128, 128);
    glBegin(GL_QUADS);
    for (int32_t n = 0; n < 6; ++n) {
        glVertex3fv(ring[0][n]);
        glVertex3fv(ring[1][n]);
        glVertex3fv(ring[1][n + 1]);
        glVertex3fv(ring[0][n + 1]);
    }
    glEnd();
    glEnable(GL_BLEND);
    glColor3ub(GLubyte(int32_t(255.0f * g)), 0, 0);
    glBegin(GL_QUADS);
    for (int32_t n = 0; n < 6; ++n) {
        glVertex3fv(ring[1][n]);
        glVertex3fv(ring[2][n]);
        glVertex3fv(ring[2][n + 1]);
        glVertex3fv(ring[1][n + 1]);
    }
    glEnd();
    glDisable(GL_BLEND);
}

}  // namespace

// The V of three along +x at 0.002 units a millisecond, wingmen 0.4 behind
// the leader; at the cut to the second shot it is set back from x -1 to -4.
void drawAirfieldHelicopters(int32_t t) {
    float leader = 0;
    if (t > 0 && t <= 2000) leader = 0.002f * float(t) - 5.0f;
    else if (t > 2000 && t <= 4000) leader = 0.002f * float(t - 2000) - 4.0f;
    else return;
    bindRotorFrame(t);
    drawMeshWholeLightmapAdd(slot::kHelicopter, {{leader, 0.3f, 0}, {0, 180, 0}, 0.5f}, tex::kLightmapGlints);
    drawMeshWholeLightmapAdd(slot::kHelicopter, {{leader - 0.4f, 0.3f, 0.5f}, {0, 180, 0}, 0.5f},
                             tex::kLightmapGlints);
    drawMeshWholeLightmapAdd(slot::kHelicopter, {{leader - 0.4f, 0.3f, -0.5f}, {0, 180, 0}, 0.5f},
                             tex::kLightmapGlints);
}

// Row A (z -0.85, turned 180) and row B (z 0.85); row B goes from 4000,
// row A from 5000.
void drawAirfieldParkedAircraft(int32_t t) {
    if (t > 0 && t <= 5000)
        for (int32_t i = 0; i < 4; ++i) drawParked(i, kRowAZ, 180);
    if (t > 0 && t <= 4000)
        for (int32_t i = 0; i < 4; ++i) drawParked(i, kRowBZ, 0);
    if (t > 4000 && t <= 5000) drawRowBlowingUp(t, 4000, kRowBZ, 0.3f);
    if (t > 5000 && t <= 6000) drawRowBlowingUp(t, 5000, kRowAZ, 0.5f);
}

// Forty lamps along both runway edges, brightening together from black to
// red over 500 ms and going dark again.
void drawAirfieldRunwayLights(int32_t t) {
    if (t <= 0 || t >= 4000) return;
    glDisable(GL_FOG);
    glDisable(GL_TEXTURE_2D);
    const float g = float(t % 500) * 0.002f;
    for (int32_t i = 0; i < 20; ++i) {
        const float x = 0.4f * float(i) - 4.0f;
        drawRunwayLight(x, -0.39f, 0.48f, 0.01f, 0.03f, 0.01f, g);
        drawRunwayLight(x, -0.39f, -0.48f, 0.01f, 0.03f, 0.01f, g);
    }
    glEnable(GL_TEXTURE_2D);
    glColor3ub(255, 255, 255);
    glEnable(GL_FOG);
}

void sceneAirfieldStrike() {
    const int32_t t = show.clock.sceneTime;
    beginSceneFrame(SceneFrameVariant::NicePolygons);
    setupSceneFog(0, 0, 0.2f, 0.3f, 0.25f);
    runShot(airfieldShots, t);
    drawSkyDome(false, 0.0f, 1.3f);
    // Unit 1 keeps this scroll for the aircraft and helicopters after it.
    scrollLightmap(tex::kLightmap, 0.001f, 0.001f);
    glCallList(dlist::kGrassPatch);
    glCallList(dlist::kAirfield);
    endLightmap();
    drawAirfieldParkedAircraft(t);
    drawAirfieldHelicopters(t);
    drawMissiles(t);
    drawAirfieldRunwayLights(t);
    glPopMatrix();
    drawFilmScratches();
    drawFramedInset(tex::kScreenCopy);
    presentSceneFrame(ClockStore::Plain);
}
