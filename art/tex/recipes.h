// recipes: small painting recipes shared by the texture families.
//
// The kit (tex/kit.h) has the primitives; these are the recurring looks of
// military and urban surfaces built on them: blotch camouflage, fine grain,
// panel seams, rivet rows, and the shade bands a texture carries for the
// mesh builders (the band count is the one the modelling kit maps faces
// into, so texture and mesh agree by construction).
//
//   using namespace art::tex;
//   void paintHull(Image& img) {
//       recipes::paintBanded(img, "T90_1.BMP", [](Image& band) {
//           paintEach(band, [](float x, float y) {
//               return recipes::camo(x / 20.0f, y / 20.0f, 11, recipes::kWoodland);
//           });
//           recipes::seams(band, 32, 0, 0, 0, 0.25f);
//       });
//   }
//
// Brightness: most of these surfaces are multiplied by the lightmap (mean
// about 0.65), so palettes here are about 1.3 times a natural colour.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tex/kit.h"

namespace art::tex::recipes {

// A camouflage palette: base first, then the blotch colours in the order
// they are laid over it.
using Palette = std::vector<Rgb>;

// Green-brown-black woodland scheme (tanks, launcher).
extern const Palette kWoodland;
// The woodland scheme at lower contrast, for atlas textures drawn with
// NEAREST filtering (strong blotch edges shimmer on far models).
extern const Palette kWoodlandSoft;
// Sand-tan-brown desert scheme (the far tanks).
extern const Palette kDesert;
// Dark green-grey helicopter scheme, low in contrast: the close-ups magnify
// its NEAREST-filtered texels many times.
extern const Palette kHelicopter;

// Camouflage colour at (x, y) in blotch units (one unit is about one blotch
// across). Each palette colour after the base is laid where its own noise
// field crosses a threshold, so blotches overlap like painted layers. A
// positive period makes the pattern tile (x, y in 0..period).
Rgb camo(float x, float y, uint32_t seed, const Palette& palette, int periodX = 0, int periodY = 0);

// Multiplicative grain around 1 (1 - amp .. 1 + amp), one value per pixel
// smoothed over `size` pixels; used to break up flat paint. In the detailed
// set part of it is at the scale of the finer pixels.
float grain(float x, float y, uint32_t seed, float amp, float size = 2.0f);

// Darkens seam lines every `stepX` pixels (columns offX + k stepX) and every
// `stepY` pixels (rows offY + k stepY); 0 disables a direction. `depth` is
// the darkening of the line itself, half of it on the pixel beside it
// (painted occlusion).
void seams(Image& img, int stepX, int stepY, int offX, int offY, float depth);

// A row of rivets/bolts from (x0, y) to (x1, y), `count` heads: a light
// pixel with a dark pixel below it.
void rivetRow(Image& img, float x0, float x1, float y, int count, float lift = 0.15f);

// Shading round a missile body painted with s around it: four steps of
// 48, 64, 82 and 100 % brightness, the lit side at s = 0.25, so the bodies
// read round instead of flat white. Every missile image uses it, so the
// missiles of all scenes are shaded alike.
float roundShade(float s);

// The big missiles' body paint at s around the body and position `stage`
// (0..1) along one stage: off-white shaded round, a grey joint ring at
// 0.05-0.08, black roll bands over half the circumference at 0.30-0.40
// (s < 0.5) and 0.60-0.70 (s >= 0.5). MISSILE1 holds one stage, the
// launcher's missile body three, so the raised and the rising missile match.
// shadeDepth scales the round shading (1 = full roundShade, 0 = flat): the
// launcher's missile lies still under the sky, where full shading read as
// a dirty grey top; the ascent missile spins.
Rgb missileStage(float s, float stage, float shadeDepth = 1);

// Paints img with the shade bands the modelling kit maps faces into for
// `name` (band 0, the brightest, at the top). fn paints one band's pattern
// at the band's own size; for a texture without bands it paints the whole
// image once. levels (one per band, brightest first) defaults to
// kShadeLevels.
void paintBanded(Image& img, const std::string& name, const std::function<void(Image& band)>& fn,
                 const float* levels = nullptr);

// Number of shade bands painted into `name` (0 = none), as the modelling
// kit maps them.
int bandsOf(const std::string& name);

}  // namespace art::tex::recipes
