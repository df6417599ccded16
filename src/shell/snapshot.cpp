// snapshot: the show as it stands, to come back to (see snapshot.h).
#include "shell/snapshot.h"

#include <cstddef>

#include "assets/ids.h"
#include "platform/display.h"

namespace {

// Index c here belongs to GlSnapshot::enabled[c], so the two orders must change together.
constexpr GLenum kCapabilities[kSnapshotCapabilities] = {
    GL_DEPTH_TEST, GL_BLEND,      GL_CULL_FACE,      GL_LIGHTING,     GL_FOG,
    GL_ALPHA_TEST, GL_NORMALIZE,  GL_COLOR_MATERIAL, GL_SCISSOR_TEST, GL_STENCIL_TEST,
    GL_LINE_SMOOTH, GL_POINT_SMOOTH, GL_POLYGON_OFFSET_FILL, GL_LIGHT0, GL_LIGHT1,
};
// Matched index by index with UnitSnapshot::enabled; each is read and set only while its unit is
// active.
constexpr GLenum kUnitCapabilities[kSnapshotUnitCapabilities] = {GL_TEXTURE_2D, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T,
                                                                 GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
// Saved into GlSnapshot::hints in this order and put back with glHint.
constexpr GLenum kHints[kSnapshotHints] = {GL_PERSPECTIVE_CORRECTION_HINT, GL_POLYGON_SMOOTH_HINT,
                                           GL_LINE_SMOOTH_HINT};
// The textures frames copy the screen into (insets, silhouettes, echoes).
constexpr GLuint kScreenCopyTextures[kScreenCopyTextureCount] = {GLuint(tex::kScreenCopy),
                                                                  GLuint(tex::kBlankFrame)};

// Applying a recorded glIsEnabled result both turns on what was on and turns off what a frame
// enabled since.
void enable(GLenum capability, GLboolean on) {
    if (on) glEnable(capability);
    else glDisable(capability);
}

// Puts a matrix stack back to `depth` entries with `top` on top.
void restoreMatrixStack(GLenum mode, GLenum depthQuery, GLint depth, const GLfloat* top) {
    // This leaves the chosen mode selected, so the caller sets the matrix mode it wants
    // afterwards.
    glMatrixMode(mode);
    // Only entries beyond the saved depth are popped and missing ones pushed; the entries below
    // the top keep what they hold now. Example: saved depth 1 and current depth 3 give two pops,
    // then the saved top is loaded.
    GLint now = depth;
    glGetIntegerv(depthQuery, &now);
    for (; now > depth; --now) glPopMatrix();
    for (; now < depth; ++now) glPushMatrix();
    glLoadMatrixf(top);
}

// Leaves `name` bound on the active unit, one of the changes the header says callers push
// attributes around.
void takeScreenCopy(GLuint name, ScreenCopyImage& image) {
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &image.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &image.height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &image.format);
    // Four bytes per texel: a 512 by 256 texture takes 524288 bytes. resize keeps the vector's
    // capacity, so later snapshots of the same size reuse it.
    image.pixels.resize(size_t(image.width) * size_t(image.height) * 4);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    // Alignment 1 packs the rows with no padding, matching the size computed above; the caller's
    // alignment goes back after the read.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
}

// Specifies level 0 again with the saved format and texels (an RGB texture
// drops the alpha read back as 1); filters and wrapping are untouched.
void restoreScreenCopy(GLuint name, const ScreenCopyImage& image) {
    // The unpack alignment and row length are forced to 1 and 0 so the vector is read as tightly
    // packed rows; both return to the caller's values, and the texture stays bound.
    glBindTexture(GL_TEXTURE_2D, name);
    GLint alignment = 4, rowLength = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, image.format, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
}

}  // namespace

// Makes each unit active in turn to read it, then reactivates the unit found on entry; the client
// active unit is only read, never changed.
void takeTextureSnapshot(TextureSnapshot& s) {
    glGetIntegerv(GL_ACTIVE_TEXTURE, &s.activeUnit);
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &s.clientUnit);
    for (int32_t u = 0; u < kSnapshotUnits; ++u) {
        UnitSnapshot& unit = s.units[u];
        glActiveTexture(GLenum(GL_TEXTURE0 + u));
        for (int32_t c = 0; c < kSnapshotUnitCapabilities; ++c) unit.enabled[c] = glIsEnabled(kUnitCapabilities[c]);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &unit.binding);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &unit.envMode);
        glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, unit.envColour);
        // GL_TEXTURE_MATRIX returns the active unit's matrix, which is why the unit is switched
        // before the reads.
        glGetFloatv(GL_TEXTURE_MATRIX, unit.matrix);
    }
    glActiveTexture(GLenum(s.activeUnit));
}

// Selects the texture matrix mode so glLoadMatrixf reaches each unit's texture matrix. Afterwards
// it puts back the mode found on entry, then the active and client units the snapshot recorded.
void restoreTextureSnapshot(const TextureSnapshot& s) {
    GLint matrixMode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glMatrixMode(GL_TEXTURE);
    for (int32_t u = kSnapshotUnits - 1; u >= 0; --u) {
        const UnitSnapshot& unit = s.units[u];
        glActiveTexture(GLenum(GL_TEXTURE0 + u));
        for (int32_t c = 0; c < kSnapshotUnitCapabilities; ++c) enable(kUnitCapabilities[c], unit.enabled[c]);
        glBindTexture(GL_TEXTURE_2D, GLuint(unit.binding));
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, unit.envMode);
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, unit.envColour);
        glLoadMatrixf(unit.matrix);
    }
    glMatrixMode(GLenum(matrixMode));
    glActiveTexture(GLenum(s.activeUnit));
    glClientActiveTexture(GLenum(s.clientUnit));
}

// Texture units are read first; that call reactivates the unit it found.
void takeGlSnapshot(GlSnapshot& s) {
    takeTextureSnapshot(s.texture);
    for (int32_t c = 0; c < kSnapshotCapabilities; ++c) s.enabled[c] = glIsEnabled(kCapabilities[c]);
    glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
    glGetIntegerv(GL_BLEND_SRC, &s.blendSrc);
    glGetIntegerv(GL_BLEND_DST, &s.blendDst);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &s.alphaFunc);
    glGetFloatv(GL_ALPHA_TEST_REF, &s.alphaRef);
    glGetIntegerv(GL_SHADE_MODEL, &s.shadeModel);
    glGetIntegerv(GL_CULL_FACE_MODE, &s.cullFace);
    glGetIntegerv(GL_FRONT_FACE, &s.frontFace);
    glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
    // Yields two values, front then back, which restoreGlSnapshot sets separately.
    glGetIntegerv(GL_POLYGON_MODE, s.polygonMode);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
    glGetBooleanv(GL_COLOR_WRITEMASK, s.colourMask);
    glGetFloatv(GL_LINE_WIDTH, &s.lineWidth);
    glGetFloatv(GL_POINT_SIZE, &s.pointSize);
    glGetFloatv(GL_CURRENT_COLOR, s.colour);
    // Only the top of each stack is kept, with its depth, which is all restoreMatrixStack needs.
    glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.projectionDepth);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelviewDepth);
    for (int32_t h = 0; h < kSnapshotHints; ++h) glGetIntegerv(kHints[h], &s.hints[h]);
}

// Texture units come first. The matrix stacks come last because each selects its own mode, and the
// saved matrix mode is applied only after both.
void restoreGlSnapshot(const GlSnapshot& s) {
    restoreTextureSnapshot(s.texture);
    for (int32_t c = 0; c < kSnapshotCapabilities; ++c) enable(kCapabilities[c], s.enabled[c]);
    glDepthFunc(GLenum(s.depthFunc));
    glBlendFunc(GLenum(s.blendSrc), GLenum(s.blendDst));
    glAlphaFunc(GLenum(s.alphaFunc), s.alphaRef);
    glShadeModel(GLenum(s.shadeModel));
    glCullFace(GLenum(s.cullFace));
    glFrontFace(GLenum(s.frontFace));
    glPolygonMode(GL_FRONT, GLenum(s.polygonMode[0]));
    glPolygonMode(GL_BACK, GLenum(s.polygonMode[1]));
    glDepthMask(s.depthMask);
    glColorMask(s.colourMask[0], s.colourMask[1], s.colourMask[2], s.colourMask[3]);
    glLineWidth(s.lineWidth);
    glPointSize(s.pointSize);
    glColor4fv(s.colour);
    for (int32_t h = 0; h < kSnapshotHints; ++h) glHint(kHints[h], GLenum(s.hints[h]));
    restoreMatrixStack(GL_PROJECTION, GL_PROJECTION_STACK_DEPTH, s.projectionDepth, s.projection);
    restoreMatrixStack(GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH, s.modelviewDepth, s.modelview);
    glMatrixMode(GLenum(s.matrixMode));
}

// Copies the show state by assignment, then the OpenGL state, then level 0 of each screen-copy
// texture; the reads leave the last screen-copy texture bound.
void takeSnapshot(ShowSnapshot& s) {
    s.state = show;
    takeGlSnapshot(s.gl);
    for (int32_t i = 0; i < kScreenCopyTextureCount; ++i) takeScreenCopy(kScreenCopyTextures[i], s.screenCopies[i]);
}

void beginAside(ShowSnapshot& s) {
    // Pushed twice: once to return to at the end, once more to undo what
    // taking the snapshot changes (active unit, bindings) before drawing.
    for (int32_t i = 0; i < 2; ++i) {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    }
    // saveFrameCopy comes only after the pop below, so it sees the caller's state rather than what
    // the reads left.
    takeSnapshot(s);
    glPopClientAttrib();
    glPopAttrib();
    saveFrameCopy();
}

// restoreSnapshot puts back what the attribute stack does not hold: show state, matrices and
// screen-copy texels. The pops then return every attribute to its value in beginAside, overriding
// the active unit and bindings that the restore touched.
void endAside(const ShowSnapshot& s) {
    restoreSnapshot(s);
    restoreFrameCopy();
    glPopClientAttrib();
    glPopAttrib();
}

// Each texture is left bound after its level 0 is specified again.
void restoreScreenCopies(const ShowSnapshot& s) {
    for (int32_t i = 0; i < kScreenCopyTextureCount; ++i)
        restoreScreenCopy(kScreenCopyTextures[i], s.screenCopies[i]);
}

// Show state, then texels, then OpenGL state: the uploads rebind textures, and restoreGlSnapshot
// runs after them so the recorded bindings win.
void restoreSnapshot(const ShowSnapshot& s) {
    show = s.state;
    restoreScreenCopies(s);
    restoreGlSnapshot(s.gl);
}
