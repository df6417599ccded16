// The images behind the fixed texture numbers.
#include "assets/fixedTextures.h"

#include "assets/ids.h"

namespace {

// The fixed texture numbers, in number order from 1999.
const char* const kFixedTextures[] = {
    "PATRON.BMP",   "LOADING.BMP",  "CLOUDS.BMP",   "GRASS.BMP",    "SEA.BMP",
    "COSMOS.BMP",   "EARTH.BMP",    "E_CLOUDS.BMP", "PP1.BMP",      "LENS1.BMP",
    "LENS2.BMP",    "FLAG.BMP",     "LANDSHAFT.BMP",
    "EXP0.BMP",     "EXP1.BMP",     "EXP2.BMP",     "EXP3.BMP",     "EXP4.BMP",
    "EXP5.BMP",     "EXP6.BMP",     "EXP7.BMP",     "EXP8.BMP",     "EXP9.BMP",
    "EXP10.BMP",    "EXP11.BMP",    "EXP12.BMP",    "EXP13.BMP",    "EXP14.BMP",
    "EXP15.BMP",    "EXP16.BMP",    "EXP17.BMP",    "EXP18.BMP",    "EXP19.BMP",
    "PP2.BMP",      "BOCHKA.BMP",   "PP3.BMP",      "PP4.BMP",      "TONNEL.BMP",
    "EXPL0.BMP",    "EXPL1.BMP",    "EXPL2.BMP",    "EXPL3.BMP",    "EXPL4.BMP",
    "EXPL5.BMP",    "EXPL6.BMP",    "EXPL7.BMP",    "EXPL8.BMP",    "EXPL9.BMP",
    "EXPL10.BMP",   "EXPL11.BMP",   "EXPL12.BMP",   "EXPL13.BMP",   "EXPL14.BMP",
    "EXPL15.BMP",   "FLOOR.BMP",    "FORBOX.BMP",   "AERODROM.BMP", "SUN.BMP",
    "LIGHTMAP.BMP", "LIGHTMAP_V.BMP", "LIGHTMAP2.BMP", "END.BMP",
};
constexpr int32_t kFirstFixedTexture = tex::kFirstFixed;
// Counts the names in the table. With the static_assert below, adding or dropping a name without
// also moving tex::kLastFixed stops the build, so every number from tex::kFirstFixed to
// tex::kLastFixed keeps exactly one image.
constexpr int32_t kFixedTextureCount = int32_t(sizeof kFixedTextures / sizeof kFixedTextures[0]);
static_assert(kFirstFixedTexture + kFixedTextureCount - 1 == tex::kLastFixed,
              "one image for every fixed texture name");

}  // namespace

const char* fixedTextureName(int32_t textureNumber) {
    // Texture 1999 maps to index 0. For example, 2057 gives index 58, which is LIGHTMAP.BMP, and
    // 2060 gives 61, which is END.BMP.
    const int32_t i = textureNumber - kFirstFixedTexture;
    // Anything below 1999 or above 2060 returns nullptr, including 2061 (the blank frame texture),
    // so callers must check before loading by name.
    return i >= 0 && i < kFixedTextureCount ? kFixedTextures[i] : nullptr;
}
