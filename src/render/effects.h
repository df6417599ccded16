// effects: small procedural effects drawn over or inside a scene, and the
// one way the show edits a texture matrix.
//
//   drawFilmScratches();                          // 10 grey lines, old-film look
//   drawFlag(0, 0, 0, tex::kEnsign, sceneTime);  // waving 9 x 9-quad flag
//   drawRedGlowCone(x, y, z, 0.01f, 0.03f, 0.2f, 255);
//   drawCyanBeamCone(x, y, z, 0.0f, 0.2f, 3.0f, 200, 90.0f);
//   drawShellBurst({x, y, z}, {0, 0, 0}, fraction);
//
// None keeps state between frames: the flag moves with the time it is given
// and the scratches draw from showRand. Each function says what GL state it leaves.
//
// Texture matrices. Every edit of a texture matrix goes through
// editTextureMatrix, which works on the texture matrix of the selected unit,
// starts from the identity and always returns to the modelview matrix mode,
// so nothing drawn afterwards is transformed by a texture matrix by mistake:
//
//   glActiveTextureARB(GL_TEXTURE1_ARB);
//   editTextureMatrix(0.0005f * t, 0.0005f * t);          // identity, translate
//   editTextureMatrix();                                  // identity
//   editTextureMatrix([] { glTranslatef(0.5f, 0.5f, 0);   // anything else
//                          glRotatef(90, 0, 0, 1);
//                          glTranslatef(-0.5f, -0.5f, 0); });
#pragma once

#include <cstdint>

#include "math/vector.h"
#include "platform/gl.h"

// Texture matrix of the selected unit := identity; back to modelview.
void editTextureMatrix();
// Texture matrix of the selected unit := translate (s, t, 0); back to modelview.
void editTextureMatrix(float s, float t);
// Texture matrix of the selected unit := identity, then whatever `edit`
// multiplies on (it runs with the texture matrix mode); back to modelview.
template <class Edit>
void editTextureMatrix(Edit&& edit) {
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    edit();
    glMatrixMode(GL_MODELVIEW);
}

// Ten full-height vertical lines at random places in random greys (0 to 0.5)
// over the whole screen; draws 20 numbers from showRand. Leaves the 2D
// projection, depth test and lighting off, texturing on, colour white.
void drawFilmScratches();
// A waving textured flag at (x, y, z), scaled 0.2, as it stands at wave
// time t (ms); the edge at i = 9 stays still. Binds `texture`; no colour,
// enable or blend calls.
void drawFlag(float x, float y, float z, int32_t texture, int32_t t);
// An additive red cone along +X from (x, y, z), `intensity` (0..255) at the
// narrow end and half of it at the wide end, with a disc across its middle.
// Leaves blending on with (GL_ONE, GL_ONE), lighting off, texturing on.
void drawRedGlowCone(float x, float y, float z, float innerRadius, float outerRadius,
                     float length, int32_t intensity);
// A cyan cone along +Z after a tilt about X, blended (GL_SRC_COLOR,
// GL_DST_COLOR). Leaves blending on with that function, lighting off,
// texturing on.
void drawCyanBeamCone(float x, float y, float z, float innerRadius, float outerRadius,
                      float length, int32_t intensity, float tilt);
// The 999 shell triangles built at load, pushed 3 x fraction along their
// directions and darkened to 1 - fraction, placed at `position` turned by
// `turn` (scale 1). Takes the bound texture. Leaves blending off and colour white.
void drawShellBurst(const Vector3& position, const Vector3& turn, float fraction);
