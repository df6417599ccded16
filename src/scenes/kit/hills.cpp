// hills: the hill terrain of the dogfight and the formation (see hills.h).
#include "scenes/kit/hills.h"

#include "platform/gl.h"
#include "render/effects.h"
#include "scenes/kit/frame.h"

namespace {
constexpr int32_t kTerrainList = 3;
constexpr int32_t kLandscapeTexture = 2011;
constexpr int32_t kLightmapTexture = 2057;
}  // namespace

void drawHillTerrain(int32_t t, float rate) {
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, kLandscapeTexture);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, kLightmapTexture);
    editTextureMatrix(rate * float(t), rate * float(t));
    glCallList(kTerrainList);
    undoLightmap();
}
