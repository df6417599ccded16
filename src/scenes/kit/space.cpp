// space: the shared setting of the space scenes (see space.h).
#include "scenes/kit/space.h"

#include <cmath>

#include "assets/assetStore.h"
#include "assets/ids.h"
#include "assets/meshStore.h"
#include "math/random.h"
#include "platform/frameScale.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "render/meshDraw.h"
#include "render/particles.h"
#include "scenes/kit/frame.h"
#include "math/showState.h"

namespace {


// One jitter in -0.03..0.03 from the next value of the generator.
float trailJitter() { return float(showRand()) * 1.8310546e-6f - 0.03f; }

}  // namespace

Vector3 emitterPosition(const OrbitEmitter& e, int32_t timeMs) {
    // At timeMs = 1000 this gives w of about 0.175 radians, that is 10 degrees of the circle.
    const float w = float(timeMs) * 0.00017543859f;  // 0.01 degrees a millisecond, by 1/57
    // x and y trace a circle of the emitter's radius at phaseA, while z swings with the same angle
    // shifted by phaseB.
    return {e.radius * std::cos(w + e.phaseA), e.radius * std::sin(w + e.phaseA),
            e.radius * std::cos(w + e.phaseB)};
}

void emitOrbitTrails(int32_t t) {
    setupBillboard(0.06f);
    const int32_t n = emissionCount();
    for (const OrbitEmitter& e : assets.tables.orbitEmitters) {
        const Vector3 now = emitterPosition(e, t);
        const Vector3 last = emitterPosition(e, show.clock.lastSceneTime);
        for (int32_t i = 0; i < n; ++i) {
            // Each particle is placed f times the frame's displacement (now - last) away from now,
            // spreading the batch along the emitter's motion.
            const float f = emissionFraction(i, n);
            const Vector3 base = {now.x + f * (now.x - last.x), now.y + f * (now.y - last.y),
                                  now.z + f * (now.z - last.z)};
            // The four showRand() draws per particle come in the fixed order x, y, z, lifetime, so
            // changing it changes the whole random sequence.
            const float jx = trailJitter();
            const float jy = trailJitter();
            const float jz = trailJitter();
            // At most 32767 * 0.0091552734375, about 300, is added, giving lifetimes of 1100 to
            // about 1400 ms.
            const float lifetime = float(showRand()) * 0.0091552734375f + 1100.0f;
            // The jittered point is the particle's position and the unjittered base is its second
            // point.
            emitParticle(base.x + jx, base.y + jy, base.z + jz, base.x, base.y, base.z, 0, lifetime,
                         float(t));
        }
    }
}

void drawStarPoints() {
    glBegin(GL_POINTS);
    for (const Vector3& p : assets.tables.starPoints) glVertex3f(p.x, p.y, p.z);
    glEnd();
}

void drawStarSphere(int32_t t) {
    glPushMatrix();
    // At t = 3000 the sphere has turned 90 degrees.
    glRotatef(kStarFieldTurnRate * float(t), 0, 1, 0);
    // Depth test is off so the backdrop sphere writes under everything drawn later, and it is
    // turned back on once the sphere is drawn.
    glDisable(GL_DEPTH_TEST);
    setFlatFirstTexture(flatSlot::kStarSphere, tex::kCosmos - 1);
    drawTriangleMesh(flatSlot::kStarSphere, 0, 0, 0);
    glEnable(GL_DEPTH_TEST);
    // White colour and point size 3 are left set for the star points drawn after this.
    glColor3ub(255, 255, 255);
    glPointSize(scaledLineWidth(3.0f));
    glPopMatrix();
}

void drawCloudLayer(int32_t t) {
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glScalef(0.22f, 0.22f, 0.22f);
    glRotatef(0.05f * float(t) + 90.0f, 0, 1, 0);
    setFlatFirstTexture(flatSlot::kStarSphere, tex::kEarthClouds - 1);
    drawTriangleMesh(flatSlot::kStarSphere, 0, 0, 0);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glPopMatrix();  // the push the backdrop list leaves open
}
