// tunnel: the underground hall where the soldiers march ("TONNEL.BMP",
// "FLOOR.BMP", "LIGHTMAP_V.BMP", "FORBOX.BMP", "BOCHKA.BMP", "VINT_TXT.BMP").
//
// "TONNEL.BMP" is the hall's unrolled cross-section: each 2-unit section
// maps s 0..1 along the hall; t 0..0.25 is one wall (t = 0 at the floor),
// 0.25..0.75 the vault (apex at t = 0.5), 0.75..1 the other wall (t = 1 at
// the floor), so the picture is mirror-symmetric about t = 0.5. The hall is
// lit only by its textures: mid-grey concrete, a light strip along the
// apex, cable trays on the walls. "LIGHTMAP_V.BMP" is ADDED onto the floor
// tiles and turned about their centres like the fans overhead: a soft light
// pool cut by four blade shadows, black at its border.
#include <algorithm>
#include <cmath>

#include "tex/recipes.h"
#include "tex/layouts.h"
#include "tex/registry.h"

namespace art::tex {
namespace {

constexpr float kPi = 3.14159265f;

void paintTunnel(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px);
        const float t = (py + 0.5f) / float(h);
        // Mirror about the apex so both walls match.
        const float d = std::fabs(t - 0.5f) * 2;  // 0 apex, 1 floor
        const int my = int(std::floor(d * float(h) / 2));
        const float stain = fbm(px / 14.0f, float(my) / 10.0f, 13101, 3);
        Rgb c = rgb8(150, 150, 146) * (0.9f + 0.1f * stain) * recipes::grain(px, float(my), 13102, 0.05f, 1.5f);
        if (d < 0.5f) {
            // Vault: ribs every 32 texels along s, each lit on one side.
            const int rx = x % 32;
            if (rx < 3) c = rgb8(176, 174, 168);
            else if (rx < 5) c = c * 0.62f;
            c *= 0.8f + 0.2f * (1 - d * 2);  // the vault's crown catches the strip's light
        } else {
            // Wall: darker toward the floor, a damp skirting at the bottom.
            c *= 0.95f - 0.25f * (d - 0.5f);
            if (d > 0.93f) c = rgb8(70, 68, 64);
        }
        // Section joints at both ends of every section.
        if (x == 0 || x == w - 1) c *= 0.55f;
        return c;
    });
    // Cable trays on both walls (at d about 0.7) and the apex light strip.
    for (int side = 0; side < 2; ++side) {
        const auto row = [&](float d) { return side == 0 ? (1 - d) * float(h) / 2 : (1 + d) * float(h) / 2; };
        drawRect(img, 0, row(0.69f) - 1, float(w), row(0.69f) + 1, rgb8(92, 96, 100));
        drawRect(img, 0, row(0.73f) - 1, float(w), row(0.73f), rgb8(30, 30, 32));
        drawRect(img, 0, row(0.76f) - 1, float(w), row(0.76f), rgb8(60, 20, 20));
        for (int x = 8; x < w; x += 32) drawRect(img, float(x), row(0.66f), float(x + 2), row(0.78f), rgb8(80, 82, 86));
    }
    drawRect(img, 0, float(h) / 2 - 2.5f, float(w), float(h) / 2 + 2.5f, rgb8(70, 76, 90));
    drawRect(img, 0, float(h) / 2 - 1.5f, float(w), float(h) / 2 + 1.5f, rgb8(236, 244, 255));
}

// Floor: steel checker plates, 2 x 4 per tile, a drain channel along s.
void paintFloor(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        // Raised diamond pattern of checker plate.
        const int cx = x % 8, cy = y % 8;
        const bool bump = (cx + cy == 4 || cx + cy == 5) && ((x / 8 + y / 8) % 2 == 0);
        const bool bump2 = (cx - cy == 0 || cx - cy == 1) && ((x / 8 + y / 8) % 2 == 1);
        Rgb c = rgb8(104, 106, 110) * (0.92f + 0.1f * fbm(px / 20.0f, py / 20.0f, 13201, 2));
        if (bump || bump2) c *= 1.22f;
        return c;
    });
    recipes::seams(img, w / 2, h / 4, 0, 0, 0.45f);
    // Drain channel: a grating along s across the middle.
    drawRect(img, 0, float(h) / 2 - 4, float(w), float(h) / 2 + 4, rgb8(26, 26, 28));
    for (int x = 0; x < w; x += 3) drawRect(img, float(x), float(h) / 2 - 4, float(x + 1), float(h) / 2 + 4, rgb8(86, 88, 92));
    // Bolts in the plate corners.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 4; ++k) {
                const float bx = float(i * w / 2) + ((k & 1) ? float(w / 2) - 4 : 4);
                const float by = float(j * h / 4) + ((k & 2) ? float(h / 4) - 4 : 4);
                drawDisc(img, bx, by, 1.2f, rgb8(150, 152, 156));
            }
}

// The light pool under a turning fan: soft disc, four dark blade wedges,
// black border (it is added).
void paintFanLight(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const float dx = (px + 0.5f) / float(w) - 0.5f, dy = (py + 0.5f) / float(h) - 0.5f;
        const float r = std::hypot(dx, dy);
        const float pool = 0.5f * (1 - smoothstep(0.12f, 0.45f, r));
        const float a = std::atan2(dy, dx);
        // Four blades: shadows a little wider toward the rim.
        const float blade = std::fabs(std::sin(2 * a));
        const float shadow = smoothstep(0.42f, 0.22f, blade) * smoothstep(0.06f, 0.12f, r);
        const float hub = 1 - smoothstep(0.03f, 0.06f, r);
        const float v = pool * (1 - 0.85f * shadow) * (1 - 0.8f * hub);
        return Rgb{v * 0.95f, v, v * 1.05f};
    });
}

// A stencilled mark that reads the same mirrored and turned by 90 degrees
// (the crate's faces map the image mirrored on the front and turned on
// the sides, so lettering would read backwards or sideways): a ring broken
// by four stencil bridges, a centre dot and four ticks outside it.
void drawCrateMark(Image& img, float cx, float cy, Rgb ink) {
    Image ink1(img.width(), img.height());
    drawRing(ink1, cx, cy, 7, 9.5f, {1, 1, 1});
    for (int k = 0; k < 4; ++k) {
        const float a = 0.7853982f + 1.5707963f * float(k), c = std::cos(a), sn = std::sin(a);
        drawLine(ink1, cx + 6 * c, cy + 6 * sn, cx + 10.5f * c, cy + 10.5f * sn, 1.6f, {0, 0, 0});
        const float b = 1.5707963f * float(k), cb = std::cos(b), sb = std::sin(b);
        drawLine(ink1, cx + 12 * cb, cy + 12 * sb, cx + 15 * cb, cy + 15 * sb, 2.0f, {1, 1, 1});
    }
    drawDisc(ink1, cx, cy, 2.5f, {1, 1, 1});
    applyMask(img, inkMask(ink1), ink, 0.85f);
}

// Crate face: planks inside a frame, a diagonal brace, the stencil mark.
void paintCrate(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const int y = texel(py);
        const int plank = y / 21;
        const float grainLine = valueNoise(px / 14.0f, py * 1.3f + float(plank) * 17, 13401);
        Rgb c = rgb8(176, 136, 84) * (0.85f + 0.2f * grainLine) * (0.92f + 0.08f * float(plank % 3));
        if (y % 21 == 0) c *= 0.55f;
        return c;
    });
    const Rgb frame = rgb8(140, 104, 62);
    drawFrame(img, 0, 0, float(w), float(h), 12, frame);
    drawLine(img, 10, 10, float(w) - 10, float(h) - 10, 10, frame);
    drawFrame(img, 0, 0, float(w), float(h), 1.5f, rgb8(70, 50, 30));
    drawFrame(img, 11, 11, float(w) - 11, float(h) - 11, 1, rgb8(90, 66, 40));
    for (const auto& [x, y] : {std::pair{6.0f, 6.0f}, {float(w) - 6, 6.0f}, {6.0f, float(h) - 6}, {float(w) - 6, float(h) - 6}})
        drawDisc(img, x, y, 1.6f, rgb8(60, 60, 60));
    drawCrateMark(img, 40, 88, rgb8(40, 30, 20));
}

// Oil drum: light grey paint, weathered and rusty in patches, two broad
// red bands with dark rolling hoops in them, dark rims, a hazard diamond
// between the bands on the right. Light and high in contrast because the drums float
// in thick blue fog, where a blue-grey drum became a plain blue shape: the
// fog turns this one a pale blue with purple bands. The lids sample the
// picture as a fan, so the bands stay broad and simple.
void paintDrum(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const float t = (py + 0.5f) / float(h);
        const float rust = smoothstep(0.6f, 0.85f, fbm(px / 8.0f, py / 8.0f, 13501, 3, w / 8, 0));
        Rgb c = rgb8(222, 222, 212);
        for (float band : {0.29f, 0.71f}) {
            const float d = std::fabs(t - band);
            if (d < 0.08f) c = rgb8(196, 44, 32);
            if (d < 0.012f) c = rgb8(70, 24, 20);  // the rolling hoop
        }
        c = mix(c, rgb8(140, 84, 50), rust * 0.7f) * recipes::grain(px, py, 13502, 0.05f);
        if (t < 0.05f || t > 0.95f) c *= 0.6f;
        return clamp01(c);
    });
    drawPolygon(img, {{44, 26}, {50, 32}, {44, 38}, {38, 32}}, rgb8(30, 30, 30));
    drawPolygon(img, {{44, 28}, {48, 32}, {44, 36}, {40, 32}}, rgb8(250, 200, 40));
}

// Ceiling fan: dark hub metal on the left, brushed grey blades with dark
// edges on the rest (see layouts.h).
void paintFan(Image& img) {
    const int w = img.width(), h = img.height();
    const int split = int(std::lround(layouts::kFanBlade.s0 * w));
    paintEach(img, [&](float px, float py) {
        const int x = texel(px);
        if (x < split) return rgb8(44, 46, 50) * recipes::grain(px, py, 13601, 0.06f);
        const float brushed = valueNoise(px / 9.0f, py * 0.9f, 13602);
        return rgb8(150, 154, 160) * (0.9f + 0.15f * brushed);
    });
    darkenEdges(img, split, 0, w, h, 3, 0.5f);
    drawRing(img, float(split) / 2, float(h) / 2, 4, 6, rgb8(90, 92, 96));
}

const PainterRegistration tonnel("TONNEL.BMP", paintTunnel);
const PainterRegistration floorTiles("FLOOR.BMP", paintFloor);
const PainterRegistration pool("LIGHTMAP_V.BMP", paintFanLight);
const PainterRegistration crate("FORBOX.BMP", paintCrate);
const PainterRegistration drum("BOCHKA.BMP", paintDrum);
const PainterRegistration fan("VINT_TXT.BMP", paintFan);

}  // namespace
}  // namespace art::tex
