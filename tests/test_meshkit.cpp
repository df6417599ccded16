// Mesh kit: faults that would only show as invisible or inside-out models
// in the show - winding of the primitives, exact-count padding, and the
// byte layout of the writers.
#include <gtest/gtest.h>

#include <functional>

#include "mesh/formats.h"
#include "mesh/kit.h"

using namespace art;
using namespace art::mesh;

namespace {

// Fraction of the real triangles whose loader normal (p1 - p0) x (p1 - p2)
// points away from `centre`.
double outwardShare(const Mesh& m, Vec3 centre) {
    // Only Real triangles enter the count, so padding triangles of zero area never pull the share
    // down.
    int real = 0, out = 0;
    for (size_t i = 0; i < m.triangles.size(); ++i) {
        const Triangle& t = m.triangles[i];
        if (t.kind != TriangleKind::Real) continue;
        ++real;
        // The centroid stands in for the triangle's position; for the cases below the centre lies
        // inside each solid, so a positive dot means the face points away from it.
        const Vec3 c = (m.vertices[size_t(t.a)].p + m.vertices[size_t(t.b)].p + m.vertices[size_t(t.c)].p) * (1.0 / 3);
        if (dot(loaderNormal(m, int(i)), c - centre) > 0) ++out;
    }
    // A mesh with no real triangles yields 0, so a primitive that builds nothing fails the test
    // instead of dividing by zero.
    return real ? double(out) / real : 0;
}

}  // namespace

// Each case builds one primitive in a fresh builder and demands that every real triangle faces
// outward from a point inside it; the cone centres sit nearer the base, at y -0.2 for a cone
// rising from -0.5 and +0.2 for the one falling from 0.5.
TEST(MeshKit, PrimitivesFaceOutward) {
    struct Case {
        const char* name;
        std::function<void(MeshBuilder&)> build;
        Vec3 centre;
    };
    const std::vector<Case> cases = {
        {"box", [](MeshBuilder& b) { b.box({-1, -2, -3}, {1, 2, 3}, UvRect::whole(), 2, 1, 3); }, {0, 0, 0}},
        {"cylinder", [](MeshBuilder& b) { b.cylinder(1, 0.5, -1, 1, 9, UvRect::whole(), UvRect::whole()); }, {0, 0, 0}},
        {"closed lathe", [](MeshBuilder& b) { b.lathe({{0, -1}, {1, -0.5}, {1, 0.5}, {0, 1}}, 10, UvRect::whole()); }, {0, 0, 0}},
        {"capped lathe", [](MeshBuilder& b) { b.lathe({{1, -1}, {0.8, 0}, {0.6, 1}}, 7, UvRect::whole()); }, {0, 0, 0}},
        {"cone up", [](MeshBuilder& b) { b.cone(1, -0.5, 0.5, 8, UvRect::whole(), UvRect::whole()); }, {0, -0.2, 0}},
        {"cone down", [](MeshBuilder& b) { b.cone(1, 0.5, -0.5, 8, UvRect::whole(), UvRect::whole()); }, {0, 0.2, 0}},
        {"loft",
         [](MeshBuilder& b) {
             // A regular hexagon of radius r in the plane z; the three rings of radius 1, 1.2 and
             // 0.7 give the loft a bulge and a taper.
             auto ring = [](double z, double r) {
                 std::vector<Vec3> v;
                 for (int i = 0; i < 6; ++i)
                     v.push_back({r * std::cos(2 * kPi * i / 6), r * std::sin(2 * kPi * i / 6), z});
                 return v;
             };
             b.loft({ring(-1, 1), ring(0, 1.2), ring(1, 0.7)}, UvRect::whole());
         },
         {0, 0, 0}},
        {"extrusion", [](MeshBuilder& b) { b.extrude({{{-1, -1}}, {{1, -1}}, {{1.2, 1}}, {{-1, 1}}}, -1, 1, UvRect::whole(), UvRect::whole()); }, {0, 0, 0}},
        {"rod", [](MeshBuilder& b) { b.rod({-1, -1, -1}, {1, 1, 1}, 0.3, 6, UvRect::whole()); }, {0, 0, 0}},
        {"mirrored box", [](MeshBuilder& b) {
             // Scaling x by -1 reverses handedness, so the builder must flip winding to stay
             // outward; the box x range -1..2 becomes -2..1, centred at -0.5.
             b.push(scale(Vec3{-1, 1, 1}));
             b.box({-1, -1, -1}, {2, 1, 1});
             b.pop();
         }, {-0.5, 0, 0}},
        {"rotated lathe", [](MeshBuilder& b) {
             // The translate is applied after the rotation, so the lathe, centred on the origin,
             // ends up centred at (3, 0, 0).
             b.push(translate({3, 0, 0}) * rotateZ(-90));
             b.lathe({{0, -1}, {1, 0}, {0, 1}}, 8, UvRect::whole());
             b.pop();
         }, {3, 0, 0}},
    };
    for (const Case& c : cases) {
        MeshBuilder b(24);
        b.beginRun("MAIAK-1.BMP");
        c.build(b);
        // Exact equality with 1.0 means not a single real triangle may face inward.
        EXPECT_EQ(outwardShare(b.finish(), c.centre), 1.0) << c.name;
    }
}

TEST(MeshKit, BandedSurfacesFaceOutwardToo) {
    // Shade-banded textures make primitives faceted: another code path.
    MeshBuilder b(11);
    b.beginRun("S4.BMP");
    b.lathe({{0, -1}, {1, -0.5}, {1, 0.5}, {0, 1}}, 10, UvRect::whole());
    b.cylinder(0.5, 0.5, -2, 2, 6, UvRect::whole(), UvRect::whole());
    EXPECT_EQ(outwardShare(b.finish(), {0, 0, 0}), 1.0);
}

TEST(MeshKit, OpenBowlFacesUpInside) {
    // A dish profile from the rim to the centre faces its concave side up.
    MeshBuilder b(11);
    b.beginRun("S2.BMP");
    b.lathe({{1, 0.5}, {0.5, 0.125}, {0, 0}}, 12, UvRect::whole(), 0, false);
    const Mesh m = b.finish();
    for (size_t i = 0; i < m.triangles.size(); ++i) {
        if (m.triangles[i].kind == TriangleKind::Real) {
            // Every real triangle of the dish, rim at height 0.5 down to the centre at 0, must
            // have a normal with positive y.
            EXPECT_GT(loaderNormal(m, int(i)).y, 0) << i;
        }
    }
}

TEST(MeshKit, FinishPadsToExactCountsWithZeroAreaTriangles) {
    struct Case {
        int model;
        const char* texture;
    };
    for (const Case& c : {Case{24, "MAIAK-1.BMP"}, Case{50, "MISSILE1.BMP"}, Case{72, "SKIN.BMP"}}) {
        MeshBuilder b(c.model);
        b.beginRun(c.texture, true);
        b.box({-0.01, -0.01, -0.01}, {0.01, 0.01, 0.01});
        const int corner = b.hiddenVertex(0.9, 0.1);
        MeshBuilder::FinishOptions options;
        options.finalCorner = corner;
        const Mesh m = b.finish(options);
        const ModelInfo& info = *findModelInfo(c.model);
        // ASSERT rather than EXPECT, since the loops below index by these sizes.
        ASSERT_EQ(int(m.triangles.size()), info.triangles) << c.model;
        ASSERT_EQ(int(m.vertices.size()), info.vertices) << c.model;
        EXPECT_EQ(m.triangles.back().c, corner);
        std::vector<int> uses(m.vertices.size(), 0);
        for (size_t i = 0; i < m.triangles.size(); ++i) {
            if (m.triangles[i].kind != TriangleKind::Real) {
                // Padding must add no visible surface: its area is exactly zero.
                EXPECT_EQ(triangleArea(m, int(i)), 0.0) << c.model << " " << i;
            }
            for (int v : {m.triangles[i].a, m.triangles[i].b, m.triangles[i].c}) ++uses[size_t(v)];
        }
        // The flat and 32-bit parsers keep incidence lists: padding must spread out.
        const int limit = findLoadFacts(c.model)->flat ? 12 : (info.bits == 32 ? 18 : 1 << 30);
        for (size_t v = 0; v < uses.size(); ++v) EXPECT_LE(uses[v], limit) << c.model << " vertex " << v;
    }
}

TEST(MeshFormats, SixteenBitVerticesAreXZYThenUV) {
    Mesh m;
    m.model = 7;
    m.vertices = {{{0.25, -0.5, 0.75}, 0.5, 0.25, VertexKind::Normal}};
    m.triangles = {{0, 0, 0, TriangleKind::Padding, -1}};
    // Flat (signed) at scale 4000: x 1000, z 3000, y -2000.
    const LoadFacts flat{7, 4000, {true, true, true}, true, false, AtlasKind::None};
    std::string err;
    const Bytes b = writeMesh(m, flat, 16, &err);
    EXPECT_TRUE(err.empty());
    // Two 16-bit counts of 1, then x 1000 = 0x03E8, z 3000 = 0x0BB8, y -2000 = 0xF830
    // little-endian, u 0.5 x 256 = 128, v 0.25 x 256 = 64, and three 16-bit zero indices.
    const Bytes want = {1, 0, 1, 0, 0xE8, 0x03, 0xB8, 0x0B, 0x30, 0xF8, 128, 64, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(b, want);
    // Unsigned indexed with no centring keeps raw = value x scale; a negative
    // coordinate on an uncentred axis is an error.
    const LoadFacts indexed{21, 4000, {false, false, false}, false, false, AtlasKind::None};
    err.clear();
    writeMesh(m, indexed, 16, &err);
    EXPECT_FALSE(err.empty());
    m.vertices[0].p.y = 0.5;
    err.clear();
    const Bytes u = writeMesh(m, indexed, 16, &err);
    EXPECT_TRUE(err.empty());
    // Bytes 8 and 9 follow the four count bytes and the x and z words.
    EXPECT_EQ(u[8], 0xD0);  // y = 2000 = 0x07D0, third coordinate
    EXPECT_EQ(u[9], 0x07);
}

TEST(MeshFormats, AtlasMeshesStoreTransposedUV) {
    Mesh m;
    m.model = 23;
    m.vertices = {{{0, 0, 0}, 0.25, 0.75, VertexKind::Normal}};
    m.triangles = {{0, 0, 0, TriangleKind::Padding, -1}};
    std::string err;
    const Bytes b = writeMesh(m, *findLoadFacts(23), 16, &err);
    // With s 0.25 and t 0.75, byte 10 holds 0.75 x 256 and byte 11 holds 0.25 x 256, so the pair
    // is stored swapped.
    EXPECT_EQ(b[10], 192);  // u = t
    EXPECT_EQ(b[11], 64);   // v = s
}

TEST(MeshFormats, ThirtyTwoBitRoundTripsThroughTheLoaderDecode) {
    Mesh m;
    m.model = 72;
    m.vertices = {{{-0.004, 0.008, 0.002}, 0.5, 0.5, VertexKind::Normal},
                  {{0.004, -0.008, -0.002}, 0.5, 0.5, VertexKind::Normal}};
    m.triangles = {{0, 1, 1, TriangleKind::Padding, -1}};
    std::string err;
    const Bytes b = writeMesh(m, *findLoadFacts(72), 32, &err);
    // Four header bytes, 14 bytes for each of the two vertices and 6 for the one triangle.
    ASSERT_EQ(b.size(), size_t(4 + 14 * 2 + 6));
    Decoded d;
    ASSERT_TRUE(decodeIndexed(b, *findLoadFacts(72), 32, &d));
    // Decoding the written bytes must give back the positions to within 1e-6.
    EXPECT_NEAR(d.positions[0][0], -0.004f, 1e-6f);
    EXPECT_NEAR(d.positions[0][1], 0.008f, 1e-6f);
    EXPECT_NEAR(d.positions[0][2], 0.002f, 1e-6f);
}

TEST(MeshFormats, MaterialListLayout) {
    const Bytes b = writeMaterialList({{0, "0.BMP"}, {1536, "2.BMP"}});
    // A 16-bit count, then for each entry a 16-bit little-endian number (1536 = 0x0600 as 0x00,
    // 0x06) and a NUL-terminated name.
    const Bytes want = {2, 0, 0, 0, '0', '.', 'B', 'M', 'P', 0, 0x00, 0x06, '2', '.', 'B', 'M', 'P', 0};
    EXPECT_EQ(b, want);
}

TEST(MeshFormats, TriangleOrderReachesTheWantedOrderWithValuesUpToT) {
    const std::vector<int> wanted = {3, 0, 4, 2, 1, 5};
    const Bytes table = encodeTriangleOrder(wanted);
    ASSERT_EQ(table.size(), wanted.size() * 2);
    for (size_t p = 0; p < wanted.size(); ++p) {
        // Each table entry is a 16-bit little-endian value, required to lie in 1..T for T
        // triangles.
        const int v = table[2 * p] | (table[2 * p + 1] << 8);
        EXPECT_GE(v, 1);
        EXPECT_LE(v, int(wanted.size()));
    }
    EXPECT_EQ(simulateTriangleOrder(table, int(wanted.size())), wanted);
    // The loader's own example: (2, 1) swaps and swaps back.
    EXPECT_EQ(simulateTriangleOrder(Bytes{2, 0, 1, 0}, 2), (std::vector<int>{0, 1}));
}
