#include "assets/dataTables.h"

#include <cmath>
#include <cstring>

#include "assets/assetStore.h"
#include "math/random.h"
#include "platform/resources.h"


namespace {

constexpr int32_t waterRest = 20;
// Rows 1..86 and columns 0..85 are recomputed each frame.
constexpr int32_t waterFirstRow = 1, waterLastRow = 86;
constexpr int32_t waterFirstColumn = 0, waterLastColumn = 85;
// The frames show the grid from row 11, column 10 on.
constexpr int32_t waterShownRow = 11, waterShownColumn = 10;
constexpr int32_t waterShownSize = 63;

WaterGrid waterGridA, waterGridB;

// One coordinate in [-4, 4) on a 1/4096 lattice.
float starCoordinate() { return float(showRand()) / 4096.0f - 4.0f; }

// Reads a cell; anything outside the grid is calm water.
int32_t waterCell(const WaterGrid& grid, int32_t row, int32_t column) {
    if (row < 0 || row >= waterGridSize || column < 0 || column >= waterGridSize) return waterRest;
    return grid[row][column];
}

// Drops 29 clusters of 19 splashes (height 50) into the grid.
void disturbWater(WaterGrid& current, int32_t clusters) {
    for (int32_t n = 0; n < clusters; ++n) {
        const int32_t r1 = showRand() * 243 / 32768;
        const int32_t r2 = showRand() * 243 / 32768;
        for (int32_t m = 0; m < 19; ++m) {
            const int32_t d1 = showRand() * 10 / 32768;
            const int32_t d2 = showRand() * 10 / 32768;
            current[1 + r1 + d1][r2 + d2] = 50;
        }
    }
}

}  // namespace

// The new heights go into `previous` in place (each cell reads only its own
// previous value); since the caller swaps the grids afterwards, cells outside
// the block trade their current and previous values every frame.
void stepWaterGrid(const WaterGrid& current, WaterGrid& previous) {
    for (int32_t i = waterFirstRow; i <= waterLastRow; ++i) {
        for (int32_t j = waterFirstColumn; j <= waterLastColumn; ++j) {
            int32_t s = 0;
            for (int32_t di = -1; di <= 1; ++di)
                for (int32_t dj = -1; dj <= 1; ++dj)
                    if (di != 0 || dj != 0) s += waterCell(current, i + di, j + dj);
            const int32_t v = s / 4 - previous[i][j];
            previous[i][j] = v < waterRest ? waterRest : v % 64;
        }
    }
}

// Each point is redrawn whole while it lies inside the sphere of radius 1.5,
// leaving room for the globe.
void buildStarPoints() {
    for (Vector3& p : loadingAssets().tables.starPoints) {
        do {
            p.x = starCoordinate();
            p.y = starCoordinate();
            p.z = starCoordinate();
        } while (std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z) < 1.5f);
    }
}

void buildOrbitEmitters() {
    loadingAssets().tables.orbitEmitters[0] = {3.62521f, 5.50087f, 1.99007f};
    loadingAssets().tables.orbitEmitters[1] = {3.64307f, 5.15664f, 1.26574f};
    loadingAssets().tables.orbitEmitters[2] = {3.04029f, 3.33117f, 0.284681f};
    loadingAssets().tables.orbitEmitters[3] = {3.62017f, 3.85466f, 5.95498f};
}

void buildWaterHeightFrames(int32_t splashClusters) {
    WaterGrid* current = &waterGridA;
    WaterGrid* previous = &waterGridB;
    for (int32_t i = 0; i < waterGridSize; ++i)
        for (int32_t j = 0; j < waterGridSize; ++j) waterGridA[i][j] = waterGridB[i][j] = waterRest;
    std::memset(loadingAssets().tables.waterHeightFrames, 0, sizeof loadingAssets().tables.waterHeightFrames);

    for (auto& frame : loadingAssets().tables.waterHeightFrames) {
        disturbWater(*current, splashClusters);
        stepWaterGrid(*current, *previous);
        WaterGrid* const updated = previous;
        previous = current;
        current = updated;
        for (int32_t i = 0; i < waterShownSize; ++i)
            for (int32_t j = 0; j < waterShownSize; ++j)
                frame[i][j] = float((*current)[waterShownRow + i][waterShownColumn + j]) * 0.001953125f - 0.3f;
    }
}

// The column's x grows by at least 1 per marcher; each gets a little random
// extra spacing and a random sideways place.
void buildMarcherTable() {
    float running = -1.0f;
    for (MarcherStart& m : loadingAssets().tables.marchers) {
        const float z = float(showRand()) * 2.441406286379788e-05f - 0.4f;
        const float d = float(showRand());
        running = running + 1.0f + d * 1.2210012755531352e-05f;
        m = {running, z};
    }
}

void buildCityMap() {
    for (int32_t j = 0; j < cityMapSize; ++j)
        for (int32_t k = 0; k < cityMapSize; ++k) loadingAssets().tables.cityMap[j][k] = int16_t((j + k) % 2);
}

void buildShellTriangles() {
    for (ShellTriangle& t : loadingAssets().tables.shellTriangles) {
        t.corners[0] = Vector3(0.0f, 0.0f, 0.0f);
        for (int32_t c = 1; c < 3; ++c) {
            float u[3];
            for (float& v : u) v = float(showRand()) * 1.5258789289873675e-06f - 0.025f;
            t.corners[c] = Vector3(u[0], u[1], u[2]);
        }
        float w[3];
        for (float& v : w) v = float(showRand()) * 1.220703143189894e-05f - 0.2f;
        t.direction = Vector3(w[0], w[1], w[2]);
    }
}

void releaseWaterScratch() {
    releasePages(waterGridA, sizeof waterGridA);
    releasePages(waterGridB, sizeof waterGridB);
}
