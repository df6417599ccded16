// compositeModels: aircraft, missiles and city blocks drawn from display
// lists, with exhaust trails and afterburner flames.
//
// A model function sets up the textures its list needs (material atlas on
// unit 0 with REPLACE, the lightmap 2057 scrolling on unit 1), places the
// list (push, translate, scale, rotate about X, Y, Z, call, pop) and, for the
// moving models, emits trail particles into pool 0 along the segment its
// exhaust covered since the previous frame. The caller draws pool 0 later.
//
//   drawModel310TwinTrail(x, y, z, lastX, lastY, lastZ, 0.1f, 5.0f,
//                         rotX, rotY, rotZ, 1);   // jet with afterburner
//   ...
//   billboardSize = 0.015f; setupBillboard(); drawParticles(2034, 0);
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

// The explosion frame (2012 to 2026) the flames show at sceneTime: one step
// per 3.5 ms since the last refresh.
int32_t afterburnerTexture();

// List 310 placed, no textures, no trail.
void drawModel310(float x, float y, float z, float lastX, float lastY, float lastZ, float scale,
                  float lifetime, float rotX, float rotY, float rotZ, int32_t afterburner);
// List 311 turned by rotY + 180, no textures, no trail.
void drawModel311(float x, float y, float z, float lastX, float lastY, float lastZ, float scale,
                  float lifetime, float rotX, float rotY, float rotZ);
// List 310 textured, one trail (one particle per 2 ms).
void drawModel310Trail(float x, float y, float z, float lastX, float lastY, float lastZ,
                       float scale, float lifetime, float rotX, float rotY, float rotZ);
// Optional afterburner flames, list 310 textured, two trails.
void drawModel310TwinTrail(float x, float y, float z, float lastX, float lastY, float lastZ,
                           float scale, float lifetime, float rotX, float rotY, float rotZ,
                           int32_t afterburner);
// As drawModel310TwinTrail with both trails raised: the current exhaust
// points by liftNow, the previous ones by liftLast.
void drawModel310TwinTrailOffset(float x, float y, float z, float lastX, float lastY,
                                 float lastZ, float scale, float lifetime, float rotX, float rotY,
                                 float rotZ, int32_t afterburner, float liftNow, float liftLast);
// List 311 textured with the lightmap MODULATEd, one trail.
void drawModel311Trail(float x, float y, float z, float lastX, float lastY, float lastZ,
                       float scale, float lifetime, float rotX, float rotY, float rotZ);
// List 311 textured with the lightmap ADDed, one dense trail.
void drawModel311TrailAdd(float x, float y, float z, float lastX, float lastY, float lastZ,
                          float scale, float lifetime, float rotX, float rotY, float rotZ);
// List 312 (the missile, textured by the list), a dense trail.
void drawMissileTrail(float x, float y, float z, float lastX, float lastY, float lastZ,
                      float scale, float lifetime, float rotX, float rotY, float rotZ);
// As drawMissileTrail with the trail's jitter scaled by `scale`.
void drawMissileTrailScaled(float x, float y, float z, float lastX, float lastY, float lastZ,
                            float scale, float lifetime, float rotX, float rotY, float rotZ);
// City block `type` 0..3 (list 300 + type) at (x, y, z), lightmapped, culled
// with clockwise front faces (left clockwise). Other types draw nothing.
void drawCityBlock(int32_t type, float x, float y, float z);
