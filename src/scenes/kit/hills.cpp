// hills: the hill terrain of the dogfight and the formation (see hills.h).
#include "scenes/kit/hills.h"

#include "assets/ids.h"
#include "platform/gl.h"
#include "render/effects.h"
#include "scenes/kit/frame.h"

namespace {
}  // namespace

void drawHillTerrain(int32_t t, float rate) {
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tex::kLandscape);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tex::kLightmap);
    editTextureMatrix(rate * float(t), rate * float(t));
    glCallList(dlist::kTerrain);
    undoLightmap();
}
