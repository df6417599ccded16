// 33 to 38 s: the cross-shaped radar post on the grass, its antenna turning
// through eight poses, a flag waving at the end of each wing. The camera
// swings half a turn round it and back. Every second frame the view is
// rendered again 50 ms in the past and laid over the frame as a ghost; the
// inset shows that whole delayed view.
#include <cmath>

#include "assets/ids.h"
#include "math/camera.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "scenes/kit/frame.h"
#include "scenes/kit/radarBuilding.h"
#include "scenes/scenes.h"
#include "math/showState.h"

namespace {


// The swing: 180 degrees (by 1/57) of amplitude at 0.03 degrees a
// millisecond, on a circle of radius 1.5 at the post's height.
void radarPostShot(int32_t t) {
    const float a = 3.1578948f * std::sin(0.00052631577f * float(t));
    setPerspective(0.0f);
    cameraLookAt(1.5f * std::cos(a), 0, 1.5f * std::sin(a), 0, 0, 0, 0, 1, 0);
}

// The whole view at sceneTime; the echo pass runs it a second time.
void drawRadarPostView() {
    const int32_t t = show.clock.sceneTime;
    radarPostShot(t);
    glColor3ub(255, 255, 255);
    drawSkyDome(true, 0.0f);
    setupSceneFog(0, 0, 0.2f, 0.3f, 0.1f);
    drawRadarBuilding(t, tex::kEnsign);
    drawRadarGround();
}

}  // namespace

void sceneRadarPost() {
    beginSceneFrame();
    // The first frame lands on parity 1: no delayed render yet, so the ghost
    // and the inset show what the screen copy held from the warship.
    if (advanceEchoFrameParity() == 0) renderDelayedEcho(drawRadarPostView);
    drawRadarPostView();
    glPopMatrix();
    drawEchoOverlay();
    glDisable(GL_DEPTH_TEST);
    // No copy: the inset shows the delayed view itself, not a crop.
    drawFramedInset(tex::kScreenCopy, false);
    presentSceneFrame(ClockStore::Plain);
}
