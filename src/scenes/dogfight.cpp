// 38 to 45 s: two jets chase an enemy aircraft low over the hills, all
// three rocking in gentle banks; from 4 s the jets loop, at 6 s they fire
// four missiles that converge on the target, which explodes and bursts
// apart from 6.5 s while the camera shakes. Each frame first renders the
// aircraft from straight above as silhouettes into the blank frame texture, which the
// shadow list kTerrainShadow lays over the terrain.
#include <cmath>

#include "assets/ids.h"
#include "math/camera.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "render/screenCopyUse.h"
#include "render/compositeModels.h"
#include "render/effects.h"
#include "render/particles.h"
#include "scenes/kit/frame.h"
#include "scenes/kit/hills.h"
#include "scenes/scenes.h"
#include "scenes/kit/shake.h"
#include "scenes/kit/shotMath.h"
#include "math/showState.h"

namespace {

constexpr int32_t kWindowMs = 1000;
constexpr int32_t kWindowCount = 7;
constexpr float kTrailLifetime = 5.0f;
// The earlier position of every aircraft lies 10 ms back on its path.
constexpr float kEarlierMs = 10.0f;

// Where the three aircraft are and how they are turned in one window.
struct Formation {
    Vector3 target, targetRotation;
    Vector3 jet[2], jetRotation[2];  // jet + (z > 0), jet - (z < 0)
    float silhouetteTargetScale, silhouetteJetScale;
    float targetScale, jetScale;
};

// The window of t: 0 for t <= 1000, then one per second (a < t <= b).
int32_t dogfightWindow(int32_t t) {
    const int32_t k = t <= kWindowMs ? 0 : (t - 1) / kWindowMs;
    return k < kWindowCount ? k : kWindowCount - 1;
}

// Bank angles: b1 swings 0..30..0 degrees every 1500 ms, b2 0..20..0 every 1000 ms.
float bankB1(int32_t t) { return float(fold(std::fmod(0.04 * double(t), 60.0), 30.0)); }
float bankB2(int32_t t) { return float(fold(std::fmod(0.04 * double(t), 40.0), 20.0)); }

// The formation of window k at s ms into it (banks from the scene time t).
Formation placeFormation(int32_t k, float s, int32_t t) {
    const float b1 = bankB1(t), b2 = bankB2(t);
    Formation f{};
    float jetX = 0, jetY = 0, jetZ = 0.3f;
    f.targetRotation = {b1, -90, 0};
    f.jetRotation[0] = f.jetRotation[1] = {b2, 0, 0};
    f.silhouetteTargetScale = 2, f.silhouetteJetScale = 3;
    f.targetScale = f.jetScale = 0.75f;
    switch (k) {
    case 0:
    case 1:
        f.target = {2 - 0.005f * s, 3.2f, 0};
        jetX = 3.5f - 0.005f * s, jetY = 3.2f;
        if (k == 0) f.jetRotation[0] = f.jetRotation[1] = {0, b2, 0};
        f.silhouetteJetScale = 2, f.targetScale = f.jetScale = 0.5f;
        break;
    case 2:
        f.target = {2.5f - 0.005f * s, 2.8f, 0};
        jetX = 3.5f - 0.005f * s, jetY = 2.8f;
        f.silhouetteTargetScale = 1.5f, f.silhouetteJetScale = 2, f.targetScale = f.jetScale = 0.5f;
        break;
    case 3:
        f.target = {2 - 0.005f * s, 2.8f, 0};
        jetX = 2.7f - 0.005f * s, jetY = 2.8f;
        f.jetRotation[1] = {20 - b2, 0, 0};
        break;
    case 4: {  // the loop: up and over while the pair narrows, rolling 180 -> 0
        const float a = deg57(0.18f * s);
        f.target = {2 - 0.005f * s, 2.8f, 0};
        jetX = 2.7f - 0.005f * s, jetY = 2.6f + 0.5f * std::sin(a), jetZ = 0.3f * std::cos(a) + 0.5f;
        f.jetRotation[0] = f.jetRotation[1] = {180 - 0.18f * s, 0, 0};
        break;
    }
    default:  // 5 and 6: the jets weave apart while closing in
        f.targetRotation = {b1 - 15, -90, 0};
        f.jetRotation[0] = {b2 - 10, 0, 0};
        f.jetRotation[1] = {-(b2 - 10), 0, 0};
        if (k == 5) {
            f.target = {2.6f - 0.003f * s, 2.8f, 0};
            jetX = 3.65f - 0.003f * s;
        } else {
            f.target = {-0.4f - 0.0035f * s, 2.8f, 0};
            jetX = 0.55f - 0.003f * s;
        }
        jetY = 2.8f;
        break;
    }
    f.jet[0] = {jetX, jetY, jetZ};
    f.jet[1] = {jetX, jetY, -jetZ};
    return f;
}

// Window k's start and s = t - start.
float windowOffset(int32_t t) { return float(t - dogfightWindow(t) * kWindowMs); }

void shotWeavingBehind(int32_t, int32_t t) {
    const float a = 0.0031578948f * float(t);
    setPerspective(0.0f);
    cameraLookAt(0.5f * std::sin(a) - 3, 3, 0.5f * std::cos(a), 2 - 0.005f * float(t), 3, 0, 0, 1, 0);
}

void shotPitchUpAtFormation(int32_t w, int32_t t) {
    setPerspective(0.0f);
    cameraLookAt(0, 2, 0, 3, 2, 0, 0, 1, 0);
    show.view.camera.pitch(0.14f * float(t - w));
}

void shotFollowFromAbove(int32_t w, int32_t t) {
    const float g = 3 - 0.005f * float(t - w);
    setPerspective(0.0f);
    cameraLookAt(g, 3.7f, 2, g, 2.8f, 0, 0, 1, 0);
}

void shotChaseBobbing(int32_t w, int32_t t) {
    const float s = float(t - w), a = 0.003f * float(t);
    setPerspective(0.0f);
    cameraLookAt(4 - 0.005f * s, 3.2f + 0.2f * std::sin(a), 0.2f * std::cos(a + 0.7f),
                 3 - 0.005f * float(t - 2000), 2.8f, 0, 0, 1, 0);
}

void shotChaseLevel(int32_t w, int32_t t) {
    const float s = float(t - w);
    setPerspective(0.0f);
    cameraLookAt(4 - 0.005f * s, 3.2f, 0, 3 - 0.005f * s, 2.8f, 0, 0, 1, 0);
}

void shotChaseSwingingOut(int32_t w, int32_t t) {
    const float s = float(t - w), a = 0.0015789474f * s;
    setPerspective(0.0f);
    cameraLookAt(3.5f - 0.003f * s + 0.5f * std::cos(a), 3.2f, 1.5f * std::sin(a), 3.4f - 0.003f * s, 2.8f, 0,
                 0, 1, 0);
}

// The last shot jolts while the target explodes.
void shotMissileHit(int32_t w, int32_t t) {
    const float s = float(t - w);
    setPerspective(0.0f);
    cameraLookAt(0.5f - 0.0025f * s, 3.2f + 0.0003f * s, 1.5f + 0.001f * s, 3.4f - 0.003f * float(t - 5000),
                 2.8f, 0, 0, 1, 0);
    if (t > 6500 && t < 6570) shakeCamera(ShakeAxes::RightThenUp, kShakeAmplitude);
}

const ShotWindow dogfightShots[] = {
    {-1, 1000, 0, shotWeavingBehind},
    {1000, 2000, shotPitchUpAtFormation},
    {2000, 3000, shotFollowFromAbove},
    {3000, 4000, shotChaseBobbing},
    {4000, 5000, shotChaseLevel},
    {5000, 6000, shotChaseSwingingOut},
    {6000, 7000, shotMissileHit},
};

// The aircraft as dark shapes seen from 20 units straight above.
void drawSilhouettes(const Formation& now) {
    glEnable(GL_CULL_FACE);
    const Vector3& r = now.targetRotation;
    drawEnemyAircraftBare({{now.target.x, now.target.y, now.target.z}, r, now.silhouetteTargetScale});
    for (int32_t j = 0; j < 2; ++j) {
        const Vector3 &p = now.jet[j], &q = now.jetRotation[j];
        drawJetBare({p, q, now.silhouetteJetScale});
    }
}

// The shadows: list kTerrainShadow lays the silhouette texture over the hills.
void drawShadows() {
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    noteScreenCopyRead(tex::kBlankFrame);  // the list lays the silhouette copy down
    glCallList(dlist::kTerrainShadow);
    glEnable(GL_CULL_FACE);
}

// The visible aircraft with their trails; the jets burn their afterburners.
void drawAircraft(const Formation& now, const Formation& before) {
    glEnable(GL_CULL_FACE);
    const Vector3 &r = now.targetRotation, &p = now.target, &q = before.target;
    drawEnemyAircraftTrailAdd({p, q, now.targetScale, kTrailLifetime, r});
    for (int32_t j = 0; j < 2; ++j) {
        const Vector3 &a = now.jet[j], &b = before.jet[j], &o = now.jetRotation[j];
        drawJetTwinTrail({a, b, now.jetScale, kTrailLifetime, o}, 1);
    }
    glDisable(GL_CULL_FACE);
}

// The four missiles, launched 50 ms apart, each flying 500 ms onto the
// target at x -1.95, z 0 from its own side.
void drawMissiles(int32_t t) {
    struct Missile {
        int32_t launch;
        float z0, zRate;
    };
    const Missile missiles[] = {{6000, 0.4f, -0.0008f}, {6050, 0.2f, -0.0004f},
                                {6100, -0.4f, 0.0008f}, {6150, -0.2f, 0.0004f}};
    for (const Missile& m : missiles) {
        if (t <= m.launch || t >= m.launch + 500) continue;
        const float d = float(t - m.launch), e = d - 3.0f;
        drawMissileTrailScaled({{0.55f - 0.005f * d, 2.7f, m.z0 + m.zRate * d},
                                {0.55f - 0.005f * e, 2.7f, m.z0 + m.zRate * e},
                                0.1f,
                                kTrailLifetime,
                                {0, 0, 90}});
    }
}

// Fireball billboards and the bursting shell over the target, 6500 < t <= 7000.
void drawExplosion(int32_t t) {
    const float s = windowOffset(t);
    const int32_t e = (t - 6500) % 500;
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    beginAdditiveSprites(tex::kFireballFrames + e / 36, 1.0f);
    for (int32_t i = 0; i < 3; ++i) {
        const float k = 0.02f * float(i);
        drawBillboard(k - 0.3f - 0.0035f * s, 2.8f + k, k);
    }
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_FOG);
    drawShellBurst({-0.3f - 0.0035f * s, 2.8f, 0}, {0, 0, 0}, 0.002f * float(e));
}

}  // namespace

void sceneDogfight() {
    const int32_t t = show.clock.sceneTime;
    const int32_t k = dogfightWindow(t);
    const float s = windowOffset(t);
    const Formation now = placeFormation(k, s, t);
    const Formation before = placeFormation(k, s - kEarlierMs, t);
    beginSceneFrame(SceneFrameVariant::WhiteAfterSetup);
    renderSilhouetteTexture({0, 20, 0}, {0, 0, 0}, {1, 0, 0}, 144, 44, true, [&] { drawSilhouettes(now); });
    setupSceneLight(0.3f, 0.5f, 0.6f, 1.0f, 0.1f, 0.0f);  // in the straight-down camera's eye space
    runShot(dogfightShots, t);
    setupSceneFog(0, 0, 0.2f, 0.3f, 0.4f);
    drawSkyDome(true, 0.0f);
    setSceneLightLinearAttenuation(0.1f);
    setupSceneFog(0, 0, 0.2f, 0.3f, 0.05f);
    glNormal3f(0, 1, 0);
    drawHillTerrain(t, 0.0002f);
    drawShadows();
    drawAircraft(now, before);
    if (k == 6) drawMissiles(t);
    glDisable(GL_CULL_FACE);
    setupBillboard(k < 3 ? 0.015f : 0.0075f);
    drawParticles(tex::kSmokeAtlas, 0, t);
    if (t > 6500 && t <= 7000) drawExplosion(t);
    glPopMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    drawFramedInset(tex::kScreenCopy);
    presentSceneFrame(ClockStore::Plain);
}
