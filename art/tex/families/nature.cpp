// nature: the meadow, the fir tree and the sun glints added onto trees.
//
// "GRASS.BMP" covers the whole grass field once (never repeated) and is
// seen from a few centimetres up to far away without mipmaps, so it holds
// medium-scale structure only: low-contrast clumps, drier patches, and no
// single-texel noise or bright dots. "ELKA.BMP" wraps the fir's cones
// (s around, t from the ring up to the tip; the bottom rows on the dark
// undersides), "STVOL.BMP" its trunk. "LIGHTMAP2.BMP" is ADDED onto trees
// and helicopters while it scrolls, so it is mostly black and tiles.
#include <algorithm>
#include <cmath>

#include "tex/recipes.h"
#include "tex/registry.h"

namespace art::tex {
namespace {

// The meadow: low-contrast clumps of grass about ten texels across (a third
// of a unit), each a little lighter or darker than its neighbours, softly
// edged; broad swells of lusher and thinner grass; a few drier, paler
// patches. No flowers or soil specks: magnified a hundred times by the low
// cameras, a bright dot becomes a glowing smear.
void paintGrass(Image& img) {
    const int w = img.width(), h = img.height();
    const Rgb base = rgb8(88, 150, 50), dark = rgb8(60, 116, 38), light = rgb8(120, 176, 64);
    const Rgb dry = rgb8(128, 150, 70);
    paintEach(img, [&](int x, int y) {
        const float fx = float(x), fy = float(y);
        // Broad swells of lusher and thinner grass across the field.
        const float broad = fbm(fx / 70.0f, fy / 70.0f, 1305, 3);
        // Clumps: jittered cells about ten texels across, each its own shade,
        // a little darker away from the tussock's heart (no edge lines: a
        // network of lines read as cracked paint).
        const VoronoiSample v = voronoi(fx / 10.0f, fy / 10.0f, 1302, 0, 0, 0.9f);
        const float cellShade = float(v.id % 97) / 96.0f - 0.5f;
        const float gap = smoothstep(0.2f, 1.1f, v.f1);
        Rgb c = mix(dark, light, clamp01(0.5f + 0.55f * broad + 0.6f * cellShade));
        c = mix(c, base, 0.3f);
        c *= 1.0f - 0.14f * gap;
        // Within a clump: a soft mottle of blades, never single texels.
        c *= 0.96f + 0.08f * valueNoise(fx / 2.2f, fy / 2.2f, 1306);
        // Drier, paler patches.
        const float worn = fbm(fx / 34.0f + 9, fy / 34.0f, 1303, 3);
        return mix(c, dry, smoothstep(0.3f, 0.6f, worn) * 0.55f);
    });
    // Blades: short soft strokes a shade lighter, spread evenly.
    Rng rng(1304);
    for (int i = 0; i < 1800; ++i) {
        const float x = rng.range(0, float(w)), y = rng.range(0, float(h));
        const float lean = rng.range(-1.2f, 1.2f), len = rng.range(2.5f, 4.5f);
        drawLine(img, x, y, x + lean, y + len, 1.2f, light * rng.range(0.95f, 1.1f), 0.22f);
    }
    blur(img, 1.2f, false);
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

// Bark: grey-brown plates split by dark vertical furrows, darker toward
// the foot (t = 0). Olive-brown with little blue and little red excess:
// the trees stand in dark blue fog, which adds blue; a red-brown bark
// turned salmon-pink in it, this one turns a grey-brown.
void paintBark(Image& img) {
    const int h = img.height();
    paintEach(img, [&](int x, int y) {
        const float t = (float(y) + 0.5f) / float(h);
        const float plate = valueNoise(float(x) * 0.9f, float(y) / 5.0f, 1501);
        const bool furrow = valueNoise(float(x) * 0.7f + 3, float(y) / 9.0f, 1502) > 0.68f;
        const Rgb c = furrow ? rgb8(48, 42, 30) : mix(rgb8(88, 76, 54), rgb8(118, 104, 74), plate);
        return c * (0.65f + 0.35f * t);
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
