// building: the radar post / low building ("COM_1.BMP" .. "COM_6.BMP") and
// the flag that flies over it in the missile strike ("PP4.BMP").
//
// The flag cloth shows s 0..0.9 (fly end at s = 0, hoist at s = 0.9, the
// image's right side) and t 0.1..1, and is seen from both sides with one
// side mirrored, so its design is a symmetric horizontal tricolour with a
// centred emblem.
#include <cmath>

#include "tex/recipes.h"
#include "tex/registry.h"

namespace art::tex {
namespace {

const Rgb kConcrete = rgb8(184, 180, 168);

// Concrete with stains and shuttering lines.
Rgb concrete(float x, float y, uint32_t seed) {
    const float stain = fbm(x / 12.0f, y / 8.0f, seed, 3);
    return kConcrete * (0.92f + 0.1f * stain) * recipes::grain(x, y, seed + 1, 0.04f);
}

// Walls: concrete with a band of small windows, in the kit's shade bands.
void paintWalls(Image& img) {
    recipes::paintBanded(img, "COM_1.BMP", [](Image& band) {
        const int w = band.width(), h = band.height();
        paintEach(band, [&](int x, int y) { return concrete(float(x), float(y) * 4, 6101); });
        const float wy0 = float(h) * 0.45f, wy1 = float(h) * 0.75f;
        for (int i = 0; i < 4; ++i) {
            const float x0 = 4 + 16.0f * float(i);
            drawRect(band, x0, wy0, x0 + 8, wy1, rgb8(36, 44, 58));
            drawRect(band, x0, wy0, x0 + 8, wy0 + 1, rgb8(140, 136, 126));
            drawRect(band, x0 + 1, wy1 - 1.5f, x0 + 4, wy1 - 0.5f, rgb8(90, 110, 136));
        }
        drawRect(band, 0, 0, float(w), 1, kConcrete * 0.6f);  // plinth shadow
    });
}

// Roofs: flat grey with a parapet line around and tar seams.
void paintRoof(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](int x, int y) {
        return rgb8(150, 148, 142) * recipes::grain(float(x), float(y), 6201, 0.07f, 1.5f);
    });
    recipes::seams(img, 0, 11, 0, 5, 0.18f);
    drawFrame(img, 0, 0, float(w), float(h), 2, rgb8(188, 184, 172));
    drawFrame(img, 2, 2, float(w) - 2, float(h) - 2, 1, rgb8(100, 98, 92));
}

// Dark openings: flat near-black blue.
void paintOpening(Image& img) {
    paintEach(img, [](int, int) { return rgb8(14, 18, 30); });
}

// Doors, vents and louvres: grey-green metal.
void paintDoor(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](int x, int y) {
        return rgb8(112, 128, 110) * recipes::grain(float(x), float(y), 6401, 0.05f);
    });
    for (int y = 4; y < h - 4; y += 3) drawRect(img, 4, float(y), float(w) - 4, float(y) + 1, rgb8(62, 72, 62));
    drawFrame(img, 0, 0, float(w), float(h), 2, rgb8(76, 88, 74));
    drawRect(img, float(w) - 8, float(h) / 2 - 1, float(w) - 5, float(h) / 2 + 1, rgb8(200, 200, 190));
}

// Radar reflector: light grey mesh grid inside a darker frame.
void paintReflector(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](int x, int y) {
        const bool wire = x % 3 == 0 || y % 3 == 0;
        return wire ? rgb8(214, 216, 218) : rgb8(150, 154, 158);
    });
    drawFrame(img, 0, 0, float(w), float(h), 2, rgb8(90, 92, 96));
}

// Mast, flag poles, railings: steel grey with red-white warning bands.
void paintMast(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](int x, int y) {
        const float s = (float(x) + 0.5f) / float(w);
        const float round = 0.8f + 0.25f * std::sin(s * 3.14159265f);
        Rgb c = rgb8(150, 154, 160) * round;
        if (y >= h / 2) c = ((y - h / 2) / 4) % 2 == 0 ? rgb8(220, 50, 40) * round : rgb8(240, 240, 236) * round;
        return c;
    });
}

// The building's flag: blue-white-blue tricolour with a gold star emblem.
void paintBuildingFlag(Image& img) {
    const int w = img.width(), h = img.height();
    // Shown part: s 0..0.9, t 0.1..1; centre the design on it.
    const float t0 = 0.1f * float(h), span = float(h) - t0;
    paintEach(img, [&](int x, int y) {
        const float k = (float(y) - t0) / span;
        Rgb c = (k < 0.3f || k > 0.7f) ? rgb8(40, 80, 180) : rgb8(240, 240, 234);
        // Thin red pinstripes between the fields.
        if (std::fabs(k - 0.3f) < 0.025f || std::fabs(k - 0.7f) < 0.025f) c = rgb8(210, 40, 40);
        const float fold = 0.9f + 0.1f * std::sin(float(x) * 0.35f);
        return c * fold;
    });
    const float cx = 0.45f * float(w), cy = t0 + 0.5f * span, r = 0.17f * span;
    std::vector<std::pair<float, float>> star;
    for (int i = 0; i < 5; ++i) {
        // A five-pointed star as five kite-shaped convex polygons.
        const float a = 1.5707963f + float(i) * 1.2566371f;
        const float b0 = a - 0.6283185f, b1 = a + 0.6283185f;
        const std::vector<std::pair<float, float>> kite = {
            {cx, cy},
            {cx + 0.4f * r * std::cos(b0), cy + 0.4f * r * std::sin(b0)},
            {cx + r * std::cos(a), cy + r * std::sin(a)},
            {cx + 0.4f * r * std::cos(b1), cy + 0.4f * r * std::sin(b1)}};
        drawPolygon(img, kite, rgb8(248, 200, 40));
    }
    drawRing(img, cx, cy, r * 1.15f, r * 1.3f, rgb8(248, 200, 40));
}

const PainterRegistration c1("COM_1.BMP", paintWalls);
const PainterRegistration c2("COM_2.BMP", paintRoof);
const PainterRegistration c3("COM_3.BMP", paintOpening);
const PainterRegistration c4("COM_4.BMP", paintDoor);
const PainterRegistration c5("COM_5.BMP", paintReflector);
const PainterRegistration c6("COM_6.BMP", paintMast);
const PainterRegistration pp4("PP4.BMP", paintBuildingFlag);

}  // namespace
}  // namespace art::tex
