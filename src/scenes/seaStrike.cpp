// 105 to 108 s: a lighthouse on its rock in a rippling sea, its four red
// beams pulsing. The camera circles the lighthouse, cuts to a fixed view
// while a helicopter flies in and fires two rockets, and circles again as
// the lighthouse is hit twice and blows up in a shell burst and a stack of
// fire sprites. The sea mirrors the sky: every frame the world is first
// drawn from below, looking straight up, into the screen copy, which the water
// then shows over its own texture.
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
#include "scenes/kit/lighthouse.h"
#include "scenes/kit/rotor.h"
#include "scenes/scenes.h"
#include "scenes/kit/shake.h"
#include "scenes/kit/shotMath.h"
#include "scenes/kit/water.h"
#include "render/textureUnits.h"
#include "math/showState.h"

namespace {

enum class SeaStrikePass { Mirror = 1, Main = 2 };

constexpr float kLighthouseX = -2.25f;
constexpr float kLighthouseY = 0.2f;
constexpr float kLighthouseZ = 0.75f;

// A circle of radius 1 round the lighthouse, 0.0015789474 radians a
// millisecond.
void circlingShot(int32_t, int32_t t) {
    const float a = 0.0015789474f * float(t);
    setPerspective(0.0f);
    cameraLookAt(std::cos(a) - 2.25f, 0.2f, std::sin(a) + 0.75f, kLighthouseX, kLighthouseY, kLighthouseZ,
                 0, 1, 0);
}

// High over the sea, the helicopter's line of approach in view.
void fixedShot(int32_t, int32_t) {
    setPerspective(0.0f);
    cameraLookAt(0, 1.2f, -1, kLighthouseX, kLighthouseY, kLighthouseZ, 0, 1, 0);
}

const ShotWindow seaStrikeShots[] = {
    {0, 1000, circlingShot},
    {1000, 2000, fixedShot},
    {2000, 3000, circlingShot},
};

// The camera jolts with each hit.
bool shakesAt(int32_t t) {
    return (t > 2000 && t < 2100) || (t > 2250 && t < 2350) || (t > 2500 && t < 2750);
}

void selectSeaStrikeShot(int32_t t) {
    runShot(seaStrikeShots, t);
    if (shakesAt(t)) shakeCamera(ShakeAxes::RightThenUp);
}

// The mirror camera: under the sea looking straight up, its up along +x;
// resizeView's square 45-degree projection replaces the wide one first set.
void renderMirror(void (*drawWorld)(SeaStrikePass)) {
    setPerspective(60.0f);
    cameraLookAt(0, -3.5f, 0, 0, 0, 0, 1, 0, 0);
    beginViewToTexture();
    drawWorld(SeaStrikePass::Mirror);
    endViewToTexture(true);
}

// Unit 0 the scrolling sea, unit 1 the mirror image turned a quarter about
// its centre (the mirror camera's up is +x) and drifting.
void setUpWaterTextures(int32_t t) {
    const float ft = float(t);
    useTextureUnit(GL_TEXTURE0_ARB, GL_REPLACE, tex::kSea);
    editTextureMatrix(-0.0002f * ft, -0.0002f * ft);
    useTextureUnit(GL_TEXTURE1_ARB, GL_MODULATE, tex::kScreenCopy);
    const float drift = 0.0002f * float(t - 1000);
    editTextureMatrix([drift] {
        glTranslatef(0.5f, 0.5f, 0);
        glRotatef(90.0f, 0, 0, 1);
        glTranslatef(-0.5f, -0.5f, 0);
        glTranslatef(-drift, drift, 0);
    });
    glColor3ub(255, 255, 255);
    glNormal3f(0, 1, 0);
}

// The rock and the lighthouse (list kSeaAndLighthouse) under the scrolling lightmap,
// without fog; unit 1 off afterwards.
void drawLighthouseRock(int32_t t) {
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);
    useTextureUnit(GL_TEXTURE1_ARB, GL_MODULATE, tex::kLightmap);
    editTextureMatrix(-0.0002f * float(t), -0.0002f * float(t));
    enableTextureUnit(GL_TEXTURE0_ARB);
    editTextureMatrix();
    glDisable(GL_FOG);
    glCallList(dlist::kSeaAndLighthouse);
    endLightmap();
    editTextureMatrix();
}

// The helicopter flies along billboard.up, which follows the camera; its
// rockets leave along the same line at twice its rate, the second one
// appearing half-way out.
void drawHelicopterAttack(int32_t t) {
    bindRotorFrame(t, RotorBind::Arrays);
    setupBillboard(1.0f);
    const Vector3 u = show.particles.billboard.up;
    const float m = 0.001f * float(t - 1000);
    drawMeshWhole(slot::kHelicopter, {{m * u.x - 1.0f, 0.3f, m * u.z + 2.0f}, {0, -30, 0}, 0.375f});
    struct Rocket {
        int32_t firstAfter, lineStart;
    };
    for (const Rocket r : {Rocket{1300, 1250}, Rocket{1500, 1500}}) {
        if (t <= r.firstAfter) continue;
        const float n = 0.001f * float(t - 1000) + 0.001f * float(t - r.lineStart);
        drawMissileTrail({{n * u.x - 1.0f, 0.28f, n * u.z + 2.0f},
                          {(n - 0.05f) * u.x - 1.0f, 0.25f, (n - 0.05f) * u.z + 2.0f},
                          0.25f,
                          5,
                          {90, 0, 0}});
    }
    glDisable(GL_FOG);
    setupBillboard(0.0075f);
    drawParticles(tex::kSmokeAtlas, 0, show.clock.sceneTime);
    glEnable(GL_FOG);
}

void beginHitSprites() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
}

void endHitSprites() {
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_FOG);
}

// Two flashes at the lighthouse (the second higher), then the burst: the
// shell flies apart under ten stacked, growing fire sprites.
void drawHits(int32_t t) {
    if (t > 2000 && t < 2501) {
        const bool second = t > 2250;
        const int32_t start = second ? 2250 : 2000;
        const float y = second ? 0.4f : 0.2f;
        glBindTexture(GL_TEXTURE_2D, GLuint(tex::kImpactFrames + ((t - start) % 250) / 14));
        beginHitSprites();
        setupBillboard(0.5f);
        for (int32_t n = 0; n < 2; ++n)
            drawBillboard(0.02f * float(n) - 2.25f, 0.02f * float(n) + y, 0.02f * float(n) + 0.75f);
        endHitSprites();
    } else if (t > 2500 && t <= 3000) {
        const int32_t v = (t - 2500) % 500;  // 0 again at 3000: the burst restarts
        drawShellBurst({kLighthouseX, kLighthouseY, kLighthouseZ}, {0, 0, 0}, 0.001f * float(v));
        glBindTexture(GL_TEXTURE_2D, GLuint(tex::kFireballFrames + v / 38));
        beginHitSprites();
        for (int32_t n = 0; n < 10; ++n) {
            setupBillboard(0.5f + 0.1f * float(n));
            drawBillboard(0.02f * float(n) - 2.25f, 0.02f * float(n) + 0.1f, 0.02f * float(n) + 0.75f);
        }
        endHitSprites();
    }
}

// The world for one render: the mirror pass unlit, without the water and
// with thin fog; the main pass lit, with the mirrored water.
void drawSeaStrike(SeaStrikePass pass) {
    const int32_t t = show.clock.sceneTime;
    const bool mirror = pass == SeaStrikePass::Mirror;
    setupSceneLight(-2.25f, 0.5f, 0.75f, 1.0f, 0.03f, 0.0f);
    if (mirror) glDisable(GL_LIGHTING);
    setupSceneFog(0, 0, 0.4f, 0.3f, mirror ? 0.01f : 0.05f);
    drawSkyDome(false);
    setUpWaterTextures(t);
    if (!mirror) drawWaterSurface(t / 70);
    drawLighthouseRock(t);
    if (t > 1000 && t <= 2000) drawHelicopterAttack(t);
    drawHits(t);
    drawLighthouseBeams(blinkIntensity(t));
    glDisable(GL_BLEND);
}

}  // namespace

void sceneSeaStrike() {
    beginSceneFrame();
    renderMirror(drawSeaStrike);
    selectSeaStrikeShot(show.clock.sceneTime);
    drawSeaStrike(SeaStrikePass::Main);
    glPopMatrix();
    drawFilmScratches();
    drawFramedInset(tex::kScreenCopy);
    presentSceneFrame(ClockStore::Plain);
}
