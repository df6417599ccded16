// 13 to 33 s: a warship sails across a rippling sea, rocking through eight
// poses, flags waving, red lights blinking; a lighthouse blinks nearby.
// Three jets cross at 7 to 10 s; at 13 to 16 s a jet passes trailing smoke
// while the aircraft behind it is hit by a missile and bursts apart; at the
// end two searchlights sweep up from the deck.
#include <cmath>
#include <initializer_list>

#include "assets/ids.h"
#include "math/camera.h"
#include "math/random.h"
#include "platform/gl.h"
#include "render/compositeModels.h"
#include "render/effects.h"
#include "render/meshDraw.h"
#include "render/particles.h"
#include "scenes/scenes.h"
#include "scenes/kit/shotMath.h"
#include "scenes/kit/frame.h"
#include "scenes/kit/lighthouse.h"
#include "scenes/kit/water.h"
#include "platform/showClock.h"
#include "render/textureUnits.h"
#include "math/showState.h"

namespace {

// The camera rides abeam at x -1 and slides along z at 0.0007 a millisecond, while the ship sails
// at 0.0003. With w = 0 it starts at z -3.5, behind the ship's -3, and draws level near t = 1250,
// where both are at -2.625.
void shotAbeamAlongside(int32_t w, int32_t t) {
    const float z = 0.0007f * float(t - w) - 3.5f;
    setPerspective(0.0f);
    cameraLookAt(-1, 0, z, 1, 0, z, 0, 1, 0);
}

// The camera moves -0.0007 a millisecond along z and pitches down 0.03 degrees a millisecond: 3000
// ms into the shot that is 2.1 units and 90 degrees.
void shotAheadTiltingDown(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(0.0f);
    cameraLookAt(0, 0.2f, 0, 0, 0.2f, -3, 0, 1, 0);
    show.view.camera.move(0, 0, -0.0007f * u);
    show.view.camera.pitch(-0.03f * u);
}

void shotStraightDownSpinning(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(0.0f);
    // The view runs along -y, so the usual up (0, 1, 0) would lie on the view line; +x serves as
    // up instead.
    cameraLookAt(0, 1.5f, -1.5f, 0, 0, -1.5f, 1, 0, 0);  // straight down
    show.view.camera.move(0.0003f * u, 0, -0.0006f * u);
    // Roll grows 0.3 degrees a millisecond, 600 degrees over the 2000 ms window, so the sea spins
    // under the drifting camera.
    show.view.camera.roll(0.3f * u);
}

void shotSideTiltingDown(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(0.0f);
    cameraLookAt(-2, 0.2f, -0.6f, 0, 0.2f, -0.6f, 0, 1, 0);
    show.view.camera.move(0, 0, -0.002f * u);
    // Over the 1000 ms window the camera moves 2 units and tilts 50 degrees down.
    show.view.camera.pitch(-0.05f * u);
}

void shotCircleTheShip(int32_t w, int32_t t) {
    const float a = 0.002368421f * float(t - w);  // 0.135 degrees a millisecond, by 1/57
    setPerspective(0.0f);
    cameraLookAt(-2, 0.1f, -0.3f, 0, 0.1f, -0.3f, 0, 1, 0);
    // The offsets 2 cos a - 2 and 2 sin a start at zero and trace a circle of radius 2 through the
    // starting point, while the yaw turns by a in degrees (57 per radian). After 2000 ms, a is
    // 4.74, a 270 degree arc.
    show.view.camera.move(0, 0, 2.0f * std::cos(a) - 2.0f);
    show.view.camera.move(2.0f * std::sin(a), 0, 0);
    show.view.camera.yaw(-57.0f * a);
}

void shotSmallCircleLookingDown(int32_t w, int32_t t) {
    const float a = 0.002368421f * float(t - w);
    setPerspective(0.0f);
    cameraLookAt(-2, 0.1f, 0.3f, 0, 0.1f, 0.3f, 0, 1, 0);
    // The z offset opens at -1.5, not 0, so this shot starts 1.5 units off its look-at position.
    // The x offset 0.5 sin a cos a equals 0.25 sin 2a, which swings out and back twice per turn;
    // the pitch stays at -30 throughout.
    show.view.camera.move(0, 0, 0.5f * std::cos(a) - 2.0f);
    show.view.camera.move(0.5f * std::sin(a) * std::cos(a), 0, 0);
    show.view.camera.yaw(-57.0f * a);
    show.view.camera.pitch(-30.0f);
}

void shotQuarterDrift(int32_t w, int32_t t) {
    const float u = float(t - w);
    // The extra field of view swings between -20 and 20 with a period of about 497 ms, so the 1000
    // ms shot pulses twice.
    setPerspective(20.0f * std::sin(0.012631579f * u));
    cameraLookAt(-1.5f, 0.4f, 0.6f, 0, 0.1f, 0.3f, 0, 1, 0);
    show.view.camera.move(0.0005f * u, 0, 0);
    show.view.camera.pitch(-15.0f);
}

void shotHeadOnSomersault(int32_t w, int32_t t) {
    // s rises to 3000 and falls back a little: a swing through up to 180
    // degrees of pitch and roll.
    const float s = 3000.0f * std::sin(0.00066666666f * float(t - w));
    // At the peak, s = 3000 gives an extra field of view of 60 and a move of 6 units along -z. The
    // peak comes at u ≈ 2356, and by u = 3000 s has fallen to about 2728.
    setPerspective(0.02f * s);
    cameraLookAt(0, 0.2f, 3.5f, 0, 0.2f, -3, 0, 1, 0);
    show.view.camera.move(0, 0, -0.002f * s);
    show.view.camera.pitch(-0.06f * s);
    show.view.camera.roll(0.06f * s);
}

void shotBowTiltingRolling(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(0.0f);
    cameraLookAt(-2, 0.2f, 2.2f, 0, 0.2f, 2.2f, 0, 1, 0);
    // Over the 2000 ms window this adds up to 3 units along -z, 160 degrees of downward pitch and
    // 100 of roll.
    show.view.camera.move(0, 0, -0.0015f * u);
    show.view.camera.pitch(-0.08f * u);
    show.view.camera.roll(0.05f * u);
}

void shotCircleZoomPulse(int32_t w, int32_t t) {
    const float u = float(t - w);
    // Outside 1500 < u < 2000 the extra field of view stays at 30. Inside, it swings by up to 50
    // either way with a period of about 628 ms: u = 1700 gives 30 + 50 sin 17 ≈ -18.
    const float extraFov = (u > 1500.0f && u < 2000.0f) ? 30.0f + 50.0f * std::sin(0.01f * u) : 30.0f;
    setPerspective(extraFov);
    cameraLookAt(-2, 0.1f, 2.4f, 0, 0.1f, 2.4f, 0, 1, 0);
    const float a = 0.002368421f * u;
    // This is the same circle as shotCircleTheShip, at radius 1 instead of 2.
    show.view.camera.move(0, 0, std::cos(a) - 2.0f);
    show.view.camera.move(std::sin(a), 0, 0);
    show.view.camera.yaw(-57.0f * a);
}

// Ten windows cover scene times 0 to 20000. Unlike the tunnel's table, neighbouring windows share
// their boundary millisecond.
const ShotWindow warshipShots[] = {
    {0, 2000, shotAbeamAlongside},
    {2000, 5000, shotAheadTiltingDown},
    {5000, 7000, shotStraightDownSpinning},
    {7000, 8000, shotSideTiltingDown},
    {8000, 10000, shotCircleTheShip},
    {10000, 12000, shotSmallCircleLookingDown},
    {12000, 13000, shotQuarterDrift},
    {13000, 16000, shotHeadOnSomersault},
    {16000, 18000, shotBowTiltingRolling},
    {18000, 20000, shotCircleZoomPulse},
};

void selectWarshipShot() { runShot(warshipShots, show.clock.sceneTime); }

// Two layers scroll diagonally in opposite directions, with the lightmap on unit 1 ten times as
// fast as the sea on unit 0: at t = 10000 their offsets are 0.2 and -2.
void drawSea(int32_t t) {
    const float ft = float(t);
    useTextureUnit(GL_TEXTURE0_ARB, GL_REPLACE, tex::kSea);
    editTextureMatrix(0.00002f * ft, 0.00002f * ft);
    useTextureUnit(GL_TEXTURE1_ARB, GL_MODULATE, tex::kLightmap);
    editTextureMatrix(-0.0002f * ft, -0.0002f * ft);
    glEnable(GL_BLEND);
    glColor3ub(255, 255, 255);
    // Culling is off around the water so its faces show from either side, then on again for what
    // follows. Blending stays on until drawLighthousePatch turns it off.
    glDisable(GL_CULL_FACE);
    drawWaterSurface(t / 100);  // t = 20000 shows the table's last frame
    glEnable(GL_CULL_FACE);
}

void drawLighthousePatch() {
    enableTextureUnit(GL_TEXTURE0_ARB);
    editTextureMatrix();
    // The patch draws opaque and unfogged. Fog comes back on before the ship, so only the patch
    // goes without it.
    glDisable(GL_BLEND);
    glDisable(GL_FOG);
    glCallList(dlist::kSeaAndLighthouse);  // unit 1 still scrolls the sea's lightmap
    endLightmap();
    editTextureMatrix();
    glEnable(GL_FOG);
}

// Eight poses, 100 ms each, blended into one another; the ship sails from
// z -3 to z 3 over the scene.
void drawWarship(int32_t t) {
    // k picks the pose pair and t % 100 how far between them. With eight poses, t = 1234 gives k =
    // 12, so poses 4 and 5 blend, 34 ms into the 100.
    const int32_t k = t / 100;
    useTextureUnit(GL_TEXTURE1_ARB, GL_MODULATE, tex::kLightmap);
    useTextureUnit(GL_TEXTURE0_ARB, GL_REPLACE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    // z = 0.0003 t - 3 runs from -3 at t = 0 to 3 at t = 20000. The flags, lights and searchlights
    // use the same 0.0003 t term to stay on the deck.
    drawMorphImmediateLightmapped(
        {slot::kWarship + (k % slot::kWarshipPoses), slot::kWarship + ((k + 1) % slot::kWarshipPoses), 100, t % 100},
        mats::kWarship, {{0, -0.13f, 0.0003f * float(t) - 3.0f}, {0, 0, 0}, 1}, tex::kLightmap);
    glDisable(GL_CULL_FACE);
    endLightmap();
    editTextureMatrix();
}

// The second flag waves 5 s of wave time ahead of the first.
void drawFlags(int32_t t) {
    // Offsets -2.937 and -3.27 against the ship's -3 put the flags 0.063 ahead of and 0.27 behind
    // the ship's origin along z.
    const float z = 0.0003f * float(t);
    drawFlag(0, -0.07f, z - 2.937f, tex::kEnsign, t);
    drawFlag(0, -0.07f, z - 3.27f, tex::kEnsign, t + 5000);
}

void drawJetFlyBy(int32_t t) {
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    // s counts milliseconds since 7000 and p is 10 ms earlier, so each jet gets its position now
    // and 10 ms before. The lead goes from x 3 at t = 7000 to x -3 at t = 10000; the wingmen start
    // 0.3 behind it and spread apart in z at 0.0001 a millisecond.
    const float s = float(t - 7000), p = s - 10.0f;
    drawJetTwinTrail({{3.0f - 0.002f * s, 0.3f, -1.0f}, {3.0f - 0.002f * p, 0.3f, -1.0f}, 1, 5, {0, 0, 0}}, 0);
    drawJetTwinTrail({{2.7f - 0.002f * s, 0.3f, -1.3f - 0.0001f * s},
                      {2.7f - 0.002f * p, 0.3f, -1.3f - 0.0001f * p},
                      1,
                      5,
                      {0, 0, 0}},
                     0);
    drawJetTwinTrail({{2.7f - 0.002f * s, 0.3f, -0.7f - 0.0001f * s},
                      {2.7f - 0.002f * p, 0.3f, -0.7f - 0.0001f * p},
                      1,
                      5,
                      {0, 0, 0}},
                     0);
    glDisable(GL_CULL_FACE);
    setupBillboard(0.015f);
    drawParticles(tex::kSmokeAtlas, 0, show.clock.sceneTime);
}

// One particle per millisecond flown, strewn along the stretch since the
// last frame, each drifting from a small random offset back onto the line.
void emitSmoke(int32_t t, float xNow, float xLast, float y, float z, float radiusScale, int32_t pool,
               float lifetime) {
    const int32_t n = t - show.clock.lastSceneTime;
    // No time has passed, or the clock has run back, so there is nothing to strew.
    if (n <= 0) return;
    // dx is the distance per millisecond, and x steps back from xNow, so the first particle lands
    // at xNow - dx and the last at xLast. For example, n = 4, xNow 1.0 and xLast 1.2 give 1.05,
    // 1.1, 1.15 and 1.2.
    const float dx = (xNow - xLast) / float(n);
    float x = xNow;
    for (int32_t i = 0; i < n; ++i) {
        x -= dx;
        const float theta = deg57(float(showRand()) * 0.010986328f);
        const float phi = deg57(float(showRand()) * 0.010986328f);
        const float rho = float(showRand()) * radiusScale;
        emitParticle(x + rho * std::cos(theta), y + rho * std::sin(theta), z + rho * std::cos(phi), x, y, z, pool,
                     lifetime, float(t));
    }
}

// The struck aircraft's x is 3 at t = 13500 and falls 0.0011 a millisecond, reaching 0.91 at t =
// 15400.
float strikeAircraftX(int32_t t) { return 3.0f - 0.0011f * float(t - 13500); }

void drawStrike(int32_t t) {
    const float s = float(t - 13000);
    const float a = strikeAircraftX(t);
    // The missile flies at x 0.91 along -z from z 4 at 0.0035 a millisecond. At t = 15400 it is at
    // z -0.9, beside the aircraft at x 0.91, z -1, which is when the fireball starts.
    if (t > 14000 && t < 15400)
        drawMissileTrailScaled({{0.91f, 0.35f, 4.0f - 0.0035f * float(t - 14000)},
                                {0.91f, 0.35f, 4.0f - 0.0035f * float(t - 14010)},
                                0.5f,
                                5,
                                {-90, 0, 0}});
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    drawJetTwinTrail({{3.0f - 0.0011f * s, 0.3f - 0.0001f * s, -1.0f},
                      {3.0f - 0.0011f * (s - 10.0f), 0.3f - 0.0001f * (s - 10.0f), -1.0f},
                      1,
                      5,
                      {0, 0, 0}},
                     0);
    drawEnemyAircraftTrailAdd(
        {{a, 0.35f, -1.0f}, {3.0f - 0.0011f * float(t - 13510), 0.35f, -1.0f}, 1, 5, {-30, -90, 0}});
    glDisable(GL_CULL_FACE);
    // The shell burst grows 0.0025 a millisecond and reaches 1 at t = 16000.
    if (t > 15600 && t < 16000) drawShellBurst({a, 0.35f, -1.0f}, {-30, 90, 0}, 0.0025f * float(t - 15600));
    if (t > 15400 && t < 16000) {
        // The fireball frame advances about every 44 ms: 600 ms into the explosion, e = 13. fmod
        // keeps e under 20.
        const int32_t e = int32_t(std::fmod(float(t - 15400) * 0.022727273f, 20.0f));
        beginAdditiveSprites(tex::kFireballFrames + e, 1.4f);
        for (int32_t j = 0; j < 3; ++j)
            drawBillboard(a - 0.02f * float(j), 0.35f - 0.02f * float(j), -1.0f - 0.02f * float(j));
        glDisable(GL_BLEND);
    }
    // xLast is the jet's path taken at lastSceneTime, so the particles fill exactly the stretch
    // flown since the last frame, 0.02 under the jet.
    emitSmoke(t, 3.0f - 0.0011f * s, 3.0f - 0.0011f * float(show.clock.lastSceneTime - 13000), 0.28f - 0.0001f * s, -1.0f,
              1.2207031e-6f, 0, 400);
    setupBillboard(0.04f);
    drawParticlesDepthWrite(tex::kSparkAtlas, 0, show.clock.sceneTime);
    // The aircraft trails smoke from 0.24 behind it until t = 15500, just after the hit. Its
    // particles live 75 ms, against the jet smoke's 400.
    if (t < 15500) {
        emitSmoke(t, 3.24f - 0.0011f * float(t - 13500), 3.24f - 0.0011f * float(show.clock.lastSceneTime - 13500), 0.35f,
                  -1.0f, 6.1035155e-7f, 1, 75);
        setupBillboard(0.01f);
        drawParticles(tex::kSmokeAtlas, 1, show.clock.sceneTime);
    }
}

void drawLights(int32_t t, int32_t intensity) {
    // Two lamp positions ride with the ship, each drawn as two cones that differ only in the sign
    // of the last argument.
    for (float z : {0.0003f * float(t) - 3.225f, 0.0003f * float(t) - 2.895f}) {
        drawRedGlowCone(0, -0.08f, z, 0.003f, 0.01f, 0.02f, intensity);
        drawRedGlowCone(0, -0.08f, z, 0.003f, 0.01f, -0.02f, intensity);
    }
    drawLighthouseBeams(intensity);
}

void drawSearchlights(int32_t t, int32_t intensity) {
    const float z = 0.0003f * float(t);
    if (t > 17340 && t < 17850) {  // the lamps blink as they come on
        glEnable(GL_CULL_FACE);
        drawCyanBeamCone(0, -0.12f, z - 2.88f, 0.005f, 0.05f, 0.5f, intensity, -12);
        drawCyanBeamCone(0, -0.135f, z - 3.25f, 0.005f, 0.05f, -0.5f, intensity, 12);
        glDisable(GL_CULL_FACE);
    } else if (t > 17850) {  // then rise apart at 0.02 degrees a millisecond
        // g starts at the blinking phase's 12 and reaches 55 at t = 20000. Once the lamps are lit,
        // the intensity is fixed at 255.
        const float g = 12.0f + 0.02f * float(t - 17850);
        drawCyanBeamCone(0, -0.12f, z - 2.88f, 0.005f, 0.05f, 0.5f, 255, -g);
        drawCyanBeamCone(0, -0.135f, z - 3.25f, 0.005f, 0.05f, -0.5f, 255, g);
    }
}

}  // namespace

void sceneWarshipAtSea() {
    const int32_t t = show.clock.sceneTime;
    beginSceneFrame();
    selectWarshipShot();
    setupSceneLight(0.3f, 0.5f, 0.6f, 1.0f, 0.1f, 0.0f);
    setupSceneFog(0, 0, 0.4f, 0.3f, 0.2f);
    drawSkyDome(false);
    setSceneLightLinearAttenuation(0.1f);
    drawSea(t);
    drawLighthousePatch();
    drawWarship(t);
    drawFlags(t);
    // Fog is off from here on, so jets, smoke, lights and beams are all drawn unfogged.
    glDisable(GL_FOG);
    if (t > 7000 && t < 10000) drawJetFlyBy(t);
    if (t > 13000 && t < 16000) drawStrike(t);
    // One intensity drives the red lights, the lighthouse and the searchlights' switch-on, so they
    // blink in step.
    const int32_t intensity = blinkIntensity(t);
    drawLights(t, intensity);
    drawSearchlights(t, intensity);
    glPopMatrix();
    drawFramedInset(tex::kScreenCopy);
    presentSceneFrame(ClockStore::Plain);
}
