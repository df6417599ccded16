// nature: the meadow, the fir tree and the sun glints added onto trees.
//
// "GRASS.BMP" covers the whole grass field once (never repeated) and is
// seen from a few centimetres up to far away without mipmaps, so it holds
// medium-scale structure at mid contrast (tussocks, patches, bands, a
// track) and no bright dots. "ELKA.BMP" wraps the fir's cones
// (s around, t from the ring up to the tip; the bottom rows on the dark
// undersides), "STVOL.BMP" its trunk. "LIGHTMAP2.BMP" is ADDED onto trees
// and helicopters while it scrolls, so it is mostly black and tiles.
#include <algorithm>
#include <cmath>

#include "tex/recipes.h"
#include "tex/registry.h"

namespace art::tex {
namespace {

// The meadow, seen from a hand's breadth up to the far side of the field
// and drawn without mipmaps, so its structure is medium-scale: tussocks
// about six texels across (a fifth of a unit), each lit on its sunward
// side and shaded at its foot; darker clover and shade patches; soft mown
// bands; patches of bare soil; a worn track; broad swells of lusher and
// drier grass. Mid contrast and no bright specks: every texel stays below
// 0.85 (magnified by the low cameras, a bright dot becomes a glowing
// smear), and the green is an olive, not a pure hue, so it stays grass
// under the radar strike's full light and in the tank column's dark fog.
//
// Painted as a function of the texture coordinate in catalogue texels (u,
// v in 0..256), so the 4 x image is the same meadow in finer detail.
void paintGrass(Image& img) {
    const float k = float(img.width()) / 256.0f;  // image texels per catalogue texel
    const Rgb dark = rgb8(60, 92, 42), mid = rgb8(102, 132, 64), light = rgb8(154, 172, 92);
    const Rgb dry = rgb8(138, 134, 78), soil = rgb8(104, 92, 64), clover = rgb8(40, 72, 34);
    paintEach(img, [&](float px, float py) {
        const float u = (px + 0.5f) / k, v = (py + 0.5f) / k;
        // Broad swells of lusher and thinner grass across the field.
        const float broad = fbm(u / 64.0f, v / 64.0f, 1305, 3);
        // Tussocks: jittered cells, each its own shade, lit on the side
        // toward the light (+u, +v) and darker at its foot.
        const VoronoiSample c = voronoi(u / 4.5f, v / 4.5f, 1302, 0, 0, 0.9f);
        const float cellShade = float(c.id % 97) / 96.0f - 0.5f;
        const float side = ((u / 4.5f - c.cx) + (v / 4.5f - c.cy)) * 1.4f;
        const float foot = smoothstep(0.2f, 0.8f, c.f1);
        Rgb g = mix(dark, light, clamp01(0.5f + 0.4f * broad + 1.4f * cellShade + 0.5f * side));
        g = mix(g, mid, 0.1f) * (1.0f - 0.6f * foot);
        // Between the tussocks: dark, bare earth in their shadow, so each
        // clump stands out from close by, where a dozen texels fill the view.
        const float between = 1 - smoothstep(0.0f, 0.3f, c.f2 - c.f1);
        g = mix(g, soil * 0.45f, 0.75f * std::fmax(between, smoothstep(0.55f, 0.85f, c.f1)));
        // Blades inside a tussock: a soft mottle a texel or two across.
        g *= 0.8f + 0.4f * valueNoise(u / 1.4f, v / 1.4f, 1306);
        // Mown bands: alternate strips a unit wide, lighter and darker.
        const float band = std::sin(u * 0.26f + 1.2f * fbm(u / 90.0f, v / 90.0f, 1307, 2));
        g *= 1.0f + 0.10f * band;
        // Clover and shade patches: darker, bluer green.
        const float shade = smoothstep(0.15f, 0.45f, fbm(u / 18.0f + 5, v / 18.0f, 1308, 3));
        g = mix(g, clover * (0.9f + 0.2f * valueNoise(u / 2.0f, v / 2.0f, 1309)), 0.55f * shade);
        // Drier, paler patches.
        const float worn = smoothstep(0.25f, 0.6f, fbm(u / 30.0f + 9, v / 30.0f, 1303, 3));
        g = mix(g, dry * (0.85f + 0.3f * valueNoise(u / 2.5f, v / 2.5f, 1310)), 0.6f * worn);
        // Bare soil where the dry ground is thinnest, its edge broken by
        // the grass growing into it.
        const float bare = fbm(u / 22.0f + 2, v / 22.0f + 7, 1311, 3) + 0.25f * valueNoise(u / 1.8f, v / 1.8f, 1312);
        g = mix(g, soil * (0.8f + 0.35f * valueNoise(u / 1.5f, v / 1.5f, 1313)), 0.7f * smoothstep(0.6f, 0.72f, bare));
        // A worn track across the field: two ruts of trodden earth.
        const float track = v - 96.0f - 40.0f * std::sin(u / 70.0f) - 6.0f * fbm(u / 20.0f, 0.5f, 1314, 2);
        const float rut = std::fmin(std::fabs(track - 5.0f), std::fabs(track + 5.0f));
        const float trodden = (1 - smoothstep(1.2f, 3.0f, rut)) * (0.6f + 0.4f * valueNoise(u / 3.0f, v / 3.0f, 1315));
        g = mix(g, soil * 0.9f, 0.5f * trodden);
        return g;
    });
    // Blades: short soft strokes, some lighter, some darker, spread evenly.
    Rng rng(1304);
    for (int i = 0; i < 2600; ++i) {
        const float x = rng.range(0, 256), y = rng.range(0, 256);
        const float lean = rng.range(-1.2f, 1.2f), len = rng.range(2.5f, 4.5f);
        const bool lit = rng.below(3) != 0;
        const Rgb c = lit ? light * rng.range(0.9f, 1.05f) : dark * rng.range(0.6f, 0.8f);
        drawLine(img, x * k, y * k, (x + lean) * k, (y + len) * k, 1.0f * k, c, lit ? 0.3f : 0.35f);
    }
    blur(img, 0.6f * k, false);
    // Twice the contrast of everything finer than a few tussocks: the low
    // cameras see only a dozen texels, so that is the structure they show;
    // the broad patches keep theirs, so the far meadow does not go blotchy.
    Image broad = img;
    blur(broad, 3.0f * k, false);
    for (size_t i = 0; i < img.data().size(); ++i) {
        const float l = luma(img.data()[i]);
        const float sharp = std::fmax(0.04f, l + 0.85f * (l - luma(broad.data()[i])));
        // A sixth of the way to grey: the radar strike multiplies the
        // Earth's greens over the meadow, and a purer green turned acid.
        const Rgb c = img.data()[i] * (sharp / std::fmax(1e-4f, l));
        img.data()[i] = mix(c, Rgb{sharp, sharp, sharp}, 0.17f);
    }
    // Nothing brighter than 0.85 in any channel.
    for (Rgb& c : img.data()) c = clamp01(c * std::fmin(1.0f, 0.85f / std::fmax(1e-4f, maxChannel(c))));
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
    paintEach(img, [&](float px, float py) {
        const float t = (py + 0.5f) / fh;
        return rgb8(18, 46, 24) * (0.7f + 0.3f * t) * recipes::grain(px, py, 1401, 0.1f, 3);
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
    paintEach(img, [&](float px, float py) {
        const float t = (py + 0.5f) / float(h);
        const float plate = valueNoise(px * 0.9f, py / 5.0f, 1501);
        const bool furrow = valueNoise(px * 0.7f + 3, py / 9.0f, 1502) > 0.68f;
        const Rgb c = furrow ? rgb8(48, 42, 30) : mix(rgb8(88, 76, 54), rgb8(118, 104, 74), plate);
        return c * (0.65f + 0.35f * t);
    });
}

// Sun glints added onto trees and helicopters: mostly black, soft streaks.
void paintGlints(Image& img) {
    const int w = img.width(), h = img.height();
    const int period = 4;
    paintEach(img, [&](float px, float py) {
        const float u = px * period / float(w), v = py * period / float(h);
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
