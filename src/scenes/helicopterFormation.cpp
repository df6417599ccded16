// 131 to 135 s: three helicopters fly line abreast low over the hills in
// blue haze, in two shots of two seconds: first towards a camera backing
// away in front of them, then past a camera that closes in and tilts up.
// The third helicopter of the second shot carries the LENS2 pattern where
// the others carry the second lightmap. Film scratches over the frame.
#include <cstdint>

#include "assets/ids.h"
#include "math/camera.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "render/effects.h"
#include "render/meshDraw.h"
#include "scenes/kit/frame.h"
#include "scenes/kit/hills.h"
#include "scenes/kit/rotor.h"
#include "scenes/scenes.h"
#include "scenes/kit/shotMath.h"
#include "math/showState.h"

namespace {

constexpr int32_t kCutMs = 2000;
constexpr float kFlightHeight = 3.0f;

void shotAlongsideLookingDown(int32_t, int32_t t) {
    setPerspective(0.0f);
    cameraLookAt(-3, 3, 0, -2, 3, 0, 0, 1, 0);
    show.view.camera.move(0, 0, 0.002f * float(t));
    show.view.camera.pitch(-15);
}

void shotHeadOnTiltingUp(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(0.0f);
    cameraLookAt(-3, 2.5f, -3, 3, 2.5f, 3, 0, 1, 0);
    show.view.camera.move(0, 0, -0.002f * u);
    show.view.camera.pitch(0.03f * u - 15);
}

const ShotWindow formationShots[] = {
    {-1, kCutMs, 0, shotAlongsideLookingDown},
    {kCutMs, 4000, kCutMs, shotHeadOnTiltingUp},
};

// The three helicopters, one unit apart along z, all with the rotor frame
// bound just before.
void drawHelicopters(int32_t t) {
    bindRotorFrame(t);
    if (t <= kCutMs) {
        const float x = 2 - 0.004f * float(t), z = 0.004f * float(t) - 6;
        for (int32_t j = 0; j < 3; ++j)
            drawMeshWholeLightmapAdd(slot::kHelicopter, {{x, kFlightHeight, z + float(j)}, {0, 45, 0}, 1},
                                     tex::kLightmapGlints);
    } else {
        const float u = float(t - kCutMs), x = 3 - 0.002f * u, z = 2 - 0.002f * u;
        for (int32_t j = 0; j < 3; ++j)
            drawMeshWholeLightmapAdd(slot::kHelicopter, {{x, kFlightHeight, z + float(j)}, {0, -45, 0}, 1},
                                     j == 2 ? tex::kLensDisc : tex::kLightmapGlints);
    }
}

// The hills under cloud shadows. Unit 1's scroll stays in its texture
// matrix, so next frame's helicopters carry their lightmap with it.
void drawTerrain(int32_t t) {
    drawHillTerrain(t, 0.0001f);
    glDisable(GL_CULL_FACE);
}

}  // namespace

void sceneHelicopterFormation() {
    const int32_t t = show.clock.sceneTime;
    beginSceneFrame(SceneFrameVariant::NicePolygons);
    setupSceneFog(0, 0, 0.2f, 0.3f, 0.15f);
    runShot(formationShots, t);
    drawSkyDome(true, 0.0f);
    drawHelicopters(t);
    drawTerrain(t);
    glPopMatrix();
    drawFilmScratches();
    drawFramedInset(tex::kScreenCopy);
    presentSceneFrame(ClockStore::Plain);
}
