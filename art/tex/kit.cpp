// kit: implementation of the texture painter's toolbox (see kit.h).
#include "tex/kit.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace art::tex {

// ---------------------------------------------------------------- colour

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Clamps each channel on its own, so an over-bright colour keeps its other channels and can shift
// in hue rather than scale down.
Rgb clamp01(Rgb c) { return {clamp01(c.r), clamp01(c.g), clamp01(c.b)}; }

// Hermite ease between the edges: 0 at or below e0, 1 at or beyond e1, 3t² − 2t³ in between.
// Passing e0 > e1 gives a falling ramp, e.g. smoothstep(0.42, 0.22, x) is 1 below 0.22 and 0 above
// 0.42.
float smoothstep(float e0, float e1, float x) {
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Stops may be given in any order. The stable sort keeps stops at the same position in their given
// order, so two stops at one position make a hard step.
Ramp::Ramp(std::initializer_list<std::pair<float, Rgb>> list) : stops(list) {
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

// Returns an empty Rgb with no stops, the first colour at or below the first stop, and the last
// colour beyond the last stop. Between two stops it mixes linearly: with (0, black) and (1,
// white), p = 0.25 gives a quarter of the way to white.
Rgb Ramp::at(float p) const {
    if (stops.empty()) return {};
    if (p <= stops.front().first) return stops.front().second;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (p <= stops[i].first) {
            const float span = stops[i].first - stops[i - 1].first;
            // A zero span can only come from duplicate positions; k = 1 then takes the later
            // stop's colour.
            const float k = span > 0 ? (p - stops[i - 1].first) / span : 1.0f;
            return mix(stops[i - 1].second, stops[i].second, k);
        }
    }
    return stops.back().second;
}

// ---------------------------------------------------------------- images

// ---------------------------------------------------------------- detail

namespace {
// Per thread, so each worker painting in parallel carries its own sampling offset, footprint and
// extra octaves without locking.
thread_local SubTexel currentSubTexel;
}  // namespace

// Offsets are the centres of kDetail equal slices of a texel, measured from its centre. With
// kDetail 4 they are −0.375, −0.125, 0.125 and 0.375. The footprint is one slice, and the two
// extra octaves feed fbm.
SubTexel detailPass(int i, int j) {
    // Sub-pixel centres of a 4 x 4 split, relative to the texel centre.
    const auto offset = [](int k) { return (float(2 * k + 1) / float(2 * kDetail)) - 0.5f; };
    return {offset(i), offset(j), 1.0f / float(kDetail), 2};
}

void setSubTexel(SubTexel s) { currentSubTexel = s; }
SubTexel subTexel() { return currentSubTexel; }

// Maps a sample coordinate to its index in the detailed image. With footprint 0.25, paintEach
// gives texel 3 at pass i = 1 the coordinate 3 − 0.125. Then 2.875 / 0.25 + 2 = 13.5, which floors
// to 13 = 4·3 + 1.
int finePixel(float v) {
    const float f = currentSubTexel.footprint;
    // Sampling points sit at pixel centres, so shift by half a pixel before
    // rounding down: the point of pass i in texel x lands on kDetail x + i.
    return int(std::floor(v / f + 0.5f / f));
}

// A brightness factor around 1 that adds fine speckle, streaks, panel lines and rivets to the
// detailed set only. At a footprint of 1 or more it returns exactly 1, so catalogue images are
// unchanged.
float fineSurface(float x, float y, const FineSurface& f) {
    if (currentSubTexel.footprint >= 1) return 1;
    const int fx = finePixel(x), fy = finePixel(y);
    float k = 1;
    // Speckle is hashed per fine pixel, so it changes from one pixel to the next by up to
    // ±speckle.
    if (f.speckle > 0) k += f.speckle * (2 * hash01(fx, fy, f.seed) - 1);
    if (f.streaks > 0) {
        // Narrow in x (a pixel or two), long in y: rain and oil runs.
        const float run = valueNoise(float(fx) / 1.5f, y / f.streakLength, f.seed + 11);
        k += f.streaks * (2 * run - 1);
    }
    // A line every step, one pixel dark with a lit lip beside it, half a
    // step in from the origin, so lines on steps that divide the catalogue's
    // seam spacing fall between those seams.
    const auto line = [&](int p, float step) {
        // Period n is the step in fine pixels, at least 2. The dark pixel sits where p ≡ n/2 (mod
        // n), and the lit lip is the next pixel. With step 2 and kDetail 4, n = 8, so p = 4, 12, …
        // are dark and p = 5, 13, … are lit.
        if (step <= 0) return 1.0f;
        const int n = std::max(2, int(std::lround(step * float(kDetail))));
        const int m = Grid<float>::wrapIndex(p - n / 2, n);
        return m == 0 ? 1 - f.lineDepth : (m == 1 ? 1 + 0.5f * f.lineDepth : 1.0f);
    };
    // A bond: every other row of panels (courses) shifts its joints by half
    // a panel, as blocks in a wall are laid.
    int shift = 0;
    // A course is one row of panels, counted from the same half-step origin as the horizontal
    // lines. Odd courses move their vertical joints by half a panel width. With panelX 2 the shift
    // is 4 fine pixels.
    if (f.stagger && f.panelX > 0 && f.panelY > 0) {
        const int rows = std::max(2, int(std::lround(f.panelY * float(kDetail))));
        const int course = int(std::floor(float(fy - rows / 2) / float(rows)));
        shift = (course & 1) * std::max(2, int(std::lround(f.panelX * float(kDetail)))) / 2;
    }
    // The shift goes only into x, so the horizontal lines stay continuous while the joints
    // alternate.
    k *= line(fx + shift, f.panelX) * line(fy, f.panelY);
    // Rivets sit in the column three pixels past each vertical joint's dark pixel, and that column
    // moves with the bond shift. Along y they repeat every p pixels, with p at least 3. Row 0 of
    // each repeat is brightened and row p − 1 darkened.
    if (f.rivetPitch > 0 && f.panelX > 0) {
        // A bright head with its shadow under it, two pixels off the line.
        const int n = std::max(2, int(std::lround(f.panelX * float(kDetail))));
        const int p = std::max(3, int(std::lround(f.rivetPitch * float(kDetail))));
        if (Grid<float>::wrapIndex(fx + shift - n / 2, n) == 3) {
            const int r = Grid<float>::wrapIndex(fy, p);
            if (r == 0) k *= 1 + f.rivetLift;
            else if (r == p - 1) k *= 1 - f.rivetLift;
        }
    }
    return k;
}

// The callback gets the pixel index plus the current sub-texel offset, not the pixel centre. At
// catalogue size that is the plain integer coordinate whenever the offset is zero.
void paintEach(Image& img, const std::function<Rgb(float, float)>& fn) {
    const SubTexel s = currentSubTexel;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.at(x, y) = fn(float(x) + s.dx, float(y) + s.dy);
}

void paintEach(Field& f, const std::function<float(float, float)>& fn) {
    const SubTexel s = currentSubTexel;
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x) f.at(x, y) = fn(float(x) + s.dx, float(y) + s.dy);
}

// Like paintEach, but only over the clipped box [x0, x1) × [y0, y1), with the existing colour
// passed in so the callback can blend with it.
void paintBox(Image& img, int x0, int y0, int x1, int y1,
              const std::function<Rgb(float, float, Rgb)>& fn) {
    const SubTexel s = currentSubTexel;
    for (int y = std::max(y0, 0); y < std::min(y1, img.height()); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, img.width()); ++x)
            img.at(x, y) = fn(float(x) + s.dx, float(y) + s.dy, img.at(x, y));
}

namespace {

// Bilinear filter over the four neighbours, with indices wrapped through the grid. A sample past
// the right edge blends with column 0, which keeps tiling textures seamless.
template <class T>
T bilinearWrap(const Grid<T>& g, float px, float py) {
    const int x0 = int(std::floor(px)), y0 = int(std::floor(py));
    const float fx = px - float(x0), fy = py - float(y0);
    const T a = g.wrapAt(x0, y0), b = g.wrapAt(x0 + 1, y0);
    const T c = g.wrapAt(x0, y0 + 1), d = g.wrapAt(x0 + 1, y0 + 1);
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

}  // namespace

// s and t are 0..1 over the image. The −0.5 puts texel centres at (i + 0.5)/w. With w = 64, s =
// 0.5 lands at 31.5, an even mix of texels 31 and 32.
Rgb sampleWrap(const Image& img, float s, float t) {
    return bilinearWrap(img, s * float(img.width()) - 0.5f, t * float(img.height()) - 0.5f);
}

float sampleWrap(const Field& f, float s, float t) {
    return bilinearWrap(f, s * float(f.width()) - 0.5f, t * float(f.height()) - 0.5f);
}

// Takes pixel coordinates directly, with no half-texel shift, and repeats edge texels instead of
// wrapping.
Rgb sampleClamp(const Image& img, float px, float py) {
    const int x0 = int(std::floor(px)), y0 = int(std::floor(py));
    const float fx = px - float(x0), fy = py - float(y0);
    const Rgb a = img.clampAt(x0, y0), b = img.clampAt(x0 + 1, y0);
    const Rgb c = img.clampAt(x0, y0 + 1), d = img.clampAt(x0 + 1, y0 + 1);
    return mix(mix(a, b, fx), mix(c, d, fx), fy);
}

// Copies src with its corner at (x0, y0). Pixels that would fall outside dst are dropped.
void blit(Image& dst, const Image& src, int x0, int y0) {
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            if (dst.inside(x0 + x, y0 + y)) dst.at(x0 + x, y0 + y) = src.at(x, y);
}

// Integer source index x·srcW/w, so each output pixel takes the source texel at or left of its
// scaled position.
Image resizeNearest(const Image& src, int w, int h) {
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.at(x, y) = src.at(x * src.width() / w, y * src.height() / h);
    return out;
}

// Box average of factor × factor blocks. Integer division drops any partial block at the right and
// top: a 130-wide source with factor 4 gives 32 columns.
Image downsample(const Image& src, int factor) {
    Image out(src.width() / factor, src.height() / factor);
    const float k = 1.0f / float(factor * factor);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            Rgb sum;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) sum += src.at(x * factor + i, y * factor + j);
            out.at(x, y) = sum * k;
        }
    return out;
}

// Box-filters the detailed image back to catalogue size and compares texel by texel after clamping
// both. Both images are taken to match in size once reduced.
SetAgreement compareSets(const Image& catalogue, const Image& detailed) {
    const Image box = downsample(detailed, kDetail);
    const size_t n = catalogue.data().size();
    double sum[3] = {0, 0, 0}, diff = 0;
    for (size_t i = 0; i < n; ++i) {
        const Rgb a = clamp01(catalogue.data()[i]), b = clamp01(box.data()[i]);
        const Rgb d = b - a;
        // Signed sums per channel let darker and lighter errors cancel, so meanShift measures an
        // overall brightness drift.
        sum[0] += d.r, sum[1] += d.g, sum[2] += d.b;
        // Per texel, the worst channel's absolute error.
        diff += std::fmax(std::fabs(d.r), std::fmax(std::fabs(d.g), std::fabs(d.b)));
    }
    Rgb mean;
    // Contrast is the catalogue image's mean worst-channel deviation from its own mean colour. A
    // flat image scores 0, and a busy one scores higher.
    for (const Rgb& c : catalogue.data()) mean += clamp01(c) * (1.0f / float(n));
    double spread = 0;
    for (const Rgb& c : catalogue.data()) {
        const Rgb d = clamp01(c) - mean;
        spread += std::fmax(std::fabs(d.r), std::fmax(std::fabs(d.g), std::fabs(d.b)));
    }
    SetAgreement out;
    // meanShift is the largest channel drift, and all three results are in 0..255 levels.
    for (const double s : sum) out.meanShift = std::fmax(out.meanShift, float(std::fabs(s) / double(n)) * 255);
    out.texelDiff = float(diff / double(n)) * 255;
    out.contrast = float(spread / double(n)) * 255;
    return out;
}

// The mean may drift by at most kMaxSetMeanShift. The allowed per-texel difference grows with the
// picture's contrast, since noisy images differ more texel by texel, but it never drops below
// kSetTexelFloor.
bool setsAgree(const SetAgreement& a) {
    return a.meanShift <= kMaxSetMeanShift &&
           a.texelDiff <= std::fmax(kSetTexelFloor, kMaxSetTexelShare * a.contrast);
}

void scale(Image& img, float k) {
    for (Rgb& c : img.data()) c *= k;
}

// k is the weight of b at each pixel: 0 gives a, 1 gives b. All three are indexed by a's size.
Image mixImages(const Image& a, const Image& b, const Field& k) {
    Image out(a.width(), a.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) out.at(x, y) = mix(a.at(x, y), b.at(x, y), k.at(x, y));
    return out;
}

namespace {

// Separable Gaussian: a horizontal pass into tmp, then a vertical pass back into g. The kernel is
// cut at 3σ and normalised to sum 1, so flat areas keep their value. σ = 2 gives radius 6 and 13
// taps. σ ≤ 0 leaves g untouched.
template <class T>
void blurGrid(Grid<T>& g, float sigma, bool wrap) {
    if (sigma <= 0) return;
    const int radius = int(std::ceil(sigma * 3));
    std::vector<float> kernel(size_t(2 * radius + 1));
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[size_t(i + radius)] = std::exp(-float(i * i) / (2 * sigma * sigma));
        sum += kernel[size_t(i + radius)];
    }
    for (float& k : kernel) k /= sum;
    const int w = g.width(), h = g.height();
    // Wrap suits tiling textures. Otherwise edge texels repeat, so nothing bleeds in from the
    // opposite side.
    auto index = [wrap](int i, int n) {
        return wrap ? Grid<T>::wrapIndex(i, n) : std::clamp(i, 0, n - 1);
    };
    Grid<T> tmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            T acc{};
            for (int i = -radius; i <= radius; ++i)
                acc = acc + g.at(index(x + i, w), y) * kernel[size_t(i + radius)];
            tmp.at(x, y) = acc;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            T acc{};
            for (int i = -radius; i <= radius; ++i)
                acc = acc + tmp.at(x, index(y + i, h)) * kernel[size_t(i + radius)];
            g.at(x, y) = acc;
        }
}

}  // namespace

void blur(Image& img, float sigma, bool wrap) { blurGrid(img, sigma, wrap); }
void blur(Field& f, float sigma, bool wrap) { blurGrid(f, sigma, wrap); }

// ---------------------------------------------------------------- noise

namespace {

// Integer avalanche mixer: each input bit affects every output bit.
uint32_t mix32(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// A period of 0 or less means no wrap. Otherwise lattice index i repeats every period cells, which
// makes the noise tile.
int wrapLattice(int i, int period) { return period > 0 ? Grid<float>::wrapIndex(i, period) : i; }

// Quintic fade: continuous second derivative, no grid artefacts in ridges.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

// Nests the mixer so x, y and seed all feed the result. Nearby lattice points and seeds give
// unrelated values.
uint32_t hash3(int32_t x, int32_t y, uint32_t seed) {
    return mix32(uint32_t(x) + mix32(uint32_t(y) + mix32(seed)));
}

// The top 24 bits over 2^24 give a value in [0, 1), exactly representable in a float.
float hash01(int32_t x, int32_t y, uint32_t seed) {
    return float(hash3(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

// xorshift maps 0 to 0 forever, so a zero state is first replaced by a fixed non-zero value.
uint32_t Rng::next() {
    // xorshift32 over a non-zero state, finished by the hash mixer.
    if (state == 0) state = 0x6D2B79F5u;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return mix32(state);
}

float Rng::uniform() { return float(next() >> 8) * (1.0f / 16777216.0f); }
float Rng::range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
// Returns 0 for n ≤ 0. Otherwise it is a plain modulo of the next value.
int Rng::below(int n) { return n <= 0 ? 0 : int(next() % uint32_t(n)); }

// Hashed values at the four corners of the lattice cell, blended with the quintic fade. The result
// is in [0, 1], and it tiles when periods are given.
float valueNoise(float x, float y, uint32_t seed, int periodX, int periodY) {
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = fade(x - float(ix)), fy = fade(y - float(iy));
    const int x0 = wrapLattice(ix, periodX), x1 = wrapLattice(ix + 1, periodX);
    const int y0 = wrapLattice(iy, periodY), y1 = wrapLattice(iy + 1, periodY);
    const float a = hash01(x0, y0, seed), b = hash01(x1, y0, seed);
    const float c = hash01(x0, y1, seed), d = hash01(x1, y1, seed);
    return lerp(lerp(a, b, fx), lerp(c, d, fx), fy);
}

// Sixteen unit directions at (i + 0.5)·π/8, picked by the corner hash, each dotted with the offset
// from its corner. The raw range is narrow, so it is stretched by 1.45 and clamped to [−1, 1].
float gradientNoise(float x, float y, uint32_t seed, int periodX, int periodY) {
    static const std::array<std::pair<float, float>, 16> dirs = [] {
        std::array<std::pair<float, float>, 16> d{};
        for (int i = 0; i < 16; ++i) {
            const double a = (double(i) + 0.5) * 3.14159265358979 / 8.0;
            d[size_t(i)] = {float(std::cos(a)), float(std::sin(a))};
        }
        return d;
    }();
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float rx = x - float(ix), ry = y - float(iy);
    auto corner = [&](int dx, int dy) {
        const uint32_t h = hash3(wrapLattice(ix + dx, periodX), wrapLattice(iy + dy, periodY), seed);
        const auto& g = dirs[h & 15u];
        return g.first * (rx - float(dx)) + g.second * (ry - float(dy));
    };
    const float fx = fade(rx), fy = fade(ry);
    const float v = lerp(lerp(corner(0, 0), corner(1, 0), fx), lerp(corner(0, 1), corner(1, 1), fx), fy);
    return std::clamp(v * 1.45f, -1.0f, 1.0f);
}

// Octave o samples at frequency 2^o with period·2^o. The tiling period therefore stays the same in
// input units for every octave: periodX 8 gives period 8 at octave 0 and 16 at octave 1, where the
// coordinate is doubled.
float fbm(float x, float y, uint32_t seed, int octaves, int periodX, int periodY, float gain) {
    float sum = 0, amp = 1, norm = 0, f = 1;
    for (int o = 0; o < octaves; ++o) {
        const int m = 1 << o;
        sum += amp * gradientNoise(x * f, y * f, seed + uint32_t(o) * 1013u, periodX * m, periodY * m);
        norm += amp;
        amp *= gain;
        f *= 2;
    }
    // The detailed set carries two octaves more, the detail its finer
    // pixels can show. They are left out of the normalisation, so the
    // picture is the catalogue one with fine grain added, not a new one.
    const int extra = currentSubTexel.extraOctaves;
    // The extra octaves continue the amplitude and frequency sequence but add nothing to norm.
    // With 3 octaves, gain 0.5 and 2 extra, norm stays 1.75 while two small terms are added.
    for (int o = octaves; o < octaves + extra; ++o) {
        const int m = 1 << o;
        sum += amp * gradientNoise(x * f, y * f, seed + uint32_t(o) * 1013u, periodX * m, periodY * m);
        amp *= gain;
        f *= 2;
    }
    // The sum of independent octaves is narrower than one octave; widen it
    // back so callers can treat the result as roughly [-1, 1].
    return std::clamp(1.6f * sum / norm, -1.0f, 1.0f);
}

// Each octave is folded to 1 − |n| and squared, so creases where the noise crosses zero become
// bright ridges. Normalised by the total amplitude, the result lies in [0, 1].
float ridged(float x, float y, uint32_t seed, int octaves, int periodX, int periodY, float gain) {
    float sum = 0, amp = 1, norm = 0, f = 1;
    for (int o = 0; o < octaves; ++o) {
        const int m = 1 << o;
        const float n = gradientNoise(x * f, y * f, seed + uint32_t(o) * 7919u, periodX * m, periodY * m);
        const float r = 1 - std::fabs(n);
        sum += amp * r * r;
        norm += amp;
        amp *= gain;
        f *= 2;
    }
    return sum / norm;
}

// Cellular noise with one jittered point per lattice cell, placed at the cell centre plus jitter ×
// (−0.5..0.5) on each axis. A 5 × 5 neighbourhood is searched, and the result holds f1, f2, the
// hashed id and the position of the nearest point.
VoronoiSample voronoi(float x, float y, uint32_t seed, int periodX, int periodY, float jitter) {
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    VoronoiSample best{1e9f, 1e9f, 0, 0, 0};
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int cx = ix + dx, cy = iy + dy;
            const int wx = wrapLattice(cx, periodX), wy = wrapLattice(cy, periodY);
            const uint32_t h = hash3(wx, wy, seed);
            const float px = float(cx) + 0.5f + jitter * (float(h & 0xFFFFu) / 65535.0f - 0.5f);
            const float py = float(cy) + 0.5f + jitter * (float(h >> 16) / 65535.0f - 0.5f);
            const float d = std::hypot(px - x, py - y);
            // A new nearest point pushes the old nearest into f2. Otherwise the distance may still
            // replace f2.
            if (d < best.f1) {
                best.f2 = best.f1;
                best.f1 = d;
                best.id = mix32(h);
                best.cx = px;
                best.cy = py;
            } else if (d < best.f2) {
                best.f2 = d;
            }
        }
    return best;
}

// ---------------------------------------------------------------- shapes

void plot(Image& img, int x, int y, Rgb c, float a, Blend mode) {
    // Pixels outside the image and zero or negative alpha are ignored. Over and multiply clamp
    // alpha to 1. Add and max use it as given, so alpha above 1 can brighten.
    if (!img.inside(x, y) || a <= 0) return;
    Rgb& d = img.at(x, y);
    switch (mode) {
        case Blend::over: d = mix(d, c, std::min(a, 1.0f)); break;
        case Blend::add: d += c * a; break;
        case Blend::multiply: d = d * mix(Rgb{1, 1, 1}, c, std::min(a, 1.0f)); break;
        case Blend::max: {
            const Rgb s = c * a;
            d = {std::fmax(d.r, s.r), std::fmax(d.g, s.g), std::fmax(d.b, s.b)};
            break;
        }
    }
}

namespace {

// Calls fn(x, y, px, py) for every pixel whose sampling point (px, py), the
// centre moved by the sub-texel offset, may lie in the box, clipped.
template <class Fn>
void forBox(const Image& img, float x0, float y0, float x1, float y1, Fn fn) {
    // Widened by one pixel on each side and clipped to the image, so anti-aliased edges and
    // shifted sampling points are not cut off.
    const SubTexel s = currentSubTexel;
    const int ix0 = std::max(0, int(std::floor(x0)) - 1);
    const int iy0 = std::max(0, int(std::floor(y0)) - 1);
    const int ix1 = std::min(img.width() - 1, int(std::ceil(x1)) + 1);
    const int iy1 = std::min(img.height() - 1, int(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) fn(x, y, float(x) + 0.5f + s.dx, float(y) + 0.5f + s.dy);
}

// The anti-aliasing ramp's width in texels: `soft` at catalogue size; in
// the detailed set a one-texel edge narrows to the sample's footprint and
// wider feathering keeps its width.
float edgeWidth(float soft) {
    // At catalogue size the width is `soft` itself. With footprint 0.25, soft 1 narrows to 0.25
    // and soft 3 to 2.25, so an edge stays one fine pixel wide while wider feathering keeps its
    // look.
    const float f = currentSubTexel.footprint;
    return f == 1.0f ? soft : std::max(soft - (1.0f - f), f);
}

}  // namespace

void drawDisc(Image& img, float cx, float cy, float radius, Rgb c, float alpha, float soft,
              Blend mode) {
    // Coverage is 0.5 exactly at the radius and ramps linearly over `soft` around it.
    soft = edgeWidth(soft);
    const float reach = radius + soft;
    forBox(img, cx - reach, cy - reach, cx + reach, cy + reach, [&](int x, int y, float px, float py) {
        const float d = std::hypot(px - cx, py - cy);
        plot(img, x, y, c, alpha * clamp01((radius - d) / soft + 0.5f), mode);
    });
}

void drawRing(Image& img, float cx, float cy, float r0, float r1, Rgb c, float alpha, float soft,
              Blend mode) {
    soft = edgeWidth(soft);
    const float reach = r1 + soft;
    forBox(img, cx - reach, cy - reach, cx + reach, cy + reach, [&](int x, int y, float px, float py) {
        const float d = std::hypot(px - cx, py - cy);
        // The ring is a disc of r1 with a hole of r0, each edge with its own ramp. The smaller
        // coverage wins.
        const float cov = std::min(clamp01((r1 - d) / soft + 0.5f), clamp01((d - r0) / soft + 0.5f));
        plot(img, x, y, c, alpha * cov, mode);
    });
}

// Corners may come in either order. Each pixel's alpha is the fraction of its footprint box inside
// the rectangle, per axis. At catalogue size, a rectangle ending at x = 10.5 covers pixel 10 at
// half alpha.
void drawRect(Image& img, float x0, float y0, float x1, float y1, Rgb c, float alpha, Blend mode) {
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    // Coverage of the sample's footprint box around its sampling point.
    const float half = currentSubTexel.footprint * 0.5f, area = currentSubTexel.footprint;
    forBox(img, x0, y0, x1, y1, [&](int x, int y, float px, float py) {
        const float cx = std::max(0.0f, std::min(px + half, x1) - std::max(px - half, x0)) / area;
        const float cy = std::max(0.0f, std::min(py + half, y1) - std::max(py - half, y0)) / area;
        plot(img, x, y, c, alpha * cx * cy, mode);
    });
}

// The top and bottom bars span the full width, and the side bars fill only between them, so no
// corner pixel is drawn twice under over or add blending.
void drawFrame(Image& img, float x0, float y0, float x1, float y1, float width, Rgb c, float alpha,
               Blend mode) {
    drawRect(img, x0, y0, x1, y0 + width, c, alpha, mode);
    drawRect(img, x0, y1 - width, x1, y1, c, alpha, mode);
    drawRect(img, x0, y0 + width, x0 + width, y1 - width, c, alpha, mode);
    drawRect(img, x1 - width, y0 + width, x1, y1 - width, c, alpha, mode);
}

// Distance is measured to the nearest point of the segment, with the projection clamped to its
// ends, so lines have round caps. A zero-length line draws a disc of half the width at (x0, y0).
void drawLine(Image& img, float x0, float y0, float x1, float y1, float width, Rgb c, float alpha,
              Blend mode) {
    const float half = width * 0.5f, ramp = edgeWidth(1.0f);
    const float dx = x1 - x0, dy = y1 - y0;
    const float len2 = dx * dx + dy * dy;
    forBox(img, std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half,
           std::max(y0, y1) + half, [&](int x, int y, float px, float py) {
               float k = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
               k = clamp01(k);
               const float d = std::hypot(px - (x0 + k * dx), py - (y0 + k * dy));
               plot(img, x, y, c, alpha * clamp01((half - d) / ramp + 0.5f), mode);
           });
}

// Gaussian falloff with peak alpha at the centre, cut off at 3σ.
void drawBlob(Image& img, float cx, float cy, float sigma, Rgb c, float alpha, Blend mode) {
    const float reach = sigma * 3;
    forBox(img, cx - reach, cy - reach, cx + reach, cy + reach, [&](int x, int y, float px, float py) {
        const float d2 = (px - cx) * (px - cx) + (py - cy) * (py - cy);
        plot(img, x, y, c, alpha * std::exp(-d2 / (2 * sigma * sigma)), mode);
    });
}

// A sample counts as inside when it lies on the same side of every edge, or on an edge. This holds
// for convex polygons in either winding.
void drawPolygon(Image& img, const std::vector<std::pair<float, float>>& pts, Rgb c, float alpha,
                 Blend mode) {
    if (pts.size() < 3) return;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& [px, py] : pts) {
        x0 = std::min(x0, px), y0 = std::min(y0, py);
        x1 = std::max(x1, px), y1 = std::max(y1, py);
    }
    auto inside = [&](float sx, float sy) {
        bool pos = false, neg = false;
        for (size_t i = 0; i < pts.size(); ++i) {
            const auto& a = pts[i];
            const auto& b = pts[(i + 1) % pts.size()];
            const float cr = (b.first - a.first) * (sy - a.second) - (b.second - a.second) * (sx - a.first);
            pos |= cr > 0;
            neg |= cr < 0;
        }
        return !(pos && neg);
    };
    // Coverage is the share of a 4 × 4 grid of samples over the pixel's footprint that lands
    // inside, in steps of 1/16.
    const float f = currentSubTexel.footprint;
    forBox(img, x0, y0, x1, y1, [&](int x, int y, float px, float py) {
        // 4 x 4 samples over the footprint box around the sampling point.
        const float bx = px - 0.5f * f, by = py - 0.5f * f;
        int hits = 0;
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                hits += inside(bx + (float(i) + 0.5f) * f / 4, by + (float(j) + 0.5f) * f / 4);
        plot(img, x, y, c, alpha * float(hits) / 16.0f, mode);
    });
}

// ---------------------------------------------------------------- text

namespace {

// Seven rows of five bits each.
struct Glyph {
    char ch;
    uint8_t rows[7];
};

// Row 0 is the top of the glyph; bit 4 the leftmost column.
constexpr Glyph kFont[] = {
    {'A', {0b01110, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001}},
    {'B', {0b11110, 0b10001, 0b10001, 0b11110, 0b10001, 0b10001, 0b11110}},
    {'C', {0b01110, 0b10001, 0b10000, 0b10000, 0b10000, 0b10001, 0b01110}},
    {'D', {0b11110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b11110}},
    {'E', {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b11111}},
    {'F', {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b10000}},
    {'G', {0b01110, 0b10001, 0b10000, 0b10111, 0b10001, 0b10001, 0b01111}},
    {'H', {0b10001, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001}},
    {'I', {0b01110, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110}},
    {'J', {0b00111, 0b00010, 0b00010, 0b00010, 0b00010, 0b10010, 0b01100}},
    {'K', {0b10001, 0b10010, 0b10100, 0b11000, 0b10100, 0b10010, 0b10001}},
    {'L', {0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b11111}},
    {'M', {0b10001, 0b11011, 0b10101, 0b10101, 0b10001, 0b10001, 0b10001}},
    {'N', {0b10001, 0b10001, 0b11001, 0b10101, 0b10011, 0b10001, 0b10001}},
    {'O', {0b01110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110}},
    {'P', {0b11110, 0b10001, 0b10001, 0b11110, 0b10000, 0b10000, 0b10000}},
    {'Q', {0b01110, 0b10001, 0b10001, 0b10001, 0b10101, 0b10010, 0b01101}},
    {'R', {0b11110, 0b10001, 0b10001, 0b11110, 0b10100, 0b10010, 0b10001}},
    {'S', {0b01111, 0b10000, 0b10000, 0b01110, 0b00001, 0b00001, 0b11110}},
    {'T', {0b11111, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100}},
    {'U', {0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110}},
    {'V', {0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01010, 0b00100}},
    {'W', {0b10001, 0b10001, 0b10001, 0b10101, 0b10101, 0b10101, 0b01010}},
    {'X', {0b10001, 0b10001, 0b01010, 0b00100, 0b01010, 0b10001, 0b10001}},
    {'Y', {0b10001, 0b10001, 0b10001, 0b01010, 0b00100, 0b00100, 0b00100}},
    {'Z', {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b10000, 0b11111}},
    {'0', {0b01110, 0b10001, 0b10011, 0b10101, 0b11001, 0b10001, 0b01110}},
    {'1', {0b00100, 0b01100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110}},
    {'2', {0b01110, 0b10001, 0b00001, 0b00010, 0b00100, 0b01000, 0b11111}},
    {'3', {0b11111, 0b00010, 0b00100, 0b00010, 0b00001, 0b10001, 0b01110}},
    {'4', {0b00010, 0b00110, 0b01010, 0b10010, 0b11111, 0b00010, 0b00010}},
    {'5', {0b11111, 0b10000, 0b11110, 0b00001, 0b00001, 0b10001, 0b01110}},
    {'6', {0b00110, 0b01000, 0b10000, 0b11110, 0b10001, 0b10001, 0b01110}},
    {'7', {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b01000, 0b01000}},
    {'8', {0b01110, 0b10001, 0b10001, 0b01110, 0b10001, 0b10001, 0b01110}},
    {'9', {0b01110, 0b10001, 0b10001, 0b01111, 0b00001, 0b00010, 0b01100}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},
    {'-', {0, 0, 0, 0b11111, 0, 0, 0}},
    {'.', {0, 0, 0, 0, 0, 0b01100, 0b01100}},
    {',', {0, 0, 0, 0, 0b01100, 0b00100, 0b01000}},
    {':', {0, 0b01100, 0b01100, 0, 0b01100, 0b01100, 0}},
    {'!', {0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0, 0b00100}},
    {'/', {0b00001, 0b00001, 0b00010, 0b00100, 0b01000, 0b10000, 0b10000}},
    {'\'', {0b00100, 0b00100, 0b01000, 0, 0, 0, 0}},
    {'#', {0b01010, 0b01010, 0b11111, 0b01010, 0b11111, 0b01010, 0b01010}},
    {'(', {0b00010, 0b00100, 0b01000, 0b01000, 0b01000, 0b00100, 0b00010}},
    {')', {0b01000, 0b00100, 0b00010, 0b00010, 0b00010, 0b00100, 0b01000}},
};

}  // namespace

// Lowercase letters fold to capitals. Any character without a glyph draws as the blank entry.
const uint8_t* glyphRows(char ch) {
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    for (const Glyph& g : kFont)
        if (g.ch == ch) return g.rows;
    return kFont[36].rows;  // the blank
}

// Each glyph takes kGlyphAdvance columns, and the trailing gap after the last glyph is not
// counted.
int textWidth(const std::string& text) {
    return text.empty() ? 0 : int(text.size()) * kGlyphAdvance - 1;
}

// Inks each font pixel as a scale-sized square, glyph rows counted upward from y. The red channel
// becomes the mask. With `round`, the mask is blurred by round × scale and snapped back around
// half coverage, which rounds corners while keeping edges about one pixel soft.
Field textMask(int w, int h, const std::string& text, float x, float y, float scale, float round) {
    Image ink(w, h);
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* rows = glyphRows(text[i]);
        const float gx = x + float(i * kGlyphAdvance) * scale;
        for (int r = 0; r < kGlyphH; ++r)
            for (int col = 0; col < kGlyphW; ++col)
                if (rows[r] & (1u << (4 - col))) {
                    const float px = gx + float(col) * scale;
                    const float py = y + float(kGlyphH - 1 - r) * scale;
                    drawRect(ink, px, py, px + scale, py + scale, {1, 1, 1}, 1, Blend::max);
                }
    }
    Field mask(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) mask.at(i, j) = ink.at(i, j).r;
    if (round > 0) {
        const float sigma = round * scale;
        blur(mask, sigma, false);
        // Re-threshold at half coverage; the ramp spans about one pixel.
        const float e = 0.5f / (2.5f * sigma + 1);
        for (float& v : mask.data()) v = smoothstep(0.5f - e, 0.5f + e, v);
    }
    return mask;
}

void drawText(Image& img, const std::string& text, float x, float y, float scale, Rgb c, float alpha,
              Blend mode) {
    applyMask(img, textMask(img.width(), img.height(), text, x, y, scale), c, alpha, mode);
}

// Reads coverage from the red channel, clamped to [0, 1].
Field inkMask(const Image& ink) {
    Field mask(ink.width(), ink.height());
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x) mask.at(x, y) = clamp01(ink.at(x, y).r);
    return mask;
}

// The mask must be at least the image's size, since it is indexed per image pixel.
void applyMask(Image& img, const Field& mask, Rgb c, float alpha, Blend mode) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) plot(img, x, y, c, alpha * mask.at(x, y), mode);
}

// ---------------------------------------------------------------- shading

std::pair<float, float> bandRange(int k, int n) {
    return {1.0f - float(k + 1) / float(n), 1.0f - float(k) / float(n)};
}

// Paints one band with fn, then stacks n copies scaled by their levels, band 0 at the highest
// rows. Without levels, bands past the fourth reuse the fourth level. When h is not a multiple of
// n, the lowest h − n·(h/n) rows stay black.
Image shadeBands(int w, int h, int n, const std::function<void(Image&)>& fn, const float* levels) {
    const int bh = h / n;
    Image band(w, bh);
    fn(band);
    Image out(w, h);
    for (int k = 0; k < n; ++k) {
        const float level = levels ? levels[k] : kShadeLevels[std::min(k, 3)];
        const int y0 = h - (k + 1) * bh;
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < w; ++x) out.at(x, y0 + y) = band.at(x, y) * level;
    }
    return out;
}

// Scales pixels inside the box by 1 − depth·(1 − d/width), where d is the distance in pixels to
// the nearest box edge plus 0.5. With width 3 and depth 0.5, an edge pixel gets 0.58 and pixels 3
// or more in stay unchanged.
void darkenEdges(Image& img, int x0, int y0, int x1, int y1, float width, float depth) {
    for (int y = std::max(0, y0); y < std::min(img.height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width(), x1); ++x) {
            const float d = std::min(std::min(float(x - x0), float(x1 - 1 - x)),
                                     std::min(float(y - y0), float(y1 - 1 - y))) + 0.5f;
            img.at(x, y) *= 1 - depth * clamp01(1 - d / width);
        }
}

// ---------------------------------------------------------------- BMP

namespace {

// Little-endian, as the BMP header requires.
void putU16(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

void putU32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

uint32_t getU32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Values are clamped first, then rounded to the nearest level.
uint8_t toByte(float v) { return uint8_t(std::lround(clamp01(v) * 255.0f)); }

}  // namespace

// Writes a 24-bit uncompressed BMP with a 14-byte file header and a 40-byte info header. Rows are
// padded to 4 bytes: width 3 needs 9 bytes and gets 12. The height is positive, so image row 0
// becomes the bottom row in a viewer.
Bytes encodeBmp(const Image& img) {
    const uint32_t w = uint32_t(img.width()), h = uint32_t(img.height());
    const uint32_t stride = (w * 3 + 3) & ~3u;
    Bytes b(54 + size_t(stride) * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    putU32(b, 2, uint32_t(b.size()));
    putU32(b, 10, 54);      // pixel data offset
    putU32(b, 14, 40);      // info header size
    putU32(b, 18, w);
    putU32(b, 22, h);       // positive: bottom-up rows
    putU16(b, 26, 1);       // planes
    putU16(b, 28, 24);      // bits per pixel
    putU32(b, 34, stride * h);
    putU32(b, 38, 2835);    // 72 dpi
    putU32(b, 42, 2835);
    for (uint32_t y = 0; y < h; ++y) {
        size_t at = 54 + size_t(y) * stride;
        for (uint32_t x = 0; x < w; ++x) {
            const Rgb c = img.at(int(x), int(y));
            // The file stores each pixel in blue, green, red order.
            b[at++] = toByte(c.b);
            b[at++] = toByte(c.g);
            b[at++] = toByte(c.r);
        }
    }
    return b;
}

// Accepts only uncompressed 24-bit files with positive width and height, so top-down files are
// refused. It fails when the pixel data would run past the buffer, and it reverses the byte order
// back to red, green, blue.
bool decodeBmp(const Bytes& b, Image& out) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
    const uint32_t offset = getU32(b, 10);
    const int32_t w = int32_t(getU32(b, 18)), h = int32_t(getU32(b, 22));
    const uint32_t bpp = uint32_t(b[28]) | uint32_t(b[29]) << 8;
    if (w <= 0 || h <= 0 || bpp != 24 || getU32(b, 30) != 0) return false;
    const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
    if (b.size() < size_t(offset) + stride * size_t(h)) return false;
    out = Image(w, h);
    for (int y = 0; y < h; ++y) {
        size_t at = offset + size_t(y) * stride;
        for (int x = 0; x < w; ++x, at += 3)
            out.at(x, y) = {b[at + 2] / 255.0f, b[at + 1] / 255.0f, b[at] / 255.0f};
    }
    return true;
}

}  // namespace art::tex
