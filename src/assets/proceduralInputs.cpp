#include "assets/proceduralInputs.h"

#include <cmath>

#include "assets/assetStore.h"
#include "math/random.h"


namespace {

// Height of one picture pixel: 1.5 at black, 1.5 - 255/64 at white.
float pixelHeight(const uint8_t* rgbPixels, int32_t column, int32_t fileRow) {
    const uint8_t* p = rgbPixels + 3 * (terrainPictureSize * fileRow + column);
    const int32_t grey = (int32_t(p[0]) + int32_t(p[1]) + int32_t(p[2])) / 3;
    return 1.5f - float(grey) / 64.0f;
}

using KeepRule = bool (*)(float x, float z);

// Scatters count points on the disc of radius 4 (angle first, then a signed
// radius), keeping only those the rule accepts.
void scatterTrees(Vector3* points, int32_t count, KeepRule keep) {
    int32_t kept = 0;
    while (kept < count) {
        const float theta = float(showRand()) * 0.000192742605577223f;
        const float rho = float(showRand()) / 4096.0f - 4.0f;
        const float x = rho * std::cos(theta);
        const float z = rho * std::sin(theta);
        if (keep(x, z)) points[kept++] = Vector3(x, treeBaseHeight, z);
    }
}

}  // namespace

void buildTerrainHeight(const uint8_t* rgbPixels) {
    for (int32_t r = 0; r < terrainSize; ++r) {
        for (int32_t c = 0; c < terrainSize; ++c) {
            const float sum = pixelHeight(rgbPixels, 2 * r, 2 * c) +
                              pixelHeight(rgbPixels, 2 * r + 1, 2 * c) +
                              pixelHeight(rgbPixels, 2 * r, 2 * c + 1) +
                              pixelHeight(rgbPixels, 2 * r + 1, 2 * c + 1);
            loadingAssets().inputs.terrainHeight[r][c] = sum * 0.25f;
        }
    }
}

void buildGrassBump() {
    for (int32_t i = 0; i < 20; ++i)
        for (int32_t j = 0; j < 20; ++j)
            loadingAssets().inputs.grassBump[i][j] = (std::sin(2.0f * float(i)) + std::cos(2.0f * float(j))) * 0.03f - 0.03f;
}

void buildSeaBump() {
    for (int32_t a = 0; a < 8; ++a) {
        for (int32_t b = 0; b < 8; ++b) {
            const float da = float(a - 4), db = float(b - 4);
            loadingAssets().inputs.seaBump[a][b] = std::sin(std::sqrt(da * da + db * db)) * 0.3f - 0.3f;
        }
    }
}

// The radius is redrawn until it falls outside (-3, 3), so every ring tree
// stands between 3 and 4 from the centre, leaving the middle clear.
void buildRingTreePoints() {
    for (int32_t p = 0; p < 3; ++p) {
        for (int32_t k = 0; k < ringTreeRecords; ++k) {
            float rho;
            do {
                rho = float(showRand()) / 32768.0f * 8.0f - 4.0f;
            } while (!(rho <= -3.0f || rho >= 3.0f));
            const float theta = 4.5f * float(k) + float(p);
            loadingAssets().inputs.ringTreePoints[k][p] = Vector3(rho * std::cos(theta), treeBaseHeight, rho * std::sin(theta));
        }
    }
}

bool keepForestTree(float, float z) { return z < -0.5f || z > 0.5f; }

// Clear of the runway strip, and clear of the apron beside it on the right.
bool keepAirfieldTree(float x, float z) {
    const float az = std::fabs(z);
    return az > 1.4f || (az > 0.7f && az < 1.4f && x < -0.2f);
}

bool keepMeadowTree(float, float z) { return z < -2.0f || z > 2.0f; }

void buildForestTreePoints() { scatterTrees(loadingAssets().inputs.forestTreePoints, forestTreeCount, keepForestTree); }
void buildAirfieldTreePoints() { scatterTrees(loadingAssets().inputs.airfieldTreePoints, airfieldTreeCount, keepAirfieldTree); }
void buildMeadowTreePoints() { scatterTrees(loadingAssets().inputs.meadowTreePoints, meadowTreeCount, keepMeadowTree); }
