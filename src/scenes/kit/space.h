// space: the setting of the space scenes (the opening, the missile ascent,
// the exploding Earth and the figure floating among the stars).
//
// The star sphere, the Earth's cloud layer, the 3000 star points with their
// streaks, and four invisible emitters circling the Earth that leave
// glowing trails at one particle per 12 ms of scene time:
//
//   drawStarSphere(t);                          // backdrop, turning with t
//   drawStarPasses(t, [&](int32_t at) { shot(t, at); }, drawStarPoints);
//   glDisable(GL_FOG);
//   emitOrbitTrails(t);                         // billboards sized 0.06
//   drawParticles(tex::kGlowAtlas, 0, t);
//   presentSceneFrame(ClockStore::Stepped);     // keeps the 12 ms remainder
#pragma once

#include <cstdint>
#include <initializer_list>

#include "assets/dataTables.h"
#include "math/vector.h"

// Rotation of the star field about the vertical axis, degrees a millisecond.
inline constexpr float kStarFieldTurnRate = 0.03f;

// Where emitter `e` is at scene time timeMs: it circles at 0.01 degrees a
// millisecond (turned into radians with 1/57).
Vector3 emitterPosition(const OrbitEmitter& e, int32_t timeMs);

// Emits the trails of all four emitters for the frame at t: the particles
// owed since lastSceneTime at one per 12 ms, spread along each emitter's
// motion with a small jitter, lifetimes 1100 to 1400 ms, pool 0. Sets
// billboard.size to 0.06 and calls setupBillboard under the current matrix.
// Draws four numbers per particle from showRand(): x, y, z jitter, lifetime.
void emitOrbitTrails(int32_t t);

// The 3000 star points as one GL_POINTS batch, with the state as it is.
void drawStarPoints();

// The star streaks: for delays of 10, 5 and 0 ms, places the camera at
// t - delay with `placeCamera`, then runs `drawPass`. Streaks appear where
// the camera turns; after the last pass the camera is at t again.
template <class Place, class Draw>
void drawStarPasses(int32_t t, Place&& placeCamera, Draw&& drawPass) {
    for (int32_t delay : {10, 5, 0}) {
        placeCamera(t - delay);
        drawPass();
    }
}

// The star-field sphere as background, turned by 0.03 t degrees about y:
// depth test off for it, then on again; leaves colour white, point size 3.
void drawStarSphere(int32_t t);

// The Earth's cloud layer over the globe of list kSpaceAndEarth (which leaves a
// push open; this pops it): culling and the frame's default blend on while
// it draws, then off. The colour is the caller's.
void drawCloudLayer(int32_t t);
