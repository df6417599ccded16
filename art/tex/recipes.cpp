// recipes: shared painting recipes (see recipes.h).
#include "tex/recipes.h"

#include "mesh/kit.h"

#include <algorithm>
#include <cmath>

namespace art::tex::recipes {

const Palette kWoodland = {rgb8(112, 122, 70), rgb8(84, 70, 44), rgb8(136, 142, 88), rgb8(34, 34, 28)};
const Palette kWoodlandSoft = {rgb8(112, 122, 70), rgb8(94, 84, 54), rgb8(132, 140, 88), rgb8(66, 68, 46)};
const Palette kDesert = {rgb8(214, 186, 132), rgb8(176, 140, 92), rgb8(232, 210, 160), rgb8(120, 96, 66)};
const Palette kHelicopter = {rgb8(88, 100, 82), rgb8(74, 84, 70), rgb8(104, 112, 92), rgb8(66, 72, 62)};

Rgb camo(float x, float y, uint32_t seed, const Palette& palette, int periodX, int periodY) {
    Rgb c = palette.empty() ? Rgb{0.5f, 0.5f, 0.5f} : palette[0];
    for (size_t i = 1; i < palette.size(); ++i) {
        const uint32_t s = seed + uint32_t(i) * 7777u;
        // Two octaves: blotches with ragged but not noisy edges.
        const float n = fbm(x, y, s, 2, periodX, periodY, 0.45f);
        // Later layers are sparser so the base stays dominant.
        const float threshold = 0.12f + 0.16f * float(i - 1);
        if (n > threshold) c = palette[i];
    }
    return c;
}

float grain(float x, float y, uint32_t seed, float amp, float size) {
    const float coarse = 2.0f * valueNoise(x / size, y / size, seed) - 1.0f;
    if (subTexel().extraOctaves == 0) return 1.0f + amp * coarse;
    // The detailed set: the same grain at the catalogue scale, less of it,
    // and as much again at the scale of its own pixels: the tooth of the
    // paint that only its finer pixels can show.
    const float fine = 2.0f * valueNoise(x * float(kDetail) / size, y * float(kDetail) / size, seed + 0x9E37u) - 1.0f;
    return 1.0f + amp * (0.7f * coarse + 0.7f * fine);
}

void seams(Image& img, int stepX, int stepY, int offX, int offY, float depth) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            float k = 1;
            if (stepX > 0) {
                const int m = Grid<float>::wrapIndex(x - offX, stepX);
                if (m == 0) k *= 1 - depth;
                else if (m == 1) k *= 1 - 0.4f * depth;
            }
            if (stepY > 0) {
                const int m = Grid<float>::wrapIndex(y - offY, stepY);
                if (m == 0) k *= 1 - depth;
                else if (m == stepY - 1) k *= 1 - 0.4f * depth;
            }
            img.at(x, y) *= k;
        }
}

void rivetRow(Image& img, float x0, float x1, float y, int count, float lift) {
    for (int i = 0; i < count; ++i) {
        const float x = count > 1 ? x0 + (x1 - x0) * float(i) / float(count - 1) : x0;
        const int ix = int(std::floor(x)), iy = int(std::floor(y));
        if (img.inside(ix, iy)) img.at(ix, iy) = img.at(ix, iy) * (1 + lift) + Rgb{lift, lift, lift} * 0.3f;
        if (img.inside(ix, iy - 1)) img.at(ix, iy - 1) *= 1 - lift * 2;
    }
}

float roundShade(float s) {
    const float lit = 0.5f + 0.5f * std::cos(2.0f * 3.14159265f * (s - 0.25f));
    static const float bands[4] = {0.48f, 0.64f, 0.82f, 1.0f};
    return bands[std::min(3, int(lit * 4.0f))];
}

Rgb missileStage(float s, float stage, float shadeDepth) {
    const bool bandA = stage > 0.30f && stage < 0.40f && s < 0.5f;
    const bool bandB = stage > 0.60f && stage < 0.70f && s >= 0.5f;
    if (bandA || bandB) return {0.06f, 0.06f, 0.07f};
    if (stage > 0.05f && stage < 0.08f) return {0.55f, 0.55f, 0.55f};
    return Rgb{0.95f, 0.95f, 0.91f} * lerp(1.0f, roundShade(s), shadeDepth);
}

// The modelling kit owns the list of banded textures; painting from the
// same list keeps every band where the mesh builders put faces.
int bandsOf(const std::string& name) { return art::mesh::shadeBandsOf(name); }

void paintBanded(Image& img, const std::string& name, const std::function<void(Image& band)>& fn,
                 const float* levels) {
    const int n = bandsOf(name);
    if (n <= 1) {
        fn(img);
        return;
    }
    if (img.height() % n == 0) {
        img = shadeBands(img.width(), img.height(), n, fn, levels);
        return;
    }
    // Bands of fractional height (e.g. 3 bands on 64 rows): a row belongs to
    // the band its centre's t falls in, as the mesh builders map it, and
    // each band shows the top rows of one pattern.
    const int h = img.height();
    Image band(img.width(), (h + n - 1) / n + 1);
    fn(band);
    for (int k = 0; k < n; ++k) {
        const auto [t0, t1] = bandRange(k, n);
        const float level = levels ? levels[k] : kShadeLevels[std::min(k, 3)];
        int top = -1;
        for (int y = h - 1; y >= 0; --y) {
            const float t = (float(y) + 0.5f) / float(h);
            if (t < t0 || t >= t1) continue;
            if (top < 0) top = y;
            const int row = band.height() - 1 - (top - y);
            for (int x = 0; x < img.width(); ++x) img.at(x, y) = band.at(x, std::max(row, 0)) * level;
        }
    }
}

}  // namespace art::tex::recipes
