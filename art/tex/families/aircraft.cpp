// aircraft: the jet's materials (PLANE, PLANE_2, PLANE_3, PLANE_TU,
// PLANE_ZV), the enemy aircraft's (USA1, USA2) and the missiles' (MISSILE1,
// MISSILE2).
//
// The jets' textures live in NEAREST-filtered atlases, so they are crisp
// pixel art: hard-edged camouflage, one-texel panel lines, no fine noise
// that would shimmer. The jet is multiplied by the lightmap (paint bright);
// the enemy aircraft gets the lightmap ADDED in four scenes and multiplied
// in the others, so its skin is a mid-dark saturated camouflage that reads
// in both.
//
// MISSILE2's orange glow sits in its bottom-right corner (s, t in
// 0.75..1 x 0..0.25, hottest texel at (14, 1)); PLANE_TU's at its centre.
// Mesh builders aim the shell-burst colour uv there.
#include <algorithm>
#include <cmath>

#include "tex/recipes.h"
#include "tex/registry.h"

namespace art::tex {

namespace {

// Two-tone air-superiority camouflage: hard-edged blotches of a darker
// grey-blue over a light one (a threshold of low-frequency noise).
Rgb camo(int x, int y, int w, uint32_t seed, Rgb light, Rgb dark) {
    const float s = (float(x) + 0.5f) / float(w), t = (float(y) + 0.5f) / float(w);
    const float n = fbm(s * 3, t * 3, seed, 3, 3, 3, 0.45f);
    return n > 0.12f ? dark : light;
}

// Panel lines on a fixed irregular layout (different per texture seed):
// returns true on a line texel.
bool panelLine(int x, int y, int w, uint32_t seed) {
    const int cell = w / 4;
    // Vertical joints at fixed spacing; horizontal joints staggered per
    // column of panels so the layout reads as plating, not a grid.
    if (x % cell == 0) return true;
    const int column = x / cell;
    const int offset = int(hash01(column, 0, seed) * float(cell));
    return (y + offset) % (cell + cell / 2) == 0;
}

// Rivet rows along the panel lines (every third texel, one in from a line).
bool rivet(int x, int y, int w) {
    const int cell = w / 4;
    return x % cell == 2 && y % 3 == 0;
}

const Rgb kJetLight{0.66f, 0.72f, 0.80f}, kJetDark{0.46f, 0.53f, 0.64f};

// PLANE: upper fuselage and wing tops.
void paintJetUpper(Image& img) {
    const int w = img.width();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        Rgb c = camo(x, y, w, 0x9A01, kJetLight, kJetDark);
        if (panelLine(x, y, w, 0x9A02)) c *= 0.72f;
        else if (rivet(x, y, w)) c *= 0.88f;
        return c;
    });
    // A walkway strip and an air-refuelling marking.
    drawFrame(img, 56, 70, 72, 120, 1, {0.30f, 0.32f, 0.36f});
    drawRect(img, 60, 20, 68, 22, {0.92f, 0.92f, 0.90f});
}

// PLANE_2: undersides, light grey with panel lines and pylon outlines.
void paintJetUnder(Image& img) {
    const int w = img.width();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        Rgb c = Rgb{0.80f, 0.82f, 0.84f};
        if (panelLine(x, y, w, 0x9A03)) c *= 0.74f;
        else if (rivet(x, y, w)) c *= 0.9f;
        return c;
    });
    for (int k = 0; k < 3; ++k) {
        const float x0 = 14 + float(k) * 40;
        drawFrame(img, x0, 30, x0 + 10, 98, 1, {0.42f, 0.44f, 0.48f});  // pylons
        drawRect(img, x0 + 3, 60, x0 + 7, 62, {0.85f, 0.2f, 0.15f});   // warning stencil
    }
}

// PLANE_3 (63 x 64): fuselage sides and intakes - side camouflage with a
// dark intake mouth and its light lip in the lower-left part.
void paintJetSide(Image& img) {
    const int w = img.width();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        Rgb c = camo(x, y, w, 0x9A04, kJetLight, kJetDark);
        if (panelLine(x, y, 64, 0x9A05)) c *= 0.72f;
        return c;
    });
    drawRect(img, 3, 4, 27, 26, {0.05f, 0.05f, 0.06f});
    drawFrame(img, 2, 3, 28, 27, 2, {0.86f, 0.88f, 0.90f});
    drawRect(img, 5, 6, 25, 9, {0.16f, 0.16f, 0.18f});   // splitter plate shadow
    drawRect(img, 40, 40, 56, 43, {0.20f, 0.22f, 0.26f}); // gun port
    drawRect(img, 34, 12, 60, 13, {0.85f, 0.85f, 0.82f}); // stencil line
}

// PLANE_TU: engine nozzles - dark petals with a blue-brown heat tint,
// glowing orange interior at the centre.
void paintNozzle(Image& img) {
    const float w = float(img.width());
    paintEach(img, [&](float px, float py) {
        const float u = (px + 0.5f) / w - 0.5f, v = (py + 0.5f) / w - 0.5f;
        const float r = std::hypot(u, v) * 2, a = std::atan2(v, u);
        if (r < 0.42f) {
            const float hot = smoothstep(0.42f, 0.0f, r);
            return mix(Rgb{0.80f, 0.30f, 0.06f}, Rgb{1.0f, 0.85f, 0.45f}, hot);
        }
        // Petals: alternate shading every 20 degrees, seams between them.
        const float petal = std::cos(a * 9);
        Rgb c = mix(Rgb{0.26f, 0.24f, 0.26f}, Rgb{0.40f, 0.38f, 0.40f}, 0.5f + 0.5f * petal);
        const float heat = smoothstep(1.0f, 0.45f, r);
        c = mix(c, Rgb{0.30f, 0.26f, 0.45f}, heat * 0.5f);              // blued steel
        c = mix(c, Rgb{0.45f, 0.30f, 0.18f}, smoothstep(0.6f, 0.45f, r) * 0.6f);  // brown ring
        if (std::fabs(petal) > 0.97f) c *= 0.6f;
        return c;
    });
}

// The show's invented national emblem: a dark blue disc with a yellow ring
// and a white diamond, flanked by yellow-edged blue bars.
void drawRoundel(Image& img, float cx, float cy, float r) {
    const Rgb blue{0.10f, 0.16f, 0.45f}, yellow{0.98f, 0.80f, 0.15f}, white{0.96f, 0.96f, 0.94f};
    drawRect(img, cx - 2.2f * r, cy - 0.40f * r, cx + 2.2f * r, cy + 0.40f * r, yellow);
    drawRect(img, cx - 2.1f * r, cy - 0.26f * r, cx + 2.1f * r, cy + 0.26f * r, blue);
    drawDisc(img, cx, cy, r, yellow);
    drawDisc(img, cx, cy, 0.82f * r, blue);
    drawPolygon(img, {{cx, cy + 0.6f * r}, {cx + 0.45f * r, cy}, {cx, cy - 0.6f * r}, {cx - 0.45f * r, cy}}, white);
}

// PLANE_ZV: emblem panels - the emblem with bars on the upper half, a
// striped fin flash on the lower half, on the camouflage.
void paintJetEmblems(Image& img) {
    const int w = img.width();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        return camo(x, y, w, 0x9A06, kJetLight, kJetDark);
    });
    drawRoundel(img, 32, 46, 10);
    // Diagonal stripes stepping one texel every two rows; the stripes' edges
    // follow the sampling point across the row.
    paintBox(img, 14, 6, 50, 26, [](float px, float py, Rgb) {
        const float u = px - 14 + 64 - std::floor((py - 6) / 2);
        const bool yellow = std::fmod(u, 10.0f) < 4;
        return yellow ? Rgb{0.98f, 0.80f, 0.15f} : Rgb{0.10f, 0.16f, 0.45f};
    });
    drawText(img, "22", 24, 28, 1, {0.1f, 0.1f, 0.12f});
}

// The enemy aircraft's two-tone scheme: a deep green and a slate blue,
// mid-dark (channel means about 0.2) and saturated. The lightmap is ADDED
// onto this airframe in four scenes (a grey of 0.35..1.0), which lifts the
// tones to a mint and an ice blue that still differ in hue, and the dark
// panel lines to grey; where the lightmap is MULTIPLIED (about 0.65) the
// tones stay readable instead of sinking into a black cut-out. No warm
// colour: lifted by the added grey, red and brown turn the yellow-white of
// fire (the dogfight's hit is recognised by exactly that colour).
const Rgb kEnemyGreen = rgb8(30, 90, 28), kEnemySlate = rgb8(52, 64, 104);
const Rgb kEnemyBelly = rgb8(150, 162, 156), kEnemyLine = rgb8(10, 12, 10);

// The enemy camouflage at pixel (x, y) of a w-wide image: hard-edged
// blotches (the atlas is NEAREST), about four across the image.
Rgb enemyCamo(int x, int y, int w, uint32_t seed) {
    const float s = (float(x) + 0.5f) / float(w), t = (float(y) + 0.5f) / float(w);
    const float n = fbm(s * 4, t * 4, seed, 3, 4, 4, 0.5f);
    return n > 0.05f ? kEnemySlate : kEnemyGreen;
}

// The show's enemy insignia: a white ring around a deep blue disc with a
// crimson five-pointed star, flanked by white bars with a crimson stripe
// (crimson, not orange-red: see kEnemyGreen). Large: it fills the marking
// panel.
void drawEnemyInsignia(Image& img, float cx, float cy, float r) {
    const Rgb white = rgb8(236, 236, 230), blue = rgb8(20, 36, 130), red = rgb8(196, 20, 48);
    drawRect(img, cx - 1.55f * r, cy - 0.32f * r, cx + 1.55f * r, cy + 0.32f * r, white);
    drawRect(img, cx - 1.55f * r, cy - 0.12f * r, cx + 1.55f * r, cy + 0.12f * r, red);
    drawDisc(img, cx, cy, r, white);
    drawDisc(img, cx, cy, 0.78f * r, blue);
    for (int i = 0; i < 5; ++i) {
        const float a = 1.5707963f + float(i) * 1.2566371f;
        const float b0 = a - 0.6283185f, b1 = a + 0.6283185f, k = 0.62f * r;
        drawPolygon(img, {{cx, cy},
                          {cx + 0.4f * k * std::cos(b0), cy + 0.4f * k * std::sin(b0)},
                          {cx + k * std::cos(a), cy + k * std::sin(a)},
                          {cx + 0.4f * k * std::cos(b1), cy + 0.4f * k * std::sin(b1)}},
                    red);
    }
}

// USA1: the marking panels (wing tops and fuselage sides, each mapping the
// whole image): the insignia filling the panel on the camouflage, with a
// dark outline so it stands off the skin.
void paintEnemyInsignia(Image& img) {
    const int w = img.width();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        return panelLine(x, y, w, 0x9A07) ? kEnemyGreen * 0.45f : enemyCamo(x, y, w, 0x9A0A);
    });
    drawDisc(img, 16, 16, 14.2f, kEnemyLine);
    drawEnemyInsignia(img, 16, 16, 13);
}

// USA2: the airframe skin. The fuselage maps s around (s 0..0.5 the upper
// half, s 0.5..1 the lower half, the keel at s = 0.75) and t along the
// body: two-tone camouflage over the top, a light grey-green belly under it
// with a strongly wavy demarcation, dark panel lines and rivet rows, a few
// access panels and a walkway line. The wings and the fin map the whole
// image chordwise (s along the chord), so the belly also crosses them as a
// band; its ragged edge and its sage tone let it read there as a third
// camouflage colour rather than a stripe.
void paintEnemySkin(Image& img) {
    const int w = img.width();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const float s = (px + 0.5f) / float(w);
        const float wave = 0.035f * std::sin(py * 0.3f) + 0.025f * std::sin(py * 0.83f + 1);
        const bool belly = std::fabs(s - 0.75f + 0.02f * std::sin(py * 0.5f)) < 0.10f + wave;
        Rgb c = belly ? kEnemyBelly : enemyCamo(x, y, w, 0x9A08);
        if (panelLine(x, y, w, 0x9A09)) c = belly ? kEnemyBelly * 0.55f : kEnemyLine;
        else if (rivet(x, y, w)) c = c * 0.8f;
        return c;
    });
    const Rgb line = kEnemyLine;
    drawFrame(img, 6, 40, 20, 50, 1, line);    // access panels on the upper side
    drawFrame(img, 22, 10, 30, 22, 1, line);
    drawRect(img, 15, 0, 17, 64, rgb8(30, 34, 26));  // walkway line along the spine
    drawRect(img, 40, 30, 56, 31, rgb8(90, 96, 100));  // belly antenna fairing
}

// MISSILE1: missile bodies - off-white with a black roll pattern (half
// bands that read as a spin when it rolls; s around, t along the body),
// shade bands round the body and small stencil blocks.
//
// The detailed set adds what the close climb shows: the body's panel seams
// around it and along it with rivet rows, handling scuffs and soot streaks
// running aft.
void paintMissileBody(Image& img) {
    const int w = img.width(), h = img.height();
    const FineSurface skin{.seed = 0x9A20, .speckle = 0.03f, .streaks = 0.08f, .streakLength = 4, .panelX = 8,
                           .panelY = 5.33f, .lineDepth = 0.30f, .rivetPitch = 0.75f, .rivetLift = 0.25f};
    paintEach(img, [&](float px, float py) {
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(h);
        return recipes::missileStage(s, t) * fineSurface(px, py, skin);
    });
    drawRect(img, 4, 18, 12, 19, {0.35f, 0.35f, 0.38f});
    drawRect(img, 4, 16, 9, 17, {0.35f, 0.35f, 0.38f});
    drawRect(img, 20, 8, 26, 9, {0.80f, 0.65f, 0.15f});
}

// MISSILE2: nose, fins and nozzle - red-tipped nose and fin colours in the
// upper half; below, dark nozzle metal with orange glow texels in the
// bottom-right corner.
void paintMissileParts(Image& img) {
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const float shade = recipes::roundShade((px + 0.5f) / 16.0f);  // the nose lathe maps s around
        if (y >= 13) return Rgb{0.88f, 0.13f, 0.08f} * shade;                // red tip
        if (y >= 8) return (x % 8 == 0 ? Rgb{0.6f, 0.6f, 0.6f} : Rgb{0.92f, 0.92f, 0.88f}) * shade;  // nose, fins
        return Rgb{0.14f, 0.13f, 0.14f} * (1 + 0.2f * float(x % 4 == 0));  // nozzle metal
    });
    // The glow: hottest at (14, 1), fading out over the corner.
    paintBox(img, 12, 0, 16, 4, [](float px, float py, Rgb under) {
        const float d = std::hypot(px - 14, py - 1);
        const Rgb hot = mix(Rgb{1.0f, 0.85f, 0.40f}, Rgb{0.90f, 0.40f, 0.08f}, clamp01(d / 2));
        return mix(hot, under, clamp01((d - 1.5f) / 1.5f));
    });
}

const bool registered = [] {
    registerPainter("PLANE.BMP", paintJetUpper);
    registerPainter("PLANE_2.BMP", paintJetUnder);
    registerPainter("PLANE_3.BMP", paintJetSide);
    registerPainter("PLANE_TU.BMP", paintNozzle);
    registerPainter("PLANE_ZV.BMP", paintJetEmblems);
    registerPainter("USA1.BMP", paintEnemyInsignia);
    registerPainter("USA2.BMP", paintEnemySkin);
    registerPainter("MISSILE1.BMP", paintMissileBody);
    registerPainter("MISSILE2.BMP", paintMissileParts);
    return true;
}();

}  // namespace

}  // namespace art::tex
