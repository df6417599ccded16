// space: the star sphere (COSMOS), the planet (EARTH), its cloud layer
// (E_CLOUDS), the sun quad (SUN) and the two lens ghosts (LENS1, LENS2).
//
// The spheres map v = 2/3 + sin(latitude) / 3 (equal-area: v is linear in
// height), so only v >= 1/3 is seen; u runs once around and the images
// scroll in u, so every map here is periodic in x. The sun and the ghosts
// are additive screen quads: black backgrounds and black borders.
#include <algorithm>
#include <cmath>

#include "tex/registry.h"

namespace art::tex {

namespace {

constexpr float kPi = 3.14159265f;

// Latitude in radians of texture row t (clamped below the south pole).
float latitudeOf(float t) { return std::asin(std::clamp(3 * (t - 2.0f / 3.0f), -1.0f, 1.0f)); }

// ---------------------------------------------------------------- COSMOS

// Deep space: black-blue, dense small stars, a faint nebula band that
// winds once around the sky. Painted brighter than looks natural because
// the satellite scene's fog pulls it toward blue.
void paintCosmos(Image& img) {
    const int w = img.width(), h = img.height();
    // The band's centre line in t as a function of s; closes at the seam.
    auto bandCentre = [](float s) { return 0.70f + 0.11f * std::sin(2 * kPi * s) + 0.03f * std::sin(6 * kPi * s + 1); };
    auto bandAt = [&](float px, float py) {
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(h);
        const float d = (t - bandCentre(s)) / 0.07f;
        const float wobble = fbm(s * 6, t * 6, 0xC05A, 5, 6, 0);
        return std::exp(-d * d * 0.5f) * clamp01(0.55f + 0.6f * wobble);
    };
    Field band(w, h);
    paintEach(band, bandAt);
    // Which stars are drawn follows the band at the texel as the catalogue
    // image has it, in every sub-texel pass of the detailed set too: the
    // random sequence must run the same way in all of them.
    Field starBand(w, h);
    const SubTexel pass = subTexel();
    setSubTexel({});
    paintEach(starBand, bandAt);
    setSubTexel(pass);
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(h);
        const float b = band.at(x, y);
        const float haze = 0.5f + 0.5f * fbm(s * 4, t * 4, 0xC05B, 4, 4, 0);
        const float dust = smoothstep(0.1f, 0.5f, ridged(s * 10, t * 10, 0xC05C, 4, 10, 0));
        Rgb c{0.025f, 0.035f, 0.085f};  // the black-blue of open space
        c += Rgb{0.01f, 0.015f, 0.04f} * haze;
        // Nebula: violet and teal glow in the band, cut by darker dust lanes.
        const Rgb neb = mix(Rgb{0.20f, 0.10f, 0.28f}, Rgb{0.08f, 0.20f, 0.30f}, haze);
        c += neb * (1.7f * b * (1 - 0.6f * dust));
        return c;
    });
    // Stars, denser inside the band; a few hundred brighter two-texel ones
    // and a handful with a soft halo. Plotted with wrap so the seam closes.
    Rng rng(0x57A125);
    // A star is one texel; in the detailed set a round dot of the same light
    // (a blob holding one texel's worth) instead of a hard 4 x 4 square.
    const bool detailed = pass.footprint < 1.0f;
    auto star = [&](float x, float y, float bright, Rgb tint) {
        const int ix = Grid<Rgb>::wrapIndex(int(x), w), iy = std::clamp(int(y), 0, h - 1);
        if (!detailed) {
            plot(img, ix, iy, tint * bright, 1, Blend::add);
            return;
        }
        constexpr float kSigma = 0.45f;
        const float peak = 1.0f / (2.0f * kPi * kSigma * kSigma);
        for (int dx = -1; dx <= 1; ++dx)  // across the seam as well
            drawBlob(img, float(ix) + 0.5f + float(dx * w), float(iy) + 0.5f, kSigma, tint * bright, peak);
    };
    auto tintOf = [&]() {
        const float k = rng.uniform();
        return k < 0.15f ? Rgb{1.0f, 0.85f, 0.7f} : (k < 0.45f ? Rgb{0.75f, 0.85f, 1.0f} : Rgb{1, 1, 1});
    };
    for (int i = 0; i < 9000; ++i) {
        const float x = rng.range(0, float(w)), y = rng.range(0, float(h));
        const float inBand = starBand.at(int(x), int(y));
        if (rng.uniform() > 0.35f + 0.65f * inBand) continue;  // thinner away from the band
        const float u = rng.uniform();
        star(x, y, 0.25f + 0.55f * u * u, tintOf());
    }
    for (int i = 0; i < 420; ++i) {
        const float x = rng.range(0, float(w)), y = rng.range(0, float(h));
        const Rgb tint = tintOf();
        const float bright = rng.range(0.6f, 1.0f);
        star(x, y, bright, tint);
        star(x + (rng.uniform() < 0.5f ? 1 : 0), y + 1, bright * 0.55f, tint);
        star(x + 1, y, bright * 0.45f, tint);
    }
    for (int i = 0; i < 40; ++i) {
        const float x = rng.range(0, float(w)), y = rng.range(float(h) / 3, float(h));
        const Rgb tint = tintOf();
        for (int dx = -1; dx <= 1; ++dx) {  // halo drawn on both sides of the seam
            drawBlob(img, x + float(dx * w), y, 1.6f, tint, 0.35f);
            drawDisc(img, x + float(dx * w), y, 0.7f, tint, 1, 1, Blend::add);
        }
    }
    for (Rgb& c : img.data()) c = clamp01(c);
}

// ---------------------------------------------------------------- EARTH

// Height of the invented continents at (s, latitude); periodic in s. The
// sample point is warped by a second noise so coastlines wander like real
// ones instead of following the noise lattice. The finest octave is about
// a texel wide, so coasts break into capes, bays and islands down to the
// texel; the supersampling of paintEarth keeps them from stair-stepping.
float continentHeight(float s, float lat) {
    const float y = lat / kPi * 4;  // 4 noise units from pole to pole
    const float wx = 0.30f * fbm(s * 3, y * 0.8f + 2.2f, 0xEA2C, 3, 3, 0);
    const float wy = 0.30f * fbm(s * 3 + 5.1f, y * 0.8f, 0xEA2D, 3, 3, 0);
    const float base = fbm((s + wx / 4) * 5, y + wy + 7.3f, 0xEA27, 5, 5, 0, 0.52f);
    const float large = gradientNoise(s * 2, y * 0.5f + 3.1f, 0xEA28, 2, 0);
    const float ranges = ridged(s * 6, y * 1.2f + 1.0f, 0xEA2E, 2, 6, 0);
    return base * 0.8f + large * 0.5f - 0.10f + 0.10f * ranges * smoothstep(0.0f, 0.2f, base);
}

// Colour of the globe at (s, t) for a height e: oceans shading from deep
// blue to a lighter continental shelf, coasts blended over a narrow band of
// height (anti-aliased by the supersampling in paintEarth), land by climate.
Rgb earthColour(float s, float t, float e, float shade) {
    // Land carries little blue: the fog and the cloud layer's haze add it.
    // The sea is a muted slate blue: the cloud blend squares it and the fog
    // adds blue, which turned a brighter blue into an even saturated wash.
    const Rgb deep{0.42f, 0.54f, 0.74f}, shelf{0.58f, 0.74f, 0.82f};
    const Rgb green{0.50f, 0.74f, 0.26f}, forest{0.30f, 0.54f, 0.20f};
    const Rgb desert{0.90f, 0.76f, 0.42f}, steppe{0.74f, 0.72f, 0.36f};
    const Rgb tundra{0.64f, 0.70f, 0.50f}, rock{0.66f, 0.60f, 0.48f}, ice{0.96f, 0.97f, 1.0f};
    const float lat = latitudeOf(t);
    const float alat = std::fabs(lat) / (kPi / 2);  // 0 equator .. 1 pole
    const float wet = fbm(s * 6, lat * 2 + 1.7f, 0xEA29, 3, 6, 0);
    // Ocean: lighter over the shelf near the coasts, a faint current pattern.
    const float current = 0.5f + 0.5f * fbm(s * 3, lat * 1.5f + 4.0f, 0xEA2F, 2, 3, 0);
    Rgb sea = mix(shelf, deep, smoothstep(-0.01f, -0.14f, e));
    sea = sea * (0.96f + 0.08f * current);
    // Land: deserts along the subtropics, forests near the equator and in the
    // mid latitudes, steppe and tundra toward the poles, rock on high ground.
    const float dry = smoothstep(0.12f, 0.0f, std::fabs(alat - 0.3f) - 0.08f) * smoothstep(0.25f, -0.1f, wet);
    Rgb land = mix(green, forest, smoothstep(-0.2f, 0.4f, wet));
    land = mix(land, steppe, smoothstep(0.35f, 0.6f, alat) * 0.6f);
    land = mix(land, desert, clamp01(dry * 1.4f));
    land = mix(land, tundra, smoothstep(0.62f, 0.78f, alat));
    land = mix(land, rock, smoothstep(0.25f, 0.5f, e) * 0.6f);
    land = land * shade;
    // A thin darker rim just inland outlines the coast against the sea.
    land = land * (0.74f + 0.26f * smoothstep(0.0f, 0.02f, e));
    Rgb c = mix(sea, land, smoothstep(-0.002f, 0.002f, e));
    // Ice caps with a ragged edge, over land and sea alike.
    const float capEdge = 0.80f + 0.05f * fbm(s * 8, alat * 3, 0xEA2A, 2, 8, 0);
    return mix(c, ice, smoothstep(capEdge, capEdge + 0.06f, alat));
}

// A bright planet: the cloud layer's blend squares the colour, and the same
// image multiplies the grass as a drifting light pattern, so no area is
// very dark or very saturated. Painted at four samples per texel in each
// direction and box-filtered, so the coasts are anti-aliased and read as
// smooth curves under bilinear magnification.
//
// paintEarthMap paints img with `detail` pixels per catalogue texel from
// kSuper x kSuper samples a pixel; the relief keeps its one-texel baseline
// in either set, so the detailed map is the same planet with finer coasts,
// ranges and valleys.
void paintEarthMap(Image& img, int detail, int kSuper) {
    const int w = img.width() * kSuper, h = img.height() * kSuper;
    const int baseline = kSuper * detail;
    // Rows below t = 1/3 are never mapped (the sphere's v starts there):
    // they get the south pole's ice without the noise work.
    const int firstRow = (h / 3 / kSuper - 2) * kSuper;
    // Heights on the fine grid first: the relief shading reads neighbours.
    Field height(w, h);
    paintEach(height, [&](float px, float py) {
        const int y = texel(py);
        if (y < firstRow) return 0.0f;
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(h);
        return continentHeight(s, latitudeOf(t));
    });
    Image fine(w, h);
    paintEach(fine, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        if (y < firstRow) return Rgb{0.96f, 0.97f, 1.0f};
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(h);
        const float e = height.at(x, y);
        // Relief: light from the north-west over a one-texel baseline, strong
        // enough that ranges and valleys read in the close-ups.
        const float dx = height.wrapAt(x + baseline, y) - height.wrapAt(x - baseline, y);
        const float dt = height.clampAt(x, y + baseline) - height.clampAt(x, y - baseline);
        const float shade = std::clamp(1 + 5.0f * (dt - dx), 0.68f, 1.2f);
        const Rgb c = earthColour(s, t, e, shade);
        if (detail == 1) return clamp01(c);
        // The detailed map's own texture, finer than the relief: fields and
        // scrub on land, swell and current eddies on the sea.
        return clamp01(c * (1 + 0.06f * fbm(s * 256, t * 256, 0xEA31, 2, 256, 0)));
    });
    img = downsample(fine, kSuper);
}

void paintEarth(Image& img) { paintEarthMap(img, 1, 3); }
void paintEarthDetailed(Image& img) { paintEarthMap(img, kDetail, 2); }

// ---------------------------------------------------------------- E_CLOUDS

// Cloud cover at (s, t) in 0..1, periodic in s: latitude bands, swirled by
// a few cyclones, about 40 % cover; the north polar cap is solid white.
// The structure stays a few texels wide (see continentHeight).
float cloudCover(float s, float t) {
    const float lat = latitudeOf(t);
    const float alat = std::fabs(lat) / (kPi / 2);
    // Cyclones: rotate the sample point about a few centres (the offset in s
    // is wrapped so the swirl closes across the seam).
    static const float centres[][3] = {{0.12f, 0.80f, 1}, {0.46f, 0.56f, -1}, {0.71f, 0.83f, 1},
                                       {0.88f, 0.50f, -1}, {0.31f, 0.77f, 1}};
    float px = s, py = t;
    for (const auto& cc : centres) {
        float dx = px - cc[0];
        dx -= std::round(dx);
        const float dy = (py - cc[1]) * 1.5f;
        const float d = std::hypot(dx, dy);
        const float angle = cc[2] * 2.4f * std::exp(-d * d / 0.0035f);
        const float ca = std::cos(angle), sa = std::sin(angle);
        px = cc[0] + dx * ca - dy * sa;
        py = cc[1] + (dx * sa + dy * ca) / 1.5f;
    }
    // Stretched east-west like real weather bands. Domain warp: the field
    // is sampled through a second noise field, which curls the features
    // into streamers (periodic in s throughout). The cloud itself is thin
    // streaks: the crests of a ridged noise stretched about four times
    // along the bands, kept where a broader density field (the weather
    // systems and the latitude belts) allows, so about 40 % of the globe is
    // covered, mostly by thin, soft-edged streaks rather than solid blobs.
    const float qx = fbm(px * 4, py * 8, 0xC1D3, 3, 4, 0);
    const float qy = fbm(px * 4 + 3.7f, py * 8 + 1.3f, 0xC1D4, 3, 4, 0);
    const float density = fbm(px * 4 + 0.8f * qx, py * 8 + 1.2f * qy, 0xC1D0, 3, 4, 0, 0.5f);
    const float bands = 0.22f * std::exp(-std::pow((alat - 0.05f) / 0.08f, 2.0f)) +
                        0.22f * std::exp(-std::pow((alat - 0.55f) / 0.12f, 2.0f)) - 0.02f;
    const float streak = ridged(px * 6 + 0.25f * qx, py * 40 + 0.6f * qy, 0xC1D5, 3, 6, 0, 0.5f);
    const float allowed = smoothstep(-0.3f, 0.3f, density + bands);
    float cover = allowed * smoothstep(0.45f, 0.9f, streak) + 0.25f * smoothstep(0.1f, 0.6f, density + bands);
    cover = clamp01(cover);
    const float cap = smoothstep(0.895f, 0.925f, t);  // the north polar cap
    return std::fmax(cover, cap);
}

// Clear sky is not black but a thin blue haze: the layer is blended
// src * src + dst * dst, so black texels would square (darken) the planet
// and, at the limb where the cloud sphere overhangs the planet, the space
// behind it, which showed as a dark ring. The haze's square adds back about
// what the squaring takes from the fogged background, so the overhang reads
// as a faint blue atmosphere and the planet keeps its colour. Clouds rise
// from the haze to white over the whole range of cover, so the streaks
// have soft edges on the globe; the exploding Earth colours its stars with
// the texel at (0.778, 0.967), which the white polar cap covers.
//
// `detail` pixels per catalogue texel, kSuper x kSuper samples a pixel.
void paintEarthCloudLayer(Image& img, int detail, int kSuper) {
    // Painted at several samples per pixel each way and box-filtered: the
    // edges are narrow, and unfiltered they would stair-step under
    // bilinear magnification.
    const int w = img.width() * kSuper, h = img.height() * kSuper;
    const Rgb haze{0.15f, 0.19f, 0.28f}, cloud{1.0f, 1.0f, 1.0f};
    // The detailed layer carries finer texture inside the clouds: the
    // cells and wisps a close view of a weather system shows.
    const float wisps = detail == 1 ? 0.0f : 0.35f;
    Image fine(w, h);
    paintEach(fine, [&](float px, float py) {
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(h);
        const float cap = smoothstep(0.895f, 0.925f, t);
        if (t < 1.0f / 3.0f - 0.01f) return haze;  // never mapped
        const float cover = cloudCover(s, t);
        const float detail = 0.5f + 0.5f * fbm(s * 16, t * 16, 0xC1D1, 2, 16, 0);
        // Soft edges: brightness follows the cover smoothly from the haze up to
        // white, with a little texture inside the cloud.
        const float k = clamp01(cover * (0.85f + 0.25f * detail + wisps * fbm(s * 96, t * 96, 0xC1D6, 2, 96, 0)));
        return mix(mix(haze, cloud * 0.97f, smoothstep(0.0f, 0.65f, k)), cloud, cap);
    });
    img = downsample(fine, kSuper);
    // Soft edges: a slight blur, wrapping round the globe (the rows it
    // mixes across the top and bottom edges are the cap's far top and the
    // never-mapped south, both far from the stars' texel).
    // The detailed layer is blurred over a third as many texels: its finer
    // octaves and wisps are what it adds.
    blur(img, detail == 1 ? 0.9f : 0.3f * float(detail), true);
}

void paintEarthClouds(Image& img) { paintEarthCloudLayer(img, 1, 3); }
void paintEarthCloudsDetailed(Image& img) { paintEarthCloudLayer(img, kDetail, 2); }

// ---------------------------------------------------------------- SUN

// A small white-yellow disc, a warm glow and faint rays, all black by half
// the width (the quad spans 1.6 x 1.6 of the screen).
void paintSun(Image& img) {
    const float w = float(img.width());
    paintEach(img, [&](float px, float py) {
        const float u = (px + 0.5f) / w - 0.5f, v = (py + 0.5f) / w - 0.5f;
        const float r = std::hypot(u, v);  // 0.5 at the inscribed circle
        const float a = std::atan2(v, u);
        const float disc = smoothstep(0.040f, 0.032f, r);
        const float corona = std::exp(-r / 0.03f) * 0.9f;
        const float glow = std::exp(-r / 0.085f) * 0.55f;
        // Rays: a sum of periodic angular noise, thin and faint.
        const float rays = std::pow(clamp01(0.5f + 0.5f * gradientNoise(a / kPi * 12, 0.5f, 0x5011, 24, 0)), 6.0f) *
                               0.6f + std::pow(std::fabs(std::cos(a * 3)), 60.0f) * 0.2f;
        const float rayFade = std::exp(-r / 0.12f) * smoothstep(0.02f, 0.06f, r);
        Rgb c = Rgb{1.0f, 0.98f, 0.9f} * disc + Rgb{1.0f, 0.85f, 0.55f} * corona +
                Rgb{1.0f, 0.62f, 0.3f} * glow + Rgb{1.0f, 0.75f, 0.45f} * (rays * rayFade * 0.5f);
        return clamp01(c * smoothstep(0.48f, 0.30f, r));
    });
}

// ---------------------------------------------------------------- lens ghosts

// Distance in a hexagonal metric (the aperture's shape), 0.5 at the flats.
float hexRadius(float u, float v) {
    float d = 0;
    for (int k = 0; k < 3; ++k) {
        const float a = float(k) * kPi / 3;
        d = std::fmax(d, std::fabs(u * std::cos(a) + v * std::sin(a)));
    }
    return d;
}

// LENS1: a soft hexagonal ring with a faint centre, muted cyan-green with a
// reddish outer fringe.
void paintLensRing(Image& img) {
    const float w = float(img.width());
    paintEach(img, [&](float px, float py) {
        const float u = (px + 0.5f) / w - 0.5f, v = (py + 0.5f) / w - 0.5f;
        const float d = lerp(hexRadius(u, v), std::hypot(u, v), 0.35f);
        auto ring = [&](float at, float width) { return std::exp(-std::pow((d - at) / width, 2.0f)); };
        Rgb c = Rgb{0.16f, 0.30f, 0.27f} * ring(0.30f, 0.045f) + Rgb{0.22f, 0.11f, 0.08f} * ring(0.35f, 0.03f) +
                Rgb{0.10f, 0.16f, 0.22f} * ring(0.26f, 0.03f) + Rgb{0.06f, 0.09f, 0.10f} * smoothstep(0.3f, 0.0f, d);
        return clamp01(c * smoothstep(0.47f, 0.40f, std::hypot(u, v)));
    });
}

// LENS2: a soft filled disc, orange shading to green, with a thin outer
// ring; mostly dark because it is also added onto a helicopter.
void paintLensDisc(Image& img) {
    const float w = float(img.width());
    paintEach(img, [&](float px, float py) {
        const float u = (px + 0.5f) / w - 0.5f, v = (py + 0.5f) / w - 0.5f;
        const float r = std::hypot(u, v);
        const float disc = smoothstep(0.24f, 0.18f, r) * (0.6f + 0.4f * smoothstep(0.24f, 0.05f, r));
        const Rgb tint = mix(Rgb{0.30f, 0.20f, 0.06f}, Rgb{0.10f, 0.24f, 0.10f}, smoothstep(0.0f, 0.24f, r));
        const float ring = std::exp(-std::pow((r - 0.33f) / 0.012f, 2.0f));
        const Rgb c = tint * disc + Rgb{0.22f, 0.20f, 0.16f} * ring;
        return clamp01(c * smoothstep(0.47f, 0.40f, r));
    });
}

const PainterRegistration cosmos("COSMOS.BMP", paintCosmos);
const PainterRegistration earth("EARTH.BMP", paintEarth);
const PainterRegistration clouds("E_CLOUDS.BMP", paintEarthClouds);
const bool earthDetailed = registerPainter("EARTH.BMP", paintEarthDetailed, PaintedSet::detailed);
const bool cloudsDetailed = registerPainter("E_CLOUDS.BMP", paintEarthCloudsDetailed,
                                            PaintedSet::detailed);
const PainterRegistration sun("SUN.BMP", paintSun);
const PainterRegistration lens1("LENS1.BMP", paintLensRing);
const PainterRegistration lens2("LENS2.BMP", paintLensDisc);

}  // namespace

}  // namespace art::tex
