// 141 to 170 s: a jet races down an endless night street, chased by a cruise
// missile; rockets hit the street and the facades, the picture freezes, runs
// in slow motion and fast forward, and the street is bombed as the fog
// closes in. This file holds the frame, the thirteen shots and the city,
// assembled every frame from a few blocks around the camera; the chase is in
// cityChaseEarly.cpp (up to 9.5 s) and cityChaseLate.cpp (from 9.5 s).
#include "scenes/cityFlight.h"

#include <cmath>

#include "assets/assetStore.h"
#include "assets/ids.h"
#include "assets/dataTables.h"
#include "math/camera.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "render/compositeModels.h"
#include "render/effects.h"
#include "render/particles.h"
#include "scenes/kit/frame.h"
#include "scenes/scenes.h"
#include "scenes/kit/shake.h"
#include "math/showState.h"


namespace {

constexpr float kCityScale = 3.0f;
constexpr float kRowSpacing = -3.989f;
constexpr float kColumnSpacing = 3.995f;

float cameraWeaveHeight(int32_t t) { return float(0.2 * std::sin(double(0.003f * float(t)))); }
float cameraWeaveSide(int32_t t) { return float(0.2 * std::cos(double(0.003f * float(t)) + 0.7)); }

void cityPerspective() { setPerspectiveRange(0.0f, 0.1f, 20.0f); }

// Flying just above the jet, a little behind, looking down the street.
void lookAheadWeaving(int32_t t) {
    const float ft = float(t);
    cityPerspective();
    cameraLookAt(-10.0f - 0.012f * ft, 2.0f + cameraWeaveHeight(t), 0.3f + cameraWeaveSide(t), -12.0f - 0.012f * ft,
                 1.0f, 0.3f, 0, 1, 0);
}

// Looking back at the chase from ahead of the jet.
void lookBack(int32_t t) {
    const float ft = float(t);
    cityPerspective();
    cameraLookAt(-10.0f - 0.012f * ft, 2.0f, 0.3f, -8.0f - 0.012f * ft, 1.0f, 0.3f, 0, 1, 0);
}

void shotOpening(int32_t, int32_t t) {
    const float ft = float(t);
    cityPerspective();
    cameraLookAt(-25.0f - 0.003f * ft, 2.0f, 0.3f, -23.0f - 0.003f * ft, 1.0f, 0.3f, 0, 1, 0);
    show.scenes.cityFlight.viewMode = 2;
}

void shotWeaving(int32_t, int32_t t) {
    lookAheadWeaving(t);
    show.scenes.cityFlight.viewMode = 1;
}

void shotRocketsFired(int32_t, int32_t t) {
    lookAheadWeaving(t);
    if ((t > 5500 && t < 5600) || (t > 5800 && t < 5900)) shakeCamera(ShakeAxes::BackThenUp, kShakeAmplitude);
    show.scenes.cityFlight.viewMode = 1;
}

// During the freeze the camera swings round to the side and on to look back.
void shotFreezeSwing(int32_t, int32_t t) {
    const float ft = float(t);
    const float w = 0.0031578948f * float(t - kFreezeTime);
    cityPerspective();
    cameraLookAt(-10.0f - 0.012f * ft, 2.0f, 0.3f, -10.0f - 0.012f * ft - 2.0f * std::cos(w), 1.0f,
                 0.3f + 0.5f * std::sin(w), 0, 1, 0);
    if (t > 6750 && t < 7250) show.scenes.cityFlight.viewMode = 4;
    else if (t == 7250) show.scenes.cityFlight.viewMode = 1;
    else if (t > 7250) show.scenes.cityFlight.viewMode = 2;
    else show.scenes.cityFlight.viewMode = 1;
}

void shotLookBack(int32_t, int32_t t) {
    lookBack(t);
    show.scenes.cityFlight.viewMode = 2;
}

// The camera stays where the look-back shot stood at 8250 and jolts while
// the rockets hit.
void shotSlowMotion(int32_t, int32_t t) {
    lookBack(8250);
    if (t > 8333 && t < 8633) shakeCamera(ShakeAxes::BackThenUp, kStrongShakeAmplitude);
    show.scenes.cityFlight.viewMode = 2;
}

void shotHighChase(int32_t, int32_t t) {
    const float ft = float(t);
    cityPerspective();
    cameraLookAt(-9.0f - 0.012f * ft, 3.5f + cameraWeaveHeight(t), 0.3f + cameraWeaveSide(t), -10.0f - 0.012f * ft,
                 2.5f, 0.3f, 0, 1, 0);
    const int32_t m = t % 200;
    if (m > 0 && m < 50) shakeCamera(ShakeAxes::BackThenUp, kShakeAmplitude);
    show.scenes.cityFlight.viewMode = 1;
}

// Pinned at 15000 while the street blast goes off behind the chase.
void shotPinnedBack(int32_t, int32_t) {
    const int32_t t = 15000;
    const float ft = float(t);
    cityPerspective();
    cameraLookAt(-10.0f - 0.012f * ft, 2.0f + cameraWeaveHeight(t), 0.3f + cameraWeaveSide(t), -8.0f - 0.012f * ft,
                 1.0f, 0.3f, 0, 1, 0);
    shakeCamera(ShakeAxes::BackThenUp, kShakeAmplitude);
    show.scenes.cityFlight.viewMode = 2;
}

// One turn round the second standing rocket, slowing as it completes.
void shotCircling(int32_t, int32_t t) {
    const float u = float(t - 18000);
    const float k = 6.3157897f * std::sqrt(std::sin(0.5f * kRadiansPerDegree57 * 0.09f * u));
    const float h = 1.0f + jetWeave(18000);
    cityPerspective();
    cameraLookAt(-239.0f - 0.7f * std::sin(k), h, 0.7f * std::cos(k) - 0.06000002f, -239.0f, h, -0.06000002f,
                 0, 1, 0);
    show.scenes.cityFlight.viewMode = 1;
}

void shotRocketHits(int32_t, int32_t t) {
    const float ft = float(t);
    cityPerspective();
    cameraLookAt(8.0f - 0.012f * ft, 2.0f, 0.3f, 6.0f - 0.012f * ft, 1.0f, 0.3f, 0, 1, 0);
    show.scenes.cityFlight.viewMode = 1;
}

void shotBombing(int32_t, int32_t t) {
    lookAheadWeaving(t);
    shakeCamera(ShakeAxes::BackThenUp, kShakeAmplitude);
    show.scenes.cityFlight.viewMode = 1;
}

// Millisecond 1500 is covered by no shot: the view of 1499 stays.
const ShotWindow cityShots[] = {
    {0, 1499, shotOpening},
    {1500, 5500, shotWeaving},
    {5500, 6500, shotRocketsFired},
    {6500, 7500, shotFreezeSwing},
    {7500, 8000, shotLookBack},
    {kMotionRestTime, kLateChaseStart, shotSlowMotion},
    {kLateChaseStart, 13000, shotHighChase},
    {13000, 15000, shotPinnedBack},
    {15000, 18000, shotWeaving},
    {18000, 20000, shotCircling},
    {20000, 21000, shotRocketHits},
    {21000, 26000, shotWeaving},
    {26000, 29000, shotBombing},
};

// Block (j, k) of the map; rows and columns outside it draw nothing.
void drawBlock(int32_t j, int32_t k) {
    if (j < 0 || j >= cityMapSize || k < 0 || k >= cityMapSize) return;
    drawCityBlock(assets.tables.cityMap[j][k], kRowSpacing * float(j), 0.0f, kColumnSpacing * float(k));
}

// A line of explosions sweeps along the street, a new one every 200 ms,
// drawn at half speed.
void drawBombingSprites(int32_t t) {
    glDisable(GL_FOG);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    const int32_t saved = show.clock.sceneTime;
    show.clock.sceneTime = 26000 + (t - 26000) / 2;
    const int32_t slow = show.clock.sceneTime;
    for (int32_t n = 0; n < 40; ++n) {
        const int32_t d = slow - (26000 + 100 * n);
        if (d <= 0 || d >= 400) continue;
        glBindTexture(GL_TEXTURE_2D, GLuint(tex::kFireballFrames + d / 28));
        setupBillboard(3.8f);
        drawBillboard(0.15f * float(n) - 115.681f - 0.004f * float(slow - 26000), 0.0f, 0.37f);
    }
    show.clock.sceneTime = saved;
    glDisable(GL_BLEND);
    glEnable(GL_FOG);
}

// The street behind the chase bursts open at the camera's feet.
void drawStreetBlast(int32_t t, int32_t row) {
    const int32_t v = (t - 13000) % 2000;
    const float x1 = kRowSpacing * float(row - 1);
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    beginAdditiveSprites(tex::kFireballFrames + v / 145, 3.8f);
    for (int32_t n = 0; n < 3; ++n) drawBillboard(x1 + 0.02f * float(n), 0.0f, 0.37f);
    glDisable(GL_BLEND);
    glEnable(GL_FOG);
    glEnable(GL_DEPTH_TEST);
    drawShellBurst({x1, 0.0f, 0.37f}, {0, 0, 0}, 0.0025f * float(v));
}

bool inMotionWindow(int32_t t) { return t > kMotionRestTime && t < kLateChaseStart; }

// The blocks around the camera for the view mode, scaled 3 (the street
// stretches up and sideways during the slow motion).
void drawCity(int32_t t) {
    glPushMatrix();
    const float s = inMotionWindow(t) ? kCityScale + 0.0015f * float(t - kMotionRestTime) : kCityScale;
    glScalef(kCityScale, s, s);
    if (inMotionWindow(t)) glTranslatef(0.0f, -0.5f, 0.0f);
    setupSceneFog(0.0f, 0.0f, 0.0f, 0.3f, 0.06666667f);
    glEnable(GL_DEPTH_TEST);
    const int32_t i = int32_t((2.0f - show.view.camera.position.x * 0.33333334f) * 0.25068939f);
    const int32_t q = int32_t(show.view.camera.position.z * 0.33333334f * 0.2503129f);
    const bool bombing = t > 26000 && t <= 29000;
    switch (show.scenes.cityFlight.viewMode) {
    case 1:
        // While the street is bombed the blocks are painted back to front
        // and the explosions over them.
        if (bombing) glDisable(GL_DEPTH_TEST);
        drawBlock(i + 2, q);
        drawBlock(i + 1, q);
        drawBlock(i, q);
        if (bombing) {
            drawBombingSprites(t);
        } else {
            drawBlock(i - 2, q);
            drawBlock(i - 1, q);
        }
        break;
    case 2:
        if (t > 13000 && t <= 15000) {
            drawStreetBlast(t, i);
        } else {
            drawBlock(i - 2, q);
            drawBlock(i - 1, q);
        }
        drawBlock(i, q);
        break;
    case 4:
        drawBlock(i, q + 2);
        drawBlock(i, q + 1);
        drawBlock(i, q);
        break;
    default:
        break;
    }
    glPopMatrix();
    if (inMotionWindow(t)) {
        const float s2 = 1.0f + 0.0005f * float(t - kMotionRestTime);
        glScalef(1.0f, s2, s2);
    }
}

// The smoke that left the freeze or the motion windows starts over from
// the origin: only positions are cleared, lives run on.
void cleanUpAfterClockJump() {
    const bool afterFreeze = show.clock.lastSceneTime == kFreezeTime && show.clock.sceneTime > kMotionRestTime;
    const bool afterMotion = show.clock.lastSceneTime == kMotionRestTime && show.clock.sceneTime > kLateChaseStart;
    if (!afterFreeze && !afterMotion) return;
    for (Particle& p : show.particles.pools[0].records) {
        p.start = {0.0f, 0.0f, 0.0f};
        p.drift = {0.0f, 0.0f, 0.0f};
    }
}

// A run that enters the scene late (a start time past 9.5 s, a frame
// replay) finds the view mode and the street blasts as the normal run has
// them; the pool reset marks the entry.
void prepareSceneEntry(int32_t t) {
    if (show.scenes.cityFlight.enteredAtReset == particlePoolResetCount()) return;
    show.scenes.cityFlight.enteredAtReset = particlePoolResetCount();
    show.scenes.cityFlight.viewMode = 2;
    resetGroundBlasts();
    catchUpGroundBlasts(t);
}

}  // namespace

void drawExplosionSprite(int32_t frame, float size, float x, float y, float z, bool depthOff) {
    glDisable(GL_FOG);
    if (depthOff) glDisable(GL_DEPTH_TEST);
    beginAdditiveSprites(tex::kFireballFrames + frame, size);
    drawBillboard(x, y, z);
    if (depthOff) glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_FOG);
}

void drawCityJet(int32_t tau, float a, float r, int32_t f) {
    const float x = -12.0f - 0.012f * float(tau);
    drawJetTwinTrail(
        {{x, 1.0f + a, 0.37f}, {-12.0f - 0.012f * float(tau - 10), 1.0f + a, 0.37f}, 1.5f, 5.0f, {r, 0.0f, 0.0f}}, f);
}

void drawCityMissile(int32_t tau, float c, float p) {
    drawEnemyAircraftTrailAdd({{-15.5f - 0.012f * float(tau), 0.8f + c, 0.37f},
                               {-15.5f - 0.012f * float(tau - 15), 0.8f + c, 0.37f},
                               2.0f,
                               5.0f,
                               {p, -90.0f, 0.0f}});
}

void drawCityRocket(float x0, float z0, float s, int32_t w, float y) {
    const float fw = float(w), fl = float(w - 10);
    drawMissileTrail({{x0 - 0.021f * fw, y, z0 + s * 0.0003f * fw},
                      {x0 - 0.021f * fl, y, z0 + s * 0.0003f * fl},
                      0.75f,
                      5.0f,
                      {0.0f, 0.0f, 90.0f}});
}

void sceneCityFlight() {
    const int32_t t = show.clock.sceneTime;
    prepareSceneEntry(t);
    beginSceneFrame(SceneFrameVariant::HalfScale);
    runShot(cityShots, t);
    drawCity(t);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_FOG);
    glNormal3f(0.0f, 1.0f, 0.0f);
    show.scenes.cityFlight.motionEffect = false;
    if (t <= kLateChaseStart) drawCityChaseEarly(t);
    else drawCityChaseLate(t);
    cleanUpAfterClockJump();
    if (!show.scenes.cityFlight.motionEffect) {
        setupBillboard(0.015f);
        drawParticles(tex::kSmokeAtlas, 0, show.clock.sceneTime);
    }
    glPopMatrix();
    drawFramedInset(tex::kBlankFrame, true);
    presentSceneFrame(ClockStore::Plain);
}
