// sky: the sky dome (CLOUDS), the sea (SEA), the cloud-shadow lightmap
// (LIGHTMAP) and the naval ensign (FLAG).
//
// The dome, the sea and the lightmap scroll or wrap around, so they are
// painted from periodic noise and close at their seams.
#include <cmath>

#include "tex/registry.h"

namespace art::tex {

namespace {

constexpr float kPi = 3.14159265f;

// ---------------------------------------------------------------- CLOUDS

// The dome maps v 0.6 (below the horizon) .. 0.667 (horizon) .. 1 (zenith)
// and u once around. Pale haze under the horizon, a bright horizon band,
// saturated blue with wide flattened cumulus banks above, a uniform zenith
// (all u meet there). Brighter than a real sky: blue fog covers 33-80 % of
// it in most scenes.
void paintSkyDome(Image& img) {
    const int w = img.width(), h = img.height();
    const Ramp sky{{0.00f, {0.04f, 0.08f, 0.22f}}, {0.60f, {0.04f, 0.08f, 0.22f}}, {0.64f, {0.14f, 0.24f, 0.52f}},
                   {0.655f, {0.45f, 0.55f, 0.78f}},
                   {0.667f, {0.86f, 0.90f, 0.95f}}, {0.70f, {0.78f, 0.86f, 0.96f}},
                   {0.76f, {0.50f, 0.68f, 0.94f}},  {0.86f, {0.30f, 0.52f, 0.90f}},
                   {1.00f, {0.24f, 0.44f, 0.86f}}};
    // Clouds only between just above the horizon and v 0.9; their texel
    // shape is twice as wide as tall (the dome stretches u).
    auto density = [&](float s, float t) {
        const float band = smoothstep(0.672f, 0.70f, t) * smoothstep(0.93f, 0.83f, t);
        // Flatter banks toward the horizon (perspective).
        const float squash = lerp(2.2f, 1.0f, smoothstep(0.68f, 0.88f, t));
        const float y = t * 4 * 2 * squash;
        // Billowy: absolute-value octaves give rounded cauliflower tops.
        float n = 0, amp = 0.5f, f = 1;
        for (int o = 0; o < 5; ++o) {
            n += amp * std::fabs(gradientNoise(s * 5 * f, y * f, 0xC10D + uint32_t(o), 5 * int(f), 0));
            amp *= 0.5f;
            f *= 2;
        }
        const float banks = 0.5f + 0.5f * gradientNoise(s * 3, t * 5, 0xC10E, 3, 0);
        return clamp01((0.9f * banks + 0.8f * n - 0.56f) * 3.0f) * band;
    };
    paintEach(img, [&](float px, float py) {
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(h);
        Rgb c = sky.at(t);
        const float d = density(s, t);
        if (d > 0) {
            // Lit from above: tops white, bases greyer; compare with the
            // density a little higher up to find the upper rims.
            const float above = density(s, t + 4.0f / float(h));
            const float lit = clamp01(0.7f + 1.8f * (d - above) + 0.3f * (1 - d));
            const Rgb cloud = mix(Rgb{0.66f, 0.71f, 0.80f}, Rgb{1.0f, 1.0f, 1.0f}, lit);
            c = mix(c, cloud, smoothstep(0.0f, 0.5f, d));
        }
        return clamp01(c);
    });
}

// ---------------------------------------------------------------- SEA

// The lighthouse's patch maps only texels 0..28 of both axes of this image
// (seven quads of 4 texels), rising to an island ring of about 12 texels
// radius around texel (16, 16) and sinking under the sea at its middle and
// its rim. That disc is painted as the rock the tower stands on. In the open
// sea the same texels pass as a shoal: they are drawn squared there, which
// turns the rock's grey-green into a darker, less blue patch of water.
constexpr float kIslandX = 16, kIslandY = 16, kIslandR = 12.5f;

// Rock with lichen and cracks, two-tone grass, a shingle strip and a dark
// wet rim with surf for the island at texture coordinates (s, t); k is 1
// inside, 0 outside.
Rgb islandColour(float s, float t, float k) {
    const float n = fbm(s * 48, t * 48, 0x5EA5, 3, 48, 48);
    const float grass = smoothstep(0.0f, 0.35f, fbm(s * 24 + 3, t * 24, 0x5EA6, 2, 24, 24)) * smoothstep(0.5f, 0.85f, k);
    Rgb c = mix(Rgb{0.34f, 0.32f, 0.29f}, Rgb{0.70f, 0.67f, 0.60f}, clamp01(0.5f + 1.3f * n));
    // Grass in two tones, lusher in the hollows, and pale lichen on the rock.
    const Rgb turf = mix(Rgb{0.26f, 0.44f, 0.18f}, Rgb{0.46f, 0.62f, 0.28f}, clamp01(0.5f - 1.2f * n));
    c = mix(c, turf, grass * 0.9f);
    const float lichen = smoothstep(0.3f, 0.5f, fbm(s * 40 + 7, t * 40, 0x5EA9, 2, 40, 40)) * (1 - grass);
    c = mix(c, Rgb{0.74f, 0.72f, 0.52f}, lichen * 0.4f);
    const float crack = smoothstep(0.7f, 0.95f, ridged(s * 32, t * 32, 0x5EA7, 2, 32, 32));
    c *= 1 - 0.45f * crack;
    // Toward the shores: a strip of pale shingle, dark wet rock, then a line
    // of surf at the water.
    c = mix(c, Rgb{0.66f, 0.62f, 0.52f}, smoothstep(0.62f, 0.45f, k) * smoothstep(0.3f, 0.45f, k) * 0.7f);
    c = mix(c, Rgb{0.24f, 0.26f, 0.27f}, smoothstep(0.38f, 0.15f, k) * 0.8f);
    c = mix(c, Rgb{0.86f, 0.92f, 0.95f}, smoothstep(0.16f, 0.04f, k) * smoothstep(0.0f, 0.05f, k) * 0.7f);
    return c;
}

// Water: mid blue-cyan with long soft swells (10-50 texels, i.e. 0.4-2 units
// of the sea grid) and gentle crest highlights. Nothing finer than a few
// texels: the sea is drawn without mipmaps and far texels would sparkle.
// Periodic in both axes because the sea grid scrolls it.
void paintSea(Image& img) {
    const int w = img.width(), h = img.height();
    // Swell: a few directional waves with whole wave numbers per tile, so
    // the sum tiles exactly, bent by periodic noise.
    struct Wave {
        int kx, ky;
        float amp, phase;
    };
    static const Wave waves[] = {{5, 2, 0.45f, 0.0f}, {7, -3, 0.22f, 1.3f}, {4, 5, 0.18f, 2.1f},
                                 {11, 1, 0.12f, 0.7f}, {9, -6, 0.10f, 4.0f}, {15, 8, 0.06f, 2.7f}};
    Field swell(w, h);
    paintEach(swell, [&](float px, float py) {
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(h);
        const float bx = 0.06f * fbm(s * 3, t * 3, 0x5EA0, 3, 3, 3);
        const float by = 0.06f * fbm(s * 3 + 9, t * 3, 0x5EA1, 3, 3, 3);
        float v = 0;
        for (const Wave& wv : waves)
            v += wv.amp * std::sin(2 * kPi * (float(wv.kx) * (s + bx) + float(wv.ky) * (t + by)) + wv.phase);
        return v;
    });
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(h);
        const float sw = swell.at(x, y);
        // Facing the light on the swell's front slope: compare neighbours.
        const float slope = swell.wrapAt(x + 2, y + 2) - swell.wrapAt(x - 2, y - 2);
        const float chop = fbm(s * 8, t * 8, 0x5EA2, 2, 8, 8);
        // Wavelets: short crests a few texels apart (a hand's breadth of
        // the grid), which is what makes the water read as water close up.
        const float ripple = ridged(s * 40, t * 24, 0x5EA8, 2, 40, 24) - 0.5f;
        Rgb c = mix(Rgb{0.22f, 0.48f, 0.78f}, Rgb{0.60f, 0.86f, 0.98f},
                    clamp01(0.5f + 0.6f * sw + 0.25f * chop + 0.45f * ripple));
        c += Rgb{0.10f, 0.10f, 0.08f} * clamp01(slope * 1.5f);
        // Soft foam on the highest crests, broken up by the chop.
        const float foam = smoothstep(0.55f, 0.95f, sw + 0.3f * chop);
        c = mix(c, Rgb{0.86f, 0.94f, 1.0f}, foam * 0.45f);
        // The island the lighthouse stands on (see kIslandR).
        const float d = std::hypot(px + 0.5f - kIslandX, py + 0.5f - kIslandY);
        const float k = smoothstep(kIslandR + 1.5f, kIslandR - 2.5f, d);
        if (k > 0) c = mix(c, islandColour(s, t, k), smoothstep(0.0f, 0.3f, k));
        return clamp01(c);
    });
}

// ---------------------------------------------------------------- LIGHTMAP

// Multiplied over nearly everything: soft low-frequency cloud shadows,
// neutral grey, mean about 0.65, range 0.48..0.86, tiling. Most meshes map
// every face onto a whole 0..1 texture square and the lightmap rides on the
// same coordinates, so each face carries the whole tile: only broad shapes
// read as shadows there, finer ones turned walls and decks blotchy.
void paintLightmap(Image& img) {
    const int w = img.width(), h = img.height();
    Field f(w, h);
    paintEach(f, [&](float px, float py) {
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(h);
        return fbm(s * 2, t * 2, 0x11A9, 2, 2, 2, 0.4f);
    });
    // Normalise to the wanted mean and range whatever the noise happened to
    // do: rank the values so the histogram is fixed, then shape it.
    double sum = 0;
    float lo = 1e9f, hi = -1e9f;
    for (float v : f.data()) {
        sum += v;
        lo = std::fmin(lo, v);
        hi = std::fmax(hi, v);
    }
    const float mean = float(sum / double(f.data().size()));
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const float v = f.at(x, y);
        // Map mean -> 0.65, extremes -> 0.48 and 0.86.
        const float k = v < mean ? 0.65f - 0.17f * (mean - v) / (mean - lo) : 0.65f + 0.21f * (v - mean) / (hi - mean);
        return Rgb{k, k, k * 0.98f + 0.01f};
    });
}

// ---------------------------------------------------------------- FLAG

// The naval ensign. Only s 0..0.9 and t 0.1..1 are shown, the hoist is at
// s 0.9 (the image's right side), and the cloth is seen from both sides, so
// the design is mirror-symmetric about the shown area's centre: white field,
// blue bands along the top and bottom, a red star in a blue ring.
void paintFlag(Image& img) {
    const float w = float(img.width()), h = float(img.height());
    const Rgb white{0.95f, 0.95f, 0.92f}, blue{0.10f, 0.22f, 0.62f}, red{0.85f, 0.10f, 0.10f};
    const float cx = 0.45f * w, cy = 0.55f * h;  // centre of the shown area
    const float y0 = 0.1f * h, y1 = h;
    paintEach(img, [&](float, float) { return white; });
    const float band = 0.14f * (y1 - y0);
    drawRect(img, 0, 0, w, y0 + band, blue);
    drawRect(img, 0, y1 - band, w, h, blue);
    drawRing(img, cx, cy, 0.16f * h, 0.20f * h, blue);
    std::vector<std::pair<float, float>> star;
    for (int k = 0; k < 10; ++k) {
        const float a = kPi / 2 + float(k) * kPi / 5;
        const float r = (k % 2 ? 0.055f : 0.135f) * h;
        star.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    // A star is not convex: add ten triangles from the centre into a mask
    // (coverage adds up across their shared edges, so no seams show).
    Image ink(img.width(), img.height());
    for (int k = 0; k < 10; ++k)
        drawPolygon(ink, {{cx, cy}, star[size_t(k)], star[size_t((k + 1) % 10)]}, {1, 1, 1}, 1, Blend::add);
    applyMask(img, inkMask(ink), red);
}

const PainterRegistration clouds("CLOUDS.BMP", paintSkyDome);
const PainterRegistration sea("SEA.BMP", paintSea);
const PainterRegistration lightmap("LIGHTMAP.BMP", paintLightmap);
const PainterRegistration flag("FLAG.BMP", paintFlag);

}  // namespace

}  // namespace art::tex
