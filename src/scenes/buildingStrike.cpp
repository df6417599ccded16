// 108 to 111 s: the radar building in its grass field, antenna turning,
// flags waving, seen from a diagonal as the camera backs away. From 2000 ms
// a missile flies in low; at 2500 ms it strikes and the building bursts
// apart in a fireball while the camera rolls and shakes in black fog. Every
// frame the world is also rendered 50 ms in the past and that ghost is
// blended over the frame, so all motion trails a faint double.
#include "assets/ids.h"
#include "math/camera.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "render/compositeModels.h"
#include "render/meshDraw.h"
#include "render/particles.h"
#include "scenes/kit/frame.h"
#include "scenes/kit/radarBuilding.h"
#include "scenes/scenes.h"
#include "scenes/kit/shake.h"
#include "math/showState.h"

namespace {

constexpr int32_t kStrikeMs = 2500;
constexpr int32_t kMissileFromMs = 2000;
constexpr int32_t kSceneEndMs = 3000;

// Backing away along the diagonal; after the strike the view rolls and
// shakes (back, then up) until the last millisecond.
void buildingStrikeShot(int32_t t) {
    const float e = 0.0007f * float(t) + 1.5f;
    setPerspective(0.0f);
    cameraLookAt(e, 0.3f, e, 0, 0, 0, 0, 1, 0);
    if (t > kStrikeMs && t < kSceneEndMs) {
        show.view.camera.roll(0.2f * float(t - kStrikeMs));
        shakeCamera(ShakeAxes::BackThenUp);
    }
}

// Thick black fog from the missile's approach until the last millisecond.
void setStrikeFog(int32_t t) {
    const float density = (t > kMissileFromMs && t < kSceneEndMs) ? 0.3f : 0.05f;
    glColor3ub(55, 55, 55);
    setupSceneFog(0, 0, 0, 0.3f, density);
}

// The missile skims in along x at 0.01 units a millisecond; its trail is
// laid from where it was 10 ms ago.
void drawIncomingMissile(int32_t t) {
    drawMissileTrail({{5.0f - 0.01f * float(t - kMissileFromMs), 0.1f, 0},
                      {5.0f - 0.01f * float(t - 2010), 0.1f, 0},
                      1,
                      5,
                      {90, 0, 0}});
    glDisable(GL_FOG);
    setupBillboard(0.03f);
    drawParticles(tex::kSmokeAtlas, 0, show.clock.sceneTime);
    glEnable(GL_FOG);
}

// The flat building flies apart and darkens by 3000 ms under sixteen
// explosion frames of 32 ms, the sprite piled six times for brightness.
void drawBurst(int32_t t) {
    drawTriangleMeshBurst(flatSlot::kRadarPost, {0, 0, 0}, {0, 0, 0}, 0.002f * float(t - kStrikeMs));
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    beginAdditiveSprites(tex::kFireballFrames + (t - kStrikeMs) / 32, 1.5f);
    for (int32_t i = 0; i < 6; ++i) drawBillboard(0, 0, 0);
    glDisable(GL_BLEND);
    glEnable(GL_FOG);
}

// The whole world at sceneTime, camera included; run twice a frame.
void drawBuildingStrike() {
    const int32_t t = show.clock.sceneTime;
    buildingStrikeShot(t);
    drawSkyDome(true, 0.0f);
    setStrikeFog(t);
    if (t > 0 && t <= kStrikeMs) {
        drawRadarBuilding(t, tex::kSecondFlag);
        if (t > kMissileFromMs) drawIncomingMissile(t);
    }
    drawRadarGround();
    if (t > kStrikeMs && t <= kSceneEndMs) drawBurst(t);
}

}  // namespace

void sceneBuildingStrike() {
    beginSceneFrame();
    advanceEchoFrameParity();  // kept in step, though every frame renders the echo
    renderDelayedEcho(drawBuildingStrike);
    drawBuildingStrike();
    glPopMatrix();
    // From the missile's approach the body leaves (ONE, ONE): the ghost adds.
    drawEchoOverlay();
    drawFramedInset(kInsetKeepBinding);  // into the screen copy, bound by the overlay
    presentSceneFrame(ClockStore::Plain);
}
