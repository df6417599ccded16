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
//   billboardSize = 0.015f; setupBillboard(); drawParticles(tex::kSmokeAtlas, 0);
//
// (lastX, lastY, lastZ) is the model's position at lastSceneTime; the trail
// count follows sceneTime - lastSceneTime, so a stale clock emits nothing.
// After a textured call unit 1's texture matrix keeps the scroll and unit 0
// keeps REPLACE.
#pragma once

#include <cstdint>

// Afterburner state shared by the two twin-trail functions.
extern float flameTime;
extern float flameOffsetX;
extern float flameZ0;
extern float flameZ1;

// The impact frame (tex::kImpactFrames + 0 .. 14) the flames show at sceneTime: one step
// per 3.5 ms since the last refresh.
int32_t afterburnerTexture();

// List 310 placed, no textures, no trail.
void drawJetBare(float x, float y, float z, float lastX, float lastY, float lastZ, float scale,
                  float lifetime, float rotX, float rotY, float rotZ, int32_t afterburner);
// List 311 turned by rotY + 180, no textures, no trail.
void drawEnemyAircraftBare(float x, float y, float z, float lastX, float lastY, float lastZ, float scale,
                  float lifetime, float rotX, float rotY, float rotZ);
// List 310 textured, one trail (one particle per 2 ms).
void drawJetTrail(float x, float y, float z, float lastX, float lastY, float lastZ,
                       float scale, float lifetime, float rotX, float rotY, float rotZ);
// Optional afterburner flames, list kJet textured, two trails.
void drawJetTwinTrail(float x, float y, float z, float lastX, float lastY, float lastZ,
                           float scale, float lifetime, float rotX, float rotY, float rotZ,
                           int32_t afterburner);
// As drawJetTwinTrail with both trails raised: the current exhaust
// points by liftNow, the previous ones by liftLast.
void drawJetTwinTrailOffset(float x, float y, float z, float lastX, float lastY,
                                 float lastZ, float scale, float lifetime, float rotX, float rotY,
                                 float rotZ, int32_t afterburner, float liftNow, float liftLast);
// List 311 textured with the lightmap MODULATEd, one trail.
void drawEnemyAircraftTrail(float x, float y, float z, float lastX, float lastY, float lastZ,
                       float scale, float lifetime, float rotX, float rotY, float rotZ);
// List 311 textured with the lightmap ADDed, one dense trail.
void drawEnemyAircraftTrailAdd(float x, float y, float z, float lastX, float lastY, float lastZ,
                          float scale, float lifetime, float rotX, float rotY, float rotZ);
// List 312 (the missile, textured by the list), a dense trail.
void drawMissileTrail(float x, float y, float z, float lastX, float lastY, float lastZ,
                      float scale, float lifetime, float rotX, float rotY, float rotZ);
// As drawMissileTrail with the trail's jitter scaled by `scale`.
void drawMissileTrailScaled(float x, float y, float z, float lastX, float lastY, float lastZ,
                            float scale, float lifetime, float rotX, float rotY, float rotZ);
// City block `type` 0..3 (list kCityBlocks + type) at (x, y, z), lightmapped, culled
// with clockwise front faces (left clockwise). Other types draw nothing.
void drawCityBlock(int32_t type, float x, float y, float z);
