// validate: the rules a catalogue image must meet before it is embedded.
//
// Format rules hold for every image: a standard 24-bit BMP with a 54-byte
// header, the catalogue size, rows padded to 4 bytes. Look rules hold for
// the images the show uses in a special way; they are checked on the
// decoded bytes, i.e. on exactly what the show will upload.
#include <cstdio>
#include <cstring>

#include "tex/registry.h"

namespace art::tex {

namespace {

// Below this a channel counts as black (the additive images add nothing).
constexpr float kBlack = 0.02f;
// No grass texel may be brighter than this in any channel (plus rounding).
constexpr float kGrassBrightest = 0.85f + 0.5f / 255.0f;

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// Images drawn with additive blending and no tiling: particles, impact and
// fireball frames, the sun, the lens ghosts, the hall's light pool. Their
// borders must add nothing or the quad's edge shows.
bool isAdditive(const std::string& name) {
    static const char* const fixed[] = {"PP1.BMP",   "PP2.BMP",   "PP3.BMP",       "SUN.BMP",
                                        "LENS1.BMP", "LENS2.BMP", "LIGHTMAP_V.BMP"};
    for (const char* n : fixed)
        if (name == n) return true;
    return startsWith(name, "EXP");  // EXP0..19 and EXPL0..15
}

bool isParticleAtlas(const std::string& name) {
    return name == "PP1.BMP" || name == "PP2.BMP" || name == "PP3.BMP";
}

std::string at(int x, int y) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d)", x, y);
    return text;
}

void checkFormat(const Bytes& bmp, int width, int height, std::vector<std::string>& errors) {
    auto u32 = [&](size_t i) {
        return uint32_t(bmp[i]) | uint32_t(bmp[i + 1]) << 8 | uint32_t(bmp[i + 2]) << 16 |
               uint32_t(bmp[i + 3]) << 24;
    };
    if (bmp.size() < 54) {
        errors.push_back("BMP shorter than its header");
        return;
    }
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    if (bmp[0] != 'B' || bmp[1] != 'M') errors.push_back("BMP signature missing");
    if (u32(10) != 54 || u32(14) != 40) errors.push_back("BMP header is not 54 bytes");
    if (int32_t(u32(18)) != width || int32_t(u32(22)) != height)
        errors.push_back("BMP size differs from the size expected");
    if ((bmp[28] | bmp[29] << 8) != 24) errors.push_back("BMP is not 24 bits per pixel");
    if (bmp.size() != 54 + stride * size_t(height) || u32(2) != bmp.size())
        errors.push_back("BMP length is not 54 + padded rows");
}

// d is the number of pixels per catalogue texel (1, or kDetail in the
// detailed set): every rule is stated in catalogue texels.
void checkBlackBorder(const Image& img, int d, std::vector<std::string>& errors) {
    const int b = 2 * d;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const bool border = x < b || y < b || x >= img.width() - b || y >= img.height() - b;
            if (border && maxChannel(img.at(x, y)) >= kBlack) {
                errors.push_back("additive image not black at border texel " + at(x, y));
                return;
            }
        }
}

// 4 x 4 cells of 16 x 16: the outer ring of every cell must be black, or
// linear filtering bleeds one frame into the next.
void checkAtlasCells(const Image& img, int d, std::vector<std::string>& errors) {
    const int cw = img.width() / 4, ch = img.height() / 4;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const int cx = x % cw, cy = y % ch;
            const bool ring = cx < d || cy < d || cx >= cw - d || cy >= ch - d;
            if (ring && maxChannel(img.at(x, y)) >= kBlack) {
                errors.push_back("particle cell border not black at " + at(x, y));
                return;
            }
        }
}

// The exploding Earth's stars take the cloud map's colour at (0.778, 0.967):
// the four texels around that point must be bright white.
void checkCloudCap(const Image& img, std::vector<std::string>& errors) {
    const float px = 0.778f * float(img.width()) - 0.5f, py = 0.967f * float(img.height()) - 0.5f;
    const int x0 = int(px), y0 = int(py);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const Rgb c = img.wrapAt(x0 + i, y0 + j);
            if (std::fmin(c.r, std::fmin(c.g, c.b)) < 0.85f) {
                errors.push_back("cloud map not bright white at (0.778, 0.967)");
                return;
            }
        }
}

// The progress blocks land at columns 158..354 and rows 146..160 (from the
// bottom); the picture frames them with a light 2-pixel outline whose outer
// edge runs along columns 154 and 359 and rows 142 and 165, dark inside.
void checkLoadingBar(const Image& img, int d, std::vector<std::string>& errors) {
    for (int py = 142 * d; py < 166 * d; ++py)
        for (int px = 154 * d; px < 360 * d; ++px) {
            const int x = px / d, y = py / d;
            const bool outline = x <= 155 || x >= 358 || y <= 143 || y >= 164;
            const float l = luma(img.at(px, py));
            if (outline && l < 0.3f) {
                errors.push_back("progress bar frame too dark at " + at(px, py));
                return;
            }
            if (!outline && l > 0.12f) {
                errors.push_back("progress bar inside too bright at " + at(px, py));
                return;
            }
        }
}

// Only t 0.70..1.00 of the end title is ever shown: everything below must
// be black so no stray pixel can bleed in.
void checkEndTitle(const Image& img, std::vector<std::string>& errors) {
    for (int y = 0; y < img.height(); ++y) {
        if ((float(y) + 0.5f) / float(img.height()) >= 0.70f) break;
        for (int x = 0; x < img.width(); ++x)
            if (maxChannel(img.at(x, y)) >= kBlack) {
                errors.push_back("end title has content below t = 0.70 at " + at(x, y));
                return;
            }
    }
}

// The meadow is magnified a hundred times by the low cameras and drawn
// without mipmaps: a bright texel there becomes a glowing smear.
void checkGrassBrightness(const Image& img, std::vector<std::string>& errors) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (maxChannel(img.at(x, y)) > kGrassBrightest) {
                errors.push_back("grass texel brighter than 0.85 at " + at(x, y));
                return;
            }
}

// Images that scroll or wrap round a model: the step across each wrap edge
// (s, and t where it wraps) may be no larger than the largest step between
// neighbouring columns or rows inside, or the seam shows as a line.
struct Wrapping {
    const char* name;
    bool inS, inT;
};
constexpr Wrapping kWrapping[] = {
    {"SEA.BMP", true, true},       {"LIGHTMAP.BMP", true, true}, {"LIGHTMAP2.BMP", true, true},
    {"CLOUDS.BMP", true, false},   {"COSMOS.BMP", true, false},  {"EARTH.BMP", true, false},
    {"E_CLOUDS.BMP", true, false},
};

// Mean absolute channel difference between columns a and b (or rows).
float lineStep(const Image& img, int a, int b, bool columns) {
    const int n = columns ? img.height() : img.width();
    float sum = 0;
    for (int i = 0; i < n; ++i) {
        const Rgb p = columns ? img.at(a, i) : img.at(i, a), q = columns ? img.at(b, i) : img.at(i, b);
        sum += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
    }
    return sum / float(3 * n);
}

void checkTiling(const std::string& name, const Image& img, std::vector<std::string>& errors) {
    for (const Wrapping& w : kWrapping) {
        if (name != w.name) continue;
        for (const bool columns : {true, false}) {
            if (!(columns ? w.inS : w.inT)) continue;
            const int n = columns ? img.width() : img.height();
            float inside = 0;
            for (int k = 0; k + 1 < n; ++k) inside = std::fmax(inside, lineStep(img, k, k + 1, columns));
            const float seam = lineStep(img, n - 1, 0, columns);
            if (seam > inside + 0.5f / 255.0f)
                errors.push_back(std::string("seam across the wrap in ") + (columns ? "s" : "t") +
                                 " steps more than any step inside");
        }
    }
}

// The look rules, on a decoded image with d pixels per catalogue texel.
void checkLook(const std::string& name, const Image& img, int d, std::vector<std::string>& errors) {
    if (isAdditive(name)) checkBlackBorder(img, d, errors);
    if (isParticleAtlas(name)) checkAtlasCells(img, d, errors);
    if (name == "E_CLOUDS.BMP") checkCloudCap(img, errors);
    if (name == "LOADING.BMP") checkLoadingBar(img, d, errors);
    if (name == "END.BMP") checkEndTitle(img, errors);
    if (name == "GRASS.BMP") checkGrassBrightness(img, errors);
    checkTiling(name, img, errors);
}

}  // namespace

std::vector<std::string> validateDetailedImage(const std::string& name, const Bytes& bmp, int width,
                                               int height) {
    std::vector<std::string> errors;
    const int w = width * kDetail, h = height * kDetail;
    checkFormat(bmp, w, h, errors);
    Image img;
    if (!decodeBmp(bmp, img) || img.width() != w || img.height() != h) {
        errors.push_back("BMP does not decode to " + std::to_string(kDetail) + " x the catalogue size");
        return errors;
    }
    checkLook(name, img, kDetail, errors);
    return errors;
}

std::vector<std::string> validateImage(const std::string& name, const Bytes& bmp, int width,
                                       int height, bool fallback) {
    std::vector<std::string> errors;
    checkFormat(bmp, width, height, errors);
    Image img;
    if (!decodeBmp(bmp, img) || img.width() != width || img.height() != height) {
        errors.push_back("BMP does not decode to the catalogue size");
        return errors;
    }
    if (fallback) return errors;
    checkLook(name, img, 1, errors);
    return errors;
}

}  // namespace art::tex
