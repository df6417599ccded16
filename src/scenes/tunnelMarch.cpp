// 45 to 53 s (scene clock 1.25 times the show's): a column of forty soldiers
// marches in step along the tunnel hall towards -x, popping in at the far
// end and out at the near one. Six ceiling fans turn, a light pattern turns
// on every floor tile, sparks drift along both sides of the floor, twelve
// wall lamps spray glowing particles and blue glow strips run along the
// walls. Seven fixed shots; the last pulses its field of view.
#include <cmath>

#include "assets/assetStore.h"
#include "assets/ids.h"
#include "assets/dataTables.h"
#include "math/camera.h"
#include "math/random.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "render/effects.h"
#include "render/meshDraw.h"
#include "render/particles.h"
#include "scenes/kit/frame.h"
#include "scenes/scenes.h"
#include "scenes/kit/shotMath.h"
#include "render/textureUnits.h"
#include "math/showState.h"

namespace {

constexpr int32_t kMarcherStepMs = 60;

void shotDownTheHallRolling(int32_t, int32_t t) {
    setPerspective(0.0f);
    cameraLookAt(-2, -0.1f, 0, 1, -0.1f, 0, 0, 1, 0);
    show.view.camera.roll(0.02f * float(t));
}

void shotHighCornerRolling(int32_t w, int32_t t) {
    setPerspective(0.0f);
    cameraLookAt(-2, 0.5f, -0.5f, -1, 0, 0, 0, 1, 0);
    show.view.camera.roll(0.02f * float(t - w));
}

void shotAcrossTheColumnRolling(int32_t w, int32_t t) {
    setPerspective(0.0f);
    cameraLookAt(0, 0, -0.7f, 1, 0, 0.9f, 0, 1, 0);
    show.view.camera.roll(0.02f * float(t - w));
}

// An arc about the hall's centre: back by 2 cos A, up by sin A, nose down.
void shotArcOverhead(int32_t w, int32_t t) {
    const float a = 0.0013333333f * float(t - w);
    setPerspective(0.0f);
    cameraLookAt(0, 0, 0, 1, 0, 0, 0, 1, 0);
    show.view.camera.move(0, 0, 2.0f * std::cos(a));
    show.view.camera.move(0, std::sin(a), 0);
    show.view.camera.pitch(-57.0f * a);
}

void shotFromTheFarEnd(int32_t w, int32_t t) {
    setPerspective(0.0f);
    cameraLookAt(3, 0.5f, 0.0009333333f * float(t - w) - 0.7f, -1, 0, 0, 0, 1, 0);
}

void shotAlongTheWallTurning(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(0.0f);
    cameraLookAt(-1, 0.2f, -0.7f, -1, 0.2f, 0.9f, 0, 1, 0);
    show.view.camera.move(-0.0015f * u, 0, 0);
    show.view.camera.yaw(0.0012280702f * u - 30.0f);
}

void shotZoomPulseBehindMarch(int32_t w, int32_t t) {
    setPerspective(30.0f + 50.0f * std::sin(0.01f * float(t - w)));
    cameraLookAt(-2, -0.2f, 0, 0, 0.3f, 0, 0, 1, 0);
}

// The shots end strictly before 3000, 4500, 6000, 7500, 9000 and 10000: at
// those milliseconds the previous view stays.
const ShotWindow tunnelShots[] = {
    {0, 1500, shotDownTheHallRolling},
    {1500, 2999, shotHighCornerRolling},
    {3000, 4499, shotAcrossTheColumnRolling},
    {4500, 5999, shotArcOverhead},
    {6000, 7499, shotFromTheFarEnd},
    {7500, 8999, shotAlongTheWallTurning},
    {9000, 9999, shotZoomPulseBehindMarch},
};

// Projection and camera for sceneTime.
void selectTunnelShot() { runShot(tunnelShots, show.clock.sceneTime); }

// Six fans under the vault, each turning at 0.2 degrees a millisecond.
void drawFans(int32_t t) {
    for (int32_t i = 0; i < 6; ++i) {
        glPushMatrix();
        glTranslatef(float(i - 1), 1.35f, 0);
        glRotatef(0.2f * float(t), 0, 1, 0);
        glCallList(dlist::kCeilingFan);
        glPopMatrix();
    }
}

// The column walks towards -x at 0.003 units a millisecond through twelve
// poses of 60 ms; a marcher is drawn only between x = -1.5 and x = 4.
void drawMarchers(int32_t t) {
    const int32_t k = t / kMarcherStepMs;
    const int32_t poseA = slot::kSoldier + k % slot::kSoldierFrames;
    const int32_t poseB = slot::kSoldier + (k + 1) % slot::kSoldierFrames;
    for (const MarcherStart& m : assets.tables.marchers) {
        const float x = m.x - 0.003f * float(t);
        if (x > -1.5f && x < 4.0f)
            drawMorph({poseA, poseB, kMarcherStepMs, t % kMarcherStepMs}, mats::kSoldier,
                      {{x, 0.12f, m.z}, {0, 0, 0}, 1});
    }
}

void drawHall() {
    glColor3ub(255, 255, 255);
    glDisable(GL_CULL_FACE);
    scrollLightmap(tex::kLightmap, 0.001f, 0.001f);
    glCallList(dlist::kTunnel);
    endLightmap();
    glCallList(dlist::kDepot);
}

// Six floor tiles; LIGHTMAP_V is added on unit 1, turning about each tile's
// centre at 0.2 degrees a millisecond.
void drawFloor(int32_t t) {
    useTextureUnit(GL_TEXTURE1_ARB, GL_ADD, tex::kLightmapFanPool);
    editTextureMatrix([t] {
        glTranslatef(0.5f, 0.5f, 0);
        glRotatef(0.2f * float(t), 0, 0, 1);
        glTranslatef(-0.5f, -0.5f, 0);
    });
    useTextureUnit(GL_TEXTURE0_ARB, GL_REPLACE, tex::kFloorTiles);
    glBegin(GL_QUADS);
    for (int32_t i = 0; i < 6; ++i) {
        const float x0 = float(i - 2), x1 = float(i - 1);
        const float corners[4][4] = {
            {0, 0, x0, 0.9f}, {0, 1, x0, -0.9f}, {1, 1, x1, -0.9f}, {1, 0, x1, 0.9f}};
        for (const auto& c : corners) {
            glMultiTexCoord2fARB(GL_TEXTURE0_ARB, c[0], c[1]);
            glMultiTexCoord2fARB(GL_TEXTURE1_ARB, c[0], c[1]);
            glVertex3f(c[2], -0.4f, c[3]);
        }
    }
    glEnd();
    endLightmap();
}

// 2.5 sparks per scaled millisecond on each side of the floor, each sliding
// +x; three draws per pair in the order x, y, z.
void drawFloorSparks(int32_t t) {
    const int32_t n = int32_t(float(t - show.clock.lastSceneTime) * 2.5f);
    for (int32_t j = 0; j < n; ++j) {
        const float x = float(showRand()) * 0.00018310546875f - 3.0f;
        const float y = float(showRand()) * 1.8310546e-6f - 0.03f;
        const float z = float(showRand()) * 1.8310546e-6f + 0.76f;
        emitParticle(x, y, z, x + 0.5f, y, z, 0, 500.0f, float(t));
        emitParticle(x, y, -z, x + 0.5f, y, -z, 0, 500.0f, float(t));
    }
    setupBillboard(0.015f);
    drawParticles(tex::kSparkAtlas, 0, show.clock.sceneTime);
}

// Six lamps on each wall, one particle per 2 scaled ms each, sprayed from
// the sentries' torch bowls into a small cone; drawn without fog.
void drawWallLampSprays(int32_t t) {
    const int32_t w = (t - show.clock.lastSceneTime) / 2;
    for (int32_t j = 0; j < 6; ++j) {
        const float g = float(j) - 1.5f;
        for (int32_t p = 0; p < w; ++p) {
            const int32_t h = showRand();
            const int32_t l = showRand();
            const float angle = float(double(h) * 0.0001927426);
            const float rho = float(l) * 3.6621093e-6f;
            const float m = rho * std::cos(angle);
            const float ty = 0.35f + 1.5f * rho * std::sin(angle);
            emitParticle(g, 0.35f, 0.82f, g + m, ty, 0.82f + m, 1, 250.0f, float(t));
            emitParticle(g, 0.35f, -0.82f, g + m, ty, -(0.82f + m), 1, 250.0f, float(t));
        }
    }
    glDisable(GL_FOG);
    setupBillboard(0.02f);
    drawParticles(tex::kSparkAtlas, 1, show.clock.sceneTime);
    glEnable(GL_FOG);
}

}  // namespace

void sceneTunnelMarch() {
    const int32_t t = show.clock.sceneTime;
    beginSceneFrame(SceneFrameVariant::NoHints);  // clears to the dogfight's white
    selectTunnelShot();
    glColor3ub(255, 255, 255);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    setupSceneFog(0, 0, 0.2f, 0.3f, 0.2f);
    drawFans(t);
    glFogf(GL_FOG_DENSITY, 0.4f);
    drawMarchers(t);
    drawHall();
    drawFloor(t);
    drawFloorSparks(t);
    drawWallLampSprays(t);
    glCallList(dlist::kGlowStrips);
    glPopMatrix();
    drawFramedInset(tex::kScreenCopy, true, InsetDepth::Untouched);
    presentSceneFrame(ClockStore::Plain);
}
