// Scene models as the show loads them: the soldier's soles, the city
// blocks' seamless street, the carrier's clear runway, the flower's stem
// base and the figure's cupped hands - placements the scenes rely on that
// only show up once the loaders have centred, anchored and reordered the
// meshes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "assets/assetStore.h"
#include "assetFixture.h"
#include "assets/materials.h"
#include "assets/meshStore.h"

namespace {

struct Point {
    float x, y, z;
};

// Positions of the vertices some non-degenerate triangle of the slot uses.
std::vector<Point> drawnVertices(int32_t slot, int32_t firstTriangle = 0, int32_t endTriangle = -1) {
    if (endTriangle < 0) endTriangle = assets.meshes.triangleCount[slot];
    std::set<int> used;
    for (int32_t t = firstTriangle; t < endTriangle; ++t) {
        const uint16_t* tri = assets.meshes.triangles[slot][t];
        if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2]) continue;
        used.insert(tri[0]);
        used.insert(tri[1]);
        used.insert(tri[2]);
    }
    std::vector<Point> out;
    for (int i : used) out.push_back({assets.meshes.positions[slot][i][0], assets.meshes.positions[slot][i][1], assets.meshes.positions[slot][i][2]});
    return out;
}

float lowest(const std::vector<Point>& pts) {
    float y = 1e9f;
    for (const Point& p : pts) y = std::min(y, p.y);
    return y;
}

}  // namespace

TEST_F(AssetTest, SoldierSolesTouchTheFloorInEveryFrame) {
    // Drawn at 0.12 above a floor at -0.4: the soles are 0.52 below the
    // anchored reference, and some foot is always on the ground.
    for (int32_t slot = 9; slot <= 20; ++slot) {
        const std::vector<Point> pts = drawnVertices(slot);
        EXPECT_NEAR(lowest(pts), -0.52f, 0.003f) << "slot " << slot;
        float top = -1e9f;
        for (const Point& p : pts) top = std::max(top, p.y);
        EXPECT_GT(top, 0.35f) << "slot " << slot;
        EXPECT_LT(top, 0.45f) << "slot " << slot;
    }
}

TEST_F(AssetTest, CityStreetContinuesAcrossBlockJoints) {
    // Blocks 59 and 60 alternate along x: the street between the facade
    // lines (road, kerbs, sidewalks) must end on the same edges where one
    // block meets the next; the buildings behind may differ.
    auto edgeProfile = [](int32_t slot, float x) {
        std::set<std::pair<int, int>> profile;  // (z, y) in tenths of a millimetre of city
        for (const Point& p : drawnVertices(slot))
            if (std::fabs(p.x - x) < 1e-3f && p.y < 0.025f && p.z > -0.331f && p.z < 0.481f)
                profile.insert({int(std::lround(p.z * 1e4f)), int(std::lround(p.y * 1e4f))});
        return profile;
    };
    for (int32_t slot : {21, 22}) {
        const std::vector<Point> pts = drawnVertices(slot);
        float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
        for (const Point& p : pts) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z);
            maxZ = std::max(maxZ, p.z);
        }
        EXPECT_NEAR(minX, -1.9945f, 1e-3f) << slot;
        EXPECT_NEAR(maxX, 1.9945f, 1e-3f) << slot;
        EXPECT_GE(minZ, -1.9976f) << slot;
        EXPECT_LE(maxZ, 1.9976f) << slot;
        EXPECT_NEAR(lowest(pts), 0.0f, 1e-3f) << slot;
    }
    const auto a0 = edgeProfile(21, -1.9945f), a1 = edgeProfile(21, 1.9945f);
    const auto b0 = edgeProfile(22, -1.9945f), b1 = edgeProfile(22, 1.9945f);
    EXPECT_FALSE(a0.empty());
    EXPECT_EQ(a1, b0);
    EXPECT_EQ(b1, a0);
}

TEST_F(AssetTest, CarrierKeelAndClearRunway) {
    // y is not centred: the keel is at 0 (world -0.2). The jet rolls along
    // z +0.1 from x -1.0 to +0.05 and climbs slowly after: the strip
    // z 0.03..0.17 stays at deck height (0.095) up to x +0.5.
    for (int32_t slot = 51; slot <= 58; ++slot) {
        const std::vector<Point> pts = drawnVertices(slot);
        EXPECT_NEAR(lowest(pts), 0.0f, 1e-3f) << slot;
        int onDeck = 0;
        for (const Point& p : pts) {
            if (std::fabs(p.y - 0.095f) < 1e-4f) ++onDeck;
            if (p.x < -1.05f || p.x > 0.5f || p.z < 0.03f || p.z > 0.17f) continue;
            EXPECT_LE(p.y, 0.0965f) << "slot " << slot << " at " << p.x << ", " << p.z;
        }
        EXPECT_GT(onDeck, 100) << slot;
    }
}

TEST_F(AssetTest, FlowerStemStandsOnTheSamePointInEveryStage) {
    // The scene puts raw (0, 0, 0) of every stage at the base point in the
    // figure's hands; the stem's foot must be there in all seven stages.
    for (int32_t slot = 69; slot <= 75; ++slot) {
        const std::vector<Point> pts = drawnVertices(slot);
        EXPECT_NEAR(lowest(pts), 0.0f, 1e-3f) << slot;
        float sx = 0, sz = 0;
        int n = 0;
        for (const Point& p : pts)
            if (p.y < 1e-3f) {
                sx += p.x;
                sz += p.z;
                ++n;
            }
        ASSERT_GT(n, 0) << slot;
        EXPECT_NEAR(sx / n, 0.0f, 0.002f) << slot;
        EXPECT_NEAR(sz / n, 0.0f, 0.002f) << slot;
    }
}

TEST_F(AssetTest, FigureCupsItsHandsUnderTheFlower) {
    // In the last pose (slot 68) both palms (runs 24 and 36 of list 71) are
    // close together just under the flower's base at world (0, 0.35, -0.5),
    // i.e. around model (0, 0.0030, -0.0045).
    const MaterialList& list = assets.materials[71];
    for (int32_t run : {24, 36}) {
        const std::vector<Point> palm =
            drawnVertices(68, list.runs[run].firstTriangle, list.runs[run + 1].firstTriangle);
        ASSERT_FALSE(palm.empty()) << run;
        float cx = 0, cy = 0, cz = 0;
        for (const Point& p : palm) {
            cx += p.x;
            cy += p.y;
            cz += p.z;
        }
        const float n = float(palm.size());
        EXPECT_NEAR(cx / n, 0.0f, 0.0008f) << run;
        EXPECT_NEAR(cy / n, 0.0029f, 0.0008f) << run;
        EXPECT_NEAR(cz / n, -0.0045f, 0.0008f) << run;
    }
}
