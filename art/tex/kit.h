// kit: the texture painter's toolbox (build time only).
//
// Everything a catalogue painter needs: a float RGB image, noise (value,
// gradient, fBm, all optionally periodic so tiling images close at their
// seams), Voronoi cells, colour ramps, blur, anti-aliased shapes, a tiny
// built-in bitmap font, shade bands and the 24-bit BMP writer/reader.
//
// Coordinates. Pixel (x, y) has y counted from the BOTTOM: row y = 0 is the
// first row of the BMP file and becomes texture row t = 0, the bottom of the
// picture as an image viewer shows it. Pixel centres sit at
// s = (x + 0.5) / w, t = (y + 0.5) / h. Shape functions take float pixel
// coordinates in the same frame (x right, y up).
//
// Determinism. Nothing here reads a clock or the C library's rand; every
// random-looking value comes from hash functions of integer lattice points
// and a caller-chosen seed, so the same painter writes the same bytes on
// every build.
//
//   using namespace art::tex;
//   Image img(256, 256);
//   for (int y = 0; y < 256; ++y)
//       for (int x = 0; x < 256; ++x) {
//           // 8 lattice cells across the image, periodic: the image tiles.
//           float n = fbm(x / 32.0f, y / 32.0f, 7, 5, 8, 8);
//           img.at(x, y) = Ramp{{0, {0, 0.1f, 0.3f}}, {1, {0.5f, 0.8f, 1}}}.at(0.5f + 0.5f * n);
//       }
//   drawDisc(img, 128, 128, 20, {1, 1, 1}, 0.5f);
//   Bytes bmp = encodeBmp(img);
//
// Shade bands (solid models carry their lighting in the texture): a texture
// with n bands stacks n copies of one pattern, band 0 brightest at the TOP of
// the picture. Band k covers t in [1 - (k + 1) / n, 1 - k / n]; see
// bandRange(). Mesh builders pick a band per face from the face's light and
// keep uvs half a texel inside the band.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "assets/imageSets.h"
#include "core/artSink.h"

namespace art::tex {

// ---------------------------------------------------------------- colour

struct Rgb {
    float r = 0, g = 0, b = 0;
};

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(float k, Rgb a) { return a * k; }
inline Rgb& operator+=(Rgb& a, Rgb b) { return a = a + b; }
inline Rgb& operator*=(Rgb& a, float k) { return a = a * k; }
// Linear blend: a at k = 0, b at k = 1.
inline Rgb mix(Rgb a, Rgb b, float k) { return a + (b - a) * k; }
// Channel mean, the "brightness" the loaders and checks use.
inline float luma(Rgb c) { return (c.r + c.g + c.b) / 3.0f; }
inline float maxChannel(Rgb c) { return std::fmax(c.r, std::fmax(c.g, c.b)); }
Rgb clamp01(Rgb c);
// Colour from 0..255 byte values (palettes read better that way).
inline Rgb rgb8(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

float clamp01(float v);
float smoothstep(float e0, float e1, float x);
inline float lerp(float a, float b, float k) { return a + (b - a) * k; }

// A piecewise-linear colour ramp over stops sorted by position.
class Ramp {
public:
    Ramp(std::initializer_list<std::pair<float, Rgb>> stops);
    // Colour at position p; clamps outside the first and last stop.
    Rgb at(float p) const;

private:
    std::vector<std::pair<float, Rgb>> stops;
};

// ---------------------------------------------------------------- detail

// The detailed image set is 4 x the catalogue size in each direction. It
// is painted as 16 catalogue-size paintings, each with the sampling point
// moved inside the texel (dx, dy in texels) and shapes anti-aliased over
// `footprint` texels; pixel (4x + i, 4y + j) of the detailed image is pixel
// (x, y) of painting (i, j). Painters need not know: paintEach hands them
// the moved coordinates, and every shape below samples at the moved centre.
// What a painter writes texel by texel comes out as 4 x 4 blocks.
// The state is per thread, so images can be painted in parallel.
//
// Painters whose patterns are whole texels (panel joints every 16 texels,
// a weave) take the texel that holds the sampling point with texel(x): at
// catalogue size that is x itself, in the detailed set the joint keeps its
// texel's width with sharp edges.
struct SubTexel {
    float dx = 0, dy = 0;
    float footprint = 1;
    int extraOctaves = 0;  // finer octaves fbm adds (2 in the detailed set)
};
inline constexpr int kDetail = kDetailScale;
inline int texel(float v) { return int(std::floor(v + 0.5f)); }
// The offset of painting (i, j) of the detailed set.
SubTexel detailPass(int i, int j);
// The current thread's sampling offset; {0, 0, 1} paints the catalogue set.
void setSubTexel(SubTexel s);
SubTexel subTexel();


// Surface detail that only the detailed set's pixels can hold: wear, thin
// panel lines and rivets a quarter texel wide. fineSurface() is a factor
// around 1 to multiply a painted colour by; at catalogue size it is exactly
// 1, so the catalogue set is untouched, and over each texel it averages
// close to 1, so the detailed image box-filtered down stays the catalogue
// picture. All spacings are in catalogue texels.
struct FineSurface {
    uint32_t seed = 0;
    float speckle = 0;   // amplitude of a per-pixel speckle (paint tooth, aggregate)
    float streaks = 0;   // amplitude of thin weathering streaks running along y
    float streakLength = 3;
    float panelX = 0, panelY = 0;  // spacing of the thin panel lines (0: none)
    float lineDepth = 0;           // how much darker a line is (its lit lip gets half)
    bool stagger = false;          // lines along y shift half a step every other row (a bond)
    float rivetPitch = 0;          // rivets beside the lines along y, every so many texels (0: none)
    float rivetLift = 0;
};
// The detailed pixel that holds coordinate v ((v + 0.5) * kDetail rounded
// down, texel x's pixels being kDetail x .. kDetail x + kDetail - 1); at
// catalogue size, the texel.
int finePixel(float v);
float fineSurface(float x, float y, const FineSurface& f);

// ---------------------------------------------------------------- images

// A w x h grid of T, row y = 0 at the bottom (see the usage note).
template <class T>
class Grid {
public:
    Grid() = default;
    Grid(int w, int h, T fill = T{}) : w(w), h(h), cells(size_t(w) * size_t(h), fill) {}

    int width() const { return w; }
    int height() const { return h; }
    T& at(int x, int y) { return cells[size_t(y) * size_t(w) + size_t(x)]; }
    const T& at(int x, int y) const { return cells[size_t(y) * size_t(w) + size_t(x)]; }
    // Coordinates wrapped into the grid (tiling reads).
    T& wrapAt(int x, int y) { return at(wrapIndex(x, w), wrapIndex(y, h)); }
    const T& wrapAt(int x, int y) const { return at(wrapIndex(x, w), wrapIndex(y, h)); }
    // Coordinates clamped to the edge.
    const T& clampAt(int x, int y) const {
        return at(x < 0 ? 0 : (x >= w ? w - 1 : x), y < 0 ? 0 : (y >= h ? h - 1 : y));
    }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    std::vector<T>& data() { return cells; }
    const std::vector<T>& data() const { return cells; }

    static int wrapIndex(int i, int n) { return ((i % n) + n) % n; }

private:
    int w = 0, h = 0;
    std::vector<T> cells;
};

using Image = Grid<Rgb>;
using Field = Grid<float>;

// Sets every pixel from fn(x, y). x and y are the pixel's coordinates,
// moved by the sub-texel offset while the detailed set is painted (see
// SubTexel): painters that treat them as continuous paint a sharper
// picture there, the same picture at catalogue size.
void paintEach(Image& img, const std::function<Rgb(float x, float y)>& fn);
void paintEach(Field& f, const std::function<float(float x, float y)>& fn);
// Sets the texels of the box [x0, x1) x [y0, y1) from fn(x, y, under):
// x, y the sampling point, moved as paintEach moves it, and under the
// colour already there. What paints part of an image a texel at a time
// paints continuously this way and comes out sharper in the detailed set.
void paintBox(Image& img, int x0, int y0, int x1, int y1,
              const std::function<Rgb(float x, float y, Rgb under)>& fn);
// Bilinear read at texture coordinates (s, t), wrapping (a tiling read).
Rgb sampleWrap(const Image& img, float s, float t);
float sampleWrap(const Field& f, float s, float t);
// Bilinear read at pixel coordinates, clamped to the edge.
Rgb sampleClamp(const Image& img, float x, float y);
// Copies src into dst with its bottom-left pixel at (x0, y0); clipped.
void blit(Image& dst, const Image& src, int x0, int y0);
// Nearest-neighbour resize (crisp pixel art) and box-filtered downscale by
// an integer factor (supersampled painting).
Image resizeNearest(const Image& src, int w, int h);
Image downsample(const Image& src, int factor);
// How closely a detailed image, box-filtered down by kDetail, matches its
// catalogue image, in 8-bit levels: the largest shift of a channel's mean
// over the image (a brighter or tinted picture), and the mean over texels
// of the largest channel difference (a picture drawn differently: things
// moved, missing or scrambled, even where the mean is kept). contrast is
// the catalogue image's own: the mean over texels of the largest channel
// difference from its mean colour, what texelDiff reaches when the two
// pictures have nothing to do with each other.
struct SetAgreement {
    float meanShift = 0;
    float texelDiff = 0;
    float contrast = 0;
};
// detailed must be kDetail times catalogue's size in each direction.
SetAgreement compareSets(const Image& catalogue, const Image& detailed);
// The rule the detailed set keeps (the generator fails the build on a
// break, the tests read the shipped images back): the mean shifts by at
// most kMaxSetMeanShift levels, so the show at a large size is the same
// picture; texels differ on average by less than kMaxSetTexelShare of the
// image's contrast (an unrelated picture differs by about all of it), or
// by under kSetTexelFloor levels on a nearly flat image. The shipped set
// stays under 3.3 levels of shift and 0.4 of the contrast.
inline constexpr float kMaxSetMeanShift = 6, kMaxSetTexelShare = 0.5f, kSetTexelFloor = 2;
bool setsAgree(const SetAgreement& a);
// Multiplies every pixel by k.
void scale(Image& img, float k);
// Fraction-weighted mix of two images of equal size.
Image mixImages(const Image& a, const Image& b, const Field& k);

// Gaussian blur with standard deviation sigma pixels. wrap = true for
// tiling images (the blur crosses the seams), false to clamp at the edges.
void blur(Image& img, float sigma, bool wrap);
void blur(Field& f, float sigma, bool wrap);

// ---------------------------------------------------------------- noise

// 32-bit integer hash of a lattice point and seed.
uint32_t hash3(int32_t x, int32_t y, uint32_t seed);
// Uniform in [0, 1) from a lattice point.
float hash01(int32_t x, int32_t y, uint32_t seed);

// A small deterministic generator for scattering things (stars, rivets).
class Rng {
public:
    explicit Rng(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t next();
    float uniform();                      // [0, 1)
    float range(float lo, float hi);      // [lo, hi)
    int below(int n);                     // 0 .. n-1

private:
    uint32_t state;
};

// Smooth value noise in [0, 1]. A positive period wraps the lattice in that
// axis (the noise repeats every `period` units): sample tiling images at
// x = px * period / width to close the seam.
float valueNoise(float x, float y, uint32_t seed, int periodX = 0, int periodY = 0);
// Gradient (Perlin-style) noise, roughly in [-1, 1], same period rule.
float gradientNoise(float x, float y, uint32_t seed, int periodX = 0, int periodY = 0);
// Fractal sum of gradient noise, normalised to roughly [-1, 1]. Each octave
// doubles the frequency and the period, so periodic input stays periodic.
// In the detailed set two finer octaves are added on top (see SubTexel).
float fbm(float x, float y, uint32_t seed, int octaves, int periodX = 0, int periodY = 0,
          float gain = 0.5f);
// 1 - |noise| summed like fbm: sharp crests (swell, creases, veins), in [0, 1].
float ridged(float x, float y, uint32_t seed, int octaves, int periodX = 0, int periodY = 0,
             float gain = 0.5f);

// Voronoi (cellular) noise over jittered lattice points, one per unit cell.
struct VoronoiSample {
    float f1;      // distance to the nearest point
    float f2;      // distance to the second nearest point
    uint32_t id;   // hash of the nearest point's cell (stable per cell)
    float cx, cy;  // the nearest point (unwrapped lattice coordinates)
};
VoronoiSample voronoi(float x, float y, uint32_t seed, int periodX = 0, int periodY = 0,
                      float jitter = 1.0f);

// ---------------------------------------------------------------- shapes

enum class Blend { over, add, multiply, max };

// Puts colour c with coverage a (0..1) onto one pixel under the blend mode.
void plot(Image& img, int x, int y, Rgb c, float a, Blend mode = Blend::over);

// Filled disc centred at (cx, cy); the edge is anti-aliased over `soft`
// pixels (soft >= 1 gives a clean edge, larger values a feathered one).
void drawDisc(Image& img, float cx, float cy, float radius, Rgb c, float alpha = 1,
              float soft = 1, Blend mode = Blend::over);
// Ring between radii r0 < r1, anti-aliased.
void drawRing(Image& img, float cx, float cy, float r0, float r1, Rgb c, float alpha = 1,
              float soft = 1, Blend mode = Blend::over);
// Axis-aligned rectangle [x0, x1] x [y0, y1] in pixel-edge coordinates with
// exact fractional coverage at its border.
void drawRect(Image& img, float x0, float y0, float x1, float y1, Rgb c, float alpha = 1,
              Blend mode = Blend::over);
// Rectangle outline of the given line width, inside [x0, x1] x [y0, y1].
void drawFrame(Image& img, float x0, float y0, float x1, float y1, float width, Rgb c,
               float alpha = 1, Blend mode = Blend::over);
// Line segment of the given width with round caps, anti-aliased.
void drawLine(Image& img, float x0, float y0, float x1, float y1, float width, Rgb c,
              float alpha = 1, Blend mode = Blend::over);
// Gaussian blob: alpha falls as exp(-d^2 / (2 sigma^2)); drawn out to 3 sigma.
void drawBlob(Image& img, float cx, float cy, float sigma, Rgb c, float alpha = 1,
              Blend mode = Blend::add);
// Convex polygon (any winding), anti-aliased by 4x4 supersampling.
void drawPolygon(Image& img, const std::vector<std::pair<float, float>>& points, Rgb c,
                 float alpha = 1, Blend mode = Blend::over);

// ---------------------------------------------------------------- text

// The built-in 5 x 7 font covers A-Z, 0-9, space and - . , : ! / ' # ( ).
// Lower-case letters print as capitals; unknown characters as blanks.
// A glyph cell is 6 x 8 font pixels (one column and one row of spacing).
constexpr int kGlyphW = 5, kGlyphH = 7, kGlyphAdvance = 6;
// Bit (4 - col) of row r (r = 0 the TOP row) is set where glyph ch is inked.
const uint8_t* glyphRows(char ch);
// Width in font pixels of a line of text (no trailing spacing column).
int textWidth(const std::string& text);
// Coverage mask of text at `scale` image pixels per font pixel, with the
// bottom-left of the first glyph at (x, y). The mask has the image's size.
// round > 0 rounds the strokes (blur by `round` font-pixel fractions, then
// re-threshold), which reads better when the text is drawn large.
Field textMask(int w, int h, const std::string& text, float x, float y, float scale,
               float round = 0);
// Draws text in colour c (crisp font pixels, clipped to the image).
void drawText(Image& img, const std::string& text, float x, float y, float scale, Rgb c,
              float alpha = 1, Blend mode = Blend::over);
// Coverage mask from an ink image drawn with Blend::add (red channel,
// clamped): pieces drawn edge to edge add up to full coverage, so a
// silhouette built from several convex shapes shows no seams.
Field inkMask(const Image& ink);
// Puts c onto img weighted by mask (same size).
void applyMask(Image& img, const Field& mask, Rgb c, float alpha = 1, Blend mode = Blend::over);

// ---------------------------------------------------------------- shading

// Brightness of the shade bands, brightest first (ART bible: 100/80/62/45 %).
inline constexpr float kShadeLevels[4] = {1.0f, 0.80f, 0.62f, 0.45f};
// t range [t0, t1] of band k of n (band 0 at the top).
std::pair<float, float> bandRange(int k, int n);
// An image of size w x h holding n bands: fn paints ONE band's pattern at
// its own size w x (h / n) (h must be divisible by n), and each band is the
// pattern times levels[k]. levels defaults to kShadeLevels for n <= 4.
Image shadeBands(int w, int h, int n, const std::function<void(Image& band)>& fn,
                 const float* levels = nullptr);
// Darkens a rim of `width` pixels inside [x0, x1) x [y0, y1) by up to
// `depth` (painted ambient occlusion at panel seams).
void darkenEdges(Image& img, int x0, int y0, int x1, int y1, float width, float depth);

// ---------------------------------------------------------------- BMP

// A standard 24-bit BMP: 54-byte header, blue-green-red pixels, bottom-up
// rows (row y = 0 first), each row padded to a multiple of 4 bytes,
// positive height. Channels are clamped to [0, 1] and rounded to bytes.
Bytes encodeBmp(const Image& img);
// Reads a 24-bit BMP written by encodeBmp (or any plain bottom-up 24-bit
// file). Returns false if the header or length is wrong.
bool decodeBmp(const Bytes& bytes, Image& out);

}  // namespace art::tex
