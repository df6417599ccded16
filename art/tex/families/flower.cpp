// flower: the flower that grows in the figure's hands ("FLOWER.BMP",
// "FLOWER~1.BMP", "FLOWER~2.BMP", "FLOWER~3.BMP").
//
// Petals map t from the base (t = 0) to the tip (t = 1) and s across; the
// stem and leaves run along t as well. "FLOWER~3.BMP" holds two parts side
// by side (see layouts.h): the yellow-orange centre and the green sepals.
// The flower is multiplied by the lightmap, so colours are bright.
#include <algorithm>
#include <cmath>

#include "tex/recipes.h"
#include "tex/layouts.h"
#include "tex/registry.h"

namespace art::tex {
namespace {

// Petal: a warm golden eye at the base, bright pink in the middle and a
// near-white pink tip, fine veins fanning from the base, lighter edges. Light throughout:
// the flower is multiplied by the lightmap and stands in dark fog, where
// the earlier deep red read as a small dark shape.
void paintPetal(Image& img) {
    const int w = img.width(), h = img.height();
    const Ramp ramp{{0.0f, rgb8(255, 190, 80)}, {0.3f, rgb8(255, 160, 180)}, {0.7f, rgb8(255, 196, 220)},
                    {1.0f, rgb8(255, 228, 240)}};
    paintEach(img, [&](float px, float py) {
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(h);
        Rgb c = ramp.at(t);
        // Veins: lines fanning out from the base centre.
        const float angle = (s - 0.5f) / std::max(t, 0.05f);
        const float vein = std::pow(std::fabs(std::sin(angle * 9.0f)), 8.0f) * smoothstep(0.05f, 0.3f, t);
        c = c * (1 - 0.12f * vein);
        // Lighter margins toward both edges and the tip.
        const float edge = std::max(std::fabs(s - 0.5f) * 2, smoothstep(0.8f, 1.0f, t));
        c = mix(c, rgb8(255, 226, 236), 0.4f * smoothstep(0.7f, 1.0f, edge));
        // A deeper orange eye at the very base.
        c = mix(c, rgb8(230, 110, 40), 0.5f * (1 - smoothstep(0.0f, 0.1f, t)));
        return c * recipes::grain(px, py, 16101, 0.03f, 2);
    });
}

// Left half: the stamens' pollen yellow. Right half: the stem, green,
// lighter toward t = 1, a highlight line along it.
void paintStem(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(h);
        if (s < 0.5f) return mix(rgb8(255, 200, 30), rgb8(255, 236, 90), t);
        const float round = 0.75f + 0.3f * std::sin((s - 0.5f) * 2 * 3.14159265f);
        return rgb8(70, 150, 60) * (0.75f + 0.35f * t) * round;
    });
}

// Leaf: green with a pale central vein along t and side veins.
void paintLeaf(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(h);
        const float d = std::fabs(s - 0.5f);
        Rgb c = mix(rgb8(60, 150, 50), rgb8(100, 190, 70), t * 0.6f + d * 0.4f);
        const float side = std::fabs(std::sin((t * 2.2f - d * 1.4f) * 3.14159265f * 3));
        if (side > 0.96f && d > 0.04f) c *= 0.82f;
        if (d < 0.025f) c = rgb8(170, 220, 120);
        c *= 1 - 0.2f * smoothstep(0.35f, 0.5f, d);
        return c * recipes::grain(px, py, 16201, 0.03f, 2);
    });
}

// Centre (left half): yellow-orange with pollen dots; sepals (right half):
// green, darker at the base.
void paintCentreAndSepals(Image& img) {
    const int w = img.width(), h = img.height();
    const int split = int(std::lround(layouts::kFlowerSepal.s0 * w));
    paintEach(img, [&](float px, float py) {
        const int x = texel(px);
        const float t = (py + 0.5f) / float(h);
        if (x < split) return mix(rgb8(250, 170, 30), rgb8(255, 220, 60), valueNoise(px / 3.0f, py / 3.0f, 16301));
        return mix(rgb8(40, 110, 40), rgb8(110, 190, 80), t) * recipes::grain(px, py, 16302, 0.04f, 2);
    });
    Rng rng(16303);
    for (int i = 0; i < 40; ++i) {
        const float x = rng.range(1.5f, float(split) - 1.5f), y = rng.range(1.5f, float(h) - 1.5f);
        drawDisc(img, x, y, 1.1f, rng.uniform() < 0.5f ? rgb8(200, 100, 20) : rgb8(255, 246, 150));
    }
}

const PainterRegistration petal("FLOWER.BMP", paintPetal);
const PainterRegistration stem("FLOWER~1.BMP", paintStem);
const PainterRegistration leaf("FLOWER~2.BMP", paintLeaf);
const PainterRegistration centre("FLOWER~3.BMP", paintCentreAndSepals);

}  // namespace
}  // namespace art::tex
