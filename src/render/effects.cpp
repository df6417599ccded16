// effects: film scratches, flag, glow cones, shell burst and the texture
// matrix helper (see effects.h).
#include "render/effects.h"

#include <cmath>

#include "assets/assetStore.h"
#include "assets/dataTables.h"
#include "assets/loadingScreen.h"
#include "math/random.h"
#include "platform/frameScale.h"
#include "render/meshDraw.h"
#include "platform/showClock.h"

namespace {

constexpr int32_t kScratchCount = 10;
constexpr int32_t kFlagPoints = 10;          // 10 x 10 grid points, 9 x 9 quads
constexpr float kFlagWaveRate = 0.009f;      // radians per millisecond
constexpr float kFlagWaveStep = 0.1754386f;  // 10 degrees with the show's 1/57
constexpr int32_t kGlowSegments = 6;
// 60 degrees in the show's 1/57 radians. Six steps make what the show counts as 360 degrees,
// slightly over one true turn, so the last segment overlaps the first.
constexpr float kGlowAngleStep = 1.0526316f;
constexpr int32_t kBeamSegments = 12;
constexpr float kBeamAngleStep = 0.5263158f;

struct FlagPoint {
    float x, y, z, s, t;
};

// Grid point (i, j) of the flag at wave time t: the wave runs
// along j and dies out towards the fixed edge at i = 9.
FlagPoint flagPoint(int32_t i, int32_t j, int32_t t) {
    // 0.09 - 0.01 i, written so that the fixed edge gets exactly 0.
    const float amplitude = 0.01f * float(kFlagPoints - 1 - i);
    // Each step in i or j adds 10 degrees of phase, so the ripple runs diagonally. At t = 1000,
    // point (0, 0) has phase 9 and amplitude 0.09, and every i = 9 point stays still.
    const float phase = kFlagWaveRate * float(t) + kFlagWaveStep * float(i + j);
    // The flag lies in the y-z plane and ripples only in x. y runs 0.065 to 0.2 with j and z runs
    // 0.02 to 0.2 with i. s runs 0 to 0.9 and t runs 0.1 to 1.
    return {amplitude * std::sin(phase), 0.065f + 0.015f * float(j), 0.02f * float(i + 1), 0.1f * float(i),
            0.1f * float(j + 1)};
}

// The texture coordinate must come first, because glVertex3f emits the vertex with the current
// coordinate.
void sendFlagPoint(const FlagPoint& p) {
    glTexCoord2f(p.s, p.t);
    glVertex3f(p.x, p.y, p.z);
}

}  // namespace

// Resets the texture matrix to identity and returns to GL_MODELVIEW, so later drawing edits the
// model view again.
void editTextureMatrix() {
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

void editTextureMatrix(float s, float t) {
    // Hands the callable overload a texture translation by (s, t). compositeModels passes 0.0005
    // per millisecond of sceneTime for both, scrolling the lightmap diagonally.
    editTextureMatrix([s, t] { glTranslatef(s, t, 0.0f); });
}

void drawFilmScratches() {
    glLineWidth(scaledLineWidth(1.0f));
    setOrtho2D();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glBegin(GL_LINES);
    for (int32_t k = 0; k < kScratchCount; ++k) {
        const int32_t a = showRand();
        const float grey = float(showRand()) / 65536.0f;
        // x = a / 16384 - 1 maps a random 0..32767 onto -1..1 (24576 gives 0.5). Each scratch is a
        // full-height vertical line at that x, with grey up to about 0.5.
        const float x = float(a) / 16384.0f - 1.0f;
        glColor3f(grey, grey, grey);
        glVertex2f(x, -1.0f);
        glVertex2f(x, 1.0f);
    }
    glEnd();
    // Only texturing and white colour are restored; depth testing and lighting stay off for
    // whatever draws next.
    glEnable(GL_TEXTURE_2D);
    glColor3ub(255, 255, 255);
}

void drawFlag(float x, float y, float z, int32_t texture, int32_t t) {
    glPushMatrix();
    glTranslatef(x, y, z);
    glScalef(0.2f, 0.2f, 0.2f);
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
    glBegin(GL_QUADS);
    // Each of the 9 x 9 quads computes its corners anew, so neighbouring quads get identical
    // shared points.
    for (int32_t i = 0; i < kFlagPoints - 1; ++i) {
        for (int32_t j = 0; j < kFlagPoints - 1; ++j) {
            sendFlagPoint(flagPoint(i, j, t));
            sendFlagPoint(flagPoint(i + 1, j, t));
            sendFlagPoint(flagPoint(i + 1, j + 1, t));
            sendFlagPoint(flagPoint(i, j + 1, t));
        }
    }
    glEnd();
    glPopMatrix();
}

void drawRedGlowCone(float x, float y, float z, float innerRadius, float outerRadius,
                     float length, int32_t intensity) {
    Vector3 narrow[kGlowSegments + 1];
    Vector3 wide[kGlowSegments + 1];
    Vector3 middle[kGlowSegments + 1];
    const float midRadius = (innerRadius + outerRadius) / 2.0f;
    for (int32_t k = 0; k <= kGlowSegments; ++k) {
        const float theta = float(k) * kGlowAngleStep;
        const float s = std::sin(theta);
        const float c = std::cos(theta);
        narrow[k] = {x, y + innerRadius * s, z + innerRadius * c};
        wide[k] = {x + length, y + outerRadius * s, z + outerRadius * c};
        middle[k] = {x + length / 2.0f, y + midRadius * s, z + midRadius * c};
    }
    // intensity is used as a colour byte: 200 gives red 200 at the narrow end, fading to 100 at
    // the wide end.
    const GLubyte bright = GLubyte(intensity);
    const GLubyte half = GLubyte(intensity / 2);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glBegin(GL_QUADS);
    for (int32_t k = 0; k < kGlowSegments; ++k) {
        glColor3ub(bright, 0, 0);
        glVertex3f(narrow[k].x, narrow[k].y, narrow[k].z);
        glColor3ub(half, 0, 0);
        glVertex3f(wide[k].x, wide[k].y, wide[k].z);
        glVertex3f(wide[k + 1].x, wide[k + 1].y, wide[k + 1].z);
        glColor3ub(bright, 0, 0);
        glVertex3f(narrow[k + 1].x, narrow[k + 1].y, narrow[k + 1].z);
    }
    glEnd();
    // A fan of six triangles around the axis point closes the cone at mid-length, where the
    // average radius matches the cone's width.
    glBegin(GL_TRIANGLES);
    glColor3ub(bright, 0, 0);
    for (int32_t k = 0; k < kGlowSegments; ++k) {
        glVertex3f(middle[k].x, middle[k].y, middle[k].z);
        glVertex3f(middle[k + 1].x, middle[k + 1].y, middle[k + 1].z);
        glVertex3f(x + length / 2.0f, y, z);
    }
    glEnd();
    // Blending stays on and lighting off after the call; only texturing is re-enabled.
    glEnable(GL_TEXTURE_2D);
}

void drawCyanBeamCone(float x, float y, float z, float innerRadius, float outerRadius,
                      float length, int32_t intensity, float tilt) {
    glPushMatrix();
    glTranslatef(x, y, z);
    // The beam is built in local coordinates along +z from the origin, so the tilt (degrees about
    // X) turns its axis at the placed point.
    glRotatef(tilt, 1.0f, 0.0f, 0.0f);
    Vector3 narrow[kBeamSegments + 1];
    Vector3 wide[kBeamSegments + 1];
    for (int32_t k = 0; k <= kBeamSegments; ++k) {
        const float theta = float(k) * kBeamAngleStep;
        const float c = std::cos(theta);
        const float s = std::sin(theta);
        narrow[k] = {innerRadius * c, innerRadius * s, 0.0f};
        wide[k] = {outerRadius * c, outerRadius * s, length};
    }
    const GLubyte bright = GLubyte(intensity);
    const GLubyte half = GLubyte(intensity / 2);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    // Each channel becomes src² + dst². A 0.5 beam over a 0.5 background gives 0.5, while a full
    // beam over it clamps to 1.
    glBlendFunc(GL_SRC_COLOR, GL_DST_COLOR);
    glBegin(GL_QUADS);
    for (int32_t k = 0; k < kBeamSegments; ++k) {
        glColor3ub(0, bright, bright);
        glVertex3f(narrow[k].x, narrow[k].y, narrow[k].z);
        glColor3ub(0, half, half);
        glVertex3f(wide[k].x, wide[k].y, wide[k].z);
        glVertex3f(wide[k + 1].x, wide[k + 1].y, wide[k + 1].z);
        glColor3ub(0, bright, bright);
        glVertex3f(narrow[k + 1].x, narrow[k + 1].y, narrow[k + 1].z);
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glPopMatrix();
}

void drawShellBurst(const Vector3& position, const Vector3& turn, float fraction) {
    beginBurst(position, turn, fraction);
    // Each triangle moves out along its own direction by 3 × fraction; at fraction 0.5 its corners
    // shift 1.5 direction lengths.
    const float reach = 3.0f * fraction;
    glBegin(GL_TRIANGLES);
    for (const ShellTriangle& tri : assets.tables.shellTriangles) {
        const Vector3 offset = {reach * tri.direction.x, reach * tri.direction.y,
                                reach * tri.direction.z};
        for (const Vector3& c : tri.corners) {
            glVertex3f(c.x + offset.x, c.y + offset.y, c.z + offset.z);
        }
    }
    glEnd();
    // Leaves blending off and the colour white.
    glDisable(GL_BLEND);
    glColor3ub(255, 255, 255);
    glPopMatrix();
}
