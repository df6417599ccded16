// Scenes not built yet: each clears to a colour of its own and presents, so
// the cuts of the timeline stay visible. A scene's own file replaces its
// entry here.
#include "platform/display.h"
#include "platform/gl.h"
#include "scenes/scenes.h"

namespace {
void clearAndPresent(float r, float g, float b) {
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
    presentFrame();
}
}  // namespace

void sceneRadarPost() { clearAndPresent(0.20f, 0.30f, 0.15f); }
void sceneDogfight() { clearAndPresent(0.55f, 0.65f, 0.80f); }
void sceneTunnelMarch() { clearAndPresent(0.25f, 0.20f, 0.15f); }
void sceneTankColumn() { clearAndPresent(0.30f, 0.35f, 0.20f); }
void sceneMissileLauncher() { clearAndPresent(0.40f, 0.40f, 0.35f); }
void sceneMissileAscent() { clearAndPresent(0.10f, 0.10f, 0.25f); }
void sceneTankBattle() { clearAndPresent(0.35f, 0.45f, 0.20f); }
void sceneSeaStrike() { clearAndPresent(0.10f, 0.25f, 0.40f); }
void sceneBuildingStrike() { clearAndPresent(0.30f, 0.25f, 0.25f); }
void sceneCarrier() { clearAndPresent(0.15f, 0.30f, 0.45f); }
void sceneHelicopterFormation() { clearAndPresent(0.45f, 0.50f, 0.35f); }
void sceneAirfieldStrike() { clearAndPresent(0.50f, 0.45f, 0.30f); }
void sceneCityFlight() { clearAndPresent(0.35f, 0.35f, 0.40f); }
void sceneExplodingEarth() { clearAndPresent(0.60f, 0.25f, 0.05f); }
void sceneFigureAndFlower() { clearAndPresent(0.40f, 0.10f, 0.30f); }
void sceneEndTitle() { clearAndPresent(0.0f, 0.0f, 0.0f); }
