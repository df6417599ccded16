// ships: the satellite's materials (S1..S5), the warship's (c0..c17) and
// the lighthouse's (MAIAK-1, -2, -4, -5).
//
// All of them are multiplied by the cloud-shadow lightmap (mean about
// 0.65), so they are painted about 1.3 times brighter than the real thing.
// S4 and c0 carry four shade bands (band 0 brightest at the top); the mesh
// builder picks a band per face.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tex/registry.h"

namespace art::tex {

namespace {

Rgb flat(Image& img, Rgb c) {
    paintEach(img, [&](float, float) { return c; });
    return c;
}

// Subtle large-scale mottling so flat paint does not look synthetic.
float mottle(float x, float y, int w, uint32_t seed, float amount) {
    const float s = (x + 0.5f) / float(w), t = (y + 0.5f) / float(w);
    return 1 + amount * fbm(s * 4, t * 4, seed, 3, 4, 4);
}

// ---------------------------------------------------------------- satellite

// S1: solar cells, deep blue in a thin silver grid, a diagonal sheen.
void paintSolarCells(Image& img) {
    const int w = img.width();
    const int cell = 16;
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const int cx = x % cell, cy = y % cell;
        const Rgb silver{0.78f, 0.80f, 0.84f};
        if (cx == 0 || cy == 0) return silver;
        // Cells with cut corners show the silver backing.
        const int ex = std::min(cx - 1, cell - 1 - cx), ey = std::min(cy - 1, cell - 1 - cy);
        if (ex + ey < 2) return silver * 0.85f;
        Rgb c{0.10f, 0.17f, 0.50f};
        if (cy % 3 == 0) c += Rgb{0.03f, 0.04f, 0.06f};       // fine finger lines
        if (cx == 5 || cx == 11) c = mix(c, silver, 0.55f);    // bus bars
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(w);
        const float sheen = std::exp(-std::pow((s + t - 1.1f) / 0.18f, 2.0f));
        c += Rgb{0.20f, 0.26f, 0.35f} * sheen;
        return c * (1 + 0.06f * hash01(x / cell, y / cell, 0x51));
    });
}

// S4: white radiator panels and booms, grey panel lines, four shade bands.
void paintRadiator(Image& img) {
    img = shadeBands(img.width(), img.height(), 4, [](Image& band) {
        const int w = band.width(), h = band.height();
        paintEach(band, [&](float px, float py) {
            const int x = texel(px), y = texel(py);
            Rgb c = Rgb{0.97f, 0.97f, 0.95f} * mottle(x, y, w, 0x54, 0.03f);
            if (x % 16 == 0) c = Rgb{0.62f, 0.64f, 0.68f};          // panel joints
            if (y == 1 || y == h - 2) c = c * 0.82f;                 // edge strips
            if ((x % 16 == 3 || x % 16 == 13) && (y == 3 || y == h - 4)) c = c * 0.6f;  // fasteners
            return c;
        });
    });
}

// S5: crinkled gold foil - faceted by the crinkles, each facet catching
// the light differently, bright and dark creases between them.
void paintGoldFoil(Image& img) {
    const int w = img.width();
    const Ramp gold{{0.0f, {0.35f, 0.18f, 0.04f}}, {0.35f, {0.75f, 0.48f, 0.12f}}, {0.65f, {0.98f, 0.76f, 0.28f}},
                    {0.9f, {1.0f, 0.93f, 0.62f}},  {1.0f, {1.0f, 1.0f, 0.85f}}};
    paintEach(img, [&](float px, float py) {
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(w);
        // Smaller facets with a narrower spread of brightness than a cork
        // board: the foil is one sheet catching the light a little
        // differently at every crinkle.
        const VoronoiSample v = voronoi(s * 14, t * 14, 0x5F01, 14, 14, 0.95f);
        const float facet = float(v.id & 0xFF) / 255.0f;
        const float crease = 1 - smoothstep(0.0f, 0.07f, v.f2 - v.f1);
        const float wrinkle = ridged(s * 20, t * 20, 0x5F02, 3, 20, 20);
        float k = 0.38f + 0.38f * facet + 0.3f * (wrinkle - 0.5f);
        k = lerp(k, (v.id & 0x100) ? 0.95f : 0.15f, crease * 0.7f);
        return gold.at(clamp01(k));
    });
}

// ---------------------------------------------------------------- warship

const Rgb kNavyGrey{0.72f, 0.75f, 0.79f};
const Rgb kDeckGrey{0.50f, 0.52f, 0.55f};
const Rgb kDarkGlass{0.06f, 0.08f, 0.12f};

// c0: superstructure plating, four shade bands of 8 rows. Each band is a
// strip 0.12 units long walked round a deckhouse, tiling in s: a plate seam
// at its left edge, one weathertight door with a faint frame, six
// portholes with rims, a drip rail along the top. The band's lowest rows
// (t 0..0.2 of the band) stay plain plating: the roofs are mapped there.
// Low contrast, so a wall reads as plating rather than as stripes.
void paintSuperstructure(Image& img) {
    img = shadeBands(img.width(), img.height(), 4, [](Image& band) {
        const int w = band.width(), h = band.height();
        paintEach(band, [&](float px, float py) {
            const int x = texel(px), y = texel(py);
            Rgb c = kNavyGrey * mottle(x, y, w, 0xC0, 0.025f);
            if (x == 0) c *= 0.86f;                // plate seam
            if (x == 1) c *= 1.04f;                // its lit lip
            if (y == h - 1) c *= 1.06f;            // drip rail
            if (y == h - 2) c *= 0.9f;             // its shadow
            return c;
        });
        drawFrame(band, 3, 2, 8, float(h) - 2, 1, kNavyGrey * 0.9f);
        plot(band, 6, h / 2, kNavyGrey * 0.55f, 1);
        for (int i = 0; i < 6; ++i) {  // on whole texels: crisp and evenly spaced
            const float px = 12.0f + 3.0f * float(i);
            drawRect(band, px - 1, 3, px + 2, 7, kNavyGrey * 1.06f);
            drawRect(band, px, 4, px + 1, 6, kDarkGlass);
        }
    });
}

// c10: main and helicopter deck - darker non-skid plates, seams, and a
// white landing circle in the top-right quadrant (s, t 0.5..1).
void paintDeck(Image& img) {
    // The main deck maps the left half across the beam and the whole height
    // along 0.05 units of length, so rows are about four times denser than
    // columns on the ship: seams along the ship run every 16 rows, plates
    // across it every 16 columns, and the dots stand two rows tall.
    const int w = img.width();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(w);
        Rgb c = kDeckGrey * (mottle(x, y, w, 0xC10, 0.04f) + 0.025f * (hash01(x, y, 0xC11) - 0.5f));
        // Broad, faint stains (fuel, salt) so long decks are not uniform.
        c *= 1 - 0.07f * smoothstep(0.2f, 0.7f, fbm(s * 3, t * 6, 0xC1A, 2, 3, 6));
        if (x % 16 == 0 || y % 16 == 0) c *= 0.84f;
        if (x < 32) {
            if (x % 8 == 4 && y % 16 >= 7 && y % 16 <= 8) c *= 0.7f;  // tie-down points
            if (x == 15 || x == 16) c = mix(c, Rgb{0.82f, 0.82f, 0.78f}, 0.35f);  // centre line
            if (x <= 1 || x >= 30) c *= 0.8f;  // waterways at the deck edges
        }
        return c;
    });
    const float cx = 0.75f * float(w), cy = 0.75f * float(w), r = 0.18f * float(w);
    drawRing(img, cx, cy, r - 1.2f, r + 0.2f, {0.95f, 0.95f, 0.92f});
    drawRect(img, cx - 4, cy - 5, cx - 2.5f, cy + 5, {0.95f, 0.95f, 0.92f});   // "H"
    drawRect(img, cx + 2.5f, cy - 5, cx + 4, cy + 5, {0.95f, 0.95f, 0.92f});
    drawRect(img, cx - 2.5f, cy - 0.75f, cx + 2.5f, cy + 0.75f, {0.95f, 0.95f, 0.92f});
    drawRect(img, cx - 0.5f, cy - r, cx + 0.5f, cy - r - 9, {0.95f, 0.9f, 0.4f});  // approach line
}

// One hull strip in rows y0 .. y0 + rows - 1 (local t 0..1 over the hull's
// height): dark red antifouling (t < 0.27) with a scum line, the black
// boot-top (0.27..0.30), naval grey above with strakes every 10 rows and
// plate butts every 32 texels staggered, grime above the boot-top, faint
// rust streaks, a darker gunwale and a rub strake at the top. Every texel
// row pattern is periodic in x, so the strip tiles in s.
void paintHullStrip(Image& img, int y0, int rows) {
    const int w = img.width();
    paintBox(img, 0, y0, w, y0 + rows, [&](float px, float py, Rgb) {
        const int x = texel(px), y = texel(py);
        const float s = (px + 0.5f) / float(w), t = (py - float(y0) + 0.5f) / float(rows);
        Rgb c;
        if (t < 0.27f) {
            c = Rgb{0.50f, 0.13f, 0.10f} * mottle(px, py, w, 0xC12, 0.06f);
            if (t > 0.24f) c *= 0.85f;  // scum line under the boot-top
        } else if (t < 0.30f) {
            c = Rgb{0.08f, 0.08f, 0.09f} * mottle(px, py, w, 0xC19, 0.1f);
        } else {
            c = kNavyGrey * mottle(px, py, w, 0xC13, 0.03f);
            const int strake = (y - y0) / 10;
            if ((y - y0) % 10 == 0) c *= 0.93f;
            if ((x + (strake & 1) * 16) % 32 == 0) c *= 0.94f;
            c *= 1 - 0.10f * smoothstep(0.40f, 0.30f, t);
            const float streak = smoothstep(0.6f, 0.9f, fbm(s * 40, t * 1.2f, 0xC14, 2, 40, 0));
            c = mix(c, Rgb{0.52f, 0.40f, 0.32f}, streak * 0.18f * smoothstep(0.82f, 0.45f, t) * smoothstep(0.3f, 0.5f, t));
            if (t > 0.955f) c *= 0.78f;
            else if (t > 0.90f && t < 0.92f) c *= 1.07f;
        }
        return c;
    });
}

// Portholes every 8 texels along row t = 0.82 of a strip, except where
// skip(x) says (the number, the hawse).
void hullPortholes(Image& img, int y0, int rows, const std::function<bool(int)>& skip) {
    const float yc = float(y0) + 0.82f * float(rows);
    for (int x = 4; x < img.width(); x += 8) {
        if (skip(x)) continue;
        drawRect(img, float(x) - 1.0f, yc - 1.5f, float(x) + 2.0f, yc + 1.5f, kNavyGrey * 1.08f);
        drawRect(img, float(x) - 0.5f, yc - 1.0f, float(x) + 1.5f, yc + 1.0f, kDarkGlass);
    }
}

// c11: two hull strips stacked. The lower half (t 0..0.5) is plain hull,
// 0.20 units of it across s, laid along the ship as often as its length
// needs; the upper half (t 0.5..1) is the bow's last 0.20 units before the
// stem (forward = s 1), continuing the plain strip's right edge, with the
// hull number "71" centred at s 0.55 and the anchor hawse near s 0.85.
void paintHull(Image& img) {
    const int w = img.width(), half = img.height() / 2;
    paintHullStrip(img, 0, half);
    paintHullStrip(img, half, half);
    hullPortholes(img, 0, half, [](int) { return false; });
    const float numberW = float(textWidth("71")) * 3;
    const float nx = std::round(0.55f * float(w) - numberW / 2);
    const float hx = std::round(0.85f * float(w));
    hullPortholes(img, half, half, [&](int x) {
        return (x > nx - 4 && x < nx + numberW + 4) || std::fabs(float(x) - hx) < 8;
    });
    drawText(img, "71", nx, float(half) + 0.40f * float(half), 3, {0.97f, 0.97f, 0.95f});
    // Anchor hawse: a dark pocket near the top with a rust trail.
    drawRect(img, hx - 1, float(half) + 0.36f * float(half), hx + 1, float(half) + 0.78f * float(half),
             {0.50f, 0.36f, 0.28f}, 0.3f);
    drawDisc(img, hx, float(half) + 0.84f * float(half), 3.5f, {0.12f, 0.12f, 0.13f});
    drawRing(img, hx, float(half) + 0.84f * float(half), 3.5f, 4.8f, kNavyGrey * 0.7f);
}

// c12: gun turrets - grey with hatch lines and a darker roof band on top.
void paintTurret(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const float t = (py + 0.5f) / float(h);
        Rgb c = kNavyGrey * mottle(x, y, w, 0xC15, 0.04f);
        if (t > 0.75f) c *= 0.72f;
        return c;
    });
    drawFrame(img, 6, 6, 15, 18, 1, kNavyGrey * 0.5f);
    drawFrame(img, 19, 10, 27, 18, 1, kNavyGrey * 0.5f);
    drawRect(img, 0, 23, 32, 24, kNavyGrey * 0.55f);
}

// c14: missile launcher boxes - a grid of cell doors with yellow-tipped
// stencils.
void paintLauncher(Image& img) {
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        Rgb c = kNavyGrey * 0.92f * mottle(x, y, img.width(), 0xC16, 0.04f);
        if (x % 8 == 0 || y % 8 == 0) c = kNavyGrey * 0.45f;
        if (x % 8 == 7 || y % 8 == 7) c *= 1.08f;  // lit lip
        return c;
    });
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            drawRect(img, float(i * 8 + 2), float(j * 8 + 5), float(i * 8 + 4), float(j * 8 + 6), {0.95f, 0.80f, 0.15f});
            drawRect(img, float(i * 8 + 4), float(j * 8 + 5), float(i * 8 + 6), float(j * 8 + 6), {0.3f, 0.3f, 0.32f});
        }
}

// c16: gun barrels - dark gunmetal, lit across the barrel.
void paintGunmetal(Image& img) {
    const int w = img.width();
    paintEach(img, [&](float px, float) {
        const float s = (px + 0.5f) / float(w);
        const float k = 0.5f + 0.5f * std::cos((s - 0.35f) * 3.6f);
        return mix(Rgb{0.14f, 0.15f, 0.17f}, Rgb{0.48f, 0.50f, 0.54f}, k);
    });
}

// c17: masts, yards, lattice - light truss members on darker grey.
void paintLattice(Image& img) {
    flat(img, kNavyGrey * 0.42f);
    const Rgb strut = kNavyGrey * 1.02f;
    for (int k = 0; k <= 32; k += 16) {
        drawLine(img, 0, float(k), 32, float(k), 2, strut);
        drawLine(img, float(k), 0, float(k), 32, 2, strut);
    }
    for (int k = 0; k < 32; k += 16) {
        drawLine(img, float(k), 0, float(k + 16), 16, 1.2f, strut * 0.9f);
        drawLine(img, float(k + 16), 16, float(k), 32, 1.2f, strut * 0.9f);
    }
}

// c4: funnels - grey with a black top band (t near 1).
// The right quarter (s 0.75..1, below the cap band) is the funnel-top
// grate the warship maps onto its caps: soot-dark with lighter bars across
// t, which the cap's lathe turns into rings; the sides use s 0..0.75.
void paintFunnel(Image& img) {
    const int h = img.height(), w = img.width();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const float t = (py + 0.5f) / float(h);
        if (x >= w * 3 / 4 && t < 0.86f) {
            const Rgb soot = Rgb{0.16f, 0.15f, 0.145f} * mottle(x, y, w, 0xC4C, 0.10f);
            return y % 3 == 1 ? soot * 2.6f : soot;
        }
        // A narrow black cap band: with the dark opening on top, a wider
        // band turned the funnels into black domes when seen from above.
        if (t > 0.89f) return Rgb{0.08f, 0.08f, 0.09f};
        Rgb c = kNavyGrey * mottle(x, y, img.width(), 0xC17, 0.04f);
        c *= 1 - 0.35f * smoothstep(0.74f, 0.89f, t);  // soot under the band
        if (y == 8 || y == 9) c *= 1.08f;           // a welded ring
        if (x % 4 == 0 && t > 0.35f && t < 0.6f) c *= 0.85f;  // intake louvres
        return c;
    });
}

// c7: dark glass and openings - one highlight texel.
void paintDarkGlass(Image& img) {
    flat(img, kDarkGlass);
    plot(img, 5, 5, {0.45f, 0.50f, 0.58f}, 1);
    plot(img, 4, 5, {0.18f, 0.21f, 0.26f}, 1);
}

// c8: radar antennas and dishes - light grey mesh with dark grid lines.
void paintRadarMesh(Image& img) {
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        if (x % 4 == 0 || y % 4 == 0) return Rgb{0.35f, 0.37f, 0.40f};
        return Rgb{0.85f, 0.87f, 0.89f};
    });
}

// c9: bridge and window bands - a strip 0.12 units round the block, tiling
// in s: grey wall with eight dark windows of 2 texels between 2-texel
// mullions, a visor over them; t 0.85..1 stays plain (the roofs map it).
void paintBridgeWindows(Image& img) {
    const int w = img.width();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        return kNavyGrey * mottle(x, y, w, 0xC18, 0.04f);
    });
    for (int i = 0; i < w / 4; ++i) {
        const float x0 = float(i * 4) + 1;
        drawRect(img, x0, 13, x0 + 2, 22, kDarkGlass);
        drawRect(img, x0, 20, x0 + 2, 21, {0.30f, 0.35f, 0.42f});  // sky reflection
    }
    drawRect(img, 0, 23, float(w), 25, kNavyGrey * 0.6f);  // visor over the windows
    drawRect(img, 0, 10, float(w), 11, kNavyGrey * 0.8f);
}

// ---------------------------------------------------------------- lighthouse

// MAIAK-1: the tower in the upper three quarters (white and red bands,
// door, small windows), wet dark rock in the lower quarter.
void paintLighthouseTower(Image& img) {
    const int w = img.width(), h = img.height();
    const Rgb red{0.82f, 0.14f, 0.11f}, white{0.96f, 0.95f, 0.92f};
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(h);
        if (t < 0.25f) {
            // Rock: dark grey-brown, wet glints, weed near the waterline.
            const float n = fbm(s * 6, t * 6, 0x3A1, 4, 6, 0);
            const float cracks = smoothstep(0.75f, 0.95f, ridged(s * 8, t * 8, 0x3A2, 3, 8, 0));
            Rgb c = mix(Rgb{0.16f, 0.15f, 0.14f}, Rgb{0.38f, 0.35f, 0.31f}, 0.5f + 0.5f * n);
            c *= 1 - 0.5f * cracks;
            if (hash01(x, y, 0x3A3) > 0.97f) c += Rgb{0.16f, 0.17f, 0.19f};  // wet glints
            c = mix(c, Rgb{0.15f, 0.25f, 0.12f}, smoothstep(0.08f, 0.0f, t) * 0.7f);
            return c;
        }
        const int band = int((t - 0.25f) / 0.75f * 4);  // 0 (bottom) .. 3 (top)
        Rgb c = band % 2 ? red : white;
        // Weathering streaks run down from the gallery.
        const float streak = fbm(s * 24, t * 1.5f, 0x3A4, 2, 24, 0);
        c *= 1 - 0.08f * smoothstep(0.1f, 0.6f, streak);
        return c;
    });
    // Door at the foot of the tower, two small windows higher up.
    drawRect(img, 29, 16, 35, 27, {0.18f, 0.10f, 0.06f});
    drawFrame(img, 28, 16, 36, 28, 1, {0.55f, 0.55f, 0.55f});
    drawRect(img, 30, 36, 34, 40, kDarkGlass);
    drawRect(img, 30, 52, 34, 56, kDarkGlass);
}

// MAIAK-2: lantern glazing - warm lit panes between dark mullions.
void paintLanternGlass(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(h);
        if (x % 8 < 2 || (y >= 15 && y <= 16) || y < 2 || y >= h - 2) return Rgb{0.10f, 0.09f, 0.08f};
        const float glow = std::exp(-std::pow((t - 0.5f) / 0.35f, 2.0f));
        return mix(Rgb{0.95f, 0.75f, 0.40f}, Rgb{1.0f, 0.97f, 0.85f}, glow) * (0.95f + 0.05f * std::cos(s * 50));
    });
}

// MAIAK-4: the dome - dark red metal with a soft highlight.
void paintDome(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(h);
        const float k = 0.6f + 0.4f * std::exp(-std::pow((s - 0.35f) / 0.25f, 2.0f)) * (0.5f + 0.5f * t);
        return Rgb{0.52f, 0.09f, 0.07f} * k * 1.25f;
    });
}

// MAIAK-5: gallery and railing. The bottom rows are the grey deck plating;
// above them one light post in the middle of the width, a top and a middle
// rail, over the shadowed gallery behind. The lighthouse maps one panel of
// the railing onto each sixteenth of the ring, so the posts repeat round it.
void paintRailing(Image& img) {
    const int w = img.width(), h = img.height();
    const Rgb rail{0.86f, 0.87f, 0.85f}, shadow{0.13f, 0.14f, 0.16f}, deck{0.50f, 0.51f, 0.53f};
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const float t = (py + 0.5f) / float(h);
        if (t < 0.3f) return (y == 0 ? deck * 0.7f : deck);
        const bool post = x >= w / 2 - 2 && x < w / 2 + 2;
        const bool topRail = y >= h - 3;
        const bool midRail = y == (h * 2) / 3 - 1 || y == (h * 2) / 3;
        return (post || topRail || midRail) ? rail : shadow;
    });
}

const bool registered = [] {
    registerPainter("S1.BMP", paintSolarCells);
    registerPainter("S2.BMP", [](Image& img) { flat(img, {0.92f, 0.92f, 0.90f}); });
    registerPainter("S3.BMP", [](Image& img) {
        flat(img, {0.05f, 0.05f, 0.06f});
        plot(img, 5, 5, {0.45f, 0.45f, 0.47f}, 1);
    });
    registerPainter("S4.BMP", paintRadiator);
    registerPainter("S5.BMP", paintGoldFoil);
    registerPainter("c0.BMP", paintSuperstructure);
    registerPainter("c10.BMP", paintDeck);
    registerPainter("c11.BMP", paintHull);
    registerPainter("c12.BMP", paintTurret);
    registerPainter("c14.BMP", paintLauncher);
    registerPainter("c16.BMP", paintGunmetal);
    registerPainter("c17.BMP", paintLattice);
    registerPainter("c4.BMP", paintFunnel);
    registerPainter("c7.BMP", paintDarkGlass);
    registerPainter("c8.BMP", paintRadarMesh);
    registerPainter("c9.BMP", paintBridgeWindows);
    registerPainter("MAIAK-1.BMP", paintLighthouseTower);
    registerPainter("MAIAK-2.BMP", paintLanternGlass);
    registerPainter("MAIAK-4.BMP", paintDome);
    registerPainter("MAIAK-5.BMP", paintRailing);
    return true;
}();

}  // namespace

}  // namespace art::tex
