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
// Per frame, after the camera is set:
//
//   setupBillboard(0.0075f);             // also restarts the free-record search
//   emitParticle(x, y, z, tx, ty, tz, 0, 500.0f, float(sceneTime));
//   drawParticles(tex::kSmokeAtlas, 0);              // additive, no depth writes
//
// setupBillboard reads the view axis from the current modelview, so call it
// under the matrix the billboards are drawn with. The free-record search
// index is shared by both pools; a full pool drops further particles until
// the next setupBillboard.
#pragma once

#include <cstdint>

#include "math/vector.h"

// One particle record; nine 32-bit fields in this order.
struct Particle {
    Vector3 start;     // start position
    Vector3 drift;     // half of (target - start)
    float reserved;    // written 0, never read
    float lifetime;    // milliseconds; <= 0 means free
    float startTime;   // milliseconds on the sceneTime clock
};

constexpr int32_t kParticlePoolSize = 20000;
constexpr int32_t kParticlePoolCount = 2;
constexpr int32_t kParticleAtlasFrames = 16;

struct ParticlePool {
    Particle records[kParticlePoolSize];
};

extern ParticlePool particlePools[kParticlePoolCount];
// Record index where the next emitParticle search starts (both pools).
extern int32_t particleScanIndex;
// The frame's billboard corners: offsets right and up of the centre, each
// `size` long, facing the camera as setupBillboard found it.
struct Billboard {
    float size = 0.0f;
    Vector3 right;
    Vector3 up;
};
extern Billboard billboard;
// Atlas frame k as (s0, t0, s1, t1): a 4 x 4 grid read row by row from the top.
extern float particleAtlas[kParticleAtlasFrames][4];

// Restarts the free-record search at 0 and computes the corner offsets from
// the current modelview matrix, each `size` long.
void setupBillboard(float size);
// Explosion and flash sprites: `texture` bound, blending on with (ONE, ONE),
// setupBillboard(size). The caller turns blending off.
void beginAdditiveSprites(int32_t texture, float size);
// One square of the whole bound texture centred at (x, y, z); no state change.
void drawBillboard(float x, float y, float z);
inline void drawBillboard(const Vector3& p) { drawBillboard(p.x, p.y, p.z); }
// Stores a particle in the first free record of `pool` at or after
// particleScanIndex; drops it when the pool has no free record left there.
void emitParticle(float x, float y, float z, float targetX, float targetY, float targetZ,
                  int32_t pool, float lifetimeMs, float startTimeMs);
// Draws every live particle of `pool` with atlas texture `texture`, additive
// (GL_ONE, GL_ONE), without depth writes. Leaves blending off with the
// additive blend function set, and texturing on.
void drawParticles(int32_t texture, int32_t pool);
// drawParticles without touching the depth mask (live particles write depth).
void drawParticlesDepthWrite(int32_t texture, int32_t pool);
// Fills particleAtlas (load sequence).
void buildParticleAtlas();
// Frees every record of both pools (scene reset).
void resetParticlePools();
// How many times the pools have been reset: a scene sees its own entry as
// a change of this count.
uint32_t particlePoolResetCount();
// Whether a record counts as live at time `now` (milliseconds).
bool particleIsLive(const Particle& p, float now);
