/*
 * Wraps multitexture unit selection, environment mode, enabling and binding into short helpers.
 * The binding variant also notes a screen-copy read, so the per-frame record covers every bound
 * sample. scrollLightmap chains these to set up unit 1 and return to unit 0, and endLightmap turns
 * unit 1 off again.
 */
#include "render/textureUnits.h"

#include "platform/showClock.h"
#include "render/effects.h"
#include "render/screenCopyUse.h"
#include "math/showState.h"

void enableTextureUnit(GLenum unit) {
    glActiveTextureARB(unit);
    glEnable(GL_TEXTURE_2D);
}

void useTextureUnit(GLenum unit, GLint mode) {
    glActiveTextureARB(unit);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
    glEnable(GL_TEXTURE_2D);
}

void useTextureUnit(GLenum unit, GLint mode, int32_t texture) {
    glActiveTextureARB(unit);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
    noteScreenCopyRead(texture);
}

void scrollLightmap(int32_t texture, float rateS, float rateT, LightmapBlend blend) {
    useTextureUnit(GL_TEXTURE1_ARB, blend == LightmapBlend::Add ? GL_ADD : GL_MODULATE, texture);
    // Unit 1 is still active here, so its texture matrix is the one edited; the offset grows
    // linearly, e.g. a rate of 0.001 at 2000 ms gives 2.
    editTextureMatrix(rateS * float(show.clock.sceneTime), rateT * float(show.clock.sceneTime));
    // No texture is bound on unit 0, so the surface texture bound there beforehand stays in use.
    useTextureUnit(GL_TEXTURE0_ARB, GL_REPLACE);
}

void endLightmap() {
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
}
