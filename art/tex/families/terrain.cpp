// terrain: "LANDSHAFT.BMP", the hill country's colour AND its heightmap.
//
// The show reads heights from the picture: H = 1.5 - q / 64 with q the
// integer channel mean of the pixel in file row b, column a, averaged over
// 2 x 2 pixels into a 64 x 64 grid (columns 0..127, rows 0..127 only, the
// bottom-left quadrant); grid point (a, b) stands at world
// (0.25 a - 8, H, 0.25 b - 8). The whole picture is also the terrain's
// colour (grid point (a, b) shows pixel (4a, 4b)). So:
//   - heights come from one smooth field h over the 64 x 64 grid: a ring of
//     forested hills around a low centre, broad valleys and a winding river;
//   - in the height quadrant each pixel's channel sum is set exactly so the
//     decoded heights are the field's at (x / 2, y / 2), and its hue follows
//     that same ground: the quadrant is the whole map at half size; on top
//     of that sum, a texel pattern whose four offsets cancel in every 2 x 2
//     block (the heights only see the block's sum) gives it crowns and
//     furrows;
//   - everywhere else a pixel shows the ground it is drawn on: pixel (x, y)
//     colours grid point (x / 4, y / 4), so there the river, the fields and
//     the forests lie where the relief puts them and nothing is mirrored.
//     Its brightness is free there and follows the ground itself: the
//     ground's own colour, lit by a low sun from the +z side (slopes
//     facing it bright, the far slopes in shade; the slopes the two hill
//     scenes look at, facing -x and +x, neither fully lit nor black), so
//     the ridges and the forest on them read through the dark blue haze of
//     the dogfight and the helicopter formation, which both look at this
//     part of the map;
//   - the two blend over one world unit from the quadrant's edge so it
//     shows no step.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tex/recipes.h"
#include "tex/registry.h"

namespace art::tex {
namespace {

// World x of the river's centre line at world z.
float riverX(float z) { return 2.6f * std::sin(z * 0.45f + 0.8f) + 0.8f * std::sin(z * 1.1f); }

// Terrain height at grid coordinates (a, b) (fractional allowed), in world
// units: about -1.3 in the river valley to +1.3 on the hill ring.
float terrainField(float a, float b) {
    const float x = 0.25f * a - 8, z = 0.25f * b - 8;
    const float r = std::hypot(x, z);
    // The ring of hills 4..7 units out, higher on one side.
    const float ring = std::exp(-(r - 5.6f) * (r - 5.6f) / (2 * 1.5f * 1.5f));
    const float side = 0.75f + 0.25f * std::sin(std::atan2(z, x) * 2 + 0.6f);
    // Rolling ground, stronger away from the centre.
    const float roll = fbm(a / 22.0f, b / 22.0f, 2101, 4, 0, 0, 0.45f);
    const float hills = fbm(a / 11.0f + 3, b / 11.0f, 2102, 3, 0, 0, 0.5f);
    float h = -0.35f + 1.35f * ring * side + 0.45f * roll + 0.28f * hills * smoothstep(1.5f, 4.5f, r);
    // The river valley: a broad trough along a winding line.
    const float d = std::fabs(x - riverX(z));
    const float valley = std::exp(-d * d / (2 * 1.25f * 1.25f));
    h = h * (1 - 0.8f * valley) - 1.1f * valley;
    // A quiet, low centre where the camera hangs.
    h = lerp(h, -0.3f + 0.2f * roll, 1 - smoothstep(0.8f, 2.5f, r));
    return std::clamp(h, -1.6f, 1.35f);
}

// Ground colour at grid coordinates (a, b) of height h, before the
// brightness is set: a patchwork of fields on the valley floors, meadows,
// dark forest stands on the slopes and in patches on low ground, rock on
// top, and the river: dark, grey-green water between muted banks.
// (x, y) is the pixel, for small-scale detail; *water receives how much of
// it is river (0..1). Without withRiver the river's course is left as
// valley meadow (see paintLandscape).
Rgb groundHue(float a, float b, float h, float fx, float fy, float* water, bool withRiver = true) {
    const Ramp ramp{{-1.3f, rgb8(140, 164, 92)},  // valley meadow
                    {-0.5f, rgb8(110, 146, 72)},  // lower slopes
                    {0.3f, rgb8(96, 136, 66)},    // upper slopes: pasture between the stands
                    {0.8f, rgb8(56, 94, 52)},     // forest
                    {1.3f, rgb8(104, 106, 96)}};  // rock
    const float n = fbm(fx / 6.0f, fy / 6.0f, 2103, 3);
    Rgb c = ramp.at(h + 0.15f * n);
    // Fields: Voronoi plots with their own crops and hedge lines, on low ground.
    const VoronoiSample plot = voronoi(fx / 11.0f, fy / 8.0f, 2104, 0, 0, 0.8f);
    static const Rgb crops[6] = {rgb8(170, 170, 100), rgb8(126, 166, 78), rgb8(136, 156, 84), rgb8(148, 180, 94),
                                 rgb8(110, 150, 66), rgb8(158, 164, 96)};
    const float lowland = 1 - smoothstep(-0.6f, 0.0f, h);
    if (lowland > 0) {
        Rgb crop = crops[plot.id % 6] * (0.95f + 0.1f * valueNoise(fx, fy / 3.0f, 2105));
        // Hedges along some field edges, broken into bushes (a full
        // network of dark lines read as cracked paint from close by).
        const float hedge = (1 - smoothstep(0.04f, 0.12f, plot.f2 - plot.f1)) *
                            smoothstep(0.45f, 0.6f, valueNoise(fx / 3.0f, fy / 3.0f, 2111));
        crop = mix(crop, rgb8(60, 96, 50), 0.8f * hedge);
        c = mix(c, crop, lowland * 0.6f);
    }
    // Forest: stands on the slopes broken by clearings and pastures, and
    // woods in patches lower down. A closed canopy over the whole hill ring
    // read as one dark mass through the haze; dark stands beside light
    // clearings keep the slopes' shape.
    const float woods = smoothstep(0.15f, 0.35f, fbm(fx / 24.0f + 4, fy / 24.0f, 2109, 3));
    const float stands = smoothstep(-0.15f, 0.2f, fbm(fx / 14.0f + 11, fy / 14.0f, 2112, 3));
    const float slope = smoothstep(-0.1f, 0.4f, h) * (1 - smoothstep(0.95f, 1.2f, h)) * stands;
    const float forest = std::fmax(slope * 0.9f, woods * 0.9f * (1 - smoothstep(0.95f, 1.2f, h)));
    // Crowns a texel or two across with darker gaps between them, so a
    // forest seen close reads as trees and not as a green stain.
    const float crowns = valueNoise(fx / 1.7f, fy / 1.7f, 2106);
    const float gaps = smoothstep(0.35f, 0.9f, voronoi(fx / 2.2f, fy / 2.2f, 2110).f1);
    c = mix(c, rgb8(48, 90, 46) * (0.4f + 1.2f * crowns) * (1 - 0.7f * gaps), forest);
    // Rock and scree on the heights.
    const float rock = smoothstep(0.85f, 1.15f, h + 0.2f * fbm(fx / 4.0f, fy / 4.0f, 2107, 2));
    c = mix(c, rgb8(118, 116, 106) * (0.85f + 0.3f * valueNoise(fx / 2.0f, fy / 2.0f, 2108)), rock);
    // The river and its banks along the valley line.
    const float wx = 0.25f * a - 8, wz = 0.25f * b - 8;
    const float d = std::fabs(wx - riverX(wz)) + 0.05f * n;
    if (withRiver) c = mix(c, rgb8(150, 144, 116), 1 - smoothstep(0.2f, 0.32f, d));
    *water = withRiver ? 1 - smoothstep(0.1f, 0.18f, d) : 0;
    return mix(c, rgb8(66, 82, 84), *water);
}

// Brightness of the ground at grid coordinates (a, b) under a low sun from
// the +z side, a little toward -x: about 1 on level ground, up to 1.7 on slopes facing
// the sun, down to 0.35 on slopes turned away (the relief's own shading,
// which the hills' REPLACE drawing does not add).
float hillShade(float a, float b) {
    const float dx = (terrainField(a + 0.5f, b) - terrainField(a - 0.5f, b)) / 0.25f;
    const float dz = (terrainField(a, b + 0.5f) - terrainField(a, b - 0.5f)) / 0.25f;
    const float lx = -0.30f, ly = 0.70f, lz = 0.65f;  // unit length
    const float lit = (-dx * lx + ly - dz * lz) / std::sqrt(dx * dx + 1 + dz * dz);
    return std::clamp(1 + 2.4f * (lit - ly), 0.35f, 1.7f);
}

// Writes c rescaled to the exact byte channel mean q (0..255): the three
// channel bytes sum to 3q + 1, so the integer mean is q whatever rounding
// the channels took. Bytes are written as exact k / 255 values.
Rgb withExactMean(Rgb c, int q) {
    const float l = std::max(1e-4f, c.r + c.g + c.b);
    const int sum = 3 * q + 1;
    int ch[3] = {int(std::lround(c.r / l * float(sum))), int(std::lround(c.g / l * float(sum))), 0};
    ch[0] = std::clamp(ch[0], 0, 255);
    ch[1] = std::clamp(ch[1], 0, 255);
    ch[2] = sum - ch[0] - ch[1];
    // Push any overflow of the blue channel back into the others.
    for (int guard = 0; guard < 4 && (ch[2] > 255 || ch[2] < 0); ++guard) {
        const int excess = ch[2] > 255 ? ch[2] - 255 : ch[2];
        ch[2] -= excess;
        const int half = excess / 2;
        ch[0] = std::clamp(ch[0] + half, 0, 255);
        ch[1] = sum - ch[0] - ch[2];
        if (ch[1] > 255 || ch[1] < 0) {
            ch[1] = std::clamp(ch[1], 0, 255);
            ch[2] = sum - ch[0] - ch[1];
        }
    }
    return {float(ch[0]) / 255.0f, float(ch[1]) / 255.0f, float(ch[2]) / 255.0f};
}

// The decoded height depends only on the SUM of the four channel means of
// each 2 x 2 block of the quadrant, so a pattern whose four values add up
// to zero inside every block leaves every height as it was, to the bit,
// and gives the quadrant texture at the scale of a texel: tree crowns
// light and dark on the slopes and tops, fainter rough meadow and furrows
// on the low ground (each field ploughed along one axis). Its brightness is
// otherwise the smooth encoded height, which showed as one soft blotch.
// texelPattern(px, py) is in -1..1 at the pixel's sampling point.
float texelPattern(float px, float py) {
    const float a = px / 2.0f - 0.25f, b = py / 2.0f - 0.25f;
    const float h = terrainField(a, b);
    const float lowland = 1 - smoothstep(-0.6f, 0.0f, h);
    const VoronoiSample field = voronoi(px / 22.0f, py / 16.0f, 2115, 0, 0, 0.8f);
    const float furrow = std::cos(3.14159265f * ((field.id & 1u) ? px : py)) * (0.7f + 0.3f * valueNoise(a, b, 2113));
    const float crown = 2.0f * valueNoise(px / 0.9f, py / 0.9f, 2114) - 1.0f;
    // Low ground: faint furrows over a rougher meadow; high ground: crowns.
    return lerp(crown, 0.35f * furrow + 0.35f * crown, lowland);
}

// Channel mean q of the height-encoding pixels for height h.
float heightToMean(float h) { return 64.0f * (1.5f - h); }

// The integer channel mean the quadrant's pixel at sampling point
// (px, py) encodes before any relief: the height at grid (px / 2 - 0.25,
// py / 2 - 0.25), so the four pixels of a block average to the height at
// their grid point.
int encodedMean(float px, float py) {
    return std::clamp(int(std::lround(heightToMean(terrainField(px / 2.0f - 0.25f, py / 2.0f - 0.25f)))), 1, 254);
}

// The texel pattern of one 2 x 2 block of the quadrant (even x and y
// first): the pattern at each texel centre less the block's mean, times
// `amplitude` (less where a texel would leave 1..254), rounded, the last
// texel taking what the rounding left, so the offsets d sum to zero.
struct BlockRelief {
    float mean = 0, amp = 0;
    int d[4] = {0, 0, 0, 0};  // texel (bx + (k & 1), by + (k >> 1))
};
BlockRelief blockRelief(int bx, int by, float amplitude) {
    BlockRelief r;
    float p[4];
    int q[4];
    for (int k = 0; k < 4; ++k) {
        const float cx = float(bx + (k & 1)), cy = float(by + (k >> 1));
        q[k] = encodedMean(cx, cy);
        p[k] = texelPattern(cx, cy);
        r.mean += 0.25f * p[k];
    }
    r.amp = amplitude;
    for (int k = 0; k < 4; ++k) {
        const float dev = std::fabs(p[k] - r.mean);
        const float room = float(p[k] > r.mean ? 254 - q[k] : q[k] - 1) - 1.0f;
        if (dev * r.amp > room) r.amp = std::max(0.0f, room / std::max(dev, 1e-4f));
    }
    int rest = 0;
    for (int k = 0; k < 3; ++k) rest -= r.d[k] = int(std::lround(r.amp * (p[k] - r.mean)));
    r.d[3] = rest;
    for (int k = 0; k < 4; ++k)
        if (q[k] + r.d[k] < 1 || q[k] + r.d[k] > 254) return BlockRelief{};  // the block's sum must hold
    return r;
}

// Channel mean (0..255 scale) a pixel's colour is rescaled to.
Rgb withMean(Rgb c, float q) { return clamp01(c * (q / 255.0f / std::max(1e-4f, luma(c)))); }

// Heights go into the bottom-left quadrant, hues everywhere follow the
// ground each pixel is shown on (see the file comment).
void paintLandscape(Image& img) {
    const int w = img.width(), hgt = img.height();
    constexpr int kQuadrant = 128;
    constexpr float kBlend = 16;  // pixels: one world unit of terrain
    constexpr float kWaterMean = 84;
    constexpr float kGroundGain = 1.3f;  // lifts the ground above the haze
    constexpr float kMidGround = 100, kGroundSpread = 1.8f, kShadeSpread = 1.15f;
    constexpr float kRelief = 44;        // channel-mean swing of the quadrant's texel pattern
    // The height quadrant's own ground: grid point (x / 2, y / 2), whose
    // height the pixel encodes (pixels 2a and 2a + 1 sample a -+ 0.25, so
    // their 2 x 2 mean is the height at grid a). Its hue follows the same
    // ground, so the quadrant is a coherent picture of the whole map at half
    // size; its brightness must be exactly the encoded height.
    // Positions are the pixel's moved sampling point (see SubTexel), so the
    // detailed set paints the same ground at finer detail.
    auto encodedGround = [](float x, float y, float& q) {
        const float a = x / 2.0f - 0.25f, b = y / 2.0f - 0.25f;
        const float h = terrainField(a, b);
        q = heightToMean(h);
        // Its brightness is forced (the river, the lowest ground, is the
        // brightest) and its picture does not lie where the relief is, so
        // it paints no water: a bright river there glowed across the hills.
        float water = 0;
        return groundHue(a, b, h, x, y, &water, false);
    };
    const SubTexel sub = subTexel();
    const bool detailed = sub.footprint < 1;
    std::vector<BlockRelief> reliefs;
    for (int by = 0; by < kQuadrant; by += 2)
        for (int bx = 0; bx < kQuadrant; bx += 2) reliefs.push_back(blockRelief(bx, by, kRelief));
    for (int y = 0; y < hgt; ++y)
        for (int x = 0; x < w; ++x) {
            const float px = float(x) + sub.dx, py = float(y) + sub.dy;
            float qIn = 0;
            if (x < kQuadrant && y < kQuadrant) {
                const Rgb hue = encodedGround(px, py, qIn);
                // At catalogue size the block's own offsets; in the detailed
                // set (which encodes nothing) the pattern at the pixel's point.
                const BlockRelief& r = reliefs[size_t((y / 2) * (kQuadrant / 2) + x / 2)];
                const int relief = detailed ? int(std::lround(r.amp * (texelPattern(px, py) - r.mean)))
                                            : r.d[(x & 1) + 2 * (y & 1)];
                img.at(x, y) = withExactMean(hue, std::clamp(std::clamp(int(std::lround(qIn)), 1, 254) + relief, 1, 254));
                continue;
            }
            // Elsewhere: the ground the pixel is shown on, blended over one
            // world unit from the quadrant's nearest edge pixel.
            const float a = px / 4.0f, b = py / 4.0f;
            const float h = terrainField(a, b);
            const float ex = std::min(px, float(kQuadrant - 1)), ey = std::min(py, float(kQuadrant - 1));
            const Rgb edgeHue = encodedGround(ex, ey, qIn);
            const float k = smoothstep(0, kBlend, std::hypot(px - ex, py - ey));
            float water = 0;
            const Rgb hue = mix(edgeHue, groundHue(a, b, h, px, py, &water), k);
            // Here brightness is free: the ground's own, lit by the sun,
            // and the river darkened to deep water.
            // Spread about a mid level: the two hill scenes' haze lets only
            // about a third of the ground's own contrast through, so light
            // pasture against dark stands is what still shows the slopes.
            // Less below the mid level: slopes turned from the sun went
            // black at the full spread.
            const float own = 255.0f * kGroundGain * luma(hue) * hillShade(a, b) - kMidGround;
            const float lit = kMidGround + (own > 0 ? kGroundSpread : kShadeSpread) * own;
            const float q = lerp(lit, kWaterMean, water);
            img.at(x, y) = withMean(hue, std::clamp(lerp(qIn, q, k), 4.0f, 235.0f));
        }
}

const PainterRegistration landscape("LANDSHAFT.BMP", paintLandscape);

}  // namespace
}  // namespace art::tex
