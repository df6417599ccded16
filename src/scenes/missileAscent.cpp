// The missile ascent, 88 to 91.5 s: the missile launched a moment ago rises
// out of the bottom of the frame, turning slowly, against the stars. The
// camera climbs faster than the missile at first, catches up at 2 s and
// then rises with it while drawing back. The star sphere, the streaking
// stars and the orbit trails of the opening all turn slowly about the
// vertical axis; a short flame of particles trails below the missile.
#include <cmath>

#include "assets/ids.h"
#include "math/camera.h"
#include "math/random.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "render/particles.h"
#include "scenes/kit/frame.h"
#include "scenes/scenes.h"
#include "scenes/kit/shotMath.h"
#include "scenes/kit/space.h"
#include "math/showState.h"

namespace {

constexpr int32_t kExhaustPool = 1;
constexpr float kExhaustLifetimeMs = 150.0f;
constexpr float kExhaustDrop = 0.66f;  // the flame starts this far below the missile's centre
constexpr float kMissileZ = -1.0f;

// Height of the missile's centre at scene time t: 1 unit a second from -2.
float missileHeight(int32_t t) { return 0.001f * float(t) - 2.0f; }

// Chooses the camera by selection time a and evaluates it at b: a climb
// that meets the missile at 2 s, then a rise level with it drawing back.
// The one-degree pitch comes on every call, even when no window matches.
void selectAscentShot(int32_t a, int32_t b) {
    if (a > 0 && a <= 2000) {
        setPerspective(0.0f);
        const float y = 0.0015f * float(b) - 3.0f;
        cameraLookAt(0, y, 0, 0, y, -2, 0, 1, 0);
    } else if (a > 2000) {
        setPerspective(0.0f);
        const float c = float(b - 2000);
        const float y = 0.001f * c;
        cameraLookAt(0, y, 0.0005f * c, 0, y, -2, 0, 1, 0);
    }
    show.view.camera.pitch(1.0f);
}

// Everything in the star field turns with it about the vertical axis.
void pushStarFieldTurn(int32_t t) {
    glPushMatrix();
    glRotatef(kStarFieldTurnRate * float(t), 0, 1, 0);
}

void drawStarStreaks(int32_t t) {
    drawStarPasses(t, [t](int32_t at) { selectAscentShot(t, at); },
                   [t] {
                       pushStarFieldTurn(t);
                       glDisable(GL_TEXTURE_2D);
                       drawStarPoints();
                       glEnable(GL_TEXTURE_2D);
                       glPopMatrix();
                   });
}

void drawOrbitTrails(int32_t t) {
    pushStarFieldTurn(t);
    glDisable(GL_FOG);
    emitOrbitTrails(t);
    drawParticles(tex::kGlowAtlas, 0, show.clock.sceneTime);
    glPopMatrix();
}

// The missile turns 0.04 degrees a millisecond under a lightmap drifting
// along s.
void drawMissile(int32_t t) {
    scrollLightmap(tex::kLightmap, -0.0003f, 0.0f);
    glPushMatrix();
    glTranslatef(0, missileHeight(t), kMissileZ);
    glRotatef(0.04f * float(t) + 45.0f, 0, 1, 0);
    glCallList(dlist::kAscentMissile);
    glPopMatrix();
    endLightmap();
}

// One particle a millisecond since lastSceneTime, filling the stretch from
// below the missile now back to below it on the previous frame. On the
// scene's first frame (also when a replay or --start enters mid-scene) the
// previous point is the current one, so nothing streaks in from elsewhere.
void emitExhaust(int32_t t) {
    const float yNow = missileHeight(t);
    const bool firstFrame = show.scenes.missileAscent.lastShowTime != int64_t(show.clock.previousShowTime);
    if (firstFrame) show.scenes.missileAscent.previousExhaust = {0.0f, yNow, kMissileZ};
    show.scenes.missileAscent.lastShowTime = int64_t(show.clock.showTime);
    const int32_t n = t - show.clock.lastSceneTime;
    if (n > 0) {
        const float sx = -show.scenes.missileAscent.previousExhaust.x / float(n);
        const float sy = (yNow - show.scenes.missileAscent.previousExhaust.y) / float(n);
        const float sz = (kMissileZ - show.scenes.missileAscent.previousExhaust.z) / float(n);
        float x = 0.0f, y = yNow - kExhaustDrop, z = kMissileZ;
        for (int32_t i = 0; i < n; ++i) {
            const float theta = deg57(float(showRand()) * 0.010986328f);
            const float phi = deg57(float(showRand()) * 0.010986328f);
            const float rho = float(showRand()) * 1.2207031e-6f;
            x -= sx;
            y -= sy;
            z -= sz;
            emitParticle(x + rho * std::cos(theta), y + rho * std::sin(theta), z + rho * std::cos(phi),
                         x, y, z, kExhaustPool, kExhaustLifetimeMs, float(t));
        }
    }
    setupBillboard(0.025f);
    drawParticles(tex::kSparkAtlas, kExhaustPool, show.clock.sceneTime);
    show.scenes.missileAscent.previousExhaust = {0.0f, yNow, kMissileZ};
}

}  // namespace

void sceneMissileAscent() {
    const int32_t t = show.clock.sceneTime;
    beginSceneFrame();
    selectAscentShot(t, t);
    setupSceneFog(0, 0, 0.4f, 0.3f, 0.2f);
    drawStarSphere(t);
    drawStarStreaks(t);
    drawOrbitTrails(t);
    drawMissile(t);
    emitExhaust(t);
    glPopMatrix();
    drawFramedInset(tex::kScreenCopy);
    presentSceneFrame(ClockStore::Stepped);
}
