// titles: the end title ("END.BMP") and the airfield's runway
// ("AERODROM.BMP").
//
// Only t 0.70..1.00 of the end picture is ever shown: the top 38 rows
// (t 0.85..1) hold the title at full brightness, the next 38 rows
// (t 0.70..0.85) a frieze that a glint reveals in 4-pixel columns (the
// rightmost 4 columns stay dark). Both are white on black and keep a black
// row at the strip boundary so filtering cannot bleed one into the other. The runway's length runs along t (vertical in an image
// viewer): thin centre dashes at s = 0.5, edge lines, aiming points and
// touchdown-zone stripes at the t = 1 end only (the aprons reuse the image).
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "tex/recipes.h"
#include "tex/registry.h"

namespace art::tex {
namespace {

// A bold coverage mask of text: each inked font pixel becomes a box of sx
// by sy image pixels grown by `bold` font pixels on every side (so strokes
// are 1 + 2 bold font pixels thick), glyph i's left edge at x + i * advance,
// the glyphs' bottom at y.
Field boldTextMask(int w, int h, const std::string& text, float x, float y, float sx, float sy, float bold,
                   float advance) {
    Image ink(w, h);
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* rows = glyphRows(text[i]);
        const float gx = x + float(i) * advance;
        for (int r = 0; r < kGlyphH; ++r)
            for (int col = 0; col < kGlyphW; ++col)
                if (rows[r] & (1u << (4 - col))) {
                    const float px = gx + (float(col) - bold) * sx, py = y + (float(kGlyphH - 1 - r) - bold) * sy;
                    drawRect(ink, px, py, px + (1 + 2 * bold) * sx, py + (1 + 2 * bold) * sy, {1, 1, 1}, 1, Blend::max);
                }
    }
    return inkMask(ink);
}

// The end picture's second strip: the show's journey as one frieze of
// silhouettes standing on a horizon that runs the strip's whole width, so
// the glint, which lights about nineteen 4-pixel columns (76 pixels) at a
// time, always lights something and shows one or two whole shapes as it
// sweeps: the warship on the swell, the lighthouse, firs on a hill, a
// tank, the radar post with its antenna, the city's towers, a helicopter
// and the missile rising on its flame. Drawn in white with the kit's
// anti-aliased shapes onto a black image of the picture's size; ground is
// the row `base`, `width` the columns the glint ever lights.
Image paintFrieze(int w, int h, float base, float width) {
    Image ink(w, h);
    const Rgb white{1, 1, 1};
    auto poly = [&](std::initializer_list<std::pair<float, float>> pts) {
        drawPolygon(ink, std::vector<std::pair<float, float>>(pts), white, 1, Blend::max);
    };
    auto rect = [&](float x0, float y0, float x1, float y1) { drawRect(ink, x0, y0, x1, y1, white, 1, Blend::max); };
    auto line = [&](float x0, float y0, float x1, float y1, float wd) {
        drawLine(ink, x0, y0, x1, y1, wd, white, 1, Blend::max);
    };
    const float b = base;
    // The horizon: a swell under the ship, level ground beyond.
    for (float x = 0; x < width; x += 1.0f) {
        const float y = x < 44 ? b + 0.8f * std::sin(x * 0.55f) : b;
        rect(x, y - 1.5f, x + 1, y + 0.5f);
    }
    // The warship: hull, bridge, funnels, masts.
    poly({{4, b}, {40, b}, {43, b + 4}, {2, b + 4}});
    rect(14, b + 4, 30, b + 8);
    rect(18, b + 8, 24, b + 11);
    rect(25, b + 8, 28, b + 12);
    line(12, b + 4, 12, b + 16, 1);
    line(32, b + 4, 32, b + 14, 1);
    // The lighthouse on its rock, its lamp and beam.
    poly({{47, b}, {57, b}, {55, b + 3}, {49, b + 3}});
    poly({{49.5f, b + 3}, {54.5f, b + 3}, {53.2f, b + 22}, {50.8f, b + 22}});
    drawDisc(ink, 52, b + 24, 2.2f, white, 1, 1, Blend::max);
    drawLine(ink, 55, b + 24, 64, b + 26, 1.5f, white, 0.5f, Blend::max);
    // A hill with three firs.
    poly({{62, b}, {98, b}, {86, b + 6}, {72, b + 6}});
    for (const auto& [x, y, hgt] : {std::tuple{70.0f, b + 4, 16.0f}, {79.0f, b + 6, 20.0f}, {89.0f, b + 4, 14.0f}}) {
        poly({{x - hgt * 0.28f, y}, {x + hgt * 0.28f, y}, {x, y + hgt}});
        poly({{x - hgt * 0.2f, y + hgt * 0.35f}, {x + hgt * 0.2f, y + hgt * 0.35f}, {x, y + hgt * 1.08f}});
    }
    // The tank: tracks, hull, turret, gun.
    poly({{102, b}, {126, b}, {129, b + 4}, {99, b + 4}});
    rect(101, b + 4, 128, b + 7);
    poly({{107, b + 7}, {121, b + 7}, {119, b + 11}, {110, b + 11}});
    line(119, b + 9.5f, 137, b + 10.5f, 1.6f);
    // The radar post: a stepped block, the mast and the turning antenna.
    rect(141, b, 165, b + 6);
    rect(145, b + 6, 161, b + 11);
    rect(149, b + 11, 157, b + 15);
    line(153, b + 15, 153, b + 20, 1.4f);
    rect(146, b + 20, 160, b + 24);
    // The city's towers.
    const float towers[][3] = {{169, 176, 14}, {177, 182, 22}, {183, 191, 17}, {192, 197, 26}, {198, 205, 12}};
    for (const auto& t : towers) rect(t[0], b, t[1], b + t[2]);
    line(194.5f, b + 26, 194.5f, b + 30, 1);
    // The helicopter over the city: cabin, tail boom, rotor.
    drawDisc(ink, 214, b + 24, 3.2f, white, 1, 1, Blend::max);
    line(214, b + 24, 205, b + 25, 1.4f);
    line(205, b + 24, 205, b + 28, 1);
    line(206, b + 28.5f, 222, b + 28.5f, 0.9f);
    // The missile rising on its flame from the right end of the ground.
    poly({{235, b + 9}, {239, b + 9}, {239, b + 27}, {235, b + 27}});
    poly({{235, b + 27}, {239, b + 27}, {237, b + 32}});
    poly({{233, b + 9}, {235, b + 9}, {235, b + 13}});
    poly({{239, b + 9}, {241, b + 9}, {239, b + 13}});
    for (int k = 0; k < 5; ++k) {
        const float y = b + 8 - float(k) * 1.6f;
        drawDisc(ink, 237, y, 2.4f - 0.3f * float(k), white, 0.9f - 0.12f * float(k), 1, Blend::max);
    }
    return ink;
}

// The end picture. The title fills its strip: bold capitals 4.1 x 4.9
// pixels a font pixel (242 x 34 pixels), white with a cool sheen toward
// their tops, a thin dark-blue rim and a soft blue glow. The second strip
// holds the frieze (see paintFrieze).
void paintEndTitle(Image& img) {
    const int w = img.width(), h = img.height();
    // Title strip: rows with t in (0.85, 1]; second line: t in (0.70, 0.85).
    const int titleLow = int(std::ceil(0.85f * float(h))) + 1;   // first title row, one row of margin
    const int bandLow = int(std::ceil(0.70f * float(h))) + 1;    // first band row
    const int bandHigh = int(std::floor(0.85f * float(h))) - 1;  // last band row
    const int shown = w - 4;                                      // the glint never lights the last 4 columns
    const std::string title = "DRAVONTEKS";
    const float tsx = 4.1f, tsy = 4.9f, bold = 0.2f;
    const float titleW = (float(title.size() * kGlyphAdvance) - 1) * tsx;
    const float tx = std::floor((float(w) - titleW) / 2);
    const float ty = float(titleLow) + std::floor((float(h - titleLow) - kGlyphH * tsy) / 2);
    const Field titleInk = boldTextMask(w, h, title, tx, ty, tsx, tsy, bold, kGlyphAdvance * tsx);
    Field glow = titleInk;
    blur(glow, 2.0f, false);
    const Image frieze = paintFrieze(w, h, float(bandLow) + 3, float(shown));
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        if (y >= titleLow) {
            const float k = titleInk.at(x, y);
            const float up = clamp01((py - ty) / (kGlyphH * tsy));
            const Rgb letter = mix(Rgb{0.86f, 0.90f, 1.0f}, Rgb{1, 1, 1}, up);
            const float rim = clamp01(glow.at(x, y) * 2.5f) * (1 - k);
            return letter * k + Rgb{0.10f, 0.22f, 0.55f} * rim * 0.55f;
        }
        if (y >= bandLow && y <= bandHigh && x < shown) {
            const float v = 0.92f * clamp01(frieze.at(x, y).r);
            return Rgb{v, v, v};
        }
        return Rgb{0, 0, 0};
    });
}

void paintRunway(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const float patch = valueNoise(px / 10.0f, py / 10.0f, 17101);
        Rgb c = rgb8(92, 92, 96) * (0.88f + 0.16f * patch) * recipes::grain(px, py, 17102, 0.05f, 1.5f);
        // Repair patches: darker rectangles of fresh tarmac.
        if (hash01(x / 12, y / 9, 17103) < 0.12f) c *= 0.85f;
        return c;
    });
    const Rgb paint = rgb8(232, 232, 228);
    // Dashed centre line along t: one texel wide, dash 4 of every 8 texels.
    for (int y = 6; y < h - 6; y += 8) drawRect(img, float(w) / 2, float(y) + 2, float(w) / 2 + 1, float(y) + 6, paint);
    for (float s : {0.06f, 0.94f}) drawRect(img, std::round(s * float(w)) - 1, 0, std::round(s * float(w)), float(h), paint);
    // The aprons map this whole image too, with their t = 0 end at the
    // runway's middle: so the runway's end markings are painted at the
    // t = 1 end only, where the aprons end beside the runway's threshold,
    // and they are small marks (aiming points, touchdown-zone stripes), no
    // threshold bars across the strip.
    const float W = float(w);
    // Whole texels: the marks stay crisp.
    for (float x : {0.25f * W, 0.66f * W}) drawRect(img, std::round(x), float(h) - 13, std::round(x) + 6, float(h) - 9, paint);
    for (float y : {16.0f, 21.0f})
        for (float x : {0.16f * W, 0.22f * W, 0.74f * W, 0.80f * W})
            drawRect(img, std::round(x), float(h) - y - 2, std::round(x) + 2, float(h) - y, paint);
}

const PainterRegistration end("END.BMP", paintEndTitle);
const PainterRegistration runway("AERODROM.BMP", paintRunway);

}  // namespace
}  // namespace art::tex
