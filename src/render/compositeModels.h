// compositeModels: aircraft, missiles and city blocks drawn from display
// lists, with exhaust trails and afterburner flames.
//
// A model function sets up the textures its list needs (material atlas on
// unit 0 with REPLACE, the lightmap scrolling on unit 1), places the
// list (push, translate, scale, rotate about X, Y, Z, call, pop) and, for the
// moving models, emits trail particles into pool 0 along the segment its
// exhaust covered since the previous frame. The caller draws pool 0 later.
//
//   drawJetTwinTrail(x, y, z, lastX, lastY, lastZ, 0.1f, 5.0f,
//                         rotX, rotY, rotZ, 1);   // jet with afterburner
//   ...
//   setupBillboard(0.015f); drawParticles(tex::kSmokeAtlas, 0, t);
//
// (lastX, lastY, lastZ) is the model's position at lastSceneTime; the trail
// count follows sceneTime - lastSceneTime, so a stale clock emits nothing.
// After a textured call unit 1's texture matrix keeps the scroll and unit 0
// keeps REPLACE.
#pragma once

#include <cstdint>

#include "math/vector.h"
#include "render/meshDraw.h"

// An aircraft or missile in flight this frame: where it is now, where it
// was last frame (the trail fills the gap), its scale, how long its trail
// particles live (ms) and its turn about x, y, z (degrees).
struct Flight {
    Vector3 now;
    Vector3 last;
    float scale = 1.0f;
    float lifetime = 0.0f;
    Vector3 turn;
};

// The impact frame (tex::kImpactFrames + 0 .. 14) the flames show at sceneTime: one step
// per 3.5 ms since the last refresh.
int32_t afterburnerTexture();

// The jet's list placed, no textures, no trail.
void drawJetBare(const Placement& place);
// The enemy aircraft's list turned by turn.y + 180, no textures, no trail.
void drawEnemyAircraftBare(const Placement& place);
// The jet textured, one trail (one particle per 2 ms).
void drawJetTrail(const Flight& flight);
// Afterburner flames when `afterburner` is 1, the jet textured, two trails.
void drawJetTwinTrail(const Flight& flight, int32_t afterburner);
// As drawJetTwinTrail with both trails raised: the current exhaust
// points by liftNow, the previous ones by liftLast.
void drawJetTwinTrailOffset(const Flight& flight, int32_t afterburner, float liftNow, float liftLast);
// The enemy aircraft textured with the lightmap MODULATEd, one trail.
void drawEnemyAircraftTrail(const Flight& flight);
// The enemy aircraft textured with the lightmap ADDed, one dense trail.
void drawEnemyAircraftTrailAdd(const Flight& flight);
// The missile's list (textured by the list), a dense trail.
void drawMissileTrail(const Flight& flight);
// As drawMissileTrail with the trail's jitter scaled by the flight's scale.
void drawMissileTrailScaled(const Flight& flight);
// City block `type` 0..3 (list kCityBlocks + type) at (x, y, z), lightmapped, culled
// with clockwise front faces (left clockwise). Other types draw nothing.
void drawCityBlock(int32_t type, float x, float y, float z);
