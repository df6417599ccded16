// hills: the hill terrain of the dogfight and the formation (see hills.h).
#include "scenes/kit/hills.h"

#include "assets/ids.h"
#include "platform/gl.h"
#include "render/effects.h"
#include "scenes/kit/frame.h"
#include "render/textureUnits.h"

namespace {
}  // namespace

void drawHillTerrain(int32_t t, float rate) {
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    useTextureUnit(GL_TEXTURE0_ARB, GL_REPLACE, tex::kLandscape);
    useTextureUnit(GL_TEXTURE1_ARB, GL_MODULATE, tex::kLightmap);
    editTextureMatrix(rate * float(t), rate * float(t));
    glCallList(dlist::kTerrain);
    endLightmap();
}
