// titles: the end title ("END.BMP") and the airfield's runway
// ("AERODROM.BMP").
//
// Only t 0.70..1.00 of the end picture is ever shown: the top 38 rows
// (t 0.85..1) hold the title at full brightness, the next 38 rows
// (t 0.70..0.85) a second line that a glint reveals in 4-pixel columns
// (the rightmost 4 columns stay dark). Both lines are white on black and
// keep a black row at the strip boundary so filtering cannot bleed one into
// the other. The runway's length runs along t (vertical in an image
// viewer): centre dashes at s = 0.5, edge lines, threshold bars, aiming
// points and touchdown-zone stripes at both ends.
#include <algorithm>
#include <cmath>

#include "tex/recipes.h"
#include "tex/registry.h"

namespace art::tex {
namespace {

// Centres text horizontally within [x0, x1) at row y (bottom of glyphs).
float centredX(const std::string& text, float scale, float x0, float x1) {
    return std::floor(x0 + (x1 - x0 - float(textWidth(text)) * scale) / 2);
}

void paintEndTitle(Image& img) {
    const int w = img.width(), h = img.height();
    // Title strip: rows with t in (0.85, 1]; second line: t in (0.70, 0.85).
    const int titleLow = int(std::ceil(0.85f * float(h))) + 1;   // first title row, one row of margin
    const int bandLow = int(std::ceil(0.70f * float(h))) + 1;    // first band row
    const int bandHigh = int(std::floor(0.85f * float(h))) - 1;  // last band row
    const std::string title = "DRAVONTEKS";
    const float ts = 4;
    const float ty = float(titleLow) + std::floor((float(h - titleLow) - kGlyphH * ts) / 2);
    const Field titleInk = textMask(w, h, title, centredX(title, ts, 0, float(w)), ty, ts, 0.3f);
    Field glow = titleInk;
    blur(glow, 2.5f, false);
    const std::string line2 = "THE END";
    const float ls = 3;
    const float ly = float(bandLow) + std::floor((float(bandHigh + 1 - bandLow) - kGlyphH * ls) / 2);
    const Field lineInk = textMask(w, h, line2, centredX(line2, ls, 0, float(w - 4)), ly, ls, 0.3f);
    paintEach(img, [&](int x, int y) {
        if (y >= titleLow) {
            // White letters, a faint cool sheen toward their tops, and a
            // soft blue halo around them.
            const float k = titleInk.at(x, y);
            const float sheen = 0.9f + 0.1f * (float(y) - ty) / (kGlyphH * ts);
            const Rgb letter{k * sheen, k * sheen, k};
            const float halo = 0.45f * glow.at(x, y) * (1 - k);
            return letter + Rgb{0.25f, 0.45f, 1.0f} * halo;
        }
        if (y >= bandLow && y <= bandHigh && x < w - 4) {
            const float k = lineInk.at(x, y);
            // Thin rules above and below the second line.
            const bool rule = (y == bandLow + 1 || y == bandHigh - 1) && x >= 40 && x < w - 44;
            const float v = std::max(k, rule ? 0.45f : 0.0f);
            return Rgb{v, v, v};
        }
        return Rgb{0, 0, 0};
    });
}

void paintRunway(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](int x, int y) {
        const float patch = valueNoise(float(x) / 10.0f, float(y) / 10.0f, 17101);
        Rgb c = rgb8(92, 92, 96) * (0.88f + 0.16f * patch) * recipes::grain(float(x), float(y), 17102, 0.05f, 1.5f);
        // Repair patches: darker rectangles of fresh tarmac.
        if (hash01(x / 12, y / 9, 17103) < 0.12f) c *= 0.85f;
        return c;
    });
    const Rgb paint = rgb8(240, 240, 236);
    // Dashed centre line along t: dash 5 of every 8 texels.
    for (int y = 6; y < h - 6; y += 8) drawRect(img, float(w) / 2 - 1, float(y) + 1, float(w) / 2 + 1, float(y) + 6, paint);
    for (float s : {0.06f, 0.94f}) drawRect(img, s * float(w) - 1, 0, s * float(w) + 1, float(h), paint);
    // Threshold bars at both ends.
    for (int i = 0; i < 6; ++i) {
        const float x = 7 + 8.5f * float(i) + (i >= 3 ? 4.0f : 0.0f);
        drawRect(img, x, 1, x + 4, 5, paint);
        drawRect(img, x, float(h) - 5, x + 4, float(h) - 1, paint);
    }
    // Beyond each threshold the aiming points (a broad bar each side of the
    // centre line) and two pairs of touchdown-zone stripes: from the heights
    // the cameras fly, these make the strip read as a runway and not a road.
    const float W = float(w);
    auto fromBothEnds = [&](float x0, float y0, float x1, float y1) {
        drawRect(img, x0, y0, x1, y1, paint);
        drawRect(img, x0, float(h) - y1, x1, float(h) - y0, paint);
    };
    for (float x : {0.25f * W, 0.66f * W}) fromBothEnds(x, 9, x + 0.09f * W, 13);
    for (float y : {16.0f, 21.0f})
        for (float x : {0.16f * W, 0.22f * W, 0.74f * W, 0.80f * W}) fromBothEnds(x, y, x + 2.5f, y + 2.5f);
}

const PainterRegistration end("END.BMP", paintEndTitle);
const PainterRegistration runway("AERODROM.BMP", paintRunway);

}  // namespace
}  // namespace art::tex
