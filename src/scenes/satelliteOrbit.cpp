// The opening, 0 to 13 s: a satellite unfolds in front of the Earth inside
// a star sphere. The clouds turn on their own layer, the stars are drawn
// three times from slightly delayed cameras so they streak when the camera
// turns, four invisible emitters circle the Earth leaving glowing trails,
// and for 0.4 s a sun with its lens ghosts sweeps across the frame.
#include <cmath>

#include "assets/ids.h"
#include "assets/loadingScreen.h"
#include "assets/meshStore.h"
#include "math/camera.h"
#include "platform/frameScale.h"
#include "platform/gl.h"
#include "render/effects.h"
#include "render/meshDraw.h"
#include "render/particles.h"
#include "scenes/scenes.h"
#include "scenes/kit/shotMath.h"
#include "scenes/kit/space.h"
#include "scenes/kit/frame.h"
#include "platform/showClock.h"
#include "math/showState.h"

namespace {


void shotOrbitBelowEarth(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(0.0f);
    cameraLookAt(0, -0.7f, 0, 0, -0.7f, 1, 0, 1, 0);
    const float a = deg57(0.09f * u);
    show.view.camera.move(0, 0, -2.0f * std::cos(a));
    show.view.camera.move(-2.0f * std::sin(a), 0, 0);
    show.view.camera.pitch(0.02f * u);
}

void shotNarrowingOverEarth(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(-0.01f * u);  // narrows from 45 to 25 degrees
    cameraLookAt(0, -0.7f, 0, 0, -0.7f, 1, 0, 1, 0);
    const float a = 3.1578947f;
    show.view.camera.move(0, 0, -2.0f * std::cos(a));
    show.view.camera.move(-2.0f * std::sin(a), 0, 0);
    show.view.camera.pitch(40.0f);
    show.view.camera.roll(0.05f * u);
}

void shotEquatorSweep(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(0.0f);
    cameraLookAt(0, 0, 0, 0, 0, 1, 0, 1, 0);
    const float c = 0.09f * u;
    const float a = deg57(c);
    show.view.camera.move(0, 0, -2.0f * std::cos(a));
    show.view.camera.move(-2.0f * std::sin(a), 0, 0);
    show.view.camera.yaw(-2.0f * c);
}

void shotCircleSatellite(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(30.0f);
    const float a = deg57(0.18f * u);
    cameraLookAt(-0.7f * std::cos(a), 0, -0.7f * std::sin(a) - 1.5f, 0, 0, -1.5f, 0, 1, 0);
}

void shotLoopRoundSatellite(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(30.0f);
    const float c = 0.18f * u;
    const float a = deg57(c);
    cameraLookAt(-0.7f * std::cos(a), -0.7f * std::sin(a), -1.5f, 0, 0, -1.5f, 0, 1, 0);
    show.view.camera.roll(c * 0.33333334f);
}

void shotWideOrbitZoomPulse(int32_t w, int32_t t) {
    const float u = float(t - w);
    // A sudden zoom pulse half a second long.
    const float extraFov = (u > 1500.0f && u < 2000.0f) ? 30.0f + 50.0f * std::sin(0.01f * u) : 30.0f;
    setPerspective(extraFov);
    const float c = 0.06f * u;
    const float a = deg57(c);
    cameraLookAt(-1.4f * std::cos(a), 0, -0.7f * std::sin(a) - 1.5f, 0, 0, -1.5f, 0, 1, 0);
    show.view.camera.roll(c * 0.33333334f);
}

const ShotWindow satelliteShots[] = {
    {0, 2000, shotOrbitBelowEarth},
    {2000, 4000, shotNarrowingOverEarth},
    {4000, 6000, 3500, shotEquatorSweep},
    {6000, 8000, shotCircleSatellite},
    {8000, 10000, shotLoopRoundSatellite},
    {10000, 13000, shotWideOrbitZoomPulse},
};

// Chooses the shot by selection time s and evaluates it at time t.
void selectSatelliteShot(int32_t s, int32_t t) { runShot(satelliteShots, s, t); }

void drawSatellite(int32_t t) {
    auto still = [](float z) {
        drawMeshLightmapped(slot::kSatelliteUnfolded, mats::kSatellite, {{0, 0, z}, {0, 0, 0}, 1}, tex::kLightmap);
    };
    auto unfold = [](float z, int32_t duration, int32_t elapsed) {
        drawMorphLightmapped({slot::kSatelliteFolded, slot::kSatelliteUnfolded, duration, elapsed}, mats::kSatellite,
                             {{0, 0, z}, {0, 0, 0}, 1}, tex::kLightmap);
    };
    if (t > 0 && t <= 1500) still(-1.3f);
    else if (t > 1500 && t <= 4000) unfold(-1.3f, 2500, t - 1500);
    else if (t > 4000 && t <= 6000) still(-1.3f);
    else if (t > 6000 && t <= 8000) unfold(-1.5f, 2000, t - 6000);
    else if (t > 8000 && t <= 10000) unfold(-1.5f, 2000, t - 8000);
    else if (t > 10000 && t <= 13000) still(-1.3f);
}

// Three passes from cameras 10, 5 and 0 ms behind: stars streak in turns.
void drawStarStreaks(int32_t t) {
    glColor3ub(255, 255, 255);
    glPointSize(scaledLineWidth(3.0f));
    glDisable(GL_TEXTURE_2D);
    drawStarPasses(t, [t](int32_t at) { selectSatelliteShot(t, at); }, drawStarPoints);
    glEnable(GL_TEXTURE_2D);
}

// A square of half-size h around (cx, cy) on the screen.
void screenQuad(float cx, float cy, float h) { drawTexturedRectangle(cx - h, cy - h, cx + h, cy + h); }

// The sun sweeps from the upper right towards the left with nine ghosts
// strung along the line through the screen centre.
void drawSunAndFlare(int32_t t) {
    drawFilmScratches();
    const float e = float(t - 7300);
    const float sx = 0.8f - 0.004f * e, sy = 0.8f - 0.001f * e;
    const float ox = -sx, oy = -sy;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_FOG);
    glBindTexture(GL_TEXTURE_2D, tex::kSun);
    screenQuad(sx - (ox - sx) / 8.0f, sy - (oy - sy) / 8.0f, 0.8f);
    for (int32_t k = 0; k <= 8; ++k) {
        const float f = float(k) / 8.0f;
        const int32_t d = k <= 4 ? k : 8 - k;
        glBindTexture(GL_TEXTURE_2D, tex::kLensRing + (k % 2));
        screenQuad(sx + f * (ox - sx), sy + f * (oy - sy), 0.2f - 0.03f * float(d));
    }
    glEnable(GL_FOG);
    glDisable(GL_BLEND);
}

}  // namespace

void sceneSatelliteOrbit() {
    const int32_t t = show.clock.sceneTime;
    beginSceneFrame();
    selectSatelliteShot(t, t);
    setupSceneFog(0, 0, 0.4f, 0.3f, 0.2f);
    glCallList(dlist::kSpaceAndEarth);
    glColor3ub(255, 255, 255);
    drawCloudLayer(t);
    drawSatellite(t);
    drawStarStreaks(t);
    glDisable(GL_FOG);
    emitOrbitTrails(t);
    if (t < 11500) drawParticles(tex::kGlowAtlas, 0, t);
    glPopMatrix();
    if (t > 7300 && t < 7700) drawSunAndFlare(t);
    drawFramedInset(tex::kScreenCopy);
    presentSceneFrame(ClockStore::Stepped);
}
