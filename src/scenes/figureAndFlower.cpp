// The figure and the flower, 175 to 192 s: a human figure in three settings
// joined by hard cuts. First it floats and turns in space among the stars
// and the orbit trails; then it stands in blue fog among scattered barrels
// while the camera glides in; then, lit and fogged with the barrels and the
// stars around, it changes pose through eight frames while a flower grows
// in front of it, and the camera circles the pair, sinks and looks up.
#include <cmath>

#include "assets/ids.h"
#include "math/camera.h"
#include "platform/frameScale.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "render/meshDraw.h"
#include "render/particles.h"
#include "scenes/kit/frame.h"
#include "scenes/scenes.h"
#include "scenes/kit/shotMath.h"
#include "scenes/kit/space.h"
#include "math/showState.h"

namespace {

constexpr int32_t kPoseStepMs = 200;
constexpr float kFigureScale = 100.0f;

void setupBlueFog(float density) { setupSceneFog(0, 0, 0.4f, 0.3f, density); }

// The stars turned with the field, untextured.
void drawTurningStars(int32_t t) {
    glPushMatrix();
    glRotatef(kStarFieldTurnRate * float(t), 0, 1, 0);
    glDisable(GL_TEXTURE_2D);
    drawStarPoints();
    glEnable(GL_TEXTURE_2D);
    glPopMatrix();
}

// One growth step of the flower: stage k towards k + 1, where k and the
// elapsed part come from the time since firstMs in steps of stepMs.
void drawFlowerMorph(int32_t firstMs, int32_t stepMs) {
    glPushMatrix();
    const int32_t k = (show.clock.sceneTime - firstMs) / stepMs;
    const int32_t e = (show.clock.sceneTime - firstMs) % stepMs;
    drawMorphImmediateLightmapped({slot::kFlower + k, slot::kFlower + 1 + k, stepMs, e}, mats::kFlower,
                                  {{0, 0.35f, -0.5f}, {0, 0, 0}, 2}, tex::kLightmap);
    glPopMatrix();
}

// The figure turning among the stars. The trails are emitted and drawn with
// the rest, but the clockwise front faces cull their billboards.
void drawSpaceWorld() {
    const int32_t t = show.clock.sceneTime;
    setupBlueFog(0.25f);
    drawStarSphere(t);
    drawTurningStars(t);
    glPushMatrix();
    glRotatef(kStarFieldTurnRate * float(t), 0, 1, 0);
    glDisable(GL_FOG);
    emitOrbitTrails(t);
    drawParticles(tex::kGlowAtlas, 0, show.clock.sceneTime);
    glPopMatrix();
    glEnable(GL_FOG);
    glPushMatrix();
    glRotatef(0.1f * float(t), 0, 1, 0);
    glCallList(dlist::kSuitFigure);
    glPopMatrix();
}

// The figure among the barrels in blue fog, all turning slowly.
void drawBarrelWorld() {
    setupBlueFog(0.4f);
    glPushMatrix();
    glRotatef(0.01f * float(show.clock.sceneTime), 0, 1, 0);
    glCallList(dlist::kFigureAmongBarrels);
    glPopMatrix();
}

// The figure: still until 13 s, through its eight poses 200 ms each until
// 14.4 s, then still in the last pose. Absent at exactly 13000 and 14400.
void drawFigure(int32_t t) {
    if (t > 10000 && t < 13000) {
        drawMeshImmediate(slot::kFigure, mats::kFigure, {{0, 0, 0}, {0, 0, 0}, kFigureScale});
    } else if (t > 13000 && t < 14400) {
        const int32_t k = (t - 13000) / kPoseStepMs;
        const int32_t e = (t - 13000) % kPoseStepMs;
        drawMorphImmediate({slot::kFigure + k, slot::kFigure + 1 + k, kPoseStepMs, e}, mats::kFigure,
                           {{0, 0, 0}, {0, 0, 0}, kFigureScale});
    } else if (t > 14400 && t < 18000) {
        drawMeshImmediate(slot::kFigureLastPose, mats::kFigure, {{0, 0, 0}, {0, 0, 0}, kFigureScale});
    }
}

// The flower: the bud until 13 s, seven growth stages until 14.2 s, then
// open. Absent at exactly 13000 and 14200.
void drawFlower(int32_t t) {
    if (t > 13000 && t < 14200) {
        drawFlowerMorph(13000, kPoseStepMs);
    } else if (t < 13000) {
        drawFlowerMorph(t, kPoseStepMs);
    } else if (t > 14200) {
        drawMeshImmediateLightmapped(slot::kFlowerOpen, mats::kFlower, {{0, 0.35f, -0.5f}, {0, 0, 0}, 2},
                                     tex::kLightmap);
    }
}

// The lit, foggy setting: barrels, stars, the figure and the flower. Nothing
// here sends normals, so everything lit takes the one normal set up front.
void drawFlowerWorld() {
    const int32_t t = show.clock.sceneTime;
    glDepthFunc(GL_LEQUAL);
    setupSceneLight(0, 0.6f, 0, 1, 2.08f, 0.09f);
    setupBlueFog(0.4f);
    glNormal3f(0, 1, 0);
    glCallList(dlist::kBarrels);
    glColor3ub(255, 255, 255);
    glPointSize(scaledLineWidth(3.0f));
    drawTurningStars(t);
    drawFigure(t);
    drawFlower(t);
}

// Gliding past the figure floating in space.
void shotSpaceGlide(int32_t, int32_t t) {
    const float x = 0.0012f * float(t);
    setPerspective(0.0f);
    cameraLookAt(x - 4, 1, 0, x - 3, 0, 0, 0, 1, 0);
}

// Gliding in over the barrels towards the figure.
void shotBarrelGlide(int32_t w, int32_t t) {
    const float z = 0.0012f * float(t - w);
    setPerspective(0.0f);
    cameraLookAt(0, 2.5f, z - 4, 0, 0.5f, z - 3, 0, 1, 0);
}

// Closing in on the figure and the bud from the front.
void shotApproachFigure(int32_t w, int32_t t) {
    setPerspective(0.0f);
    cameraLookAt(0, 2, 4 - 0.001f * float(t - w), 0, 0, 0, 0, 1, 0);
}

// Circling the pair while the figure offers the flower.
void shotCirclePair(int32_t w, int32_t t) {
    const float theta = 0.0007894737f * float(t - w);
    setPerspective(0.0f);
    cameraLookAt(2 * std::cos(theta), 2, -2 * std::sin(theta), 0, 0, 0, 0, 1, 0);
}

// Round the other side, sinking and looking up at the open flower.
void shotSinkAndLookUp(int32_t w, int32_t t) {
    const float u = float(t - w);
    const float theta = deg57(0.09f * u + 180.0f);
    setPerspective(0.0f);
    cameraLookAt(2 * std::cos(theta), 2 - 0.001f * u, -2 * std::sin(theta), 0, 0.0005f * u, 0, 0, 1, 0);
}

// Each shot with the world it shows, a hard cut from the one before; at
// t = 0 and after the last shot nothing is placed or drawn.
struct FigureShot {
    ShotWindow window;
    void (*drawWorld)();
};

const FigureShot figureShots[] = {
    {{0, 5000, shotSpaceGlide}, drawSpaceWorld},
    {{5000, 10000, shotBarrelGlide}, drawBarrelWorld},
    {{10000, 12000, shotApproachFigure}, drawFlowerWorld},
    {{12000, 16000, shotCirclePair}, drawFlowerWorld},
    {{16000, 17000, shotSinkAndLookUp}, drawFlowerWorld},
};

void placeCameraAndDraw(int32_t t) {
    for (const FigureShot& s : figureShots) {
        if (t > s.window.lo && t <= s.window.hi) {
            s.window.shot(s.window.windowStart, t);
            s.drawWorld();
            return;
        }
    }
}

}  // namespace

void sceneFigureAndFlower() {
    beginSceneFrame(SceneFrameVariant::HalfScale);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    placeCameraAndDraw(show.clock.sceneTime);
    glPopMatrix();
    presentSceneFrame(ClockStore::Plain);
}
