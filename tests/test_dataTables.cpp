// Generated tables and procedural inputs: edges, ranges and draw order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "assets/assetStore.h"
#include "assets/dataTables.h"
#include "assets/proceduralInputs.h"
#include "scenes/kit/space.h"
#include "math/random.h"

namespace {

// Keeps the loaded tables intact: these tests rebuild them from other
// generator states and pictures, and later tests in the same process (the
// scenery lists) read them as loading left them.
class TableSnapshot {
public:
    TableSnapshot()
        : tables(std::make_unique<DataTables>(assets.tables)),
          inputs(std::make_unique<ProceduralInputs>(assets.inputs)) {}
    ~TableSnapshot() {
        loadingAssets().tables = *tables;
        loadingAssets().inputs = *inputs;
    }

private:
    std::unique_ptr<DataTables> tables;  // megabytes: on the heap
    std::unique_ptr<ProceduralInputs> inputs;
};

// Leaves every table and the generator as it found them.
class Tables : public ::testing::Test {
protected:
    void SetUp() override { savedState = showRandState(); }
    void TearDown() override { setShowRandState(savedState); }
    TableSnapshot snapshot;
    uint32_t savedState = 0;
};

// Starts the generator from the show's start state.
class FreshGenerator : public Tables {
protected:
    void SetUp() override {
        Tables::SetUp();
        setShowRandState(1);
    }
};

// The generator's state after n more draws from `state`.
uint32_t stateAfterDraws(uint32_t state, int64_t n) {
    const uint32_t saved = showRandState();
    setShowRandState(state);
    for (int64_t i = 0; i < n; ++i) showRand();
    const uint32_t result = showRandState();
    setShowRandState(saved);
    return result;
}

bool onLattice(float v, float step) {
    const float k = v / step;
    return k == std::floor(k);
}

}  // namespace

// ---- terrain, bumps ----

TEST_F(Tables, TerrainHeightUniformPicturesGiveFlatTerrain) {
    struct Case { uint8_t grey; float height; };
    for (const Case c : {Case{255, -2.484375f}, Case{0, 1.5f}, Case{64, 0.5f}}) {
        std::vector<uint8_t> picture(256 * 256 * 3, c.grey);
        buildTerrainHeight(picture.data());
        for (int r = 0; r < terrainSize; ++r)
            for (int col = 0; col < terrainSize; ++col)
                ASSERT_FLOAT_EQ(assets.inputs.terrainHeight[r][col], c.height) << int(c.grey) << " at " << r << "," << col;
    }
}

TEST_F(Tables, TerrainHeightColumnsRunAlongXAndRowsAlongZ) {
    // Black picture with one white pixel at column 2 of file row 0 and one
    // grey (R+G+B = 100, grey 33) pixel at column 0 of file row 5.
    std::vector<uint8_t> picture(256 * 256 * 3, 0);
    for (int k = 0; k < 3; ++k) picture[3 * 2 + k] = 255;
    uint8_t* grey = &picture[3 * (256 * 5 + 0)];
    grey[0] = 50; grey[1] = 30; grey[2] = 20;
    buildTerrainHeight(picture.data());
    EXPECT_FLOAT_EQ(assets.inputs.terrainHeight[1][0], (3 * 1.5f + (1.5f - 255.0f / 64.0f)) * 0.25f);
    EXPECT_FLOAT_EQ(assets.inputs.terrainHeight[0][1], 1.5f);
    EXPECT_FLOAT_EQ(assets.inputs.terrainHeight[0][2], (3 * 1.5f + (1.5f - 33.0f / 64.0f)) * 0.25f);
    EXPECT_FLOAT_EQ(assets.inputs.terrainHeight[2][0], 1.5f);
}

TEST_F(Tables, BumpsKnownValues) {
    buildGrassBump();
    buildSeaBump();
    EXPECT_FLOAT_EQ(assets.inputs.grassBump[0][0], 0.0f);
    EXPECT_NEAR(assets.inputs.grassBump[1][0], (std::sin(2.0f) + 1.0f) * 0.03f - 0.03f, 1e-7);
    EXPECT_NEAR(assets.inputs.grassBump[0][1], std::cos(2.0f) * 0.03f - 0.03f, 1e-7);
    EXPECT_FLOAT_EQ(assets.inputs.seaBump[4][4], -0.3f);
    EXPECT_NEAR(assets.inputs.seaBump[4][5], -0.0475587, 1e-6);
    EXPECT_FLOAT_EQ(assets.inputs.seaBump[5][4], assets.inputs.seaBump[4][5]);
    EXPECT_NEAR(assets.inputs.seaBump[0][0], std::sin(std::sqrt(32.0f)) * 0.3f - 0.3f, 1e-6);
}

// ---- trees ----

TEST_F(Tables, TreeRulesEdgesOfTheClearings) {
    struct Case { bool (*rule)(float, float); float x, z; bool kept; const char* what; };
    const Case cases[] = {
        {keepForestTree, 0.0f, 0.5f, false, "forest z = 0.5"},
        {keepForestTree, 0.0f, -0.5f, false, "forest z = -0.5"},
        {keepForestTree, 0.0f, -0.51f, true, "forest z = -0.51"},
        {keepForestTree, 3.0f, 0.51f, true, "forest z = 0.51"},
        {keepAirfieldTree, 0.0f, 1.41f, true, "airfield beyond the apron"},
        {keepAirfieldTree, 0.0f, -1.41f, true, "airfield beyond the apron, other side"},
        {keepAirfieldTree, 0.0f, 1.4f, false, "airfield |z| = 1.4"},
        {keepAirfieldTree, -0.3f, 1.0f, true, "airfield left of the apron"},
        {keepAirfieldTree, -0.2f, 1.0f, false, "airfield x = -0.2 on the apron"},
        {keepAirfieldTree, -3.0f, 0.7f, false, "airfield |z| = 0.7"},
        {keepAirfieldTree, -3.0f, 0.5f, false, "airfield runway"},
        {keepMeadowTree, 0.0f, 2.0f, false, "meadow z = 2"},
        {keepMeadowTree, 0.0f, -2.01f, true, "meadow z = -2.01"},
        {keepMeadowTree, 0.0f, 2.01f, true, "meadow z = 2.01"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.rule(c.x, c.z), c.kept) << c.what;
}

TEST_F(FreshGenerator, RingTreesStandOnTheirAnglesBetweenRadiiThreeAndFour) {
    buildRingTreePoints();
    for (int k = 0; k < ringTreeRecords; ++k) {
        for (int p = 0; p < 3; ++p) {
            const Vector3& t = assets.inputs.ringTreePoints[k][p];
            const float rho = std::sqrt(t.x * t.x + t.z * t.z);
            const float theta = 4.5f * float(k) + float(p);
            EXPECT_GE(rho, 3.0f - 1e-5f);
            EXPECT_LE(rho, 4.0f + 1e-5f);
            EXPECT_EQ(t.y, -0.28f);
            // On the line through the origin at angle theta.
            EXPECT_NEAR(t.x * std::sin(theta) - t.z * std::cos(theta), 0.0f, 1e-4f);
        }
    }
    // Record 0 takes the first draw (41: radius -3.99, on the ray at angle
    // 0); record 1 redraws past 18467 ... 11478, all inside (-3, 3), and
    // takes 29358 (radius 3.17) at angle 4.5.
    EXPECT_FLOAT_EQ(assets.inputs.ringTreePoints[0][0].x, 41.0f / 32768.0f * 8.0f - 4.0f);
    EXPECT_FLOAT_EQ(assets.inputs.ringTreePoints[0][0].z, 0.0f);
    const float rho1 = 29358.0f / 32768.0f * 8.0f - 4.0f;
    EXPECT_FLOAT_EQ(assets.inputs.ringTreePoints[1][0].x, rho1 * std::cos(4.5f));
    EXPECT_FLOAT_EQ(assets.inputs.ringTreePoints[1][0].z, rho1 * std::sin(4.5f));
}

TEST_F(FreshGenerator, ScatteredTreesKeepOutOfTheirClearings) {
    buildForestTreePoints();
    buildAirfieldTreePoints();
    buildMeadowTreePoints();
    struct Set { const Vector3* points; int count; bool (*rule)(float, float); };
    for (const Set s : {Set{assets.inputs.forestTreePoints, forestTreeCount, keepForestTree},
                        Set{assets.inputs.airfieldTreePoints, airfieldTreeCount, keepAirfieldTree},
                        Set{assets.inputs.meadowTreePoints, meadowTreeCount, keepMeadowTree}}) {
        for (int i = 0; i < s.count; ++i) {
            const Vector3& t = s.points[i];
            EXPECT_TRUE(s.rule(t.x, t.z)) << i;
            EXPECT_LE(std::sqrt(t.x * t.x + t.z * t.z), 4.0f + 1e-5f);
            EXPECT_EQ(t.y, -0.28f);
        }
    }
}

// ---- stars, emitters ----

TEST_F(FreshGenerator, StarsFillTheCubeOutsideTheGlobe) {
    buildStarPoints();
    for (const Vector3& p : assets.tables.starPoints) {
        EXPECT_GE(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 1.5f);
        for (const float v : {p.x, p.y, p.z}) {
            EXPECT_GE(v, -4.0f);
            EXPECT_LE(v, 3.999756f);
            EXPECT_TRUE(onLattice(v, 1.0f / 4096.0f)) << v;
        }
    }
    // The first three draws (41, 18467, 6334) lie outside the sphere.
    EXPECT_EQ(assets.tables.starPoints[0].x, 41.0f / 4096.0f - 4.0f);
    EXPECT_EQ(assets.tables.starPoints[0].y, 18467.0f / 4096.0f - 4.0f);
    EXPECT_EQ(assets.tables.starPoints[0].z, 6334.0f / 4096.0f - 4.0f);
}

// The four orbit trails circle well clear of the Earth (radius 0.8) and
// stay more than a unit apart over the opening's 13 seconds.
TEST_F(Tables, OrbitEmittersCircleClearOfTheEarthAndOfEachOther) {
    buildOrbitEmitters();
    for (int32_t t = 0; t <= 13000; t += 50) {
        Vector3 p[orbitEmitterCount];
        for (int32_t k = 0; k < orbitEmitterCount; ++k) {
            p[k] = emitterPosition(assets.tables.orbitEmitters[k], t);
            EXPECT_GT(std::sqrt(p[k].dot(p[k])), 3.0f) << "emitter " << k << " at " << t;
        }
        for (int32_t a = 0; a < orbitEmitterCount; ++a)
            for (int32_t b = a + 1; b < orbitEmitterCount; ++b) {
                const Vector3 d = {p[a].x - p[b].x, p[a].y - p[b].y, p[a].z - p[b].z};
                EXPECT_GT(std::sqrt(d.dot(d)), 1.0f) << "emitters " << a << " and " << b << " at " << t;
            }
    }
}

// ---- water ----

class WaterRule : public Tables {
protected:
    void SetUp() override {
        Tables::SetUp();
        for (int i = 0; i < waterGridSize; ++i)
            for (int j = 0; j < waterGridSize; ++j) (*current)[i][j] = (*previous)[i][j] = 20;
    }
    struct Grids { WaterGrid current, previous; };
    std::unique_ptr<Grids> grids = std::make_unique<Grids>();
    WaterGrid* current = &grids->current;
    WaterGrid* previous = &grids->previous;
};

TEST_F(WaterRule, ASplashSpreadsToItsEightNeighbours) {
    (*current)[40][40] = 50;
    stepWaterGrid(*current, *previous);
    // Neighbours: (7 * 20 + 50) div 4 - 20 = 27; the splash cell itself sees
    // only calm water: 160 div 4 - 20 = 20; two cells away nothing moved.
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj)
            EXPECT_EQ((*previous)[40 + di][40 + dj], (di || dj) ? 27 : 20) << di << "," << dj;
    EXPECT_EQ((*previous)[38][40], 20);
    EXPECT_EQ((*previous)[40][42], 20);
}

TEST_F(WaterRule, HighCrestsFoldAndTroughsRest) {
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj) (*current)[50 + di][50 + dj] = 60;
    (*previous)[50][50] = 20;     // 480 div 4 - 20 = 100 -> 100 mod 64 = 36
    (*previous)[60][60] = 63;     // 160 div 4 - 63 < 20 -> 20
    stepWaterGrid(*current, *previous);
    EXPECT_EQ((*previous)[50][50], 36);
    EXPECT_EQ((*previous)[60][60], 20);
}

TEST_F(WaterRule, OnlyTheUpdatedBlockChangesAndTheEdgeSeesCalmWater) {
    (*previous)[0][5] = 33;       // row 0 is outside the block
    (*previous)[87][5] = 33;      // so is row 87
    (*previous)[5][86] = 33;      // and column 86
    (*current)[1][0] = 50;        // a splash on the left edge
    (*current)[10][0] = 60;
    stepWaterGrid(*current, *previous);
    EXPECT_EQ((*previous)[0][5], 33);
    EXPECT_EQ((*previous)[87][5], 33);
    EXPECT_EQ((*previous)[5][86], 33);
    // (9, 0): neighbours outside the grid count 20 each: (7 * 20 + 60) div 4 - 20 = 30.
    EXPECT_EQ((*previous)[9][0], 30);
    // (2, 1) next to the edge splash: (7 * 20 + 50) div 4 - 20 = 27.
    EXPECT_EQ((*previous)[2][1], 27);
    // (1, 0) itself, with three neighbours beyond column 0 and three in row 0.
    EXPECT_EQ((*previous)[1][0], 20);
}

TEST_F(FreshGenerator, CalmWaterStaysAtItsRestHeight) {
    buildWaterHeightFrames(0);
    EXPECT_EQ(showRandState(), 1u) << "calm water draws nothing";
    for (int f : {0, 1, 99, 199})
        for (int i = 0; i < 63; ++i)
            for (int j = 0; j < 63; ++j) ASSERT_NEAR(assets.tables.waterHeightFrames[f][i][j], -0.2609375f, 1e-7f);
}

TEST_F(FreshGenerator, RipplingWaterStaysInRangeAndMoves) {
    buildWaterHeightFrames();
    EXPECT_EQ(showRandState(), stateAfterDraws(1, 200 * 29 * (2 + 19 * 2)));
    int moving = 0;
    for (int f = 0; f < waterFrameCount; ++f) {
        for (int i = 0; i < 63; ++i) {
            for (int j = 0; j < 63; ++j) {
                const float h = assets.tables.waterHeightFrames[f][i][j];
                ASSERT_GE(h, -0.3f - 1e-6f);
                ASSERT_LE(h, -0.3f + 63.0f / 512.0f + 1e-6f);
                const float steps = (h + 0.3f) * 512.0f;
                ASSERT_NEAR(steps, std::round(steps), 1e-3f) << "heights are whole grid values";
                if (f > 0 && h != assets.tables.waterHeightFrames[f - 1][i][j]) ++moving;
            }
        }
    }
    EXPECT_GT(moving, 199 * 63 * 63 / 10) << "the disturbances keep the surface moving";
}

// ---- marchers, city, shells ----

TEST_F(FreshGenerator, MarchersSpreadAlongX) {
    buildMarcherTable();
    // Record 0: z from draw 41, spacing from draw 18467.
    EXPECT_FLOAT_EQ(assets.tables.marchers[0].z, 41.0f * 2.441406286379788e-05f - 0.4f);
    EXPECT_FLOAT_EQ(assets.tables.marchers[0].x, 18467.0f * 1.2210012755531352e-05f);
    EXPECT_GE(assets.tables.marchers[0].x, 0.0f);
    EXPECT_LE(assets.tables.marchers[0].x, 0.40009f);
    for (int k = 0; k < marcherCount; ++k) {
        EXPECT_GE(assets.tables.marchers[k].z, -0.4f);
        EXPECT_LT(assets.tables.marchers[k].z, 0.4f);
        if (k == 0) continue;
        const float step = assets.tables.marchers[k].x - assets.tables.marchers[k - 1].x;
        EXPECT_GE(step, 1.0f - 1e-5f) << k;
        EXPECT_LE(step, 1.40009f + 1e-5f) << k;
    }
}

// The city only uses the two block types that have art of their own, and
// no street shows the same block twice in a row, along or across.
TEST_F(Tables, CityBlocksAlternateAlongAndAcrossTheStreets) {
    buildCityMap();
    for (int32_t j = 0; j < cityMapSize; ++j)
        for (int32_t k = 0; k < cityMapSize; ++k) {
            ASSERT_TRUE(assets.tables.cityMap[j][k] == 0 || assets.tables.cityMap[j][k] == 1) << j << ", " << k;
            if (j > 0) {
                EXPECT_NE(assets.tables.cityMap[j][k], assets.tables.cityMap[j - 1][k]) << j << ", " << k;
            }
            if (k > 0) {
                EXPECT_NE(assets.tables.cityMap[j][k], assets.tables.cityMap[j][k - 1]) << j << ", " << k;
            }
        }
}

TEST_F(FreshGenerator, ShellTrianglesAreTinyWithBoundedDirections) {
    buildShellTriangles();
    EXPECT_EQ(showRandState(), stateAfterDraws(1, 999 * 9));
    for (const ShellTriangle& t : assets.tables.shellTriangles) {
        EXPECT_EQ(t.corners[0].x, 0.0f);
        EXPECT_EQ(t.corners[0].y, 0.0f);
        EXPECT_EQ(t.corners[0].z, 0.0f);
        for (int c = 1; c < 3; ++c)
            for (const float u : {t.corners[c].x, t.corners[c].y, t.corners[c].z}) {
                EXPECT_GE(u, -0.025f);
                EXPECT_LT(u, 0.025f);
            }
        for (const float w : {t.direction.x, t.direction.y, t.direction.z}) {
            EXPECT_GE(w, -0.2f);
            EXPECT_LT(w, 0.2f);
        }
    }
    // Second corner from draws 41, 18467, 6334; the direction from the 7th to 9th.
    EXPECT_FLOAT_EQ(assets.tables.shellTriangles[0].corners[1].x, 41.0f * 1.5258789289873675e-06f - 0.025f);
    EXPECT_FLOAT_EQ(assets.tables.shellTriangles[0].corners[1].z, 6334.0f * 1.5258789289873675e-06f - 0.025f);
    EXPECT_FLOAT_EQ(assets.tables.shellTriangles[0].corners[2].x, 26500.0f * 1.5258789289873675e-06f - 0.025f);
    EXPECT_FLOAT_EQ(assets.tables.shellTriangles[0].direction.x, 11478.0f * 1.220703143189894e-05f - 0.2f);
    EXPECT_FLOAT_EQ(assets.tables.shellTriangles[0].direction.z, 26962.0f * 1.220703143189894e-05f - 0.2f);
}
