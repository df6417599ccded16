// snapshot: the show as it stands, to come back to.
//
// A snapshot is the show state (math/showState.h, an assignment) plus the
// part of OpenGL the frames change and later frames read: the capabilities,
// functions and texture units a frame sets, the matrices, and the two
// textures scenes copy the screen into (the inset's tex::kScreenCopy and the
// silhouettes' tex::kBlankFrame). Three things go back to one:
//
//   - rewinding a replay returns to the snapshot loading left;
//   - the warm-up returns to the one taken before it drew;
//   - a frame drawn aside returns to the one taken before it, together with
//     the frame itself and every attribute (pushed around the aside).
//
//   ShowSnapshot before;
//   takeSnapshot(before);
//   ...draw...
//   restoreSnapshot(before);   // the same state, matrices and copies as before
//
// Nothing here copies static storage: what the show keeps between frames is
// in `show`, and the loaded assets do not change once loading ends.
#pragma once

#include <cstdint>
#include <vector>

#include "math/showState.h"
#include "platform/gl.h"

constexpr int32_t kSnapshotUnits = 4;
constexpr int32_t kSnapshotUnitCapabilities = 5;
constexpr int32_t kSnapshotCapabilities = 15;
constexpr int32_t kSnapshotHints = 3;
constexpr int32_t kScreenCopyTextureCount = kScreenCopyCount;  // math/showState.h

// A texture unit's state as the scenes change it.
struct UnitSnapshot {
    GLboolean enabled[kSnapshotUnitCapabilities] = {};  // 2D, texgen S, T, R, Q
    GLint binding = 0;
    GLint envMode = GL_MODULATE;
    GLfloat envColour[4] = {};
    GLfloat matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct TextureSnapshot {
    UnitSnapshot units[kSnapshotUnits];
    GLint activeUnit = GL_TEXTURE0;
    GLint clientUnit = GL_TEXTURE0;
};

// The OpenGL state a frame sets and a later frame may find.
struct GlSnapshot {
    TextureSnapshot texture;
    GLboolean enabled[kSnapshotCapabilities] = {};
    GLint depthFunc = GL_LESS, blendSrc = GL_ONE, blendDst = GL_ZERO, alphaFunc = GL_ALWAYS;
    GLint shadeModel = GL_SMOOTH, cullFace = GL_BACK, frontFace = GL_CCW, matrixMode = GL_MODELVIEW;
    GLint polygonMode[2] = {GL_FILL, GL_FILL};
    GLboolean depthMask = GL_TRUE;
    GLboolean colourMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLfloat alphaRef = 0, lineWidth = 1, pointSize = 1;
    GLfloat colour[4] = {1, 1, 1, 1};
    GLfloat projection[16] = {}, modelview[16] = {};
    GLint projectionDepth = 1, modelviewDepth = 1;
    GLint hints[kSnapshotHints] = {};
};

// Level 0 of a screen-copy texture, to be specified again exactly.
struct ScreenCopyImage {
    GLint width = 0, height = 0, format = GL_RGBA8;
    std::vector<uint8_t> pixels;  // RGBA; kept between snapshots, sized once
};

struct ShowSnapshot {
    ShowState state;
    GlSnapshot gl;
    ScreenCopyImage screenCopies[kScreenCopyTextureCount];
};

// Notes `show`, the OpenGL state and the screen copies into `s`. Reading
// OpenGL moves the active texture unit, the bindings and the pack alignment
// (a caller that draws next pushes its attributes around this).
void takeSnapshot(ShowSnapshot& s);
// Puts `show`, the OpenGL state and the screen copies back as `s` holds them.
void restoreSnapshot(const ShowSnapshot& s);

// Around frames drawn aside: beginAside takes the snapshot, keeps a copy of
// the frame (colour, depth, stencil) and pushes every attribute and client
// attribute; endAside puts all of it back, so the frames drawn in between
// leave no trace. Pairs do not nest.
void beginAside(ShowSnapshot& s);
void endAside(const ShowSnapshot& s);

// The screen copies alone, as `s` holds them.
void restoreScreenCopies(const ShowSnapshot& s);

// The texture units alone (the state start-up pushes as texture attributes).
void takeTextureSnapshot(TextureSnapshot& s);
void restoreTextureSnapshot(const TextureSnapshot& s);
// The OpenGL state alone, without the show state or the screen copies.
void takeGlSnapshot(GlSnapshot& s);
void restoreGlSnapshot(const GlSnapshot& s);
