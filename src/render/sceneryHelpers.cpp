/*
 * Emits immediate-mode geometry for crates and barrels: an open box made of four textured quads,
 * and an eight-sided cylinder made of side quads and triangle caps. Both box variants share one
 * routine and differ only in which z face closes the box, while texturedQuad gives every face the
 * same uv order. The cylinder takes its corners from the octagon angle at a given height, and does
 * its translate and tilt inside a pushed modelview matrix, so the caller's matrix comes back
 * unchanged. Each routine opens and closes its own glBegin/glEnd, so callers must not already be
 * inside a begin/end pair.
 */
#include "render/sceneryHelpers.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "platform/gl.h"

namespace {

constexpr float boxHalf = 0.1f;
constexpr float cylinderRadius = 0.08f;
constexpr float cylinderHalfHeight = 0.08f;

// One quad with the whole texture: (0,0), (0,1), (1,1), (1,0) at a, b, c, d.
void texturedQuad(const float a[3], const float b[3], const float c[3], const float d[3]) {
    glTexCoord2f(0.0f, 0.0f);
    glVertex3fv(a);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3fv(b);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3fv(c);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3fv(d);
}

// Top, left and right faces shared by both open boxes, plus the end face at
// z + endSign * 0.1.
void drawOpenBox(float x, float y, float z, float endSign) {
    const float s = boxHalf;
    glBegin(GL_QUADS);
    {
        const float a[3] = {x - s, y + s, z - s}, b[3] = {x - s, y + s, z + s};
        const float c[3] = {x + s, y + s, z + s}, d[3] = {x + s, y + s, z - s};
        texturedQuad(a, b, c, d);
    }
    // The left and right faces sit at x ∓ 0.1 and span the full y and z extent.
    for (const float side : {-s, s}) {
        const float a[3] = {x + side, y - s, z - s}, b[3] = {x + side, y - s, z + s};
        const float c[3] = {x + side, y + s, z + s}, d[3] = {x + side, y + s, z - s};
        texturedQuad(a, b, c, d);
    }
    {
        // An endSign of -1 puts the closing face at z - 0.1 and +1 puts it at z + 0.1; the
        // opposite end and the bottom stay open.
        const float ez = z + endSign * s;
        const float a[3] = {x - s, y - s, ez}, b[3] = {x - s, y + s, ez};
        const float c[3] = {x + s, y + s, ez}, d[3] = {x + s, y - s, ez};
        texturedQuad(a, b, c, d);
    }
    glEnd();
}

// Corner i of the octagon at height y.
void cylinderCorner(int32_t i, float y) {
    // phi steps by 45 degrees, so i = 8 lands on the same point as i = 0 and the last side quad
    // and cap triangle close the ring.
    const float phi = float(i) * 3.1415927f / 4.0f;
    glVertex3f(cylinderRadius * std::cos(phi), y, cylinderRadius * std::sin(phi));
}

}  // namespace

void drawOpenBoxBack(float x, float y, float z) { drawOpenBox(x, y, z, -1.0f); }

void drawOpenBoxFront(float x, float y, float z) { drawOpenBox(x, y, z, 1.0f); }

void drawCylinder8(float x, float y, float z, float tiltDegrees) {
    const float lo = -cylinderHalfHeight, hi = cylinderHalfHeight;
    // The push comes before the translate and rotate, so the tilt turns about the cylinder's own
    // centre and the pop restores the caller's matrix.
    glPushMatrix();
    glTranslatef(x, y, z);
    // The tilt is about x: at 90 degrees the axis that ran along y now runs along z.
    glRotatef(tiltDegrees, 1.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    for (int32_t i = 0; i < 8; ++i) {
        // s runs from 0 to 1 around the sides, one eighth per face (face 3 spans 0.375 to 0.5); t
        // is 0 on the lower ring and 1 on the upper.
        const float s0 = float(i) / 8.0f, s1 = float(i + 1) / 8.0f;
        glTexCoord2f(s0, 0.0f);
        cylinderCorner(i, lo);
        glTexCoord2f(s0, 1.0f);
        cylinderCorner(i, hi);
        glTexCoord2f(s1, 1.0f);
        cylinderCorner(i + 1, hi);
        glTexCoord2f(s1, 0.0f);
        cylinderCorner(i + 1, lo);
    }
    glEnd();
    glBegin(GL_TRIANGLES);
    // Each cap is eight triangles from the centre to consecutive rim corners, emitted in the same
    // vertex order for both heights.
    for (const float capY : {lo, hi}) {
        for (int32_t i = 0; i < 8; ++i) {
            glTexCoord2f(0.0f, 0.0f);
            glVertex3f(0.0f, capY, 0.0f);
            glTexCoord2f(float(i) / 8.0f, 1.0f);
            cylinderCorner(i, capY);
            glTexCoord2f(float(i + 1) / 8.0f, 0.0f);
            cylinderCorner(i + 1, capY);
        }
    }
    glEnd();
    glPopMatrix();
}
