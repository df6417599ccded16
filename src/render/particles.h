// particles: camera-facing billboards and the two particle pools.
//
// Smoke, fire, sparks and exhaust are squares that always face the camera.
// A single billboard is drawn at a point with whatever texture the caller
// has bound. Bursts and trails live as particles in two fixed pools of
// 20000 records: each particle slides from its start point halfway towards
// its target over its lifetime and plays frames 0 to 14 of a 4 x 4 atlas,
// added onto the frame. Nothing is simulated per frame; position and frame
// follow from the particle's age alone.
//
// The pools live in the show state (show.particles); the scene clock comes
// in as an argument. Per frame, after the camera is set, at scene time t:
//
//   setupBillboard(0.0075f);             // also restarts the free-record search
//   emitParticle(x, y, z, tx, ty, tz, 0, 500.0f, float(t));
//   drawParticles(tex::kSmokeAtlas, 0, t);           // additive, no depth writes
//
// setupBillboard reads the view axis from the current modelview, so call it
// under the matrix the billboards are drawn with. The free-record search
// index is shared by both pools; a full pool drops further particles until
// the next setupBillboard.
#pragma once

#include <cstdint>

#include "math/showState.h"
#include "math/vector.h"

constexpr int32_t kParticleAtlasFrames = 16;

// Atlas frame k as (s0, t0, s1, t1): a 4 x 4 grid read row by row from the top.
struct ParticleAtlas {
    float frames[kParticleAtlasFrames][4];
};
constexpr ParticleAtlas makeParticleAtlas() {
    ParticleAtlas atlas{};
    for (int32_t k = 0; k < kParticleAtlasFrames; ++k) {
        const float s0 = 0.25f * float(k % 4);
        const float t0 = 1.0f - 0.25f * float(k / 4);
        atlas.frames[k][0] = s0;
        atlas.frames[k][1] = t0;
        atlas.frames[k][2] = s0 + 0.25f;
        atlas.frames[k][3] = t0 - 0.25f;
    }
    return atlas;
}
inline constexpr ParticleAtlas particleAtlas = makeParticleAtlas();

// Restarts the free-record search at 0 and computes the corner offsets from
// the current modelview matrix, each `size` long.
void setupBillboard(float size);
// Explosion and flash sprites: `texture` bound, blending on with (ONE, ONE),
// setupBillboard(size). The caller turns blending off.
void beginAdditiveSprites(int32_t texture, float size);
// One square of the whole bound texture centred at (x, y, z); no state change.
void drawBillboard(float x, float y, float z);
inline void drawBillboard(const Vector3& p) { drawBillboard(p.x, p.y, p.z); }
// Stores a particle starting at startTimeMs (the scene clock of the frame
// that emits it) in the first record of `pool` at or after the scan index
// that is free at that time; drops it when the pool has none left there.
void emitParticle(float x, float y, float z, float targetX, float targetY, float targetZ,
                  int32_t pool, float lifetimeMs, float startTimeMs);
// Draws every particle of `pool` live at scene time `now` (ms) with atlas
// texture `texture`, additive (GL_ONE, GL_ONE), without depth writes. Leaves
// blending off with the additive blend function set, and texturing on.
void drawParticles(int32_t texture, int32_t pool, int32_t now);
// drawParticles without touching the depth mask (live particles write depth).
void drawParticlesDepthWrite(int32_t texture, int32_t pool, int32_t now);
// Frees every record of both pools (scene reset).
void resetParticlePools();
// How many times the pools have been reset: a scene sees its own entry as
// a change of this count.
uint32_t particlePoolResetCount();
// Whether a record counts as live at time `now` (milliseconds).
bool particleIsLive(const Particle& p, float now);
