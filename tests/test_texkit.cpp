// Texture kit: the faults that would pass unnoticed until a picture looks
// wrong on screen - BMP row padding and row order, channel order, seams of
// periodic noise, and which end of a banded texture is the bright one.
#include <gtest/gtest.h>

#include "tex/kit.h"

using namespace art::tex;

namespace {

uint32_t u32(const art::Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

struct BmpCase {
    int w, h, stride;
};

class BmpLayout : public testing::TestWithParam<BmpCase> {};

// Pixel (x, y) holds a colour that names its position, so every byte of
// the file can be predicted.
Image numbered(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.at(x, y) = rgb8(x, y, 200);
    return img;
}

}  // namespace

TEST_P(BmpLayout, HeaderRowsAndPaddingFollowTheStandardLayout) {
    const BmpCase c = GetParam();
    const art::Bytes b = encodeBmp(numbered(c.w, c.h));
    ASSERT_EQ(b.size(), size_t(54 + c.stride * c.h));
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(u32(b, 2), b.size());
    EXPECT_EQ(u32(b, 10), 54u);
    EXPECT_EQ(u32(b, 14), 40u);
    EXPECT_EQ(int32_t(u32(b, 18)), c.w);
    EXPECT_EQ(int32_t(u32(b, 22)), c.h);  // positive: bottom-up
    EXPECT_EQ(b[28], 24);
    for (int y = 0; y < c.h; ++y) {
        const size_t row = 54 + size_t(y) * size_t(c.stride);
        for (int x = 0; x < c.w; ++x) {
            // File row y is picture row y counted from the bottom; blue first.
            ASSERT_EQ(b[row + size_t(3 * x)], 200) << x << "," << y;
            ASSERT_EQ(b[row + size_t(3 * x) + 1], y) << x << "," << y;
            ASSERT_EQ(b[row + size_t(3 * x) + 2], x) << x << "," << y;
        }
        for (size_t pad = size_t(3 * c.w); pad < size_t(c.stride); ++pad) ASSERT_EQ(b[row + pad], 0);
    }
    Image back;
    ASSERT_TRUE(decodeBmp(b, back));
    ASSERT_EQ(back.width(), c.w);
    ASSERT_EQ(back.height(), c.h);
    EXPECT_EQ(encodeBmp(back), b);
}

INSTANTIATE_TEST_SUITE_P(OddAndEvenWidths, BmpLayout,
                         testing::Values(BmpCase{63, 64, 192}, BmpCase{5, 5, 16}, BmpCase{8, 8, 24}));

TEST(TexKit, PeriodicNoiseClosesAtItsSeam) {
    // A tiling image samples x in [0, period); the value just past the last
    // column must continue into the first one.
    const int period = 5;
    for (int i = 0; i < 40; ++i) {
        const float x = float(i) * 0.137f, y = float(i) * 0.291f - 2;
        // Equal up to the rounding of x + period.
        const float eps = 1e-5f;
        EXPECT_NEAR(gradientNoise(x, y, 9, period, period), gradientNoise(x + period, y - period, 9, period, period), eps);
        EXPECT_NEAR(valueNoise(x, y, 9, period, 0), valueNoise(x + 2 * period, y, 9, period, 0), eps);
        EXPECT_NEAR(fbm(x, y, 9, 5, period, period), fbm(x + period, y, 9, 5, period, period), eps);
        EXPECT_NEAR(voronoi(x, y, 9, period, period).f1, voronoi(x + period, y, 9, period, period).f1, eps);
    }
    // Continuity across the seam: neighbouring samples either side differ
    // no more than neighbours inside the tile do.
    float worstInside = 0, acrossSeam = 0;
    const float step = 1.0f / 64;
    for (int j = 0; j < 64; ++j) {
        const float y = float(j) / 13;
        for (int i = 1; i < 64 * period; ++i) {
            const float x = float(i) * step;
            worstInside = std::fmax(worstInside, std::fabs(fbm(x, y, 3, 4, period, 0) - fbm(x - step, y, 3, 4, period, 0)));
        }
        acrossSeam = std::fmax(acrossSeam, std::fabs(fbm(0, y, 3, 4, period, 0) - fbm(period - step, y, 3, 4, period, 0)));
    }
    EXPECT_LE(acrossSeam, worstInside * 1.01f);
}

TEST(TexKit, ShadeBandZeroIsTheBrightTopStrip) {
    const Image img = shadeBands(4, 16, 4, [](Image& band) { paintEach(band, [](int, int) { return Rgb{1, 1, 1}; }); });
    for (int k = 0; k < 4; ++k) {
        const auto [t0, t1] = bandRange(k, 4);
        const int y = int((t0 + t1) / 2 * 16);  // a row in the middle of band k
        EXPECT_FLOAT_EQ(img.at(0, y).r, kShadeLevels[k]) << "band " << k;
    }
    EXPECT_GT(img.at(0, 15).r, img.at(0, 0).r);  // the top row is the bright one
}
