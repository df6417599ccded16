// nature: the meadow, the fir tree and the sun glints added onto trees.
//
// "GRASS.BMP" covers the whole grass field once (never repeated) and is
// seen from a few centimetres up to far away without mipmaps, so it holds
// medium-scale structure only: tufts, darker clumps, worn patches, a few
// flower dots, and no single-texel noise. "ELKA.BMP" wraps the fir's cones
// (s around, t from the ring up to the tip; the bottom rows on the dark
// undersides), "STVOL.BMP" its trunk. "LIGHTMAP2.BMP" is ADDED onto trees
// and helicopters while it scrolls, so it is mostly black and tiles.
#include <algorithm>
#include <cmath>

#include "tex/recipes.h"
#include "tex/registry.h"

namespace art::tex {
namespace {

void paintGrass(Image& img) {
    const int w = img.width(), h = img.height();
    const Rgb base = rgb8(92, 156, 52), dark = rgb8(56, 112, 36), light = rgb8(132, 184, 66);
    const Rgb dry = rgb8(150, 160, 80), soil = rgb8(122, 104, 66);
    paintEach(img, [&](int x, int y) {
        const float fx = float(x), fy = float(y);
        // Large clumps of darker and lighter grass.
        const float clumps = fbm(fx / 40.0f, fy / 40.0f, 1301, 4);
        // Tufts: soft cells a few texels across.
        const VoronoiSample v = voronoi(fx / 6.0f, fy / 6.0f, 1302);
        const float tuft = smoothstep(0.0f, 0.9f, v.f1) * 0.5f + 0.75f * float(v.id % 100) / 100.0f;
        // Broad swells of lusher and thinner grass across the field.
        const float broad = fbm(fx / 90.0f, fy / 90.0f, 1305, 2);
        Rgb c = mix(dark, light, clamp01(0.5f + 0.6f * clumps + 0.3f * broad));
        c = mix(c, base, 0.35f);
        c *= 0.86f + 0.22f * tuft;
        // Worn, drier patches and bare soil at their hearts.
        const float worn = fbm(fx / 28.0f + 9, fy / 28.0f, 1303, 3);
        c = mix(c, dry, smoothstep(0.35f, 0.6f, worn) * 0.6f);
        c = mix(c, soil, smoothstep(0.55f, 0.75f, worn) * 0.55f);
        return c;
    });
    // Blades: short soft strokes, lighter at the top, spread evenly.
    Rng rng(1304);
    for (int i = 0; i < 2600; ++i) {
        const float x = rng.range(0, float(w)), y = rng.range(0, float(h));
        const float lean = rng.range(-1.2f, 1.2f), len = rng.range(2.0f, 4.0f);
        const float k = rng.range(0.8f, 1.25f);
        drawLine(img, x, y, x + lean, y + len, 1.1f, light * k, 0.35f);
    }
    blur(img, 0.7f, false);
    // A few flower dots of 2-3 texels: white, yellow, violet.
    const Rgb flowers[3] = {rgb8(240, 240, 230), rgb8(246, 214, 60), rgb8(170, 120, 210)};
    // They grow in loose patches of one kind, with a few strays.
    for (int patch = 0; patch < 14; ++patch) {
        const float cx = rng.range(10, float(w) - 10), cy = rng.range(10, float(h) - 10);
        const Rgb colour = flowers[rng.below(3)];
        for (int i = 0; i < 9; ++i) {
            const float x = std::clamp(cx + rng.range(-9, 9), 2.0f, float(w) - 2);
            const float y = std::clamp(cy + rng.range(-9, 9), 2.0f, float(h) - 2);
            drawDisc(img, x, y, rng.range(0.9f, 1.4f), colour, 0.9f, 1.2f);
        }
    }
    for (int i = 0; i < 30; ++i) {
        const float x = rng.range(2, float(w) - 2), y = rng.range(2, float(h) - 2);
        drawDisc(img, x, y, rng.range(0.9f, 1.3f), flowers[rng.below(3)], 0.9f, 1.2f);
    }
}

// Fir foliage: tiers of drooping twigs, each a dark stem with short
// needles on both sides pointing out and down (a herringbone that still
// reads when a tree fills the view; the cone stretches s about five times
// more than t, so twigs and needles are steep in the image), dark shadow between the twigs, the
// needles lighter toward the tips (t = 1); darker rows at the bottom for
// the undersides. The strokes are repeated one width to each side so the
// seam around the cone tiles.
void paintFir(Image& img) {
    const int w = img.width(), h = img.height();
    const float fw = float(w), fh = float(h);
    paintEach(img, [&](int x, int y) {
        const float t = (float(y) + 0.5f) / fh;
        return rgb8(18, 46, 24) * (0.7f + 0.3f * t) * recipes::grain(float(x), float(y), 1401, 0.1f, 3);
    });
    Rng rng(1402);
    auto stroke = [&](float x0, float y0, float x1, float y1, Rgb c, float alpha) {
        for (float dx : {-fw, 0.0f, fw}) drawLine(img, x0 + dx, y0, x1 + dx, y1, 1.0f, c, alpha);
    };
    // Twigs: rows from the ring up to the tip, staggered, each drooping to
    // one side; a pair of needles every 1.6 texels along it.
    const int rows = 7, perRow = 14;
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < perRow; ++k) {
            const float t0 = 0.16f + 0.84f * (float(r) + rng.range(0.2f, 0.8f)) / float(rows);
            const float x0 = (float(k) + (r % 2) * 0.5f + rng.range(-0.2f, 0.2f)) * fw / float(perRow);
            const float y0 = t0 * fh;
            const float side = rng.below(2) == 0 ? -1.0f : 1.0f;
            const float len = rng.range(5.0f, 7.5f);
            const float dx = side * len * 0.25f, dy = -len;
            const float lit = std::clamp(t0 * rng.range(0.8f, 1.1f), 0.0f, 1.0f);
            const int steps = int(len / 1.6f);
            for (int i = 0; i < steps; ++i) {
                const float f = (float(i) + 0.5f) / float(steps);
                const float px = x0 + dx * f, py = y0 + dy * f;
                const float n = 2.2f * (1.0f - 0.35f * f) * rng.range(0.8f, 1.1f);
                // Upper needles catch the light, lower ones sit in shade.
                const Rgb upper = mix(rgb8(70, 136, 62), rgb8(150, 206, 100), lit * (0.5f + 0.5f * f));
                const Rgb lower = mix(rgb8(44, 96, 46), rgb8(88, 150, 68), lit);
                const float shade = rng.range(0.8f, 1.15f);
                stroke(px, py, px + n * 0.35f, py - n, (side > 0 ? lower : upper) * shade, 0.85f);
                stroke(px, py, px - n * 0.35f, py - n, (side > 0 ? upper : lower) * shade, 0.85f);
            }
            stroke(x0, y0, x0 + dx, y0 + dy, rgb8(44, 46, 28), 0.5f);  // the stem
        }
    }
    for (int y = 0; y < h / 10; ++y)
        for (int x = 0; x < w; ++x) img.at(x, y) = rgb8(22, 48, 26) * recipes::grain(float(x), float(y), 1403, 0.1f);
}

// Bark: brown vertical stripes, darker toward the foot (t = 0).
void paintBark(Image& img) {
    const int h = img.height();
    paintEach(img, [&](int x, int y) {
        const float t = (float(y) + 0.5f) / float(h);
        const float stripe = 0.8f + 0.25f * valueNoise(float(x) * 0.9f, float(y) / 6.0f, 1501);
        return rgb8(118, 82, 52) * stripe * (0.6f + 0.4f * t);
    });
}

// Sun glints added onto trees and helicopters: mostly black, soft streaks.
void paintGlints(Image& img) {
    const int w = img.width(), h = img.height();
    const int period = 4;
    paintEach(img, [&](int x, int y) {
        const float u = float(x) * period / float(w), v = float(y) * period / float(h);
        const float n = fbm(u, v, 1601, 4, period, period);
        // Streaks: ridges of a stretched noise, only where the base is high.
        const float r = ridged(u * 2, v * 0.5f, 1602, 2, period * 2, period / 2);
        const float patch = smoothstep(0.25f, 0.8f, n);
        const float glint = 0.03f + 0.42f * patch * (0.45f + 0.55f * r * r);
        return Rgb{glint, glint * 0.97f, glint * 0.9f};
    });
}

const PainterRegistration grass("GRASS.BMP", paintGrass);
const PainterRegistration elka("ELKA.BMP", paintFir);
const PainterRegistration stvol("STVOL.BMP", paintBark);
const PainterRegistration glints("LIGHTMAP2.BMP", paintGlints);

}  // namespace
}  // namespace art::tex
