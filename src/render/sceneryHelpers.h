// sceneryHelpers: small shapes emitted while the scenery lists compile.
//
// Crates and barrels of the depot and the barrel fields: an open box (three
// faces plus a back or a front face) and an eight-sided cylinder. Each emits
// immediate-mode geometry with texture coordinates for the bound texture and
// changes no other state.
//
//   glBindTexture(GL_TEXTURE_2D, tex::kCrate);
//   drawOpenBoxBack(-1.5f, -0.3f, 0.8f);
//   glBindTexture(GL_TEXTURE_2D, tex::kBarrel);
//   drawCylinder8(0.0f, 0.0f, 0.0f, 90.0f);
#pragma once

// Top, left, right and back (z - 0.1) faces of a cube of half-size 0.1.
void drawOpenBoxBack(float x, float y, float z);
// Top, left, right and front (z + 0.1) faces of a cube of half-size 0.1.
void drawOpenBoxFront(float x, float y, float z);
// Radius 0.08, height 0.16 along y before the tilt about x; sides and caps.
// Pushes and pops the modelview matrix.
void drawCylinder8(float x, float y, float z, float tiltDegrees);
