// textureUnits: the two texture units as every draw of the show uses them.
//
// Unit 0 carries a surface's own texture, under REPLACE (MODULATE where the
// colour must show through); unit 1 a lightmap over the same uv, multiplied
// (MODULATE) or added (ADD), its texture matrix scrolled or turned. Each
// helper leaves the unit it names selected, so a following
// editTextureMatrix edits that unit's matrix.
//
//   useTextureUnit(GL_TEXTURE0_ARB, GL_REPLACE, tex::kSea);
//   editTextureMatrix(0.00002f * ft, 0.00002f * ft);
//   useTextureUnit(GL_TEXTURE1_ARB, GL_MODULATE, tex::kLightmap);
//   ... draw with uv on both units ...
//   endLightmap();
#pragma once

#include <cstdint>

#include "platform/gl.h"

// Selects `unit` (GL_TEXTURE0_ARB or GL_TEXTURE1_ARB) and turns 2D
// texturing on; its environment and binding stay as they are.
void enableTextureUnit(GLenum unit);
// Selects `unit`, sets its texture
// environment to `mode` and turns 2D texturing on; binds nothing.
void useTextureUnit(GLenum unit, GLint mode);
// The same, with `texture` bound on the unit.
void useTextureUnit(GLenum unit, GLint mode, int32_t texture);

// How unit 1's lightmap meets the base texture: multiplied (shadows and
// light drifting over a surface) or added (a glow drifting over the firs).
enum class LightmapBlend { Modulate, Add };

// Unit 1: the blend's environment, texturing on, `texture` bound, texture
// matrix scrolled by (rateS, rateT) x sceneTime; then unit 0 selected with
// REPLACE and texturing on.
void scrollLightmap(int32_t texture, float rateS, float rateT,
                    LightmapBlend blend = LightmapBlend::Modulate);

// Unit 1 texturing off (its texture stays bound); unit 0 selected, texturing on.
void endLightmap();
