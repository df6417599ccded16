// 111 to 131 s: an aircraft carrier slides across a rippling sea that
// mirrors the sky, its radar turning. Helicopters fly past and fire
// missiles that hit, aircraft take off and pass over, and at the end a
// missile meets a helicopter in an explosion; the camera cuts between
// fifteen shots. Every second frame the world is drawn from under the sea,
// looking straight up, into the screen copy, which the water shows.
#include <cmath>
#include <initializer_list>

#include "assets/ids.h"
#include "math/camera.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "render/compositeModels.h"
#include "render/effects.h"
#include "render/meshDraw.h"
#include "render/particles.h"
#include "scenes/kit/frame.h"
#include "scenes/kit/rotor.h"
#include "scenes/scenes.h"
#include "scenes/kit/shake.h"
#include "scenes/kit/shotMath.h"
#include "scenes/kit/water.h"
#include "render/textureUnits.h"
#include "math/showState.h"

namespace {

enum class CarrierPass { Main = 1, Mirror = 2 };

constexpr float kPi = 3.1415927f;

void shotRiseFromTheSea(int32_t, int32_t t) {
    setPerspective(0.0f);
    cameraLookAt(-3, 0.3f, 1, -3, 0, 0, 0, 1, 0);
    show.view.camera.pitch(0.09f * float(t) - 90.0f);
    if (t > 1500) show.view.camera.roll(0.12f * float(t - 1500));
}

void shotHitsFromAbove(int32_t w, int32_t t) {
    const float e = 0.0012f * float(t - w) + 0.5f;
    setPerspective(0.0f);
    cameraLookAt(-4, 1.3f, e, -3, 0.5f, e, 0, 1, 0);
    if ((t > 3500 && t < 3700) || (t > 3800 && t < 4000)) shakeCamera(ShakeAxes::RightThenUp);
}

void shotWideOverTheDeck(int32_t w, int32_t t) {
    const float e = 0.0003f * float(t - w) + 1.7f;
    setPerspective(60.0f);
    cameraLookAt(-3, 1.3f, e, -2, 1.3f, e, 0, 1, 0);
}

// Low over the water beside the carrier, drifting along it (shotAlongsideAft and shotAlongsideForward).
void alongsideShot(float e) {
    setPerspective(0.0f);
    cameraLookAt(e, 0.5f, 1, e, 0.2f, 0, 0, 1, 0);
    show.view.camera.yaw(1.0f);
}

void shotAlongsideAft(int32_t w, int32_t t) { alongsideShot(0.0015f * float(t - w) - 2.5f); }

void shotLowBehindTakeOff(int32_t w, int32_t t) {
    setPerspective(0.0f);
    cameraLookAt(-0.002f * float(t - w), 0.2f, 0.1f, -4, 0.2f, 0.1f, 0, 1, 0);
}

void shotLowCircle(int32_t w, int32_t t) {
    const float u = float(t - w);
    const float a = 0.001f * kPi * u;
    setPerspective(0.0f);
    cameraLookAt(1.5f * std::cos(a) + 0.0003f * u - 0.6f, 0.1f, 0.7f * std::sin(a), 0.0003f * u - 0.6f, 0.1f, 0,
                 0, 1, 0);
}

void shotRunInTiltingDown(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(0.0f);
    cameraLookAt(0.15f, 0.3f, 1.5f - 0.002f * u, 0.15f, 0.3f, -4, 0, 1, 0);
    show.view.camera.pitch(-0.1f * u);
}

void shotSeaLevelTiltingUp(int32_t w, int32_t t) {
    const float u = float(t - w);
    const float e = 0.0006f * u;
    setPerspective(0.0f);
    cameraLookAt(e, -0.05f, 0, e, -0.05f, -1, 0, 1, 0);
    show.view.camera.pitch(0.1f * u);
}

void shotRunAlongTiltingDown(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(0.0f);
    cameraLookAt(1.7f - 0.0022f * u, 0.2f, 0, -4, 0.2f, 0, 0, 1, 0);
    show.view.camera.pitch(-0.1f * u);
}

void shotPullBackRolling(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(0.0f);
    cameraLookAt(2, 0.8f, 1.5f, 1.2f, -0.05f, 0, 0, 1, 0);
    show.view.camera.move(0, 0, -0.0015f * u);
    show.view.camera.roll(0.05f * u);
}

// The field of view pulses between 25 and 125 degrees while the camera
// swings round the bow.
void shotPulsingSwingRoundBow(int32_t w, int32_t t) {
    const float u = float(t - w);
    const float a = 0.00075f * kPi * u;
    setPerspective(50.0f * std::sin(0.01f * u) + 30.0f);
    cameraLookAt(1.5f * std::cos(a) + 0.0003f * u + 1.2f, 0.1f, 1.1f * std::sin(a), 0.0003f * u + 1.2f, 0.1f, 0,
                 0, 1, 0);
}

void shotAlongsideForward(int32_t w, int32_t t) { alongsideShot(0.0015f * float(t - w) + 0.8f); }

void shotCurvingFlyBy(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(0.0f);
    cameraLookAt((0.0003f * u + 5.2f) * u * 0.0005f - 3.0f, 0.0001f * u, 2.0f - 0.0008f * u, 0.0003f * u + 1.8f,
                 0, 0, 0, 1, 0);
    show.view.camera.yaw(-0.01f * u);
    show.view.camera.roll(0.02f * u);
}

// Straight down from x 4.2 to 2.7, spinning 0.2 degrees a millisecond of
// the whole scene (ten turns exactly at 18000).
void shotSpinningStraightDown(int32_t, int32_t t) {
    const float e = 2.7f - 0.0015f * float(t - 19000);
    setPerspective(0.0f);
    cameraLookAt(e, 0.5f, 0, e, 0, 0, 1, 0, 0);
    show.view.camera.roll(0.2f * float(t));
}

void shotHelicopterHit(int32_t w, int32_t t) {
    const float e = 0.0015f * float(t - w);
    setPerspective(0.0f);
    cameraLookAt(2.2f, 0.2f, e - 0.5f, 3.7f, 0.2f, e, 0, 1, 0);
    if (t > 19750) shakeCamera(ShakeAxes::RightThenUp);
}

const ShotWindow carrierShots[] = {
    {0, 3000, shotRiseFromTheSea},
    {3000, 4000, shotHitsFromAbove},
    {4000, 5000, shotWideOverTheDeck},
    {5000, 7000, shotAlongsideAft},
    {7000, 8000, shotLowBehindTakeOff},
    {8000, 10000, shotLowCircle},
    {10000, 11000, shotRunInTiltingDown},
    {11000, 12000, shotSeaLevelTiltingUp},
    {12000, 13000, shotRunAlongTiltingDown},
    {13000, 14000, shotPullBackRolling},
    {14000, 15000, shotPulsingSwingRoundBow},
    {15000, 16000, shotAlongsideForward},
    {16000, 18000, shotCurvingFlyBy},
    {18000, 19000, shotSpinningStraightDown},
    {19000, 20000, shotHelicopterHit},
};

void selectCarrierShot() { runShot(carrierShots, show.clock.sceneTime); }

// Light 0's constant attenuation: dimmed while the aircraft pass and the
// helicopter lands, brightening again towards the end.
float carrierLightAttenuation(int32_t t) {
    if (t > 5000 && t <= 14000) return 0.9f;
    if (t > 14000 && t <= 18000) return 0.5f;
    if (t > 18000 && t <= 19000) return 0.2f;
    return 0.1f;
}

// Unit 0 the scrolling sea, unit 1 the mirror image turned a quarter (the
// mirror camera's up is +x) and drifting; both undone afterwards.
void drawCarrierWater(int32_t t) {
    const float ft = float(t);
    useTextureUnit(GL_TEXTURE0_ARB, GL_REPLACE, tex::kSea);
    editTextureMatrix(0.00002f * ft, 0.00002f * ft);
    useTextureUnit(GL_TEXTURE1_ARB, GL_MODULATE, tex::kScreenCopy);
    editTextureMatrix([ft] {
        glRotatef(90.0f, 0, 0, 1);
        glTranslatef(0.0000035f * ft, 0.03f, 0);
    });
    glColor3ub(255, 255, 255);
    glNormal3f(0, 1, 0);
    drawWaterSurface(t / 100);  // t = 20000 asks for frame 200: the last one serves
    glDisable(GL_BLEND);
    editTextureMatrix();
    endLightmap();
    editTextureMatrix();
}

// Eight key frames 100 ms apart differ only in the radar, which so turns
// once every 800 ms; the ship moves from x -3 towards x 3.
void drawCarrierShip(int32_t t) {
    const int32_t f = t / 100;
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    scrollLightmap(tex::kLightmap, 0.0003f, 0.0003f);
    drawMorphLightmapped(
        {slot::kCarrier + f % slot::kCarrierFrames, slot::kCarrier + (f + 1) % slot::kCarrierFrames, 100, t % 100},
        mats::kCarrier, {{0.0003f * float(t) - 3.0f, -0.2f, 0}, {0, 0, 0}, 1}, tex::kLightmap);
    endLightmap();
    glDisable(GL_CULL_FACE);
}

void drawHelicopter(float x, float y, float z, float turn) {
    drawMeshWholeLightmapAdd(slot::kHelicopter, {{x, y, z}, {0, turn, 0}, 0.5f}, tex::kLightmapGlints);
}

// A missile at p(u), its trail laid back to where it was 15 ms earlier.
void drawMissile(float x, float y, float z, float dz) {
    drawEnemyAircraftTrail({{x, y, z}, {x, y, z - dz}, 0.5f, 5, {0, 0, 0}});
}

void drawSmoke() {
    glDisable(GL_FOG);
    setupBillboard(0.015f);
    drawParticles(tex::kSmokeAtlas, 0, show.clock.sceneTime);
    glEnable(GL_FOG);
}

// Both missiles strike their targets: each target bursts under fire sprites.
void drawTwoHits(int32_t t) {
    const float u = float(t - 3000);
    const int32_t v = (t - 3500) % 500;
    const float fraction = 0.002f * float(v);
    drawShellBurst({-2.4f, 0.6f, 0.0025f * u - 0.4f}, {0, 0, 0}, fraction);
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    beginAdditiveSprites(tex::kImpactFrames + v / 34, 0.7f);
    drawBillboard(-2.4f, 0.6f, 0.0025f * u - 0.4f);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    drawShellBurst({-2.8f, 0.9f, 0.0025f * u - 0.6f}, {0, 0, 0}, fraction);
    glDisable(GL_DEPTH_TEST);
    beginAdditiveSprites(tex::kFireballFrames + v / 34, 0.4f);
    for (int32_t i = 0; i < 3; ++i) {
        const float d = 0.02f * float(i);
        setupBillboard(0.4f + 0.1f * float(i));
        drawBillboard(d - 2.8f, d + 0.9f, 0.0025f * u + d - 0.6f);
    }
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_FOG);
}

// The last missile meets the helicopter: four stacked sprites whose frame
// count runs from t - 3500 (frames 7 to 14).
void drawFinalExplosion(int32_t t) {
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    beginAdditiveSprites(tex::kFireballFrames + ((t - 3500) % 500) / 34, 0.5f);
    for (int32_t i = 0; i < 4; ++i) {
        const float d = 0.02f * float(i);
        setupBillboard(0.5f + 0.1f * float(i));
        drawBillboard(3.0f + d, 0.2f + d, 0.8749999f + d);
    }
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_FOG);
}

// Three helicopters fly in and fire two missiles.
void drawFirstApproach(int32_t t) {
    const float ft = float(t);
    bindRotorFrame(t);
    drawHelicopter(-3.3f, 0.5f, 0.002f * ft - 2.5f, 90);
    drawHelicopter(-3.0f, 0.5f, 0.002f * ft - 2.0f, 90);
    drawHelicopter(-2.7f, 0.5f, 0.002f * ft - 2.5f, 90);
    bindMeshArrays(slot::kEnemyAircraft);
    drawMissile(-3.2f, 0.7f, 0.0025f * ft - 5.0f, 0.0025f * 15);
    drawMissile(-2.8f, 0.7f, 0.0025f * ft - 5.3f, 0.0025f * 15);
    drawSmoke();
}

// The helicopters pass on; the missiles fly on and strike at 3.5 s.
void drawStrike(int32_t t) {
    const float u = float(t - 3000);
    bindRotorFrame(t);
    drawHelicopter(-2.9f, 0.5f, 0.002f * u + 0.7f, 90);
    drawHelicopter(-2.6f, 0.5f, 0.002f * u + 1.0f, 90);
    drawHelicopter(-2.3f, 0.5f, 0.002f * u + 0.7f, 90);
    bindMeshArrays(slot::kEnemyAircraft);
    if (t < 4000) {
        drawMissile(-2.8f, 0.9f, 0.0025f * u - 0.6f, 0.0025f * 15);
        drawMissile(-2.4f, 0.6f, 0.0025f * u - 0.4f, 0.0025f * 15);
    }
    if (t < 3700) drawSmoke();
    if (t > 3500 && t < 4000) drawTwoHits(t);
}

// Three aircraft dive past in formation, banked 20 degrees.
void drawDivingFormation(int32_t t) {
    const float u = float(t - 4000), p = u - 15.0f;
    bindMeshArrays(slot::kJet);
    drawJetTrail({{1 - 0.0035f * u, 3 - 0.0015f * u, 2}, {1 - 0.0035f * p, 3 - 0.0015f * p, 2}, 1, 5, {0, 0, 20}});
    drawJetTrail(
        {{1 - 0.0035f * u, 2.6f - 0.0015f * u, 1.7f}, {1 - 0.0035f * p, 2.6f - 0.0015f * p, 1.7f}, 1, 5, {0, 0, 20}});
    drawJetTrail(
        {{1 - 0.0035f * u, 2.6f - 0.0015f * u, 2.3f}, {1 - 0.0035f * p, 2.6f - 0.0015f * p, 2.3f}, 1, 5, {0, 0, 20}});
    drawSmoke();
}

// An aircraft runs along the deck and lifts off from 5.7 s.
float takeOffHeight(int32_t t) { return t <= 5700 ? 0.0f : 0.0003f * float(t - 5700); }

void drawTakeOff(int32_t t) {
    const float u = float(t - 5000);
    glNormal3f(0, 1, 0);
    bindMeshArrays(slot::kJet);
    drawJetTrail({{0.0018f * u - 2.5f, takeOffHeight(t) - 0.05f, 0.1f},
                  {0.0018f * (u - 15) - 2.5f, takeOffHeight(t - 15) - 0.05f, 0.1f},
                  0.5f,
                  5,
                  {0, 180, 0}});
    drawSmoke();
}

void drawLandingHelicopter(int32_t t) {
    const float u = float(t - 15000);
    bindRotorFrame(t);
    drawHelicopter(0.0005f * u + 1.3f, 0.0003f * u - 0.05f, 0, 180);
}

void drawLowPass(int32_t t) {
    const float u = float(t - 11000), p = u - 15.0f;
    bindMeshArrays(slot::kJet);
    for (const float x : {0.15f, -0.05f, 0.35f})
        drawJetTrail({{x, 0.3f, 0.002f * u - 1}, {x, 0.3f, 0.002f * p - 1}, 0.5f, 5, {0, 90, 0}});
    drawSmoke();
}

void drawLastMissile(int32_t t) {
    const float u = float(t - 19000), p = u - 15.0f;
    bindRotorFrame(t);
    drawHelicopter(3, 0.2f, 0.0025f * u - 1, 90);
    bindMeshArrays(slot::kEnemyAircraft);
    drawEnemyAircraftTrail(
        {{0.001f * u + 2.25f, 0.2f, 0.875f}, {0.001f * p + 2.25f, 0.2f, 0.875f}, 0.5f, 5, {0, 90, 0}});
    drawSmoke();
}

void drawLastHit(int32_t t) {
    bindRotorFrame(t);
    drawHelicopter(3, 0.2f, 0.87499994f, 90);
    bindMeshArrays(slot::kEnemyAircraft);
    drawEnemyAircraftTrail({{3, 0.2f, 0.875f}, {3, 0.2f, 0.875f}, 0.5f, 35, {0, 90, 0}});
    drawShellBurst({3, 0.2f, 0.87499994f}, {0, 0, 0}, 0.004f * float(t - 19750));
    drawFinalExplosion(t);
}

// What flies round the carrier, window by window; 3000-4500 and 4000-5000
// overlap, the helicopters first. Between 7000 and 11000, 12000 and 15000
// and 16000 and 19000 the sea and the carrier are alone.
void drawCarrierTraffic(int32_t t) {
    if (t > 0 && t <= 3000) drawFirstApproach(t);
    if (t > 3000 && t <= 4500) drawStrike(t);
    if (t > 4000 && t <= 5000) drawDivingFormation(t);
    if (t > 5000 && t <= 7000) drawTakeOff(t);
    if (t > 15000 && t <= 16000) drawLandingHelicopter(t);
    if (t > 11000 && t <= 12000) drawLowPass(t);
    if (t > 19000 && t <= 19750) drawLastMissile(t);
    if (t > 19750 && t < 20000) drawLastHit(t);
}

// The world for one render. The mirror pass is unlit and fogless and has
// no water; light 1 lights the first three seconds from the side.
void drawCarrierWorld(CarrierPass pass) {
    const int32_t t = show.clock.sceneTime;
    const bool mirror = pass == CarrierPass::Mirror;
    setupSceneLight(0.3f, 0.5f, 0.6f, 1.0f, carrierLightAttenuation(t), 0.0f);
    if (t > 0 && t < 3000) setupSceneLight1(-3, 0, 1, 1, 0.1f, 0.0f);
    if (mirror) glDisable(GL_LIGHTING);
    setupSceneFog(0, 0, 0.4f, 0.3f, mirror ? 0.0f : 0.2f);
    setSceneLightLinearAttenuation(0.1f);
    drawSkyDome(false);
    if (!mirror) drawCarrierWater(t);
    drawCarrierShip(t);
    drawCarrierTraffic(t);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    switchOffSceneLight1();
}

// From under the sea looking straight up (up along +x), 105 degrees wide,
// into the screen copy.
void renderCarrierMirror() {
    beginViewToTexture();
    pushSceneTransform();
    setPerspective(60.0f);
    cameraLookAt(0, -3.5f, 0, 0, 0, 0, 1, 0, 0);
    drawCarrierWorld(CarrierPass::Mirror);
    glPopMatrix();
    endViewToTexture(false);
}

}  // namespace

void sceneCarrier() {
    beginSceneFrame(SceneFrameVariant::StencilNoPush);
    if (advanceEchoFrameParity() == 0) renderCarrierMirror();
    pushSceneTransform();
    selectCarrierShot();
    glClear(GL_DEPTH_BUFFER_BIT);
    drawCarrierWorld(CarrierPass::Main);
    glPopMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    drawFramedInset(tex::kBlankFrame);
    presentSceneFrame(ClockStore::Plain);
}
