// Resource stream, BMP decoding, catalogue lookups, mesh parsers and
// material lists, on small byte fixtures built here.
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "assets/assetStore.h"
#include "assets/materials.h"
#include "assets/meshLoaders.h"
#include "assets/meshStore.h"
#include "assets/resourceStream.h"
#include "assets/textureCatalogue.h"
#include "assets/textures.h"
#include "glTestEnv.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low 16 bits of v, low byte first, so every fixture comes out little-endian whatever
// the host order is.
void put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// Writes the low half first, so the four bytes come out least significant first: 0x12345678
// becomes 78 56 34 12.
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Fields follow the byte order a 24-bit BMP stores, blue first, so a fixture can push them as they
// stand.
struct Pixel {
    uint8_t b, g, r;
};

// A standard bottom-up 24-bit BMP; `pixel(x, fileRow)` gives each stored pixel.
Bytes makeBmp(int32_t w, int32_t h, const std::function<Pixel(int32_t, int32_t)>& pixel,
              uint16_t bits = 24, uint32_t compression = 0, uint32_t dataOffset = 54) {
    // The signature, then a 14-byte file header and a 40-byte info header, which is why the pixel
    // data begins at byte 54.
    Bytes b = {'B', 'M'};
    // Each stored row is rounded up to a multiple of four bytes: width 5 gives 15 bytes and a
    // stride of 16, width 63 gives 189 and 192, width 8 gives 24 with no padding.
    const int32_t stride = (3 * w + 3) & ~3;
    // The file size always assumes the 54-byte layout, even when a different data offset is
    // written below.
    put32(b, uint32_t(54 + stride * h));
    put16(b, 0);
    put16(b, 0);
    // Only this header field changes with dataOffset; the pixels still follow at byte 54, so any
    // other value gives a file whose header points at the wrong place.
    put32(b, dataOffset);
    // Info header size, then width and height; a positive height is the usual bottom-up BMP row
    // order.
    put32(b, 40);
    put32(b, uint32_t(w));
    put32(b, uint32_t(h));
    // One plane, then the bit count and the compression field, which the rejection cases set to
    // values the reader must refuse.
    put16(b, 1);
    put16(b, bits);
    put32(b, compression);
    // Size of the pixel data in bytes, padding included.
    put32(b, uint32_t(stride * h));
    // Horizontal and vertical resolution fields, followed by zero for colours used and for
    // important colours.
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    // Rows are written in file order, so the callback's second argument is the stored row index,
    // not a top-down screen row.
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const Pixel p = pixel(x, y);
            b.insert(b.end(), {p.b, p.g, p.r});
        }
        // The padding is nonzero, so a decoder that copied padding bytes as pixels would fail the
        // checks on pixel values.
        for (int32_t k = 3 * w; k < stride; ++k) b.push_back(0xEE);  // padding
    }
    return b;
}

// An 8-byte vertex record: three 16-bit coordinates in the order given, then one byte each for u
// and v.
struct Vertex16 {
    uint16_t c1, c2, c3;  // x, z, y as stored
    uint8_t u, v;
};

// A 16-bit mesh resource.
Bytes makeMesh16(const std::vector<Vertex16>& vertices, const std::vector<std::array<uint16_t, 3>>& tris) {
    Bytes b;
    // The header holds the triangle count first and the vertex count second. The vertex records
    // follow, then three 16-bit indices for each triangle.
    put16(b, uint16_t(tris.size()));
    put16(b, uint16_t(vertices.size()));
    for (const Vertex16& v : vertices) {
        put16(b, v.c1);
        put16(b, v.c2);
        put16(b, v.c3);
        b.push_back(v.u);
        b.push_back(v.v);
    }
    for (const auto& t : tris)
        for (uint16_t i : t) put16(b, i);
    return b;
}

// The 32-bit record variant is 14 bytes long; its texture bytes stay 8-bit.
struct Vertex32 {
    uint32_t c1, c2, c3;
    uint8_t u, v;
};

// Same layout as the 16-bit resource except that the coordinates are 32-bit; the triangle indices
// stay 16-bit, so the two variants differ in length for the same counts.
Bytes makeMesh32(const std::vector<Vertex32>& vertices, const std::vector<std::array<uint16_t, 3>>& tris) {
    Bytes b;
    put16(b, uint16_t(tris.size()));
    put16(b, uint16_t(vertices.size()));
    for (const Vertex32& v : vertices) {
        put32(b, v.c1);
        put32(b, v.c2);
        put32(b, v.c3);
        b.push_back(v.u);
        b.push_back(v.v);
    }
    for (const auto& t : tris)
        for (uint16_t i : t) put16(b, i);
    return b;
}

// A material-list resource.
Bytes makeList(const std::vector<std::pair<uint16_t, std::string>>& runs) {
    // A 16-bit run count, then for each run its first triangle and a NUL-terminated texture name.
    Bytes b;
    put16(b, uint16_t(runs.size()));
    for (const auto& [first, name] : runs) {
        put16(b, first);
        b.insert(b.end(), name.begin(), name.end());
        b.push_back(0);
    }
    return b;
}

// Opens the fixture with the two-argument form; tests that check error text pass a resource id as
// a third argument instead.
void openBytes(const Bytes& b) { openByteStream(b.data(), int32_t(b.size())); }

// Slots and lists the show leaves unused.
constexpr int32_t kSlot = 79;
// Material-list index used by the material tests; kSlot is the mesh slot whose triangles they
// read.
constexpr int32_t kList = 40;

// Keeps a flat slot and its material list as they were (the show's flat
// slots hold loaded models when the assets are in).
class FlatSlotGuard {
public:
    // Copies the flat mesh and material list when constructed, through assets, and writes both
    // back through loadingAssets() on destruction. This keeps each test that overwrites a flat
    // slot from changing it for later tests.
    explicit FlatSlotGuard(int32_t slot) : slot_(slot), mesh_(assets.meshes.flat[slot]), list_(assets.materials[slot]) {}
    ~FlatSlotGuard() {
        loadingAssets().meshes.flat[slot_] = mesh_;
        loadingAssets().materials[slot_] = list_;
    }

private:
    // Slot to restore, plus the copies taken at construction.
    int32_t slot_;
    FlatMesh mesh_;
    MaterialList list_;
};

// A triangle fan over `count` triangles with vertices 0..count+1, in slot kSlot.
void fillSlot(int32_t slot, int32_t triangles) {
    // Triangle i becomes (i, i+1, i+2), so its first index equals its original number and its
    // third index equals that number plus two. Two triangles give (0,1,2) and (1,2,3) over four
    // vertices.
    loadingAssets().meshes.triangleCount[slot] = triangles;
    loadingAssets().meshes.vertexCount[slot] = triangles + 2;
    for (int32_t i = 0; i < triangles; ++i) {
        loadingAssets().meshes.triangles[slot][i][0] = uint16_t(i);
        loadingAssets().meshes.triangles[slot][i][1] = uint16_t(i + 1);
        loadingAssets().meshes.triangles[slot][i][2] = uint16_t(i + 2);
    }
}

}  // namespace

// --- stream ----------------------------------------------------------------

TEST(ResourceStream, ReadsLittleEndianAndStopsAtTheEnd) {
    // Cleared first so that an error left pending by an earlier test cannot make the pending-error
    // checks below wrong.
    clearAssetError();
    // 34 12 reads as 0x1234, the next four bytes as 0x12345678, and AB as the last byte, which
    // uses up all seven bytes.
    const uint8_t bytes[] = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xAB};
    openByteStream(bytes, sizeof bytes);
    EXPECT_EQ(readU16(), 0x1234);
    EXPECT_EQ(readU32(), 0x12345678u);
    EXPECT_EQ(readU8(), 0xAB);
    EXPECT_FALSE(assetErrorPending());
    // Every byte has been consumed, so this read runs past the end.
    EXPECT_EQ(readU16(), 0);  // past the end: zero and an error, no read beyond
    EXPECT_TRUE(assetErrorPending());
    // The error is cleared again so that it does not leak into the next test.
    clearAssetError();
}

TEST(ResourceStream, MissingResourceIsNamed) {
    clearAssetError();
    // No resource has this id; the failure text must contain both the id and the word "missing".
    EXPECT_FALSE(openResourceStream(9999));
    EXPECT_NE(std::string(assetErrorText()).find("resource 9999"), std::string::npos);
    EXPECT_NE(std::string(assetErrorText()).find("missing"), std::string::npos);
    clearAssetError();
    // Mesh resources are opened by model number, and the error text names the model rather than
    // the resource id.
    EXPECT_FALSE(openMeshResource(2));  // models 2, 6, 8, 9, 10, 63, 64 do not exist
    EXPECT_NE(std::string(assetErrorText()).find("model 2"), std::string::npos);
    clearAssetError();
}

TEST(ResourceStream, DescribesResourcesByTheirRole) {
    char text[64];
    // The names checked here are the same ones that later rejection tests expect inside their
    // error text, for ids 139, 351 and 352.
    describeResource(139, text, sizeof text);
    EXPECT_STREQ(text, "GRASS.BMP");
    describeResource(351, text, sizeof text);
    EXPECT_STREQ(text, "mesh of model 59");
    describeResource(352, text, sizeof text);
    EXPECT_STREQ(text, "materials of model 59");
    describeResource(433, text, sizeof text);
    EXPECT_STREQ(text, "triangle order 1");
}

// --- BMP decoding ------------------------------------------------------------

TEST(ReadBitmap, SwapsBlueAndRedAndKeepsTheFileRowOrder) {
    clearAssetError();
    // The file pixel at stored (x, y) holds blue 10+x, green 20+y and red 30, so every byte shows
    // which pixel and channel it came from.
    const Bytes bmp = makeBmp(8, 8, [](int32_t x, int32_t y) {
        return Pixel{uint8_t(10 + x), uint8_t(20 + y), 30};
    });
    // The buffer is filled with 0xAB beforehand, so any byte the decoder writes past the image
    // shows up.
    std::memset(pixelBuffer, 0xAB, sizeof pixelBuffer);
    openBytes(bmp);
    ASSERT_TRUE(readBitmap());
    EXPECT_EQ(bitmapWidth, 8);
    EXPECT_EQ(bitmapHeight, 8);
    // File pixel (b, g, r) = (10, 20, 30) becomes (30, 20, 10).
    EXPECT_EQ(pixelBuffer[0], 30);
    EXPECT_EQ(pixelBuffer[1], 20);
    EXPECT_EQ(pixelBuffer[2], 10);
    // The file's row 5 is the buffer's row 5.
    const uint8_t* row5x3 = pixelBuffer + 3 * (5 * 8 + 3);
    EXPECT_EQ(row5x3[1], 25);
    EXPECT_EQ(row5x3[2], 13);
    // An 8 x 8 image uses the first 192 bytes and leaves the rest alone.
    EXPECT_EQ(pixelBuffer[191], 10 + 7);
    EXPECT_EQ(pixelBuffer[192], 0xAB);
    // The last byte of the whole buffer is also still the 0xAB fill.
    EXPECT_EQ(pixelBuffer[kTextureBufferBytes - 1], 0xAB);
}

TEST(ReadBitmap, SkipsRowPaddingOfOddWidths) {
    clearAssetError();
    // These widths need one and three padding bytes per row (15 bytes to 16, 189 bytes to 192).
    for (const int32_t w : {5, 63}) {
        const Bytes bmp = makeBmp(w, 4, [](int32_t x, int32_t y) {
            return Pixel{uint8_t(x), uint8_t(y), uint8_t(x + y)};
        });
        openBytes(bmp);
        ASSERT_TRUE(readBitmap()) << w;
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < w; ++x) {
                // Rows in the buffer are packed at 3·w bytes, without the file's padding.
                const uint8_t* p = pixelBuffer + 3 * (y * w + x);
                ASSERT_EQ(p[0], x + y) << w << " " << x << "," << y;
                ASSERT_EQ(p[1], y);
                ASSERT_EQ(p[2], x);
            }
        // The stream ends exactly at the end of the file, so the padding of the last row was
        // consumed as well.
        EXPECT_EQ(streamPos, int32_t(bmp.size()));
    }
}

// The largest image, a 512-pixel one of the detailed set (2048).
TEST(ReadBitmap, TheLargestImageFillsTheBufferExactly) {
    clearAssetError();
    // A square image of the largest accepted size. The red channel mixes x with y, so it differs
    // from a plain copy of either coordinate.
    const Bytes bmp = makeBmp(kTextureMaxSize, kTextureMaxSize, [](int32_t x, int32_t y) {
        return Pixel{uint8_t(x), uint8_t(y), uint8_t(x ^ (y >> 3))};
    });
    openBytes(bmp);
    ASSERT_TRUE(readBitmap());
    // The last pixel starts three bytes before the end of the buffer, so a full-size image fills
    // the buffer exactly. Red is stored first after the swap and is the truncated value of m ^ (m
    // >> 3).
    const uint8_t* last = pixelBuffer + kTextureBufferBytes - 3;
    const int32_t m = kTextureMaxSize - 1;
    EXPECT_EQ(last[0], uint8_t(m ^ (m >> 3)));
    EXPECT_EQ(last[1], uint8_t(m));
    EXPECT_EQ(last[2], uint8_t(m));
}

TEST(ReadBitmap, RejectsWhatItCannotDecode) {
    // Every pixel is the same; only the header or the length is broken in each case.
    const auto solid = [](int32_t, int32_t) { return Pixel{1, 2, 3}; };
    Bytes badSignature = makeBmp(8, 8, solid);
    badSignature[0] = 'X';
    Bytes truncated = makeBmp(8, 8, solid);
    truncated.pop_back();  // one byte short (resize(size() - 1) trips GCC 12's -Wstringop-overflow)
    // Each case pairs a broken file with a phrase that the error text must contain.
    const struct {
        const char* what;
        Bytes bytes;
        const char* phrase;
    } cases[] = {
        {"signature", badSignature, "signature"},
        {"32 bits", makeBmp(8, 8, solid, 32), "bits per pixel"},
        {"compressed", makeBmp(8, 8, solid, 24, 1), "compressed"},
        {"data offset", makeBmp(8, 8, solid, 24, 0, 138), "byte 138"},
        {"too wide", makeBmp(kTextureMaxSize + 1, 1, solid), "2049 x 1"},
        {"empty", makeBmp(0, 8, solid), "0 x 8"},
        {"truncated", truncated, "needs"},
        {"header only", Bytes(badSignature.begin(), badSignature.begin() + 20), "shorter"},
    };
    // Each case starts with no pending error, so each error text comes only from that case.
    for (const auto& c : cases) {
        clearAssetError();
        // A sentinel width; a rejected file must leave bitmapWidth unchanged, so nothing is stored
        // before every check passes.
        bitmapWidth = 77;
        // Resource id 139 makes the error text carry the catalogue name that describeResource
        // gives that id.
        openByteStream(c.bytes.data(), int32_t(c.bytes.size()), 139);
        EXPECT_FALSE(readBitmap()) << c.what;
        EXPECT_EQ(bitmapWidth, 77) << c.what;
        const std::string error = assetErrorText();
        EXPECT_NE(error.find("resource 139 (GRASS.BMP)"), std::string::npos) << error;
        EXPECT_NE(error.find(c.phrase), std::string::npos) << c.what << ": " << error;
    }
    clearAssetError();
}

TEST_F(GlTest, FrameTextureIsBlack512) {
    // Creates texture 9050 as the frame texture.
    uploadFrameTexture(9050);
    GLint w = 0, h = 0;
    glBindTexture(GL_TEXTURE_2D, 9050);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 512);
    // The readback buffer is filled with 0x55 first, so reading back all zeros proves the texture
    // itself is black.
    std::vector<uint8_t> texels(512 * 512 * 3, 0x55);
    // A pack alignment of 1 makes glGetTexImage write rows of exactly 512·3 bytes, matching the
    // buffer size.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    for (uint8_t t : texels) ASSERT_EQ(t, 0);
}

TEST_F(GlTest, OddWidthUploadKeepsRowsAligned) {
    clearAssetError();
    // Width 5 gives 15-byte rows, which are not a multiple of the default 4-byte unpack alignment.
    const Bytes bmp = makeBmp(5, 5, [](int32_t x, int32_t y) {
        return Pixel{uint8_t(40 * x), uint8_t(40 * y), 7};
    });
    openBytes(bmp);
    ASSERT_TRUE(readBitmap());
    uploadTexture(9051);
    std::vector<uint8_t> texels(5 * 5 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    // A byte-for-byte match with pixelBuffer shows that each uploaded row began at the right
    // offset.
    EXPECT_EQ(0, std::memcmp(texels.data(), pixelBuffer, texels.size()));
    GLint alignment = 0;
    // The upload has to put the unpack alignment back to 4 after changing it.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);  // left at the default for everyone else
}

// --- catalogue -------------------------------------------------------------

TEST(TextureCatalogue, LooksNamesUpExactly) {
    // The cases show that lookups are exact. "c4.BMP" is found but "C4.BMP" is not, a trailing
    // space does not match, and the empty name is not found. The three FLOWER~n names and
    // FLOWER.BMP each have a different id.
    const struct {
        const char* name;
        int32_t id;  // -1: not in the catalogue
    } cases[] = {
        {"LANDSHAFT.BMP", 193}, {"LOADING.BMP", 113}, {"c4.BMP", 188},    {"C4.BMP", -1},
        {"FLOWER~1.BMP", 489},  {"FLOWER~2.BMP", 490}, {"FLOWER~3.BMP", 491}, {"FLOWER.BMP", 126},
        {"grass.bmp", -1},      {"GRASS.BMP ", -1},    {"GREY_R~2.BMP", 499}, {"", -1},
    };
    for (const auto& c : cases) {
        clearAssetError();
        const bool found = findTextureResource(c.name);
        EXPECT_EQ(found, c.id >= 0) << c.name;
        if (c.id >= 0) {
            // A successful lookup leaves the found id in streamResourceId.
            EXPECT_EQ(streamResourceId, c.id) << c.name;
        } else {
            // On failure the error text contains the requested name in double quotes.
            EXPECT_NE(std::string(assetErrorText()).find(std::string("\"") + c.name + "\""),
                      std::string::npos)
                << assetErrorText();
        }
    }
    clearAssetError();
}

TEST(TextureCatalogue, NamesAndIdentifiersAreUnique) {
    // Compares every pair of entries, so any repeated name or id in the catalogue fails the test.
    for (int32_t i = 0; i < kCatalogueSize; ++i)
        for (int32_t j = i + 1; j < kCatalogueSize; ++j) {
            EXPECT_STRNE(textureCatalogue[i].name, textureCatalogue[j].name);
            EXPECT_NE(textureCatalogue[i].resourceId, textureCatalogue[j].resourceId);
        }
}

// --- mesh parsers -----------------------------------------------------------

TEST(LoadIndexedMesh, ReadsTheVertexRecordAsXZY) {
    clearAssetError();
    // One vertex with coordinates 0x100, 0x200 and 0x300, u 0x40, v 0x80, and no triangles.
    const Bytes mesh = makeMesh16({{0x0100, 0x0200, 0x0300, 0x40, 0x80}}, {});
    openBytes(mesh);
    // The arguments are the slot, the scale and one centring flag for each of x, y and z. Dividing
    // by a scale of 256 turns the coordinates into 1, 2 and 3.
    ASSERT_TRUE(loadIndexedMesh(kSlot, 256.0f, 0, 0, 0));
    EXPECT_EQ(assets.meshes.vertexCount[kSlot], 1);
    EXPECT_EQ(assets.meshes.triangleCount[kSlot], 0);
    EXPECT_FLOAT_EQ(assets.meshes.positions[kSlot][0][0], 1.0f);
    // The record is stored as x, z, y, so y is the third stored value (3) and z is the second (2).
    EXPECT_FLOAT_EQ(assets.meshes.positions[kSlot][0][1], 3.0f);
    EXPECT_FLOAT_EQ(assets.meshes.positions[kSlot][0][2], 2.0f);
    // 0x40 and 0x80 read as 0.25 and 0.5, which are the stored bytes divided by 256.
    EXPECT_FLOAT_EQ(assets.meshes.texCoords[kSlot][0][0], 0.25f);
    EXPECT_FLOAT_EQ(assets.meshes.texCoords[kSlot][0][1], 0.5f);
}

TEST(LoadMeshes, CoordinatesAreUnsignedIndexedAndSignedFlat) {
    clearAssetError();
    FlatSlotGuard guard(5);
    // The same bytes are parsed twice. The indexed parser reads 0xFFFF as unsigned 65535, and the
    // flat parser reads it as signed -1, giving -0.25 at scale 4.
    const Bytes mesh = makeMesh16({{0xFFFF, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}, {{0, 1, 2}});
    openBytes(mesh);
    ASSERT_TRUE(loadIndexedMesh(kSlot, 4.0f, 0, 0, 0));
    EXPECT_FLOAT_EQ(assets.meshes.positions[kSlot][0][0], 65535.0f / 4.0f);
    openBytes(mesh);
    // Flat meshes use their own slot table, so slot 5 is guarded and restored when the test ends.
    ASSERT_TRUE(loadFlatMesh(5, 4.0f, 0, 0, 0));
    EXPECT_EQ(flatTriangleCount(5), 1);
    EXPECT_FLOAT_EQ(assets.meshes.flat[5].triangles[0].corner[0].x, -0.25f);
}

TEST(LoadIndexedMesh, CentresOnlyAxesWhoseFlagIsOne) {
    clearAssetError();
    // Every axis spans 2..6 (scale 1).
    const Bytes mesh = makeMesh16({{2, 2, 2, 0, 0}, {6, 6, 6, 0, 0}, {3, 5, 4, 0, 0}}, {{0, 1, 2}});
    const struct {
        int32_t fx, fy, fz;
        float x0, y0, z0;  // the first vertex afterwards
    } cases[] = {
        {1, 1, 1, -2, -2, -2},
        {2, 1, 0, 2, -2, 2},  // only a flag of exactly 1 counts
        {0, 0, 1, 2, 2, -2},
    };
    // The same bytes are parsed once for each flag combination, and only the first vertex is
    // checked after each parse.
    for (const auto& c : cases) {
        openBytes(mesh);
        ASSERT_TRUE(loadIndexedMesh(kSlot, 1.0f, c.fx, c.fy, c.fz));
        EXPECT_FLOAT_EQ(assets.meshes.positions[kSlot][0][0], c.x0);
        EXPECT_FLOAT_EQ(assets.meshes.positions[kSlot][0][1], c.y0);
        EXPECT_FLOAT_EQ(assets.meshes.positions[kSlot][0][2], c.z0);
    }
    // After the last case only z is centred, so vertex 1 (6, 6, 6) has z = 6 − 4 = 2.
    EXPECT_FLOAT_EQ(assets.meshes.positions[kSlot][1][2], 2.0f);  // 6 - 4 on the centred z axis
}

TEST(LoadFlatMesh, AllNegativeAxisKeepsTheMaximumAtZero) {
    clearAssetError();
    FlatSlotGuard guard(5);
    // x from -6 to -2: the running maximum stays 0, so the centre is -3
    // (minimum x 0.5) and x ends up from -3 to 1. y spans -1..1 and stays put.
    const auto s = [](int32_t v) { return uint16_t(int16_t(v)); };
    const Bytes mesh = makeMesh16({{s(-6), 0, s(-1), 0, 0}, {s(-2), 0, s(1), 0, 0}, {s(-4), 0, 0, 0, 0}},
                                  {{0, 1, 2}});
    openBytes(mesh);
    // Flags (1, 1, 0) centre x and y. The stored y values -1, 1 and 0 already have a centre of 0,
    // so y is unchanged.
    ASSERT_TRUE(loadFlatMesh(5, 1.0f, 1, 1, 0));
    const FlatTriangle& r = assets.meshes.flat[5].triangles[0];
    EXPECT_FLOAT_EQ(r.corner[0].x, -3.0f);
    EXPECT_FLOAT_EQ(r.corner[1].x, 1.0f);
    EXPECT_FLOAT_EQ(r.corner[0].y, -1.0f);
    EXPECT_FLOAT_EQ(r.corner[1].y, 1.0f);
}

TEST(LoadFlatMesh, CornerNormalsAreSmoothAcrossSharedVertices) {
    clearAssetError();
    FlatSlotGuard guard(5);
    // Two triangles folded along the edge 0-1: one in the y = 0 plane, one
    // in the x = 0 plane. The shared corners get the mean of both normals.
    const Bytes mesh = makeMesh16(
        {{0, 0, 0, 0, 0}, {0, 10, 0, 0, 0}, {10, 0, 0, 0, 0}, {0, 0, 10, 0, 0}}, {{0, 1, 2}, {1, 0, 3}});
    openBytes(mesh);
    ASSERT_TRUE(loadFlatMesh(5, 1.0f, 0, 0, 0));
    const FlatTriangle& first = assets.meshes.flat[5].triangles[0];
    const float* shared = first.normal[0];
    const float* own = first.normal[2];
    // Vertex 2 belongs only to the first triangle, so its normal is that triangle's normal along
    // ±y. The checks use absolute values and so leave the winding direction open.
    EXPECT_NEAR(std::fabs(own[1]), 1.0f, 1e-6f);  // corner 2 only in the flat triangle
    // The shared corner gets the mean of a ±y and a ±x normal, rescaled to unit length, so each of
    // those components is √0.5.
    EXPECT_NEAR(std::hypot(shared[0], shared[1], shared[2]), 1.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(shared[0]), std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(std::fabs(shared[1]), std::sqrt(0.5f), 1e-6f);
}

TEST(LoadSmoothMesh, ScalesBy1Over65535AndGivesUnusedVerticesZNormals) {
    clearAssetError();
    // 32-bit coordinates. With a scale of 1, a value of 65535 maps to exactly 1.0.
    const Bytes mesh = makeMesh32({{0, 0, 0, 0, 0}, {65535, 0, 0, 0, 0}, {0, 65535, 0, 0, 0}, {7, 7, 7, 0, 0}},
                                  {{0, 1, 2}});
    openBytes(mesh);
    // The last argument selects the normals table (10) separately from the mesh slot, so the
    // normals are read from normals[10] and not from normals[kSlot].
    ASSERT_TRUE(loadSmoothMesh(kSlot, 1.0f, 0, 0, 0, 10));
    EXPECT_NEAR(assets.meshes.positions[kSlot][1][0], 1.0f, 1e-6f);
    // Vertex 2's value sits in its second stored coordinate, which becomes z.
    EXPECT_NEAR(assets.meshes.positions[kSlot][2][2], 1.0f, 1e-6f);
    // The triangle lies in the y = 0 plane.
    for (int32_t v = 0; v < 3; ++v) EXPECT_NEAR(std::fabs(assets.meshes.normals[10][v][1]), 1.0f, 1e-6f);
    // Vertex 3 belongs to no triangle.
    EXPECT_EQ(assets.meshes.normals[10][3][0], 0.0f);
    EXPECT_EQ(assets.meshes.normals[10][3][1], 0.0f);
    EXPECT_EQ(assets.meshes.normals[10][3][2], 1.0f);
}

TEST(LoadMeshes, RejectBrokenResourcesAndLeaveTheSlot) {
    // A valid one-triangle mesh. Each broken variant differs from it in one way.
    const Bytes good = makeMesh16({{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}}, {{0, 1, 2}});
    Bytes longer = good;
    longer.push_back(0);
    Bytes badIndex = good;
    // The byte before the last is the low byte of the final index. Setting it to 3 names a fourth
    // vertex when only indices 0 to 2 exist.
    badIndex[badIndex.size() - 2] = 3;  // the third corner names vertex 3 of 3
    Bytes tooMany;
    // Claims 7601 triangles with no body at all. The expected text is about capacity, not length,
    // so the count is checked before the size.
    put16(tooMany, 7601);
    put16(tooMany, 0);
    // Fifteen copies of one triangle put each of its vertices in 15 triangles, one more than the
    // flat parser allows.
    std::vector<std::array<uint16_t, 3>> fan(15, {0, 1, 2});
    const Bytes crowded = makeMesh16({{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}}, fan);
    // Thirty copies exceed the smooth parser's limit of 29 triangles per vertex.
    std::vector<std::array<uint16_t, 3>> smoothFan(30, {0, 1, 2});
    const Bytes crowded32 = makeMesh32({{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}}, smoothFan);
    enum Parser { Indexed, Flat, Smooth };
    const struct {
        const char* what;
        Parser parser;
        Bytes bytes;
        const char* phrase;
    } cases[] = {
        {"extra byte", Indexed, longer, "make"},
        {"short", Indexed, Bytes(good.begin(), good.end() - 1), "make"},
        {"wrong variant", Smooth, good, "make"},
        {"index", Indexed, badIndex, "names vertex 3 of 3"},
        {"capacity", Indexed, tooMany, "at most 7600"},
        {"flat incidence", Flat, crowded, "more than 14"},
        {"smooth incidence", Smooth, crowded32, "more than 29"},
        {"no header", Flat, Bytes{1, 0}, "too short"},
    };
    FlatSlotGuard guard(5);
    for (const auto& c : cases) {
        clearAssetError();
        // Sentinels in both the indexed and the flat slot. A rejected resource must leave both as
        // they were, so each parser checks everything before it writes.
        loadingAssets().meshes.triangleCount[kSlot] = 123;
        loadingAssets().meshes.flat[5].header[0] = 45.0f;
        // Id 351 puts "mesh of model 59" into every error text.
        openByteStream(c.bytes.data(), int32_t(c.bytes.size()), 351);
        bool ok = true;
        if (c.parser == Indexed) ok = loadIndexedMesh(kSlot, 1.0f, 0, 0, 0);
        if (c.parser == Flat) ok = loadFlatMesh(5, 1.0f, 0, 0, 0);
        if (c.parser == Smooth) ok = loadSmoothMesh(kSlot, 1.0f, 0, 0, 0, 10);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(assets.meshes.triangleCount[kSlot], 123) << c.what;
        EXPECT_EQ(assets.meshes.flat[5].header[0], 45.0f) << c.what;
        const std::string error = assetErrorText();
        EXPECT_NE(error.find("resource 351 (mesh of model 59)"), std::string::npos) << error;
        EXPECT_NE(error.find(c.phrase), std::string::npos) << c.what << ": " << error;
    }
    clearAssetError();
}

TEST(ApplyTriangleOrder, ExchangesInPositionOrder) {
    clearAssetError();
    const struct {
        std::vector<uint16_t> order;
        // Read from the cases: step i exchanges triangle i with triangle order[i] − 1. For {3,3,1}
        // that is 0↔2 giving (2,1,0), then 1↔2 giving (2,0,1), then 2↔0 giving (1,0,2).
        std::vector<uint16_t> result;  // original numbers of triangles 0..T-1 afterwards
    } cases[] = {
        {{2, 1}, {0, 1}},        // exchanged, then exchanged back
        {{2, 2}, {1, 0}},        // the second exchange is with itself
        {{3, 3, 1}, {1, 0, 2}},  // 0<->2, 1<->2, 2<->0
    };
    for (const auto& c : cases) {
        // One order entry for each triangle.
        const int32_t t = int32_t(c.order.size());
        fillSlot(kSlot, t);
        Bytes b;
        for (uint16_t v : c.order) put16(b, v);
        openBytes(b);
        ASSERT_TRUE(applyTriangleOrder(kSlot));
        for (int32_t i = 0; i < t; ++i) {
            EXPECT_EQ(assets.meshes.triangles[kSlot][i][0], c.result[size_t(i)]);
            // fillSlot makes the third index two more than the first, so a match here shows all
            // three indices moved together.
            EXPECT_EQ(assets.meshes.triangles[kSlot][i][2], c.result[size_t(i)] + 2);  // whole records move
        }
    }
}

// With two triangles, an entry of 3 names record 2, which lies one past the end.
TEST(ApplyTriangleOrder, TPlusOneExchangesWithAZeroedRecord) {
    clearAssetError();
    fillSlot(kSlot, 2);
    loadingAssets().meshes.triangles[kSlot][2][0] = 77;  // stale data past the end
    loadingAssets().meshes.triangles[kSlot][2][1] = 78;
    loadingAssets().meshes.triangles[kSlot][2][2] = 79;
    Bytes b;
    put16(b, 3);
    put16(b, 2);
    openBytes(b);
    ASSERT_TRUE(applyTriangleOrder(kSlot));
    // The first exchange swaps record 0 with record 2, which was zeroed before the exchange, so
    // the stale 77 to 79 never reach the mesh. The entry 2 then leaves record 1 in place.
    for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(assets.meshes.triangles[kSlot][0][k], 0);
    EXPECT_EQ(assets.meshes.triangles[kSlot][1][0], 1);
    EXPECT_EQ(assets.meshes.triangles[kSlot][2][0], 0);  // the old triangle 0 now lies past the end
    EXPECT_EQ(assets.meshes.triangles[kSlot][2][1], 1);
}

TEST(ApplyTriangleOrder, RejectsValuesOutsideOneToTPlusOne) {
    // An entry of 0 is below one, 4 is above T+1 = 3, and a single entry for two triangles runs
    // out of stream.
    const std::vector<std::vector<uint16_t>> cases = {{0, 1}, {4, 1}, {1}};
    for (const auto& order : cases) {
        clearAssetError();
        fillSlot(kSlot, 2);
        Bytes b;
        for (uint16_t v : order) put16(b, v);
        openBytes(b);
        EXPECT_FALSE(applyTriangleOrder(kSlot));
        EXPECT_TRUE(assetErrorPending());
        // fillSlot values that are still in place show that an order table is checked in full
        // before any exchange is made.
        EXPECT_EQ(assets.meshes.triangles[kSlot][0][0], 0);  // untouched
        EXPECT_EQ(assets.meshes.triangles[kSlot][1][0], 1);
    }
    clearAssetError();
}

// --- sphere ------------------------------------------------------------------

TEST(BuildSphereMesh, StoresAllButTheFirstTriangle) {
    FlatSlotGuard guard(4);
    // The stored counts are one less than 720 = 20·36 and 432 = 12·36.
    for (const auto& [firstRing, stored] : {std::pair{-10, 719}, std::pair{-2, 431}}) {
        buildSphereMesh(4, firstRing);
        EXPECT_EQ(flatTriangleCount(4), stored);
        // The sphere gets texture 2000 and a single material run that starts at triangle 0.
        EXPECT_EQ(flatFirstTexture(4), 2000);
        EXPECT_EQ(assets.materials[4].runCount, 1);
        EXPECT_EQ(assets.materials[4].runs[0].firstTriangle, 0);
        // Record 0 is the second triangle (R, S, P) of the first segment:
        // R at angle 20 degrees on the upper edge of the first ring.
        const FlatCorner& r = assets.meshes.flat[4].triangles[0].corner[0];
        // The upper edge of the first ring sits 0.4 above firstRing·0.4, for example −3.6 when
        // firstRing is −10.
        EXPECT_NEAR(r.y, 0.4f * float(firstRing + 1), 1e-6f);
        EXPECT_NEAR(r.u, -0.055555556f * 6.0f, 1e-6f);
        // No corner, normal or uv is NaN, not even at the poles.
        for (int32_t i = 0; i < stored; ++i) {
            const FlatTriangle& t = assets.meshes.flat[4].triangles[i];
            for (int32_t k = 0; k < 3; ++k) {
                ASSERT_TRUE(std::isfinite(t.corner[k].x) && std::isfinite(t.corner[k].z)) << i;
                for (float n : t.normal[k]) ASSERT_TRUE(std::isfinite(n)) << i;
                const float radius = std::hypot(t.corner[k].x, t.corner[k].y, t.corner[k].z);
                // Every corner must lie at distance 4 from the origin, including corners on the
                // poles.
                ASSERT_NEAR(radius, 4.0f, 1e-4f);
            }
        }
    }
}

TEST(SphereVertexNormal, StaysFiniteWhereTheStencilReachesPastThePoles) {
    // Ring -10 sits on the south pole; its stencil's ring -11 lies beyond it.
    for (const int32_t ring : {-10, 9, 10}) {
        // The result is left in the shared sphereNormal, not returned.
        sphereVertexNormal(3, ring);
        EXPECT_TRUE(std::isfinite(sphereNormal.x) && std::isfinite(sphereNormal.y) &&
                    std::isfinite(sphereNormal.z))
            << ring;
    }
}

// --- material lists ------------------------------------------------------------

TEST_F(GlTest, MeshMaterialsUploadEachRunUnderBasePlusK) {
    clearAssetError();
    // Left over from earlier; after a two-run load, runs[2] must hold 0.
    loadingAssets().materials[kList].runs[2].firstTriangle = 99;  // stale: becomes the end marker
    const Bytes list = makeList({{0, "0.BMP"}, {1536, "2.BMP"}});
    openBytes(list);
    // The arguments are the list, the mesh slot, the texture base and the upload flag. The checks
    // below show that run k is uploaded as texture base + k + 1, while the base itself is never
    // created.
    ASSERT_TRUE(loadMeshMaterials(kList, kSlot, 9100, 1)) << assetErrorText();
    const MaterialList& m = assets.materials[kList];
    EXPECT_EQ(m.runCount, 2);
    EXPECT_EQ(m.runs[0].firstTriangle, 0);
    EXPECT_EQ(m.runs[1].firstTriangle, 1536);
    // The entry after the last run is set to 0, replacing the stale 99.
    EXPECT_EQ(m.runs[2].firstTriangle, 0);
    EXPECT_STREQ(m.names[1], "2.BMP");
    // The mesh slot records the base, whether or not uploads happen.
    EXPECT_EQ(assets.meshes.firstTexture[kSlot], 9100);
    for (const GLuint texture : {9101u, 9102u}) {
        GLint w = 0;
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        // Both catalogue images are 8 pixels wide, and run 0 records that width.
        EXPECT_EQ(w, 8) << texture;
    }
    EXPECT_EQ(m.runs[0].textureWidth, 8);
    EXPECT_FALSE(glIsTexture(9100));
}

TEST(MeshMaterials, WithoutUploadTheListAndBaseAreStillRecorded) {
    clearAssetError();
    const Bytes list = makeList({{0, "4.BMP"}, {5, "5.BMP"}, {9, "7.BMP"}});
    openBytes(list);
    // An upload flag of 0 still parses and records the list, but creates no textures.
    ASSERT_TRUE(loadMeshMaterials(kList, kSlot, 9300, 0));
    EXPECT_EQ(assets.materials[kList].runCount, 3);
    EXPECT_EQ(assets.materials[kList].runs[2].firstTriangle, 9);
    EXPECT_EQ(assets.meshes.firstTexture[kSlot], 9300);
    EXPECT_FALSE(glIsTexture(9301));
}

TEST(MeshMaterialsAtlas, MovesUvIntoTheCellOfTheFirstRunThatReachesIt) {
    clearAssetError();
    // Six runs of one triangle each plus a last one; triangle k uses vertices
    // 3k..3k+2, all at uv (0.5, 0.5). Vertex 0 is shared with triangle 5.
    fillSlot(kSlot, 7);
    // Each triangle gets its own three vertices, 21 in all, so each cell assignment can be seen
    // separately.
    loadingAssets().meshes.vertexCount[kSlot] = 21;
    for (int32_t t = 0; t < 7; ++t)
        for (int32_t c = 0; c < 3; ++c) loadingAssets().meshes.triangles[kSlot][t][c] = uint16_t(3 * t + c);
    // Triangle 5's third corner becomes vertex 0, so vertex 0 is reached by both run 0 and run 5.
    loadingAssets().meshes.triangles[kSlot][5][2] = 0;
    for (int32_t v = 0; v < 21; ++v) loadingAssets().meshes.texCoords[kSlot][v][0] = loadingAssets().meshes.texCoords[kSlot][v][1] = 0.5f;
    loadingAssets().materials[kList].runs[6].firstTriangle = 0;  // atlas loads write no end marker
    const Bytes list = makeList({{0, "4.BMP"}, {1, "4.BMP"}, {2, "4.BMP"}, {3, "4.BMP"}, {4, "4.BMP"}, {5, "4.BMP"}});
    openBytes(list);
    // Upload 0 still rewrites the texture coordinates.
    ASSERT_TRUE(loadMeshMaterialsAtlas(kList, kSlot, 9200, 0));
    // The cells form a 4 × 4 grid, so run k sits in column k % 4 and row k / 4. A uv of 0.5 in run
    // 5 becomes (1 + 0.5)/4 = 0.375 on both axes.
    EXPECT_FLOAT_EQ(assets.meshes.texCoords[kSlot][15][0], 0.375f);  // run 5: column 1, row 1
    EXPECT_FLOAT_EQ(assets.meshes.texCoords[kSlot][15][1], 0.375f);
    EXPECT_FLOAT_EQ(assets.meshes.texCoords[kSlot][3][0], 0.375f);  // run 1: column 1, row 0
    EXPECT_FLOAT_EQ(assets.meshes.texCoords[kSlot][3][1], 0.125f);
    // Run 0 moves vertex 0 first and run 5 does not move it again, so every vertex is moved only
    // once.
    EXPECT_FLOAT_EQ(assets.meshes.texCoords[kSlot][0][0], 0.125f);  // shared: stays in run 0's cell
    // Triangle 6 follows the last run's start and is treated as part of run 5.
    EXPECT_FLOAT_EQ(assets.meshes.texCoords[kSlot][18][0], 0.375f);  // triangle 6 is still run 5
    EXPECT_EQ(assets.meshes.firstTexture[kSlot], 9200);
}

TEST_F(GlTest, UnscaledAtlasScalesUvByImageWidthAndSkipsTheLastTriangle) {
    clearAssetError();
    fillSlot(kSlot, 7);
    loadingAssets().meshes.vertexCount[kSlot] = 21;
    for (int32_t t = 0; t < 7; ++t)
        for (int32_t c = 0; c < 3; ++c) loadingAssets().meshes.triangles[kSlot][t][c] = uint16_t(3 * t + c);
    for (int32_t v = 0; v < 21; ++v) loadingAssets().meshes.texCoords[kSlot][v][0] = loadingAssets().meshes.texCoords[kSlot][v][1] = 0.5f;
    // Both list loaders in this test leave runs[6] as set here.
    loadingAssets().materials[kList].runs[6].firstTriangle = 0;  // atlas loads write no end marker
    // "4.BMP" is 64 pixels wide, "1.BMP" 32.
    const Bytes list = makeList({{0, "1.BMP"}, {1, "4.BMP"}, {2, "4.BMP"}, {3, "4.BMP"}, {4, "4.BMP"}, {5, "4.BMP"}});
    openBytes(list);
    ASSERT_TRUE(loadMeshMaterialsAtlasUnscaled(kList, kSlot, 9200, 1)) << assetErrorText();
    // Here a uv is scaled by the image's width over the 512-pixel atlas. Run 5 is 64 wide in the
    // cell at column 1, row 1: 0.25 + 0.5·64/512 = 0.3125.
    EXPECT_FLOAT_EQ(assets.meshes.texCoords[kSlot][15][0], 0.3125f);
    EXPECT_FLOAT_EQ(assets.meshes.texCoords[kSlot][15][1], 0.3125f);
    EXPECT_FLOAT_EQ(assets.meshes.texCoords[kSlot][0][0], 32.0f / 512.0f * 0.5f);
    // Vertex 18 belongs to triangle 6, the last triangle, and keeps its 0.5.
    EXPECT_FLOAT_EQ(assets.meshes.texCoords[kSlot][18][0], 0.5f);  // the last triangle is not walked
    EXPECT_EQ(assets.materials[kList].runs[1].textureWidth, 64);
    GLint w = 0;
    // The atlas is uploaded as base + 1 and is 512 pixels wide.
    glBindTexture(GL_TEXTURE_2D, 9201);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    EXPECT_EQ(w, 512);
    // The image sits transposed in the top left of its cell.
    ASSERT_TRUE(decodeCatalogueImage("4.BMP"));
    for (int32_t r = 0; r < 64; r += 7)
        for (int32_t c = 0; c < 64; c += 5)
            ASSERT_EQ(0, std::memcmp(atlasBuffer + 3 * (c * 512 + 128 + r), pixelBuffer + 3 * (r * 64 + c), 3));
}

// The detailed set packs its 4 x larger images into 4 x larger cells: the
// uvs the mesh gets and the widths the runs record are the classic ones.
TEST_F(GlTest, DetailedAtlasHasLargerCellsAndTheSameUvs) {
    for (const bool detailed : {false, true}) {
        // Each pass switches the art choice and calls useImageSetFor(800) so that the images
        // decoded below come from the chosen set.
        setArtChoice(detailed ? ArtChoice::Detailed : ArtChoice::Classic);
        useImageSetFor(800);
        // d is the factor between the detailed and the classic image sizes; it is 1 for the
        // classic pass.
        const int32_t d = detailed ? kDetailScale : 1;
        clearAssetError();
        fillSlot(kSlot, 7);
        loadingAssets().meshes.vertexCount[kSlot] = 21;
        for (int32_t t = 0; t < 7; ++t)
            for (int32_t c = 0; c < 3; ++c) loadingAssets().meshes.triangles[kSlot][t][c] = uint16_t(3 * t + c);
        for (int32_t v = 0; v < 21; ++v)
            loadingAssets().meshes.texCoords[kSlot][v][0] = loadingAssets().meshes.texCoords[kSlot][v][1] = 0.5f;
        const Bytes list = makeList({{0, "1.BMP"}, {1, "4.BMP"}, {2, "4.BMP"}, {3, "4.BMP"}, {4, "4.BMP"}, {5, "4.BMP"}});
        openBytes(list);
        ASSERT_TRUE(loadMeshMaterialsAtlasUnscaled(kList, kSlot, 9200, 1)) << assetErrorText();
        // The uv and the recorded width match the classic ones even when the atlas and images are
        // d times larger, because the uv depends only on width ratios.
        EXPECT_FLOAT_EQ(assets.meshes.texCoords[kSlot][15][0], 0.3125f) << d;
        EXPECT_FLOAT_EQ(assets.meshes.texCoords[kSlot][0][0], 32.0f / 512.0f * 0.5f) << d;
        EXPECT_EQ(assets.materials[kList].runs[1].textureWidth, 64) << d;
        GLint w = 0;
        glBindTexture(GL_TEXTURE_2D, 9201);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        EXPECT_EQ(w, 512 * d);
        ASSERT_TRUE(decodeCatalogueImage("4.BMP"));
        ASSERT_EQ(bitmapWidth, 64 * d);
        for (int32_t r = 0; r < 64 * d; r += 7)
            for (int32_t c = 0; c < 64 * d; c += 5)
                ASSERT_EQ(0, std::memcmp(atlasBuffer + 3 * (c * 512 * d + 128 * d + r),
                                         pixelBuffer + 3 * (r * 64 * d + c), 3))
                    << d << ": " << r << "," << c;
    }
    // Leaves the art choice as BySize for the tests that run later.
    setArtChoice(ArtChoice::BySize);
    useImageSetFor(800);
}

TEST(MeshMaterialsAtlas, EnlargesSmallImagesByRepetitionAndTransposes) {
    clearAssetError();
    fillSlot(kSlot, 4);
    // "1.BMP" is 32 pixels: each pixel becomes 4 x 4; "FLOWER.BMP" is 128: one to one.
    const Bytes list = makeList({{0, "1.BMP"}, {2, "FLOWER.BMP"}});
    openBytes(list);
    ASSERT_TRUE(loadMeshMaterialsAtlas(kList, kSlot, 9200, 1)) << assetErrorText();
    ASSERT_TRUE(decodeCatalogueImage("1.BMP"));
    for (int32_t row = 0; row < 128; ++row)
        for (int32_t col = 0; col < 128; ++col) {
            // Atlas (row, col) of cell 0 holds tile (col, row) = source (col / 4, row / 4).
            const uint8_t* atlas = atlasBuffer + 3 * (row * 512 + col);
            // Atlas pixel (row, col) of cell 0 comes from source row col/4, column row/4: each
            // 32-pixel source pixel fills a 4 × 4 block of the 128-pixel cell, transposed.
            const uint8_t* source = pixelBuffer + 3 * ((col / 4) * 32 + row / 4);
            ASSERT_EQ(0, std::memcmp(atlas, source, 3)) << row << "," << col;
        }
    ASSERT_TRUE(decodeCatalogueImage("FLOWER.BMP"));
    for (int32_t row = 0; row < 128; ++row)
        for (int32_t col = 0; col < 128; ++col) {
            const uint8_t* atlas = atlasBuffer + 3 * (row * 512 + 128 + col);
            // FLOWER.BMP fills cell 1 one to one, also transposed.
            ASSERT_EQ(0, std::memcmp(atlas, pixelBuffer + 3 * (col * 128 + row), 3)) << row << "," << col;
        }
    // The runs record the widths of the source images, not the 128-pixel cell size.
    EXPECT_EQ(assets.materials[kList].runs[0].textureWidth, 32);
    EXPECT_EQ(assets.materials[kList].runs[1].textureWidth, 128);
}

TEST(MaterialLists, RejectBrokenLists) {
    std::vector<std::pair<uint16_t, std::string>> seventeen;
    // Seventeen runs, one more than the 16 cells the atlas holds.
    for (uint16_t k = 0; k < 17; ++k) seventeen.push_back({k, "4.BMP"});
    Bytes truncated = makeList({{0, "4.BMP"}});
    // Dropping the last byte removes the terminating NUL of the only name.
    truncated.pop_back();  // the name loses its NUL
    enum Loader { Plain, Atlas, Unscaled };
    const struct {
        const char* what;
        Loader loader;
        Bytes bytes;
        const char* phrase;
    } cases[] = {
        {"long name", Plain, makeList({{0, "ABCDEFGH.BMPX"}}), "at most 12"},
        {"unknown name", Plain, makeList({{0, "grass.bmp"}}), "\"grass.bmp\""},
        {"run 0 late", Plain, makeList({{1, "4.BMP"}}), "run 0 starts at triangle 1"},
        {"decreasing", Plain, makeList({{0, "4.BMP"}, {5, "4.BMP"}, {3, "4.BMP"}}), "run 2 starts"},
        {"no NUL", Plain, truncated, "no texture name"},
        {"too many cells", Atlas, makeList(seventeen), "at most 16"},
        {"wide image", Unscaled, makeList({{0, "GRASS.BMP"}}), "256 pixels wide"},
        {"empty", Atlas, Bytes{3}, "too short"},
    };
    for (const auto& c : cases) {
        clearAssetError();
        // A sentinel run count; a rejected list must leave it as it was.
        loadingAssets().materials[kList].runCount = 55;
        // Id 352 puts "materials of model 59" into every error text.
        openByteStream(c.bytes.data(), int32_t(c.bytes.size()), 352);
        bool ok = true;
        if (c.loader == Plain) ok = loadMeshMaterials(kList, kSlot, 9300, 0);
        if (c.loader == Atlas) ok = loadMeshMaterialsAtlas(kList, kSlot, 9300, 0);
        if (c.loader == Unscaled) ok = loadMeshMaterialsAtlasUnscaled(kList, kSlot, 9300, 0);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(assets.materials[kList].runCount, 55) << c.what;
        const std::string error = assetErrorText();
        EXPECT_NE(error.find("resource 352 (materials of model 59)"), std::string::npos) << error;
        EXPECT_NE(error.find(c.phrase), std::string::npos) << c.what << ": " << error;
    }
    clearAssetError();
}

TEST(MaterialLists, RunsMustStartInsideTheirMesh) {
    clearAssetError();
    // Runs start at triangles 0 and 20; the loader itself accepts the list without knowing the
    // mesh size.
    const Bytes list = makeList({{0, "4.BMP"}, {20, "4.BMP"}});
    openBytes(list);
    ASSERT_TRUE(loadMeshMaterials(kList, kSlot, 9300, 0));
    // The second argument is the triangle count to test against and the third is the resource id
    // for the error text. A count of 20 passes, while 19 fails and names both the start and the
    // count.
    EXPECT_TRUE(checkRunsFitMesh(kList, 20, 352));
    EXPECT_FALSE(checkRunsFitMesh(kList, 19, 352));
    EXPECT_NE(std::string(assetErrorText()).find("triangle 20 of a 19-triangle mesh"), std::string::npos);
    clearAssetError();
}
