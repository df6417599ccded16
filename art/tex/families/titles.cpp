// titles: the end title ("END.BMP") and the airfield's runway
// ("AERODROM.BMP").
//
// Only t 0.70..1.00 of the end picture is ever shown: the top 38 rows
// (t 0.85..1) hold the title at full brightness, the next 38 rows
// (t 0.70..0.85) a second line that a glint reveals in 4-pixel columns
// (the rightmost 4 columns stay dark). Both lines are white on black and
// keep a black row at the strip boundary so filtering cannot bleed one into
// the other. The runway's length runs along t (vertical in an image
// viewer): thin centre dashes at s = 0.5, edge lines, aiming points and
// touchdown-zone stripes at the t = 1 end only (the aprons reuse the image).
#include <algorithm>
#include <cmath>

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

// The end picture. The title fills its strip: bold capitals 4.1 x 4.9
// pixels a font pixel (242 x 34 pixels), white with a cool sheen toward
// their tops, a thin dark-blue rim and a soft blue glow. The second line is
// spread over the band's whole width, one letter every 36 pixels (nine
// glint columns), so the glint, which lights about nineteen 4-pixel columns
// at a time, always shows whole letters as it sweeps: "T H E   E N D",
// between two thin rules that run the band's width.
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
    const std::string line2 = "THE END";
    const float lsx = 4.4f, lsy = 4.1f, pitch = float(shown) / float(line2.size());
    const float ly = float(bandLow) + std::floor((float(bandHigh + 1 - bandLow) - kGlyphH * lsy) / 2);
    const float lx = std::floor((pitch - kGlyphW * lsx) / 2);
    const Field lineInk = boldTextMask(w, h, line2, lx, ly, lsx, lsy, 0.15f, pitch);
    paintEach(img, [&](int x, int y) {
        if (y >= titleLow) {
            const float k = titleInk.at(x, y);
            const float up = clamp01((float(y) - ty) / (kGlyphH * tsy));
            const Rgb letter = mix(Rgb{0.86f, 0.90f, 1.0f}, Rgb{1, 1, 1}, up);
            const float rim = clamp01(glow.at(x, y) * 2.5f) * (1 - k);
            return letter * k + Rgb{0.10f, 0.22f, 0.55f} * rim * 0.55f;
        }
        if (y >= bandLow && y <= bandHigh && x < shown) {
            const float k = lineInk.at(x, y);
            const bool rule = (y == bandLow || y == bandHigh) && x >= 2 && x < shown - 2;
            const float v = std::max(k, rule ? 0.5f : 0.0f);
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
