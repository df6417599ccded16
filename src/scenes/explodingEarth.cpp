// The exploding Earth, 170 to 175 s: back in the space of the opening, the
// picture fades in from black while the camera backs away from the Earth
// along the x axis. From the second second the camera shakes and a chain of
// explosions runs from the Earth's centre towards the camera, a new one
// every 100 ms, each larger than the last; in the last second everything
// sinks into black fog.
#include "assets/ids.h"
#include "math/camera.h"
#include "platform/frameScale.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "render/particles.h"
#include "scenes/kit/frame.h"
#include "scenes/scenes.h"
#include "scenes/kit/shake.h"
#include "scenes/kit/space.h"
#include "math/showState.h"

namespace {

constexpr int32_t kExplosionCount = 80;
constexpr int32_t kExplosionLifeMs = 400;
constexpr int32_t kExplosionFrameMs = 28;

// The eye backs away along x from 2 to 4 units over 5 s, looking at the
// centre; after the first second every call shakes it anew.
void explodingEarthShot(int32_t t) {
    setPerspective(0.0f);
    cameraLookAt(2.0f + 0.0004f * float(t), 0, 0, 0, 0, 0, 0, 1, 0);
    if (t > 1000) shakeCamera(ShakeAxes::UpThenBack);
}

bool inBlackFog(int32_t t) { return t > 4000 && t < 5000; }

// Black fog thickening from 0 to 3 over the last second.
void setupBlackFog(int32_t t) { setupSceneFog(0, 0, 0, 0.3f, 0.003f * float(t - 4000)); }

// Stars take the cloud texel still bound and the current colour.
void drawStarStreaks(int32_t t) {
    glPointSize(scaledLineWidth(3.0f));
    drawStarPasses(t, explodingEarthShot, drawStarPoints);
}

// Explosion k lives from 1000 + 100 k to 1400 + 100 k ms, 0.05 k from the
// centre towards the camera, with a corner distance of 0.4 k + 0.05.
void drawExplosionChain(int32_t t) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    for (int32_t k = 0; k < kExplosionCount; ++k) {
        const float size = 0.4f * float(k) + 0.05f;
        const int32_t d = t - (1000 + 100 * k);
        if (d > 0 && d < kExplosionLifeMs) {
            glBindTexture(GL_TEXTURE_2D, GLuint(tex::kFireballFrames + d / kExplosionFrameMs));
            setupBillboard(size);
            drawBillboard(0.05f * float(k), 0, 0);
        }
    }
    glDisable(GL_BLEND);
    glEnable(GL_FOG);
}

}  // namespace

void sceneExplodingEarth() {
    const int32_t t = show.clock.sceneTime;
    beginSceneFrame();
    // Lightmapped drawing leaves unit 0 on REPLACE, under which the colour
    // never reaches the picture: MODULATE lets the fade-in show, and REPLACE
    // comes back before the frame is presented so later scenes see no change.
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    explodingEarthShot(t);
    setupSceneFog(0, 0, 0.4f, 0.3f, 0.2f);
    if (inBlackFog(t)) setupBlackFog(t);
    if (t < 1000) {
        const float level = 0.001f * float(t);
        glColor3f(level, level, level);
    }
    glCallList(dlist::kSpaceAndEarth);
    drawCloudLayer(t);
    drawStarStreaks(t);
    if (t <= 4000) glDisable(GL_FOG);
    emitOrbitTrails(t);
    drawParticles(tex::kGlowAtlas, 0, t);
    glDisable(GL_FOG);
    if (inBlackFog(t)) setupBlackFog(t);
    drawExplosionChain(t);
    glPopMatrix();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    presentSceneFrame(ClockStore::Stepped);
}
