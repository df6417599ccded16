// 53 to 58 s: seven tanks stand in a clearing strip between two hundred fir
// trees. The camera glides along the column tipping over backwards, then
// tracks sideways at tank height. Lightmaps drift over the grass, the tanks
// and (added) the trees; film scratches flicker over every frame.
#include "assets/ids.h"
#include "math/camera.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "render/effects.h"
#include "scenes/kit/frame.h"
#include "scenes/scenes.h"
#include "scenes/kit/shotMath.h"
#include "math/showState.h"

namespace {


// Along the column, pitching over by up to 135 degrees.
void shotAdvanceTiltingDown(int32_t w, int32_t t) {
    const float u = float(t - w);
    setPerspective(0.0f);
    cameraLookAt(0.002f * u - 3.0f, 0.2f, 0, 0.002f * u - 2.0f, 0.2f, 0, 0, 1, 0);
    show.view.camera.pitch(-0.054f * u);
}

// Across the column from the side, moving along it.
void shotLowAlongTheColumn(int32_t w, int32_t t) {
    const float b = 0.0015f * float(t - w) - 2.0f;
    setPerspective(0.0f);
    cameraLookAt(b, -0.3f, -0.3f, b, -0.4f, 0, 0, 1, 0);
}

// The second shot ends before 5000: the last millisecond keeps its view.
const ShotWindow tankColumnShots[] = {
    {0, 2500, shotAdvanceTiltingDown},
    {2500, 4999, shotLowAlongTheColumn},
};

// The forest with LIGHTMAP2 added on unit 1, drifting like the tanks' light.
void drawForest() {
    scrollLightmap(tex::kLightmapGlints, 0.001f, 0.001f, LightmapBlend::Add);
    glCallList(dlist::kForest);
    endLightmap();
}

}  // namespace

void sceneTankColumn() {
    const int32_t t = show.clock.sceneTime;
    beginSceneFrame();  // clears to the dogfight's white
    runShot(tankColumnShots, t);
    setupSceneFog(0, 0, 0.2f, 0.3f, 0.3f);
    drawSkyDome(true, 0.0f);
    glFrontFace(GL_CW);
    scrollLightmap(tex::kLightmap, 0.0001f, 0.0001f);
    glCallList(dlist::kGrassPatch);
    endLightmap();
    scrollLightmap(tex::kLightmap, 0.001f, 0.001f);
    glCallList(dlist::kTankRow);
    endLightmap();
    drawForest();
    glPopMatrix();
    drawFilmScratches();  // before the inset, so its copy shows them too
    drawFramedInset(tex::kScreenCopy);
    presentSceneFrame(ClockStore::Plain);
}
