// water: the rippling sea grid (see water.h).
#include "scenes/kit/water.h"

#include "assets/assetStore.h"
#include "assets/dataTables.h"
#include "platform/gl.h"
#include "render/meshDraw.h"

namespace {

// Texture coordinates and triangles never change: laid out at compile time.
// Row p, column q is vertex 63 p + q; the cell at (k, j) is split into
// (v(k-1, j-1), v(k, j-1), v(k-1, j)) and (v(k, j-1), v(k-1, j), v(k, j)),
// cells taken column by column.
struct WaterGrid {
    float texCoords[kWaterVertices][2];
    uint16_t indices[kWaterTriangles * 3];
};

constexpr WaterGrid layOutWaterGrid() {
    WaterGrid grid{};
    for (int32_t p = 0; p < kWaterSide; ++p) {
        for (int32_t q = 0; q < kWaterSide; ++q) {
            grid.texCoords[kWaterSide * p + q][0] = 0.015f * float(p + 1);
            grid.texCoords[kWaterSide * p + q][1] = 0.015f * float(q);
        }
    }
    int32_t n = 0;
    for (int32_t j = 1; j < kWaterSide; ++j) {
        for (int32_t k = 1; k < kWaterSide; ++k) {
            const int32_t b = kWaterSide * k + j;
            const int32_t corners[6] = {b - 64, b - 1, b - 63, b - 1, b - 63, b};
            for (const int32_t v : corners) grid.indices[n++] = uint16_t(v);
        }
    }
    return grid;
}

constexpr WaterGrid waterGrid = layOutWaterGrid();

// Positions of wave frame `frame`: x = -5 + 0.16 (p + 1), written as
// -4.84 + 0.16 p so every scene's sea rounds to the very same floats.
void buildWaterPositions(int32_t frame) {
    const float(*h)[waterFrameSize] = assets.tables.waterHeightFrames[frame];
    for (int32_t p = 0; p < kWaterSide; ++p) {
        const float x = -4.84f + 0.16f * float(p);
        for (int32_t q = 0; q < kWaterSide; ++q) {
            float* v = morphVertices[kWaterSide * p + q];
            v[0] = x;
            v[1] = h[p][q];
            v[2] = -5.0f + 0.16f * float(q);
        }
    }
}

}  // namespace

int32_t clampWaterFrame(int32_t frame) {
    if (frame < 0) return 0;
    return frame < waterFrameCount ? frame : waterFrameCount - 1;
}

void drawWaterSurface(int32_t frame) {
    buildWaterPositions(clampWaterFrame(frame));
    glClientActiveTextureARB(GL_TEXTURE1_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, waterGrid.texCoords);
    glClientActiveTextureARB(GL_TEXTURE0_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, waterGrid.texCoords);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, morphVertices);
    glDrawElements(GL_TRIANGLES, kWaterTriangles * 3, GL_UNSIGNED_SHORT, waterGrid.indices);
    glClientActiveTextureARB(GL_TEXTURE1_ARB);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glClientActiveTextureARB(GL_TEXTURE0_ARB);
}
