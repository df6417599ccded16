// loading: the loading picture (LOADING) and its progress block (PATRON).
//
// The loading screen draws LOADING 1:1 at the centre of the 800 x 600
// frame and then up to 33 blocks of 5 x 15 pixels, 6 pixels apart, the
// first 98 pixels left of the centre, all 95 to 110 pixels below it. In
// picture pixels (rows from the bottom) the blocks cover columns 158..354
// and rows 146..160; the picture frames that strip with a light outline
// (outer edge columns 154 and 359, rows 142 and 165) that is dark inside.
//
// The picture: a dusk horizon over the sea with the show's vehicles in
// silhouette (warship, lighthouse, helicopter, a jet overhead), a dim radar
// scope sweeping behind the title "DRAVONTEKS", and the "LOADING" caption
// above the bar.
#include <cmath>

#include "tex/registry.h"

namespace art::tex {

namespace {

constexpr float kPi = 3.14159265f;

// Bar frame, in pixel-edge coordinates (the outline's outer edges).
constexpr float kBarX0 = 154, kBarX1 = 360, kBarY0 = 142, kBarY1 = 166;
constexpr float kHorizon = 100;  // sea horizon row

void paintBackdrop(Image& img) {
    const Ramp sky{{0.0f, {0.02f, 0.035f, 0.07f}},   {kHorizon, {0.46f, 0.20f, 0.10f}},
                   {kHorizon + 14, {0.30f, 0.14f, 0.12f}}, {kHorizon + 60, {0.10f, 0.07f, 0.12f}},
                   {kHorizon + 170, {0.03f, 0.04f, 0.09f}}, {512.0f, {0.01f, 0.015f, 0.04f}}};
    paintEach(img, [&](float px, float py) {
        const float fx = px + 0.5f, fy = py + 0.5f;
        if (fy >= kHorizon) {
            // The dusk glow is strongest right of centre, behind the bar.
            const float side = std::exp(-std::pow((fx - 330) / 210, 2.0f));
            Rgb c = sky.at(fy);
            const Rgb cool = sky.at(kHorizon + 170 + (fy - kHorizon) * 0.5f);
            c = mix(cool, c, 0.35f + 0.65f * side);
            // Thin high cloud streaks catching the glow.
            const float streak = fbm(fx / 90, fy / 9, 0x10AD, 4);
            c += Rgb{0.10f, 0.04f, 0.03f} * (smoothstep(0.2f, 0.7f, streak) * side *
                                             smoothstep(kHorizon + 70, kHorizon + 10, fy));
            return c;
        }
        // Sea: dark, with the glow broken into horizontal ripples.
        const float depth = (kHorizon - fy) / kHorizon;
        Rgb c = mix(Rgb{0.08f, 0.07f, 0.10f}, Rgb{0.015f, 0.025f, 0.05f}, std::sqrt(depth));
        const float ripple = fbm(fx / 40, fy / 2.5f, 0x10AE, 3);
        const float glint = std::exp(-std::pow((fx - 330) / 90, 2.0f)) * smoothstep(0.1f, 0.6f, ripple);
        c += Rgb{0.35f, 0.15f, 0.07f} * (glint * (1 - depth) * 0.7f);
        return c;
    });
    // Faint stars in the upper sky.
    Rng rng(0x51A2);
    for (int i = 0; i < 260; ++i) {
        const float x = rng.range(0, 512), y = rng.range(260, 512);
        const float b = rng.range(0.15f, 0.55f) * smoothstep(260, 340, y);
        plot(img, int(x), int(y), {b, b, b * 1.1f}, 1, Blend::add);
    }
}

// A dim radar scope behind the title: range rings, cross hairs, a sweep
// with a fading trail and a few echoes.
void paintRadar(Image& img) {
    const float cx = 256, cy = 330, radius = 170;
    const Rgb phosphor{0.10f, 0.55f, 0.40f};
    const float sweep = 0.35f * kPi;  // direction of the sweep line
    for (int y = int(cy - radius) - 2; y < int(cy + radius) + 2; ++y)
        for (int x = int(cx - radius) - 2; x < int(cx + radius) + 2; ++x) {
            if (!img.inside(x, y)) continue;
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float r = std::hypot(dx, dy);
            if (r > radius + 1) continue;
            // Angle behind the sweep line, 0..2 pi, for the afterglow.
            float behind = sweep - std::atan2(dy, dx);
            behind -= 2 * kPi * std::floor(behind / (2 * kPi));
            const float trail = std::exp(-behind * 2.2f) * smoothstep(radius, radius - 8, r);
            float ring = 0;
            for (int k = 1; k <= 4; ++k) ring += std::exp(-std::pow((r - radius * float(k) / 4) / 0.8f, 2.0f));
            const float cross = (std::fabs(dx) < 0.6f || std::fabs(dy) < 0.6f) ? 1.0f : 0.0f;
            const float level = 0.09f * ring + 0.05f * cross + 0.11f * trail;
            plot(img, x, y, phosphor, level, Blend::add);
        }
    drawLine(img, cx, cy, cx + radius * std::cos(sweep), cy + radius * std::sin(sweep), 1.5f, phosphor, 0.5f,
             Blend::add);
    const float echoes[][2] = {{0.30f, 120}, {0.12f, 60}, {-0.25f, 140}, {0.9f, 95}};
    for (const auto& e : echoes) {
        const float a = sweep - e[0] * 1.4f;
        const float fade = std::exp(-std::fmax(0.0f, e[0]) * 3);
        drawBlob(img, cx + e[1] * std::cos(a), cy + e[1] * std::sin(a), 1.6f, phosphor * 1.6f, 0.45f * fade);
    }
}

// The show's vehicles in black against the dusk.
void paintSilhouettes(Image& img) {
    Image ink(img.width(), img.height());
    const Rgb on{1, 1, 1};
    auto rect = [&](float x0, float y0, float x1, float y1) { drawRect(ink, x0, y0, x1, y1, on, 1, Blend::add); };
    auto poly = [&](std::vector<std::pair<float, float>> p) { drawPolygon(ink, p, on, 1, Blend::add); };
    auto line = [&](float x0, float y0, float x1, float y1, float wd) { drawLine(ink, x0, y0, x1, y1, wd, on, 1, Blend::max); };

    // Warship, bow to the right.
    const float h = kHorizon;
    poly({{24, h - 1}, {178, h - 1}, {196, h + 9}, {30, h + 6}});
    rect(52, h + 6, 96, h + 12);                       // hangar
    rect(100, h + 6, 138, h + 15);                     // superstructure
    rect(120, h + 15, 136, h + 22);                    // bridge
    poly({{88, h + 12}, {97, h + 12}, {96, h + 24}, {89, h + 24}});   // funnel
    rect(146, h + 7, 156, h + 11);                     // forward turret
    line(156, h + 9.5f, 170, h + 10.5f, 1.4f);         // its gun
    line(128, h + 22, 128, h + 42, 1.6f);              // fore mast
    line(121, h + 36, 135, h + 36, 1.2f);              // yard
    line(74, h + 12, 74, h + 32, 1.4f);                // main mast
    rect(69, h + 28, 79, h + 30.5f);                   // radar
    line(24, h + 2, 24, h + 10, 1.0f);                 // ensign staff

    // Lighthouse on its rock, right.
    poly({{404, h - 1}, {486, h - 1}, {474, h + 10}, {418, h + 12}});
    poly({{434, h + 10}, {456, h + 10}, {451, h + 58}, {439, h + 58}});
    rect(432, h + 58, 458, h + 61);                    // gallery
    rect(440, h + 61, 450, h + 70);                    // lantern
    poly({{438, h + 70}, {452, h + 70}, {445, h + 77}});
    line(445, h + 77, 445, h + 82, 1.0f);

    // Helicopter low over the water, left of the lighthouse.
    poly({{318, h + 20}, {338, h + 18}, {344, h + 24}, {336, h + 29}, {322, h + 28}});
    line(318, h + 24, 292, h + 26, 2.2f);              // tail boom
    poly({{290, h + 24}, {295, h + 24}, {293, h + 33}, {289, h + 33}});
    line(331, h + 29, 331, h + 32, 1.2f);              // mast
    line(306, h + 32.5f, 356, h + 32.5f, 1.0f);        // rotor
    line(322, h + 17, 338, h + 16, 1.0f);              // skids

    // A jet high on the right, climbing left, with its contrail.
    const float jx = 430, jy = 455;
    poly({{jx - 18, jy}, {jx + 10, jy - 3}, {jx + 14, jy + 1}, {jx - 10, jy + 3}});
    poly({{jx - 4, jy + 1}, {jx + 6, jy + 1}, {jx + 12, jy + 12}});
    poly({{jx - 4, jy - 1}, {jx + 6, jy - 1}, {jx + 12, jy - 11}});
    poly({{jx + 8, jy}, {jx + 14, jy + 1}, {jx + 16, jy + 8}});
    applyMask(img, inkMask(ink), {0.008f, 0.008f, 0.015f});
    for (int i = 0; i < 60; ++i) {
        const float k = float(i) / 60;
        drawBlob(img, jx + 16 + k * 120, jy - 1 - k * 18, 1.2f + 2.5f * k, {0.5f, 0.55f, 0.65f}, 0.16f * (1 - k));
    }
    // The lantern burns.
    drawBlob(img, 445, h + 65.5f, 3.0f, {1.0f, 0.85f, 0.5f}, 0.9f);
    drawBlob(img, 445, h + 65.5f, 9.0f, {1.0f, 0.6f, 0.25f}, 0.25f);
}

// The title with rounded strokes, a cold metal gradient, a dark drop
// shadow and a soft glow.
void paintTitle(Image& img) {
    const std::string title = "DRAVONTEKS";
    const float scale = 8;
    const float x = 256 - float(textWidth(title)) * scale / 2;
    const float y = 304;
    const Field mask = textMask(img.width(), img.height(), title, x, y, scale, 0.3f);
    Field glow = mask;
    blur(glow, 9, false);
    applyMask(img, glow, {0.25f, 0.55f, 0.75f}, 0.55f, Blend::add);
    const Field shadow = textMask(img.width(), img.height(), title, x + 4, y - 4, scale, 0.3f);
    applyMask(img, shadow, {0, 0, 0}, 0.8f);
    const float top = y + 7 * scale, mid = y + 3.6f * scale;
    const Ramp metal{{y, {0.38f, 0.50f, 0.68f}}, {mid - 1, {0.72f, 0.82f, 0.95f}}, {mid, {0.98f, 0.99f, 1.0f}},
                     {mid + 6, {0.62f, 0.72f, 0.88f}}, {top, {0.95f, 0.97f, 1.0f}}};
    for (int py = 0; py < img.height(); ++py)
        for (int px = 0; px < img.width(); ++px) {
            const float m = mask.at(px, py);
            if (m > 0) plot(img, px, py, metal.at(float(py) + 0.5f), m);
        }
    // Thin rules either side of the caption line under the title.
    drawRect(img, 40, 288, 216, 289, {0.35f, 0.55f, 0.7f}, 0.6f);
    drawRect(img, 296, 288, 472, 289, {0.35f, 0.55f, 0.7f}, 0.6f);
    drawDisc(img, 256, 288.5f, 2.2f, {0.6f, 0.8f, 0.95f});
}

// The caption above the bar, the bar's frame and its dark inside.
void paintBar(Image& img) {
    const std::string caption = "LOADING";
    const float scale = 3;
    // Letter-spaced: one extra font pixel between glyphs.
    const float spacing = float(kGlyphAdvance + 1) * scale;
    const float width = spacing * float(caption.size()) - 2 * scale;
    for (size_t i = 0; i < caption.size(); ++i)
        drawText(img, std::string(1, caption[i]), 256 - width / 2 + float(i) * spacing, 178, scale,
                 {0.78f, 0.86f, 0.95f});
    // A dark plate a little larger than the frame so the outline reads on
    // any backdrop, the outline itself, and the black channel.
    drawRect(img, kBarX0 - 4, kBarY0 - 4, kBarX1 + 4, kBarY1 + 4, {0.0f, 0.0f, 0.0f}, 0.75f);
    drawFrame(img, kBarX0, kBarY0, kBarX1, kBarY1, 2, {0.80f, 0.86f, 0.92f});
    drawRect(img, kBarX0 + 2, kBarY0 + 2, kBarX1 - 2, kBarY1 - 2, {0.015f, 0.02f, 0.03f});
    // Tick marks under the frame, every fourth block.
    for (int i = 0; i <= 32; i += 4) {
        const float x = 158 + 6 * float(i) + 2.5f;
        drawRect(img, x - 0.5f, kBarY0 - 7, x + 0.5f, kBarY0 - 4, {0.5f, 0.6f, 0.7f}, 0.7f);
    }
}

void paintLoading(Image& img) {
    paintBackdrop(img);
    paintRadar(img);
    paintSilhouettes(img);
    paintTitle(img);
    paintBar(img);
    for (Rgb& c : img.data()) c = clamp01(c);
}

// PATRON: one progress block, a vertical cartridge squeezed to 5 x 15
// pixels on screen: brass case (t 0..0.65), copper bullet (t 0.65..1), a
// dark outline two texels wide so it survives the squeeze.
void paintCartridge(Image& img) {
    const int w = img.width(), h = img.height();
    const Rgb brassLight{1.0f, 0.86f, 0.45f}, brassDark{0.55f, 0.38f, 0.10f};
    const Rgb copperLight{0.98f, 0.62f, 0.40f}, copperDark{0.45f, 0.20f, 0.08f};
    const Rgb outline{0.06f, 0.04f, 0.02f};
    paintEach(img, [&](float px, float py) {
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(h);
        // Half-width of the silhouette at height t (case, neck, ogive tip).
        float half = 0.42f;
        if (t > 0.65f) half = 0.34f * std::sqrt(std::fmax(0.0f, 1 - std::pow((t - 0.65f) / 0.36f, 2.0f)));
        const float d = std::fabs(s - 0.5f);
        if (d > half) return Rgb{0.01f, 0.01f, 0.015f};
        if (d > half - 0.11f || t < 0.06f) return outline;
        // Cylinder shading: highlight left of centre.
        const float k = 0.5f + 0.5f * std::cos((s - 0.38f) * 3.2f);
        Rgb c = t > 0.65f ? mix(copperDark, copperLight, k) : mix(brassDark, brassLight, k);
        if (t > 0.10f && t < 0.16f) c *= 0.55f;  // extractor groove
        return c;
    });
}

const PainterRegistration loading("LOADING.BMP", paintLoading);
const PainterRegistration patron("PATRON.BMP", paintCartridge);

}  // namespace

}  // namespace art::tex
