// aircraft: the jet's materials (PLANE, PLANE_2, PLANE_3, PLANE_TU,
// PLANE_ZV), the enemy aircraft's (USA1, USA2) and the missiles' (MISSILE1,
// MISSILE2).
//
// The jets' textures live in NEAREST-filtered atlases, so they are crisp
// pixel art: hard-edged camouflage, one-texel panel lines, no fine noise
// that would shimmer. The jet is multiplied by the lightmap (paint bright);
// the enemy aircraft gets the lightmap ADDED in most scenes, so its skin is
// dark (<= 0.3) with light markings.
//
// MISSILE2's orange glow sits in its bottom-right corner (s, t in
// 0.75..1 x 0..0.25, hottest texel at (14, 1)); PLANE_TU's at its centre.
// Mesh builders aim the shell-burst colour uv there.
#include <algorithm>
#include <cmath>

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
    paintEach(img, [&](int x, int y) {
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
    paintEach(img, [&](int x, int y) {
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
    paintEach(img, [&](int x, int y) {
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
    paintEach(img, [&](int x, int y) {
        const float u = (float(x) + 0.5f) / w - 0.5f, v = (float(y) + 0.5f) / w - 0.5f;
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
    paintEach(img, [&](int x, int y) { return camo(x, y, w, 0x9A06, kJetLight, kJetDark); });
    drawRoundel(img, 32, 46, 10);
    for (int y = 6; y < 26; ++y)
        for (int x = 14; x < 50; ++x) {
            const bool yellow = (x - 14 + 64 - (y - 6) / 2) % 10 < 4;
            img.at(x, y) = yellow ? Rgb{0.98f, 0.80f, 0.15f} : Rgb{0.10f, 0.16f, 0.45f};
        }
    drawText(img, "22", 24, 28, 1, {0.1f, 0.1f, 0.12f});
}

const Rgb kEnemySkin{0.035f, 0.040f, 0.050f};

// USA1: insignia and markings panels - dark grey with a white ring and
// bars and a few light stencils.
void paintEnemyInsignia(Image& img) {
    paintEach(img, [&](int x, int y) {
        return kEnemySkin * (panelLine(x, y, 32, 0x9A07) ? 0.6f : 1.0f);
    });
    const Rgb white{0.32f, 0.32f, 0.31f};  // light once the lightmap is added
    drawRing(img, 16, 18, 5, 7, white);
    drawDisc(img, 16, 18, 2, white);
    drawRect(img, 3, 17, 9, 19, white);
    drawRect(img, 23, 17, 29, 19, white);
    drawRect(img, 4, 5, 14, 6, white * 0.8f);
    drawRect(img, 18, 5, 22, 6, white * 0.8f);
    drawRect(img, 4, 27, 9, 28, {0.85f, 0.7f, 0.15f});
}

// USA2: the enemy aircraft's skin - dark blue-grey with panel lines and
// a few lighter access panels. Near black (<= 0.05) with markings about
// 0.3: where the lightmap (mean 0.65) is added on top the airframe stays a
// readable dark jet with light markings instead of a white blob.
void paintEnemySkin(Image& img) {
    const int w = img.width();
    paintEach(img, [&](int x, int y) {
        Rgb c = kEnemySkin * (1 + 0.08f * fbm(float(x) / 16, float(y) / 16, 0x9A08, 2, 4, 4));
        if (panelLine(x, y, w, 0x9A09)) c = c * 0.3f;
        else if (rivet(x, y, w)) c = c * 0.8f;
        return c;
    });
    drawFrame(img, 40, 8, 52, 18, 1, {0.28f, 0.30f, 0.33f});
    drawFrame(img, 6, 40, 20, 48, 1, {0.28f, 0.30f, 0.33f});
    drawRect(img, 24, 28, 56, 30, {0.30f, 0.30f, 0.29f});  // a light stripe along the spine
}

// Shading round a missile body (s around it): four bands of 100, 82, 64
// and 48 % brightness, lit side at s = 0.25, so the bodies read round
// instead of flat white.
float roundShade(float s) {
    const float lit = 0.5f + 0.5f * std::cos(2.0f * 3.14159265f * (s - 0.25f));
    static const float bands[4] = {0.48f, 0.64f, 0.82f, 1.0f};
    return bands[std::min(3, int(lit * 4.0f))];
}

// MISSILE1: missile bodies - off-white with a black roll pattern (half
// bands that read as a spin when it rolls; s around, t along the body),
// shade bands round the body and small stencil blocks.
void paintMissileBody(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](int x, int y) {
        const float s = (float(x) + 0.5f) / float(w), t = (float(y) + 0.5f) / float(h);
        Rgb c = Rgb{0.95f, 0.95f, 0.91f} * roundShade(s);
        const bool bandA = t > 0.30f && t < 0.40f && s < 0.5f;
        const bool bandB = t > 0.60f && t < 0.70f && s >= 0.5f;
        if (bandA || bandB) c = {0.06f, 0.06f, 0.07f};
        if (t > 0.05f && t < 0.08f) c = {0.55f, 0.55f, 0.55f};  // section joint
        return c;
    });
    drawRect(img, 4, 18, 12, 19, {0.35f, 0.35f, 0.38f});
    drawRect(img, 4, 16, 9, 17, {0.35f, 0.35f, 0.38f});
    drawRect(img, 20, 8, 26, 9, {0.80f, 0.65f, 0.15f});
}

// MISSILE2: nose, fins and nozzle - red-tipped nose and fin colours in the
// upper half; below, dark nozzle metal with orange glow texels in the
// bottom-right corner.
void paintMissileParts(Image& img) {
    paintEach(img, [&](int x, int y) {
        const float shade = roundShade((float(x) + 0.5f) / 16.0f);  // the nose lathe maps s around
        if (y >= 13) return Rgb{0.88f, 0.13f, 0.08f} * shade;                // red tip
        if (y >= 8) return (x % 8 == 0 ? Rgb{0.6f, 0.6f, 0.6f} : Rgb{0.92f, 0.92f, 0.88f}) * shade;  // nose, fins
        return Rgb{0.14f, 0.13f, 0.14f} * (1 + 0.2f * float(x % 4 == 0));  // nozzle metal
    });
    // The glow: hottest at (14, 1), fading out over the corner.
    for (int y = 0; y < 4; ++y)
        for (int x = 12; x < 16; ++x) {
            const float d = std::hypot(float(x) - 14, float(y) - 1);
            const Rgb hot = mix(Rgb{1.0f, 0.85f, 0.40f}, Rgb{0.90f, 0.40f, 0.08f}, clamp01(d / 2));
            img.at(x, y) = mix(hot, img.at(x, y), clamp01((d - 1.5f) / 1.5f));
        }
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
