// carrier: the aircraft carrier's materials "KIEV_*.BMP" and "p1.BMP" ..
// "p6.BMP".
//
// Naval grey, a little brighter than life because the carrier is drawn with
// the lightmap multiplied over it. The flight deck ("KIEV_VZ.BMP") is tiled
// in segments along the ship, so its runway centre line runs along s at
// t = 0.5 and continues across segment joints; the hull's boot-top band is
// at the bottom (t < 0.15) and the lower hull goes to black at t = 0 so the
// gap above the water reads as a waterline shadow.
#include <algorithm>
#include <cmath>

#include "tex/recipes.h"
#include "tex/registry.h"

namespace art::tex {
namespace {

const Rgb kNavy = rgb8(150, 158, 166);

// Plating: faint stains and grain (fittings, roofs, machinery).
Rgb plating(float x, float y, uint32_t seed, Rgb base) {
    const float stain = fbm(x / 10.0f, y / 14.0f, seed, 3);
    return base * (0.94f + 0.07f * stain) * recipes::grain(x, y, seed + 1, 0.03f);
}

// The same plating, periodic across the image's width (w), for the strips
// the meshes lay along the hull and the island's walls: they tile in s.
Rgb stripPlating(float x, float y, int w, uint32_t seed, Rgb base) {
    const int period = std::max(1, w / 10);
    const float stain = fbm(x * float(period) / float(w), y / 14.0f, seed, 3, period, 0);
    const float grain = 1 + 0.03f * (2 * valueNoise(x / 2.0f, y / 2.0f, seed + 1, w / 2, 0) - 1);
    return base * (0.94f + 0.07f * stain) * grain;
}

// Hull sides above the waterband: a strip 0.36 units long that tiles in s.
// Grey plating with plate butts every 16 texels and strake seams, two rows
// of scuttles (one per internal deck) every 4 texels, rust streaks under a
// few of them, a deck line, and the boot-top at t < 0.15.
void paintHull(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) { return stripPlating(px, py, w, 7101, kNavy); });
    recipes::seams(img, 16, 12, 0, 10, 0.12f);
    for (int i = 0; i < w / 4; ++i) {
        drawDisc(img, 2 + 4.0f * float(i), float(h) * 0.72f, 1.1f, rgb8(30, 34, 40));
        if (i % 2 == 0) drawDisc(img, 4 + 4.0f * float(i), float(h) * 0.44f, 1.0f, rgb8(36, 40, 46));
    }
    drawRect(img, 0, float(h) * 0.58f, float(w), float(h) * 0.58f + 1, kNavy * 0.8f);  // deck line
    drawRect(img, 0, 0, float(w), float(h) * 0.15f, rgb8(34, 36, 40));
    drawRect(img, 0, float(h) * 0.15f, float(w), float(h) * 0.15f + 1, rgb8(200, 200, 196));
    for (int i = 1; i < w / 4; i += 5)
        drawLine(img, 2 + 4.0f * float(i), float(h) * 0.70f, 2 + 4.0f * float(i), float(h) * 0.5f, 1,
                 rgb8(120, 96, 80), 0.3f);
}

// Lower hull (the waterband, a strip 0.8 units long): darker grey fading to
// black at t = 0; tiles in s.
void paintLowerHull(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const float t = (py + 0.5f) / float(h);
        return stripPlating(px, py, w, 7201, rgb8(96, 100, 108)) * smoothstep(0.0f, 0.7f, t) * 0.9f +
               Rgb{0.02f, 0.025f, 0.04f};
    });
}

// Island walls: a strip 0.24 units long walked round the island, tiling in
// s: four bays between vertical stiffeners, horizontal strakes, one
// weathertight door (in the second bay) and small scuttles near the top of
// the other bays, darker toward the deck.
void paintIslandWall(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const float t = (py + 0.5f) / float(h);
        return stripPlating(px, py, w, 7301, kNavy * (0.9f + 0.14f * t));
    });
    recipes::seams(img, w / 4, 11, 0, 0, 0.10f);
    const float bay = float(w) / 4;
    drawRect(img, bay + 2, 2, bay + 6, 0.7f * float(h), kNavy * 0.8f);
    drawFrame(img, bay + 2, 2, bay + 6, 0.7f * float(h), 1, kNavy * 0.62f);
    plot(img, int(bay) + 5, h / 3, kNavy * 0.45f, 1);
    for (int k : {0, 2, 3}) drawDisc(img, bay * (float(k) + 0.5f), float(h) * 0.78f, 1.3f, rgb8(30, 34, 40));
    drawRect(img, 0, 0, float(w), 2, kNavy * 0.6f);
}

// Island windows: the bridge's row of dark slanted windows, eight of them
// across the strip (0.20 units, tiling in s), one mullion each.
void paintIslandWindows(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) { return stripPlating(px, py, w, 7401, kNavy); });
    drawRect(img, 0, float(h) * 0.35f, float(w), float(h) * 0.75f, rgb8(24, 30, 40));
    for (int x = 0; x < w; x += 4) drawRect(img, float(x), float(h) * 0.35f, float(x) + 1, float(h) * 0.75f, kNavy * 0.8f);
    drawRect(img, 0, float(h) * 0.62f, float(w), float(h) * 0.66f, rgb8(70, 86, 110));
}

// Upper island and funnel: a strip 0.24 units round the block, tiling in s:
// four plated bays, louvred vents in two of them, a black soot band on top.
void paintFunnel(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const float t = (py + 0.5f) / float(h);
        Rgb c = stripPlating(px, py, w, 7501, kNavy);
        c = mix(c, rgb8(40, 40, 42), smoothstep(0.62f, 0.72f, t));
        if (t > 0.8f) c = rgb8(22, 22, 24);
        return c;
    });
    recipes::seams(img, w / 4, 0, 0, 0, 0.1f);
    for (int k : {1, 3}) {
        const float x0 = float(k * w / 4) + 4;
        for (int r = 0; r < 5; ++r) drawRect(img, x0, 10 + 3.0f * float(r), x0 + 8, 11 + 3.0f * float(r), kNavy * 0.55f);
    }
}

// Island roofs: mid grey with vents.
void paintIslandRoof(Image& img) {
    paintEach(img, [&](float px, float py) { return plating(px, py, 7601, kNavy * 0.85f); });
    for (const auto& [x, y] : {std::pair{8.0f, 8.0f}, {22.0f, 12.0f}, {14.0f, 24.0f}}) {
        drawRect(img, x - 3, y - 2, x + 3, y + 2, rgb8(70, 74, 80));
        drawRect(img, x - 2, y - 1, x + 2, y + 1, rgb8(36, 38, 42));
    }
}

// Rotating radar: light grey mesh antenna face.
void paintRadar(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const bool wire = x % 2 == 0 || y % 4 == 0;
        return wire ? rgb8(214, 218, 222) : rgb8(160, 166, 172);
    });
    drawFrame(img, 0, 0, float(w), float(h), 1.5f, rgb8(110, 114, 120));
}

// Flight deck: dark non-skid grey, dashed centre line along s at t = 0.5,
// solid edge lines, plate joints. The ship maps one quarter of the width
// onto each 0.25-unit deck segment, so everything along s is painted four
// times narrower than it shows: one long dash and one plate joint per
// quarter. The image tiles in s.
void paintDeck(Image& img) {
    const int w = img.width(), h = img.height();
    const int quarter = w / 4;
    paintEach(img, [&](float px, float py) {
        const float n = fbm(px / 4.0f, py / 16.0f, 7801, 3, w / 4, h / 16);
        return rgb8(96, 100, 104) * (0.92f + 0.08f * n) * recipes::grain(px, py, 7802, 0.05f, 1.5f);
    });
    recipes::seams(img, quarter, 16, 0, 0, 0.08f);
    // Tyre marks along the runway.
    paintBox(img, 0, 0, w, h, [&](float px, float py, Rgb under) {
        const float d = std::fabs(py + 0.5f - float(h) * 0.5f);
        const float mark = smoothstep(14, 4, d) * (0.5f + 0.5f * valueNoise(px / 3.0f, py / 2.0f, 7803));
        return under * (1 - 0.18f * mark);
    });
    const Rgb paint = rgb8(236, 236, 230);
    for (int x = 0; x < w; x += quarter)
        drawRect(img, float(x) + 6, float(h) / 2 - 1.5f, float(x) + 26, float(h) / 2 + 1.5f, paint);
    drawRect(img, 0, 6, float(w), 8, paint);
    drawRect(img, 0, float(h) - 8, float(w), float(h) - 6, paint);
}

// Deck markings and lifts: yellow and white stripes on deck grey.
void paintDeckMarks(Image& img) {
    paintEach(img, [](float px, float py) {
        const int x = texel(px), y = texel(py);
        const int k = (x + y) / 4 % 3;
        return k == 0 ? rgb8(236, 200, 50) : (k == 1 ? rgb8(100, 104, 108) : rgb8(236, 236, 230));
    });
}

// Uptakes and pipes: grey cylinders with dark grilles.
void paintPipes(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const float s = (px + 0.5f) / float(w);
        Rgb c = kNavy * (0.75f + 0.3f * std::sin(s * 3.14159265f));
        if (y > h / 2 && y < h * 3 / 4 && x % 3 == 0) c = rgb8(30, 32, 36);
        return c;
    });
}

// Masts: lattice pattern on dark grey.
void paintLattice(Image& img) {
    const int w = img.width();
    paintEach(img, [](float, float) { return rgb8(60, 64, 70); });
    for (int k = -32; k < 64; k += 8) {
        drawLine(img, float(k), 0, float(k) + 32, 32, 1.2f, rgb8(170, 176, 182));
        drawLine(img, float(k) + 32, 0, float(k), 32, 1.2f, rgb8(170, 176, 182));
    }
    drawRect(img, 0, 0, 2, 32, rgb8(190, 196, 200));
    drawRect(img, float(w) - 2, 0, float(w), 32, rgb8(190, 196, 200));
}

// Railings: thin light bars on a dark background.
void paintRailing(Image& img) {
    paintEach(img, [](float px, float py) {
        const int x = texel(px), y = texel(py);
        const bool bar = y == 13 || y == 14 || y == 7 || x % 5 == 0;
        return bar ? rgb8(200, 204, 208) : rgb8(40, 44, 48);
    });
}

// Small dark fittings.
void paintDarkFittings(Image& img) {
    paintEach(img, [](float px, float py) { return rgb8(56, 58, 62) * recipes::grain(px, py, 7901, 0.08f); });
}

// Forward launchers and deck machinery: grey plates with hatches.
void paintLauncherPlates(Image& img) {
    paintEach(img, [&](float px, float py) { return plating(px, py, 8101, kNavy * 0.95f); });
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 4; ++i) {
            const float x0 = 4 + 15.0f * float(i), y0 = 6 + 30.0f * float(j);
            drawRect(img, x0, y0, x0 + 11, y0 + 22, kNavy * 0.8f);
            drawFrame(img, x0, y0, x0 + 11, y0 + 22, 1, rgb8(54, 58, 64));
            drawRect(img, x0 + 2, y0 + 18, x0 + 9, y0 + 20, rgb8(230, 196, 60));
        }
}

// Gun mounts: grey turret plating with a hatch and seams.
void paintGunMount(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) { return plating(px, py, 8301, kNavy * 1.02f); });
    recipes::seams(img, 21, 0, 3, 0, 0.15f);
    drawDisc(img, float(w) * 0.7f, float(h) * 0.7f, 6, kNavy * 0.85f);
    drawRing(img, float(w) * 0.7f, float(h) * 0.7f, 5, 6.5f, rgb8(60, 64, 70));
    drawRect(img, 0, float(h) - 8, float(w), float(h), kNavy * 0.75f);
}

// Deck-edge structures: catwalk grating and railing.
void paintCatwalk(Image& img) {
    const int h = img.height();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        if (y < h / 2) return (x + y) % 4 < 2 ? rgb8(110, 116, 122) : rgb8(70, 74, 80);
        const bool bar = y == h - 3 || y == h - 4 || y == h * 3 / 4 || x % 8 == 0;
        return bar ? rgb8(200, 204, 208) : rgb8(50, 54, 58);
    });
}

// Boats and life rafts: orange hulls with white tops.
void paintBoats(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const float t = (py + 0.5f) / float(h);
        Rgb c = t < 0.55f ? rgb8(240, 110, 30) : rgb8(236, 234, 226);
        if (std::fabs(t - 0.55f) < 0.03f) c = rgb8(60, 60, 60);
        return c * recipes::grain(px, py, 8501, 0.04f);
    });
    drawRect(img, 0, float(h) * 0.25f, float(w), float(h) * 0.25f + 2, rgb8(236, 234, 226));
}

void paintDarkGrey(Image& img) {
    paintEach(img, [](float px, float py) {
        const int x = texel(px), y = texel(py);
        return (x + y) % 5 == 0 ? rgb8(58, 60, 64) : rgb8(50, 52, 56);
    });
}

const PainterRegistration k1("KIEV_1.BMP", paintHull);
const PainterRegistration k2("KIEV_2.BMP", paintLowerHull);
const PainterRegistration k3("KIEV_3.BMP", paintIslandWall);
const PainterRegistration k31("KIEV_31.BMP", paintIslandWindows);
const PainterRegistration k32("KIEV_32.BMP", paintFunnel);
const PainterRegistration k33("KIEV_33.BMP", paintIslandRoof);
const PainterRegistration k4("KIEV_4.BMP", paintRadar);
const PainterRegistration kvz("KIEV_VZ.BMP", paintDeck);
const PainterRegistration kvz2("KIEV_VZ2.BMP", paintDeckMarks);
const PainterRegistration ktr("KIEV_TR.BMP", paintPipes);
const PainterRegistration ktr2("KIEV_TR2.BMP", paintLattice);
const PainterRegistration ktr3("KIEV_TR3.BMP", paintRailing);
const PainterRegistration ktr4("KIEV_TR4.BMP", paintDarkFittings);
const PainterRegistration p1("p1.BMP", paintLauncherPlates);
const PainterRegistration p2("p2.BMP", paintDarkFittings);
const PainterRegistration p3("p3.BMP", paintGunMount);
const PainterRegistration p4("p4.BMP", paintCatwalk);
const PainterRegistration p5("p5.BMP", paintBoats);
const PainterRegistration p6("p6.BMP", paintDarkGrey);

}  // namespace
}  // namespace art::tex
