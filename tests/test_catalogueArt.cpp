// The shipped catalogue images, read back through the show's own decoder:
// rules that a painter can break without any check in the generator
// noticing (terrain heights and slopes, a scrolled lightmap's seams, shade
// bands where the mesh builders put faces), in both image sets; and the
// rule that keeps the detailed set the catalogue picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "assets/assetStore.h"
#include "assets/proceduralInputs.h"
#include "assets/textureCatalogue.h"
#include "assets/textures.h"
#include "tex/kit.h"

namespace {

// Channel mean of pixel (x, y) of the decoded picture (y = file row).
float lumaAt(int x, int y) {
    const uint8_t* p = pixelBuffer + 3 * (bitmapWidth * y + x);
    return (float(p[0]) + float(p[1]) + float(p[2])) / (3 * 255.0f);
}

// Reads the images of one set while it lives, then the classic set again.
class ImageSetInUse {
public:
    explicit ImageSetInUse(bool detailed) {
        setArtChoice(detailed ? ArtChoice::Detailed : ArtChoice::Classic);
        useImageSetFor(800);
    }
    ~ImageSetInUse() {
        setArtChoice(ArtChoice::BySize);
        useImageSetFor(800);
    }
};

// Every image is in both sets: the detailed one kDetailScale times the
// catalogue size, both decoding through the show's reader.
TEST(ShippedArt, BothSetsHoldEveryImageAtItsSize) {
    for (const bool detailed : {false, true}) {
        const ImageSetInUse set(detailed);
        const int32_t scale = detailed ? kDetailScale : 1;
        for (const CatalogueEntry& entry : textureCatalogue) {
            ASSERT_TRUE(decodeCatalogueImage(entry.name)) << entry.name << (detailed ? " hd" : "");
            EXPECT_EQ(bitmapWidth, entry.width * scale) << entry.name;
            EXPECT_EQ(bitmapHeight, entry.height * scale) << entry.name;
        }
    }
}

// Rebuilds terrainHeight from the shipped picture and puts the loaded table
// back afterwards, so later tests see what loading left.
class ShippedTerrain : public ::testing::Test {
protected:
    void SetUp() override {
        std::memcpy(saved, assets.inputs.terrainHeight, sizeof saved);
        ASSERT_TRUE(decodeCatalogueImage("LANDSHAFT.BMP"));
        ASSERT_EQ(bitmapWidth, 256);
        ASSERT_EQ(bitmapHeight, 256);
        buildTerrainHeight(pixelBuffer);
    }
    void TearDown() override { std::memcpy(loadingAssets().inputs.terrainHeight, saved, sizeof saved); }
    float saved[terrainSize][terrainSize];
};

// The drawn terrain is grid [0..63][0..63], grid point (a, b) at world
// (0.25 a - 8, h, 0.25 b - 8). Aircraft fly at 2.6 and higher, the camera of
// the dogfight hangs at (0, 2, 0): hills stay below 1.4, valleys above -1.6,
// no cliff steeper than 1.5 per unit, the centre low.
TEST_F(ShippedTerrain, HeightsSlopesAndTheLowCentre) {
    float lowest = 1e9f, highest = -1e9f, steepest = 0;
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b) {
            const float h = assets.inputs.terrainHeight[a][b];
            lowest = std::min(lowest, h);
            highest = std::max(highest, h);
            if (a < 63) steepest = std::max(steepest, std::fabs(assets.inputs.terrainHeight[a + 1][b] - h) / 0.25f);
            if (b < 63) steepest = std::max(steepest, std::fabs(assets.inputs.terrainHeight[a][b + 1] - h) / 0.25f);
            const float x = 0.25f * float(a) - 8, z = 0.25f * float(b) - 8;
            if (std::hypot(x, z) <= 1.0f) {
                EXPECT_LT(h, 0.3f) << "hill near the centre at " << a << "," << b;
            }
        }
    EXPECT_GT(lowest, -1.6f);
    EXPECT_LT(highest, 1.4f);
    EXPECT_GT(highest, 0.9f) << "the hill ring is missing";
    EXPECT_LT(lowest, -0.8f) << "the valleys are missing";
    EXPECT_LE(steepest, 1.5f);
}

// The quadrant carries a texel pattern whose four values cancel in every
// 2 x 2 block the heights are averaged from. If a block's sum slipped (a
// clamp, a rounding the last texel did not take up), that grid point would
// jump by up to a sixth of a unit against its neighbours: the smooth field
// never bends that sharply.
TEST_F(ShippedTerrain, TheQuadrantsTexturePutsNoBumpsIntoTheHeights) {
    const auto& h = assets.inputs.terrainHeight;
    float sharpest = 0;
    for (int a = 1; a < 63; ++a)
        for (int b = 1; b < 63; ++b)
            sharpest = std::max(sharpest, std::fabs(4 * h[a][b] - h[a - 1][b] - h[a + 1][b] - h[a][b - 1] - h[a][b + 1]));
    EXPECT_LT(sharpest, 0.3f);
}

// A scrolled, tiled image must not show a seam: the step across each wrap
// edge is no larger than the steps inside the picture.
TEST(ShippedArt, ScrolledGlintsTileWithoutSeams) {
    for (const bool detailed : {false, true}) {
        const ImageSetInUse set(detailed);
        ASSERT_TRUE(decodeCatalogueImage("LIGHTMAP2.BMP"));
        const int w = bitmapWidth, h = bitmapHeight;
        auto stepAcross = [&](bool columns, int i) {  // mean |step| between line i and i + 1 (wrapping)
            const int n = columns ? h : w, count = columns ? w : h;
            float sum = 0;
            for (int k = 0; k < n; ++k) {
                const int j = (i + 1) % count;
                sum += columns ? std::fabs(lumaAt(i, k) - lumaAt(j, k)) : std::fabs(lumaAt(k, i) - lumaAt(k, j));
            }
            return sum / float(n);
        };
        for (const bool columns : {true, false}) {
            const int count = columns ? w : h;
            float inside = 0;
            for (int i = 0; i < count - 1; ++i) inside = std::max(inside, stepAcross(columns, i));
            EXPECT_LE(stepAcross(columns, count - 1), inside * 1.05f + 1e-3f)
                << (columns ? "left/right" : "top/bottom") << (detailed ? " hd" : "");
        }
    }
}

// The meadow fills most of the tank column's frames from a hand's breadth
// up: it must carry visible structure (a flat fill read as an empty frame)
// and no bright texel (magnified, one becomes a glowing smear).
TEST(ShippedArt, MeadowHasStructureAndNoBrightTexels) {
    for (const bool detailed : {false, true}) {
        const ImageSetInUse set(detailed);
        ASSERT_TRUE(decodeCatalogueImage("GRASS.BMP"));
        const int n = bitmapWidth * bitmapHeight;
        double sum = 0, squares = 0;
        int brightest = 0;
        for (int i = 0; i < n; ++i) {
            const float l = lumaAt(i % bitmapWidth, i / bitmapWidth);
            sum += l;
            squares += double(l) * l;
            for (int c = 0; c < 3; ++c) brightest = std::max(brightest, int(pixelBuffer[3 * i + c]));
        }
        const double mean = sum / n, spread = std::sqrt(squares / n - mean * mean);
        EXPECT_LE(brightest, 217) << "a grass texel brighter than 0.85";
        EXPECT_GE(spread, 0.05) << "the meadow is a flat fill";
        EXPECT_GE(mean, 0.25) << "the meadow is too dark to survive the fog";
    }
}

// The tank column's camera sits a hand's breadth above the grass and sees
// about a dozen texels: the meadow must vary within such a patch (tussocks
// and the earth between them), not only from patch to patch. Median grey
// spread over 12 x 12-texel windows.
TEST(ShippedArt, MeadowVariesWithinWhatALowCameraSees) {
    for (const bool detailed : {false, true}) {
        const ImageSetInUse set(detailed);
        ASSERT_TRUE(decodeCatalogueImage("GRASS.BMP"));
        const int win = 12 * (detailed ? kDetailScale : 1);
        std::vector<double> spreads;
        for (int y0 = 0; y0 + win <= bitmapHeight; y0 += win)
            for (int x0 = 0; x0 + win <= bitmapWidth; x0 += win) {
                double sum = 0, squares = 0;
                for (int y = y0; y < y0 + win; ++y)
                    for (int x = x0; x < x0 + win; ++x) {
                        const double l = lumaAt(x, y);
                        sum += l;
                        squares += l * l;
                    }
                const double n = double(win) * win, mean = sum / n;
                spreads.push_back(std::sqrt(std::max(0.0, squares / n - mean * mean)));
            }
        std::nth_element(spreads.begin(), spreads.begin() + long(spreads.size() / 2), spreads.end());
        EXPECT_GE(spreads[spreads.size() / 2], 0.09) << (detailed ? "hd: " : "") << "the meadow is flat at the scale a low camera sees";
    }
}

// Textures painted in shade bands: band k (band 0 at the top) must carry
// the level the mesh builders expect over the rows their uvs reach (half a
// texel inside each band), for fractional band heights too.
TEST(ShippedArt, ShadeBandsSitWhereTheMeshesMapThem) {
    // The radar building's walls and the suit use gentler levels: the walls
    // are seen in bands 1..3 and read as a black block at the default ones,
    // the suit's limbs showed the steps as hard facets.
    const float standard[4] = {1.0f, 0.80f, 0.62f, 0.45f}, walls[4] = {1.0f, 0.90f, 0.80f, 0.70f};
    const float suit[3] = {1.0f, 0.87f, 0.74f};
    const struct {
        const char* name;
        int bands;
        const float* levels;
    } cases[] = {{"4.BMP", 4, standard}, {"T90_1.BMP", 4, standard}, {"COM_1.BMP", 4, walls}, {"KOMBIN~1.BMP", 3, suit}};
    for (const bool detailed : {false, true}) {
        const ImageSetInUse set(detailed);
        for (const auto& c : cases) {
            ASSERT_TRUE(decodeCatalogueImage(c.name)) << c.name;
            const int h = bitmapHeight;
            std::vector<float> mean(size_t(c.bands), 0);
            for (int k = 0; k < c.bands; ++k) {
                const float t0 = 1 - float(k + 1) / float(c.bands), t1 = 1 - float(k) / float(c.bands);
                int rows = 0;
                for (int y = 0; y < h; ++y) {
                    const float t = (float(y) + 0.5f) / float(h);
                    if (t < t0 + 0.5f / float(h) || t > t1 - 0.5f / float(h)) continue;
                    for (int x = 0; x < bitmapWidth; ++x) mean[size_t(k)] += lumaAt(x, y);
                    rows += bitmapWidth;
                }
                mean[size_t(k)] /= float(rows);
            }
            for (int k = 1; k < c.bands; ++k)
                EXPECT_NEAR(mean[size_t(k)] / mean[0], c.levels[k], 0.06f)
                    << c.name << " band " << k << (detailed ? " hd" : "");
        }
    }
}

// The decoded picture as a kit image (channels in file order, which both
// sides of a comparison share).
art::tex::Image decodedImage() {
    art::tex::Image img(bitmapWidth, bitmapHeight);
    for (int y = 0; y < bitmapHeight; ++y)
        for (int x = 0; x < bitmapWidth; ++x) {
            const uint8_t* p = pixelBuffer + 3 * (bitmapWidth * y + x);
            img.at(x, y) = {float(p[0]) / 255, float(p[1]) / 255, float(p[2]) / 255};
        }
    return img;
}

// The agreement rule on small pictures: a detailed image that is the
// catalogue picture, sharper or with detail that averages out, agrees; one
// brighter, or with its things drawn elsewhere (the mean kept), does not.
TEST(SetAgreement, SameSharperPictureAgreesAndOthersDoNot) {
    using namespace art::tex;
    constexpr int n = 16, d = kDetail;
    // Sparse bright dots on a dark ground, drawn at sample positions.
    const auto dots = [](int w, int scale, int shift) {
        Image img(w, w, Rgb{0.1f, 0.1f, 0.12f});
        for (int k = 0; k < 6; ++k) {
            const int x = (5 * k + 3 + shift) % n, y = (7 * k + 1) % n;
            for (int j = 0; j < scale; ++j)
                for (int i = 0; i < scale; ++i) img.at(x * scale + i, y * scale + j) = {0.9f, 0.9f, 0.8f};
        }
        return img;
    };
    const Image catalogue = dots(n, 1, 0);
    Image sharper = dots(n * d, d, 0);  // the same dots with a pattern that averages out
    for (int y = 0; y < n * d; ++y)
        for (int x = 0; x < n * d; ++x) sharper.at(x, y) *= 1 + 0.2f * float(((x + y) % 2) * 2 - 1);
    Image brighter = dots(n * d, d, 0);
    for (Rgb& c : brighter.data()) c = c + Rgb{0.04f, 0.04f, 0.04f};
    const struct {
        const char* what;
        Image detailed;
        bool agrees;
    } cases[] = {
        {"the same picture", dots(n * d, d, 0), true},
        {"with detail that averages out", sharper, true},
        {"ten levels brighter", brighter, false},
        {"the dots drawn elsewhere", dots(n * d, d, 2), false},
    };
    for (const auto& c : cases) {
        const SetAgreement a = compareSets(catalogue, c.detailed);
        EXPECT_EQ(setsAgree(a), c.agrees)
            << c.what << ": shift " << a.meanShift << ", texels " << a.texelDiff << ", contrast " << a.contrast;
    }
}

// Every shipped detailed image, box-filtered down, is its catalogue
// picture (the show at 1600 x 1200 must look like the one at 800 x 600).
TEST(ShippedArt, DetailedSetIsTheCataloguePictureSharper) {
    for (const CatalogueEntry& entry : textureCatalogue) {
        art::tex::Image catalogue, detailed;
        {
            const ImageSetInUse set(false);
            ASSERT_TRUE(decodeCatalogueImage(entry.name)) << entry.name;
            catalogue = decodedImage();
        }
        {
            const ImageSetInUse set(true);
            ASSERT_TRUE(decodeCatalogueImage(entry.name)) << entry.name;
            detailed = decodedImage();
        }
        const art::tex::SetAgreement a = art::tex::compareSets(catalogue, detailed);
        EXPECT_TRUE(art::tex::setsAgree(a))
            << entry.name << ": shift " << a.meanShift << ", texels " << a.texelDiff << ", contrast " << a.contrast;
    }
}

}  // namespace
