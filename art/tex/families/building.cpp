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

const Rgb kConcrete = rgb8(214, 208, 194);

// Concrete with soft stains and a faint grain; periodic across the image's
// width (x in 0..64), so a wall sliced along s continues round a corner.
Rgb concrete(float x, float y, uint32_t seed) {
    const float stain = fbm(x / 16.0f, y / 8.0f, seed, 3, 4, 0);
    return kConcrete * (0.93f + 0.08f * stain) * recipes::grain(x, y, seed + 1, 0.03f);
}

// The walls' shade bands are gentler than the kit's default: the walls are
// mostly seen in bands 1 and 2 and multiplied by the lightmap, and at the
// default levels the building read as a black block.
constexpr float kWallLevels[4] = {1.0f, 0.9f, 0.8f, 0.7f};

// One storey of wall (a band, 64 x 16): a continuous strip along s of
// light concrete with a dark plinth, a crisp grid of eight windows (one
// every 8 texels, 4 wide, 6 tall) with pale sills under them and a lintel
// shadow over them, and a cornice line at the top. Nothing marks the strip's
// ends, so the mesh may slice it anywhere.
void paintWallStrip(Image& band) {
    const int w = band.width();
    // The detailed set shows the wall's make: cast blocks in courses with
    // thin mortar joints, rough aggregate, and rain runs down the face.
    const FineSurface blocks{.seed = 6103, .speckle = 0.07f, .streaks = 0.08f, .streakLength = 3, .panelX = 4,
                             .panelY = 2, .lineDepth = 0.30f, .stagger = true};
    paintEach(band, [&](float px, float py) { return concrete(px, py * 4, 6101) * fineSurface(px, py, blocks); });
    const Rgb glass = rgb8(44, 58, 78), glint = rgb8(120, 140, 164), sill = rgb8(236, 234, 226);
    for (int x0 = 0; x0 < w; x0 += 8) {
        const float wx = float(x0 + 2);
        drawRect(band, wx, 5, wx + 4, 11, glass);
        drawRect(band, wx, 10, wx + 2, 11, glint);               // sky reflected at the top corner
        drawRect(band, wx + 2, 5, wx + 2.5f, 11, glass * 0.6f);  // the casement's mullion
        drawRect(band, wx - 1, 4, wx + 5, 5, sill);
        drawRect(band, wx, 11, wx + 4, 12, kConcrete * 0.72f);   // lintel shadow
    }
    drawRect(band, 0, 0, float(w), 2, kConcrete * 0.55f);        // plinth
    drawRect(band, 0, 14, float(w), 15, kConcrete * 1.06f);      // cornice
    drawRect(band, 0, 15, float(w), 16, kConcrete * 0.8f);
}

void paintWalls(Image& img) {
    recipes::paintBanded(img, "COM_1.BMP", paintWallStrip, kWallLevels);
}

// Roofs: flat grey gravel with soft stains, a parapet line at the border
// only (each roof maps the image once).
void paintRoof(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        return rgb8(150, 148, 142) * recipes::grain(px, py, 6201, 0.07f, 1.5f);
    });
    // Soft stains instead of a seam grid: a roof maps the image once.
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const float stain = fbm(px / 10.0f, py / 10.0f, 6202, 3);
        return img.at(x, y) * (0.94f + 0.08f * stain);
    });
    drawFrame(img, 0, 0, float(w), float(h), 2, rgb8(188, 184, 172));
    drawFrame(img, 2, 2, float(w) - 2, float(h) - 2, 1, rgb8(100, 98, 92));
}

// Dark openings: flat near-black blue.
void paintOpening(Image& img) {
    paintEach(img, [](float, float) { return rgb8(14, 18, 30); });
}

// Doors, vents and louvres: grey-green metal.
void paintDoor(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        return rgb8(112, 128, 110) * recipes::grain(px, py, 6401, 0.05f);
    });
    for (int y = 4; y < h - 4; y += 3) drawRect(img, 4, float(y), float(w) - 4, float(y) + 1, rgb8(62, 72, 62));
    drawFrame(img, 0, 0, float(w), float(h), 2, rgb8(76, 88, 74));
    drawRect(img, float(w) - 8, float(h) / 2 - 1, float(w) - 5, float(h) / 2 + 1, rgb8(200, 200, 190));
}

// Radar reflector: light grey mesh grid inside a darker frame.
void paintReflector(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const bool wire = x % 3 == 0 || y % 3 == 0;
        return wire ? rgb8(214, 216, 218) : rgb8(150, 154, 158);
    });
    drawFrame(img, 0, 0, float(w), float(h), 2, rgb8(90, 92, 96));
}

// Mast, flag poles, railings: steel grey with red-white warning bands.
void paintMast(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const int y = texel(py);
        const float s = (px + 0.5f) / float(w);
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
    paintEach(img, [&](float px, float py) {
        const float k = (py - t0) / span;
        Rgb c = (k < 0.3f || k > 0.7f) ? rgb8(40, 80, 180) : rgb8(240, 240, 234);
        // Thin red pinstripes between the fields.
        if (std::fabs(k - 0.3f) < 0.025f || std::fabs(k - 0.7f) < 0.025f) c = rgb8(210, 40, 40);
        const float fold = 0.9f + 0.1f * std::sin(px * 0.35f);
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
