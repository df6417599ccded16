// fire: the additive sprites - the 16-frame fireball (EXPL0..15), the
// 20-frame impact flash (EXP0..19) and the three 4 x 4 particle atlases
// (PP1 glow, PP2 spark-to-smoke, PP3 trail puff).
//
// Everything here is added onto the frame ((ONE, ONE) blending), so black
// is transparent. The billboards stand on a corner, which turns the image
// 45 degrees: every frame is radially symmetric in its envelope and fades
// to black well inside the inscribed circle, so neither the tilted square's
// edges nor its tips ever show.
#include <cmath>

#include "tex/registry.h"

namespace art::tex {

namespace {


// Black-body-like ramp from cold smoke to white heat. The cool end leans
// to orange rather than crimson: added onto a blue sky, deep red turns
// magenta, orange stays fire-coloured.
const Ramp& fireRamp() {
    static const Ramp ramp{{0.00f, {0.00f, 0.00f, 0.00f}},  {0.18f, {0.28f, 0.09f, 0.0f}},
                           {0.38f, {0.74f, 0.30f, 0.02f}},  {0.58f, {1.00f, 0.56f, 0.08f}},
                           {0.78f, {1.00f, 0.82f, 0.35f}},  {1.00f, {1.00f, 1.00f, 0.92f}}};
    return ramp;
}

// How one explosion sequence evolves; the two sequences differ in size,
// speed and texture.
struct FireballStyle {
    uint32_t seed;
    float startRadius;  // fraction of the half-width at frame 0
    float endRadius;    // at the last frame
    float heatFade;     // exponent of the heat's fall (lower = cools sooner)
    float lobes;        // strength of the turbulent outline
    float smokeTint;    // 0 = pure fire colours, 1 = brown smoke late in life
};

// Paints frame p (0 = ignition, 1 = gone) of a fireball into img.
void paintFireball(Image& img, float p, const FireballStyle& st) {
    const float w = float(img.width());
    const float radius = lerp(st.startRadius, st.endRadius, std::sqrt(p));
    // Heat drives the colour (white -> yellow -> orange -> red), glow the
    // overall level: the ball stays bright through its rolling phase and
    // only then dims into smoke.
    const float heat = clamp01(1 - 0.8f * std::pow(p, st.heatFade));
    const float glow = smoothstep(1.0f, 0.5f, p) * 0.9f + 0.1f * (1 - p);
    paintEach(img, [&](float px, float py) {
        const float u = ((px + 0.5f) / w - 0.5f) * 2;  // -1..1 across
        const float v = ((py + 0.5f) / w - 0.5f) * 2;
        const float r = std::hypot(u, v);
        // Noise coordinates scale with the ball, so its lobes grow with it
        // instead of sliding through a fixed pattern.
        const float nx = u / radius * 1.4f, ny = v / radius * 1.4f;
        const float turb = fbm(nx + 11.3f, ny - 4.1f + p * 1.5f, st.seed, 4);
        const float detail = fbm(nx * 2.3f - p * 2, ny * 2.3f, st.seed + 17, 3);
        const VoronoiSample cell = voronoi(nx * 1.3f + 5, ny * 1.3f + 5, st.seed + 5, 0, 0, 0.9f);
        const float billow = 1 - smoothstep(0.1f, 0.75f, cell.f1);  // bright lobe centres
        const float edge = radius * (1 + st.lobes * (0.45f * turb + 0.2f * detail) * (0.35f + p));
        const float body = smoothstep(edge * 1.08f, edge * 0.5f, r);
        // Holes open up as the ball breaks into lobes.
        const float breakUp = smoothstep(0.3f, 0.95f, p);
        const float holes = 1 - breakUp * smoothstep(0.0f, 0.5f, detail - turb * 0.4f) * 0.9f;
        const float core = std::exp(-r * r / (radius * radius * 0.3f)) * (1 - p);
        const float lobe = lerp(0.55f, 1.0f, billow) * (0.85f + 0.3f * detail);
        const float flash = 1 + 0.9f * std::pow(1 - p, 4.0f);  // white-hot first frames
        const float t = body * holes * heat * (0.6f * lobe + 0.5f * core) * flash;
        Rgb c = fireRamp().at(clamp01(t));
        // Late frames: dim red-brown smoke where the fire has gone.
        const float smoke = body * holes * smoothstep(0.35f, 0.8f, p) * st.smokeTint *
                            (0.6f + 0.4f * billow) * (1 - p);
        c = c * glow + Rgb{0.26f, 0.15f, 0.06f} * smoke;
        // Envelope: nothing beyond 0.88 of the inscribed circle.
        return c * smoothstep(0.88f, 0.66f, r);
    });
}

void paintExplosion(Image& img, int frame) {
    // Big fireball: white flash (0-3), rolling orange lobes (4-9), dark
    // red-brown smoke dimming to black (10-15).
    const FireballStyle style{0xE1F00Du, 0.24f, 0.80f, 1.0f, 0.7f, 0.9f};
    paintFireball(img, float(frame) / 16.0f, style);
}

void paintImpact(Image& img, int frame) {
    // Impact flash: a tighter, faster ball; frames 0-14 double as afterburner
    // flicker, so the early frames stay compact and bright.
    const FireballStyle style{0x1A9AC7u, 0.11f, 0.76f, 0.8f, 0.85f, 1.0f};
    paintFireball(img, float(frame) / 20.0f, style);
    if (frame <= 2) {
        // A hot star-shaped spark core for the first frames.
        const float c = float(img.width()) / 2;
        const float k = 1 - float(frame) / 3;
        drawBlob(img, c, c, 2.5f + float(frame), {1, 0.95f, 0.8f}, 0.9f * k);
    }
}

// One cell of a 4 x 4 atlas, frame k: bottom-left pixel of the cell in the
// image (frame 0 top-left in a viewer, reading order).
std::pair<int, int> cellOrigin(const Image& img, int k) {
    const int cw = img.width() / 4, ch = img.height() / 4;
    return {cw * (k % 4), img.height() - ch * (k / 4 + 1)};
}

// Paints fn(dx, dy) into frame k's cell, dx, dy measured from the cell
// centre in texels; the window keeps the cell's outer ring black.
void paintCell(Image& img, int k, const std::function<Rgb(float dx, float dy)>& fn) {
    const auto [x0, y0] = cellOrigin(img, k);
    const int cw = img.width() / 4;
    const float half = float(cw) / 2;
    for (int y = 1; y < cw - 1; ++y)
        for (int x = 1; x < cw - 1; ++x) {
            const float dx = float(x) + 0.5f - half, dy = float(y) + 0.5f - half;
            const float window = smoothstep(half - 1.0f, half - 2.6f, std::hypot(dx, dy));
            img.at(x0 + x, y0 + y) = fn(dx, dy) * window;
        }
}

// PP1: glow of the orbit trails, small and hot at frame 0, then wider,
// softer and dimmer; frame 15 is never shown and stays black.
void paintGlowAtlas(Image& img) {
    for (int k = 0; k < 15; ++k) {
        const float p = float(k) / 14.0f;
        const float sigma = lerp(1.1f, 3.6f, p);
        const float peak = lerp(1.0f, 0.16f, std::pow(p, 0.8f));
        const Rgb tint = mix(Rgb{1.0f, 1.0f, 1.0f}, Rgb{0.45f, 0.8f, 1.0f}, std::min(1.0f, p * 2 + 0.2f));
        paintCell(img, k, [&](float dx, float dy) {
            const float d2 = dx * dx + dy * dy;
            const float g = std::exp(-d2 / (2 * sigma * sigma));
            const float core = std::exp(-d2 / (2 * 0.8f * 0.8f)) * (1 - p);
            return tint * (peak * g) + Rgb{1, 1, 1} * (0.6f * core * peak);
        });
    }
}

// PP2: a hot spark that cools through an orange puff into dim grey smoke.
void paintSparkAtlas(Image& img) {
    const Ramp colour{{0.0f, {1.0f, 0.95f, 0.75f}}, {0.12f, {1.0f, 0.78f, 0.3f}},
                      {0.3f, {0.95f, 0.45f, 0.1f}},  {0.55f, {0.5f, 0.33f, 0.22f}},
                      {1.0f, {0.3f, 0.3f, 0.3f}}};
    for (int k = 0; k < 15; ++k) {
        const float p = float(k) / 14.0f;
        const float sigma = lerp(1.2f, 4.0f, std::sqrt(p));
        const float peak = k == 0 ? 1.0f : lerp(0.85f, 0.12f, p);
        const Rgb c = colour.at(p);
        paintCell(img, k, [&](float dx, float dy) {
            const float d2 = dx * dx + dy * dy;
            const float puff = 0.75f + 0.25f * fbm(dx * 0.35f + float(k) * 3.1f, dy * 0.35f, 0x5A2Cu, 2);
            float g = std::exp(-d2 / (2 * sigma * sigma)) * (k < 2 ? 1 : puff);
            if (k == 0) g += 0.8f * std::exp(-d2 / 0.9f);  // white-hot point
            return c * (peak * g);
        });
    }
}

// PP3: smoke and trail puffs. Trails only ever show frame 0 (their
// particles live 5 ms) and hundreds overlap, so its peak stays near 0.35.
void paintSmokeAtlas(Image& img) {
    for (int k = 0; k < 15; ++k) {
        const float p = float(k) / 14.0f;
        const float sigma = lerp(2.4f, 4.2f, std::sqrt(p));
        const float peak = lerp(0.35f, 0.07f, p);
        const Rgb tint = mix(Rgb{1.0f, 1.0f, 1.0f}, Rgb{0.85f, 0.82f, 0.78f}, p);
        paintCell(img, k, [&](float dx, float dy) {
            const float d2 = dx * dx + dy * dy;
            const float puff = 0.8f + 0.2f * fbm(dx * 0.3f, dy * 0.3f + float(k) * 2.7f, 0x77E3u, 2);
            return tint * (peak * std::exp(-d2 / (2 * sigma * sigma)) * (k == 0 ? 1 : puff));
        });
    }
}

const bool registered = [] {
    registerFamily("EXPL", 16, ".BMP", paintExplosion);
    registerFamily("EXP", 20, ".BMP", paintImpact);
    registerPainter("PP1.BMP", paintGlowAtlas);
    registerPainter("PP2.BMP", paintSparkAtlas);
    registerPainter("PP3.BMP", paintSmokeAtlas);
    return true;
}();

}  // namespace

}  // namespace art::tex
